#pragma once
// The crash-report address: scheme://public-key@host[:port]/[path/]project

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zuvo::crash {

struct Dsn {
  std::string scheme;  // "https" or "http"
  std::string publicKey;
  std::string host;
  std::uint16_t port = 0;  // 0: the scheme's default
  std::string path;        // without the project, starts and ends with "/"
  std::string projectId;
  std::string text;  // the DSN as given

  // Where envelopes go: <scheme>://<host>[:port]<path>api/<project>/envelope/
  std::string envelopeUrl() const;
};

// Fails with a text that starts with "invalid value for DSN".
std::expected<Dsn, std::string> parseDsn(std::string_view text);

}  // namespace zuvo::crash
