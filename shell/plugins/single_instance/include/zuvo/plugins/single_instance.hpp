#pragma once
// One running copy per user session. The first copy holds a lock in the user's runtime folder
// (`identifier` + "-sim") and listens on a Unix-domain socket (`identifier` + "-sic"); a later
// copy sends it "cwd|program|args…" with code 1542, waits for the acknowledge and exits 0.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "zuvo/app/main_thread.hpp"
#include "zuvo/app/plugin.hpp"
#include "zuvo/app/process_controls.hpp"
#include "zuvo/context/config.hpp"

namespace zuvo::plugins::single_instance {

inline constexpr std::uint64_t kMessageCode = 1542;
inline constexpr std::size_t kMaxMessageBytes = 1 << 20;

struct Names {
  std::string lockPath;    // <runtime>/<identifier>-sim
  std::string socketPath;  // <runtime>/<identifier>-sic
  // The runtime folder: XDG_RUNTIME_DIR, else the user's cache folder.
  static Names forIdentifier(std::string_view identifier);
  static Names in(std::string_view folder, std::string_view identifier);
};

struct SecondInstanceRequest {
  std::vector<std::string> arguments;
  std::string workingDirectory;
};

// "cwd|arg0|arg1…" followed by one NUL byte.
std::string messageText(std::string_view workingDirectory, std::span<const std::string> arguments);
// Reads up to the first NUL; invalid UTF-8 becomes U+FFFD; split at every "|".
SecondInstanceRequest parseMessageText(std::span<const std::uint8_t> bytes);
// The frame on the socket: code (8 bytes LE), length (4 bytes LE), text.
std::vector<std::uint8_t> frame(std::uint64_t code, std::string_view text);

// This process's working directory, or "" when it cannot be read or is not valid UTF-8.
std::string currentWorkingDirectory();

class InstanceLock {
 public:
  enum class Outcome : std::uint8_t { acquired, heldElsewhere };
  static std::expected<InstanceLock, std::string> tryAcquire(const std::string& path, Outcome& outcome);
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// unacknowledged: connected, but the send or the acknowledge failed (the copy runs, though).
enum class Forwarded : std::uint8_t { delivered, unacknowledged, noListener };
// Connects to the running copy, sends the frame and waits for its acknowledge.
std::expected<Forwarded, std::string> forward(const std::string& socketPath, std::uint64_t code, std::string_view text);

// The first copy's side: a thread that accepts copies of the same user, reads one frame each
// and acknowledges it once `handle` has called its `done`.
class Listener {
 public:
  using Handler = std::function<void(std::uint64_t code, std::vector<std::uint8_t> text, std::function<void()> done)>;
  static std::expected<std::unique_ptr<Listener>, std::string> start(std::string socketPath, Handler handle);
  ~Listener();  // stops, removes the socket file

 private:
  Listener() = default;
  void loop();
  void serve(int connection);
  std::string path_;
  Handler handle_;
  int socket_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

// The running copy's answer to a later start, on the main thread.
using Callback = std::function<void(std::vector<std::string> arguments, std::string cwd)>;

// The lock and socket are named after `config`'s identifier; a later copy forwards `process`'s
// arguments and ends through it; the callback runs through `mainThread`.
std::unique_ptr<app::Plugin> createSingleInstancePlugin(const context::ApplicationConfig& config,
                                                        app::ProcessControls& process, app::MainThread& mainThread,
                                                        Callback callback);

}  // namespace zuvo::plugins::single_instance
