/*
 * Splits a DSN text into its parts from left to right, each step cutting off what it has read, and
 * builds the upload address back from those parts. The first part that does not fit ends the parse
 * with a reason, so a caller gets either a complete Dsn or an error text.
 */
#include "zuvo/crash/dsn.hpp"

#include <charconv>

namespace zuvo::crash {
namespace {

std::unexpected<std::string> invalid(std::string_view why) {
  return std::unexpected("invalid value for DSN: " + std::string(why));
}

}  // namespace

std::expected<Dsn, std::string> parseDsn(std::string_view text) {
  Dsn dsn;
  dsn.text = std::string(text);
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return invalid("missing scheme");
  dsn.scheme = std::string(text.substr(0, schemeEnd));
  if (dsn.scheme != "https" && dsn.scheme != "http") return invalid("unsupported scheme");
  auto rest = text.substr(schemeEnd + 3);
  const auto at = rest.find('@');
  if (at == std::string_view::npos || at == 0) return invalid("missing public key");
  auto user = rest.substr(0, at);
  // In the "key:secret" form only the part before the colon is kept.
  if (const auto colon = user.find(':'); colon != std::string_view::npos) user = user.substr(0, colon);
  if (user.empty()) return invalid("missing public key");
  dsn.publicKey = std::string(user);
  rest = rest.substr(at + 1);
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return invalid("missing project id");
  auto hostPort = rest.substr(0, slash);
  auto pathAndProject = rest.substr(slash);
  // A host in brackets is not split, because its own colons would be mistaken for the port's.
  // "[::1]:9000" therefore stays whole in `host` with `port` at 0, and envelopeUrl() writes it
  // back unchanged.
  if (const auto colon = hostPort.rfind(':'); colon != std::string_view::npos && hostPort.find(']') == std::string_view::npos) {
    const auto portText = hostPort.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // The number must use up the whole text, so "80x" and an empty port fail. Zero is refused
    // because it stands for "no port given".
    if (ec != std::errc{} || end != portText.data() + portText.size() || value == 0 || value > 65535)
      return invalid("invalid port");
    dsn.port = static_cast<std::uint16_t>(value);
    hostPort = hostPort.substr(0, colon);
  }
  if (hostPort.empty()) return invalid("missing host");
  dsn.host = std::string(hostPort);
  while (pathAndProject.size() > 1 && pathAndProject.back() == '/') pathAndProject.remove_suffix(1);
  // The last segment is the project: "/a/b/42" gives path "/a/b/" and project "42", while "/42"
  // gives path "/".
  const auto lastSlash = pathAndProject.rfind('/');
  const auto project = pathAndProject.substr(lastSlash + 1);
  if (project.empty()) return invalid("missing project id");
  for (char c : project)
    if (c < '0' || c > '9') return invalid("invalid project id");
  dsn.projectId = std::string(project);
  dsn.path = std::string(pathAndProject.substr(0, lastSlash + 1));
  return dsn;
}

std::string Dsn::envelopeUrl() const {
  std::string url = scheme + "://" + host;
  if (port != 0) url += ":" + std::to_string(port);
  return url + path + "api/" + projectId + "/envelope/";
}

}  // namespace zuvo::crash
