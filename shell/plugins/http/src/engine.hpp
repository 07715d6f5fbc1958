#pragma once
// The network thread of the HTTP plugin: one curl multi handle, fed through a queue of operations.
// Every callback given here runs on that thread and must not block.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zuvo/acl/scopes.hpp"
#include "zuvo/bridge/error.hpp"

namespace zuvo::plugins::http {

using Header = std::pair<std::string, std::string>;

struct Request {
  std::string method = "GET";
  std::string url;  // as the page wrote it
  std::vector<Header> headers;
  std::vector<std::uint8_t> body;
  std::optional<std::uint32_t> maxRedirections;  // unset: 20
  std::optional<std::uint64_t> connectTimeoutMs;
};

struct Head {
  long status = 0;
  std::string statusText;
  std::string url;  // after redirects
  std::vector<Header> headers;
};

struct Chunk {
  std::vector<std::uint8_t> bytes;
  bool end = false;
};

using HeadCallback = std::function<void(std::expected<Head, bridge::CommandError>)>;
using ChunkCallback = std::function<void(std::expected<Chunk, bridge::CommandError>)>;

struct EngineSettings {
  std::optional<std::string> extraCaFile;
  std::size_t bufferLimit = std::size_t{1} << 20;
  std::size_t maxChunk = std::size_t{256} << 10;
};

inline constexpr std::string_view kCancelledText = "Request cancelled";

class Engine {
 public:
  static std::expected<std::shared_ptr<Engine>, std::string> start(EngineSettings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // A transfer that has not started yet, to `target` (the request URL as the scope admitted it);
  // thread-safe.
  std::uint64_t create(Request request, acl::HttpScope scope, acl::HttpTarget target);
  // Starts it; `done` gets the head of the final answer or the failure text.
  void send(std::uint64_t id, HeadCallback done);
  // The next piece of the body (at most maxChunk bytes) or its end.
  void read(std::uint64_t id, ChunkCallback done);
  // Stops the transfer and frees it; a pending callback gets "Request cancelled".
  void cancel(std::uint64_t id);

  // Transfers not yet cancelled or finished-and-read; bytes held now, and the most ever held by
  // one transfer (tests).
  [[nodiscard]] std::size_t liveTransfers() const;
  [[nodiscard]] std::size_t peakBufferedBytes() const;

  struct State;

 private:
  explicit Engine(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace zuvo::plugins::http
