/*
 * The first copy of the program takes a file lock and serves a Unix socket; a later copy hands
 * over its folder and arguments and exits. The lock alone decides the role, and only its holder
 * starts the listener. A message passes through three places: forward() writes the frame and
 * blocks, the listener thread reads it in serve(), and the callback runs on the main thread, after
 * which the acknowledge goes back. A lock or socket that cannot be set up is reported on stderr
 * and the program starts without the feature.
 */
#include "zuvo/plugins/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <iostream>
#include <limits.h>

#include "zuvo/fatal/hook.hpp"

namespace zuvo::plugins::single_instance {
namespace {

// Reads errno, so it has to be called before another call can change it.
std::string errorText(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes the descriptor on each way out of a function. Copying is ruled out because two owners
// would close the same number twice.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// send may take only part of the data, so it is repeated for the rest. MSG_NOSIGNAL turns a
// vanished peer into an error return; otherwise SIGPIPE would end the program.
bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// False also when the peer closes before `size` bytes have come, which recv reports as 0.
bool readAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// An expired timeout makes send or recv return -1, which writeAll and readAll report as false.
void setTimeout(int fd, int option, std::chrono::seconds timeout) {
  timeval tv{static_cast<time_t>(timeout.count()), 0};
  ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

std::expected<sockaddr_un, std::string> socketAddress(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The closing NUL must fit too: with the 108 bytes of Linux, a path of 107 characters is
  // accepted and one of 108 is refused.
  if (path.size() >= sizeof addr.sun_path) return std::unexpected("socket path too long: " + path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

void appendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

// Valid UTF-8 is copied; each invalid byte becomes U+FFFD.
std::string lossyUtf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    // The lead byte gives the length and the smallest code point that needs it. Length 0 stays for
    // a byte that cannot start a character.
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (b < 0x80) length = 1;
    else if ((b & 0xE0) == 0xC0) length = 2, min = 0x80;
    else if ((b & 0xF0) == 0xE0) length = 3, min = 0x800;
    else if ((b & 0xF8) == 0xF0) length = 4, min = 0x10000;
    // The length is tested against the end first, so the loop below never reads past the buffer.
    bool valid = length > 0 && i + length <= bytes.size();
    std::uint32_t cp = length == 1 ? b : (length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07);
    for (std::size_t k = 1; valid && k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
      // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values above the Unicode range. C0 AF would decode to
    // 0x2F, below the minimum 0x80, so both bytes end up replaced.
    if (valid && length > 1 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      appendReplacement(out);
      // Steps over one byte only, so the next can start a character: C3 41 becomes U+FFFD and "A".
      ++i;
      continue;
    }
    out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
    i += length;
  }
  return out;
}

// Text is valid exactly when the conversion changes nothing; a U+FFFD already in it is copied as
// it is.
bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  return lossyUtf8({p, text.size()}) == text;
}

}  // namespace

// "/run/user/1000" and "com.x" give "/run/user/1000/com.x-sim" and "-sic"; a folder that ends in a
// slash gets no second one.
Names Names::in(std::string_view folder, std::string_view identifier) {
  std::string base(folder);
  if (!base.empty() && base.back() != '/') base.push_back('/');
  return Names{base + std::string(identifier) + "-sim", base + std::string(identifier) + "-sic"};
}

// Copies find each other only if these variables lead them to the same folder. Relative values are
// skipped, and the folder is not created here: if it is missing, tryAcquire fails and the program
// starts without the lock.
Names Names::forIdentifier(std::string_view identifier) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') return in(runtime, identifier);
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/') return in(cache, identifier);
  const char* home = std::getenv("HOME");
  return in(std::string(home && *home == '/' ? home : "/tmp") + "/.cache", identifier);
}

// The folder /home/u with the arguments app and a.txt gives "/home/u|app|a.txt" and a NUL. An
// empty folder leaves the text starting with "|", which parseMessageText reads back as an empty
// folder.
std::string messageText(std::string_view workingDirectory, std::span<const std::string> arguments) {
  std::string text(workingDirectory);
  for (const auto& arg : arguments) {
    text.push_back('|');
    text += arg;
  }
  text.push_back('\0');
  return text;
}

SecondInstanceRequest parseMessageText(std::span<const std::uint8_t> bytes) {
  std::size_t end = 0;
  while (end < bytes.size() && bytes[end] != 0) ++end;
  // Repairing before the split loses no separator: a broken lead byte in front of "|" is replaced
  // alone.
  const std::string text = lossyUtf8(bytes.first(end));
  SecondInstanceRequest request;
  std::size_t start = 0;
  bool first = true;
  // Runs at least once, so empty text gives an empty folder and no arguments. Empty pieces are
  // kept: "a||b" is the folder a with the arguments "" and "b".
  for (;;) {
    const auto bar = text.find('|', start);
    std::string piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (first) request.workingDirectory = std::move(piece);
    else request.arguments.push_back(std::move(piece));
    first = false;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return request;
}

// Shifting fixes the byte order whatever the machine: 1542 is 0x606 and starts 06 06 00, and a
// text of 5 bytes has the length 05 00 00 00 and makes a frame of 17 bytes.
std::vector<std::uint8_t> frame(std::uint64_t code, std::string_view text) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
  const auto length = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

std::string currentWorkingDirectory() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return "";
  std::string cwd(buf);
  return isValidUtf8(cwd) ? cwd : "";
}

std::expected<InstanceLock, std::string> InstanceLock::tryAcquire(const std::string& path, Outcome& outcome) {
  // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise go on
  // holding the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return std::unexpected(errorText("cannot open " + path));
  // Does not wait. The kernel drops the lock when its holder ends, even by a crash, so a lock file
  // left behind blocks nobody.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) return std::unexpected("cannot lock " + path + ": " + std::strerror(error));
    outcome = Outcome::heldElsewhere;
    // Holds nothing: a returned value alone does not mean the lock was taken, so the caller has to
    // look at `outcome`.
    return InstanceLock(-1);
  }
  outcome = Outcome::acquired;
  return InstanceLock(fd);
}

// Leaves -1 behind; otherwise the moved-from object would close the descriptor and release the
// lock.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock::~InstanceLock() {
  // The file stays: removing it would let a copy lock a fresh file while another holds the old.
  if (fd_ >= 0) ::close(fd_);
}

std::expected<Forwarded, std::string> forward(const std::string& socketPath, std::uint64_t code, std::string_view text) {
  auto addr = socketAddress(socketPath);
  if (!addr) return std::unexpected(addr.error());
  Fd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (sock.fd < 0) return std::unexpected(errorText("socket"));
  // Whatever the cause, a failed connect counts as no listener, be it a missing file or a refusal.
  if (::connect(sock.fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) return Forwarded::noListener;
  setTimeout(sock.fd, SO_SNDTIMEO, std::chrono::seconds(10));
  // Longer than the 20 seconds serve() waits for the handler, so a late acknowledge still arrives.
  setTimeout(sock.fd, SO_RCVTIMEO, std::chrono::seconds(30));
  const auto bytes = frame(code, text);
  if (!writeAll(sock.fd, bytes.data(), bytes.size())) return Forwarded::unacknowledged;
  std::uint8_t ack[4];
  // Only the arrival of the four bytes counts; their values are not looked at.
  if (!readAll(sock.fd, ack, sizeof ack)) return Forwarded::unacknowledged;
  return Forwarded::delivered;
}

std::expected<std::unique_ptr<Listener>, std::string> Listener::start(std::string socketPath, Handler handle) {
  auto addr = socketAddress(socketPath);
  if (!addr) return std::unexpected(addr.error());
  // On an early return below, the destructor cleans up what exists so far; -1 marks descriptors
  // not yet opened.
  std::unique_ptr<Listener> listener(new Listener());
  listener->path_ = std::move(socketPath);
  listener->handle_ = std::move(handle);
  listener->socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener->socket_ < 0) return std::unexpected(errorText("socket"));
  // We hold the lock, so a socket file left here belongs to a copy that has ended.
  ::unlink(listener->path_.c_str());
  // Makes bind create the socket file without rights for group and others. The mask belongs to the
  // whole process, so it is put back at once.
  const mode_t previous = ::umask(0077);
  const int bound = ::bind(listener->socket_, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr);
  ::umask(previous);
  if (bound != 0) return std::unexpected(errorText("bind " + listener->path_));
  if (::listen(listener->socket_, 8) != 0) return std::unexpected(errorText("listen"));
  if (::pipe2(listener->stopPipe_, O_CLOEXEC) != 0) return std::unexpected(errorText("pipe"));
  // Started last, when the fields it reads are set. The raw pointer stays good because the
  // destructor joins the thread, and moving the unique_ptr does not move the object.
  listener->thread_ = std::thread([raw = listener.get()] {
    fatal::setCurrentThreadName("single-instance");
    raw->loop();
  });
  return listener;
}

Listener::~Listener() {
  if (thread_.joinable()) {
    // The loop polls without a time limit; a byte in the pipe wakes it.
    const char stop = 1;
    (void)!::write(stopPipe_[1], &stop, 1);
    // The descriptors are closed only after this, while no thread uses them. A message being
    // served is finished first; the limit in serve() ends the wait for a `done` that does not
    // come.
    thread_.join();
  }
  for (int fd : stopPipe_)
    if (fd >= 0) ::close(fd);
  if (socket_ >= 0) {
    ::close(socket_);
    ::unlink(path_.c_str());
  }
}

void Listener::loop() {
  for (;;) {
    pollfd fds[2] = {{socket_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Looked at before the socket, so a stop wins over a waiting connection.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // One connection at a time; others wait in the queue of the socket.
    serve(connection);
    ::close(connection);
  }
}

void Listener::serve(int connection) {
  // Only a copy run by the same user may raise the window.
  ucred peer{};
  socklen_t length = sizeof peer;
  // The kernel supplies these credentials, not the message. Returning here sends no acknowledge,
  // so the sender sees the connection close and reports unacknowledged.
  if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) return;
  // A silent peer would otherwise hold up the thread, and with it later copies.
  setTimeout(connection, SO_RCVTIMEO, std::chrono::seconds(5));
  setTimeout(connection, SO_SNDTIMEO, std::chrono::seconds(5));
  std::uint8_t header[12];
  if (!readAll(connection, header, sizeof header)) return;
  std::uint64_t code = 0;
  std::uint32_t size = 0;
  // Widened before the shift: shifting a 32-bit int by 32 or more is undefined.
  for (int i = 0; i < 8; ++i) code |= std::uint64_t{header[i]} << (8 * i);
  for (int i = 0; i < 4; ++i) size |= std::uint32_t{header[8 + i]} << (8 * i);
  // Checked before the buffer is allocated, as the peer chooses the number; the limit is 1048576
  // bytes.
  if (size > kMaxMessageBytes) return;
  std::vector<std::uint8_t> text(size);
  if (size > 0 && !readAll(connection, text.data(), size)) return;
  std::promise<void> handled;
  auto done = handled.get_future();
  // A std::function has to be copyable and a promise is not, hence the shared pointer. It also
  // keeps the promise alive when `done` comes after the wait below has ended. `done` may be called
  // once only, as a second set_value throws.
  handle_(code, std::move(text), [promise = std::make_shared<std::promise<void>>(std::move(handled))] {
    promise->set_value();
  });
  // The sender waits for this; a main thread that never gets to the message does not hold it forever.
  done.wait_for(std::chrono::seconds(20));
  // Sent after a timeout as well, so it does not prove that the callback ran.
  const std::uint8_t ack[4] = {1, 0, 0, 0};
  writeAll(connection, ack, sizeof ack);
}

namespace {

class SingleInstancePlugin final : public app::Plugin {
 public:
  SingleInstancePlugin(std::string identifier, app::ProcessControls& process, app::MainThread& mainThread,
                       Callback callback)
      : identifier_(std::move(identifier)), process_(process), mainThread_(mainThread), callback_(std::move(callback)) {}
  std::string_view name() const override { return "single-instance"; }

  app::Status initialize(const app::Json&) override {
    const Names names = Names::forIdentifier(identifier_);
    InstanceLock::Outcome outcome{};
    auto lock = InstanceLock::tryAcquire(names.lockPath, outcome);
    if (!lock) return withoutSingleInstance(lock.error());
    if (outcome == InstanceLock::Outcome::heldElsewhere) {
      auto sent = forward(names.socketPath, kMessageCode, messageText(currentWorkingDirectory(), process_.arguments()));
      if (!sent) return withoutSingleInstance(sent.error());
      // Reached the running copy (acknowledged or not): this copy ends here.
      if (*sent != Forwarded::noListener) process_.exit(0);
      // No copy listens (it is still starting, or has gone): start as an ordinary copy.
      callback_ = nullptr;
      return {};
    }
    // Moved into the member so that the lock outlives this method, and before the listener starts,
    // which relies on it to remove an old socket file.
    lock_.emplace(std::move(*lock));
    std::weak_ptr<app::MainThread> weak = mainThread_.weak_from_this();
    auto listener = Listener::start(names.socketPath, [weak, this](std::uint64_t code, std::vector<std::uint8_t> text,
                                                                   std::function<void()> done) {
      auto mainThread = weak.lock();
      // With the main thread's object gone, nothing could run the callback; calling `done` spares
      // the sender the full wait.
      if (!mainThread || code != kMessageCode) return done();  // another kind: acknowledged, ignored
      // The callback belongs on the main thread, so the text moves there. `done` follows the
      // callback, which holds the acknowledge back until it has returned.
      mainThread->post([this, text = std::move(text), done = std::move(done)] {
        if (callback_) {
          auto request = parseMessageText(text);
          callback_(std::move(request.arguments), std::move(request.workingDirectory));
        }
        done();
      });
    });
    // The lock is kept: a later copy that finds no listener starts as an ordinary copy.
    if (!listener) return withoutSingleInstance(listener.error());
    listener_ = std::move(*listener);
    return {};
  }

  void onExit() override {
    // The listener goes first, while the lock is still held. The other way round, a new copy could
    // take the lock and bind its own socket, and our listener would then delete that file.
    listener_.reset();
    lock_.reset();
  }

 private:
  // A side matter never stops the program: without a usable runtime folder it starts anyway,
  // and says so.
  app::Status withoutSingleInstance(const std::string& why) {
    std::cerr << "[single-instance] " << why << "; starting without single-instance\n";
    callback_ = nullptr;
    return {};
  }

  std::string identifier_;
  app::ProcessControls& process_;
  app::MainThread& mainThread_;
  Callback callback_;
  // Declared before listener_, so plain destruction keeps the order of onExit: listener first,
  // then lock.
  std::optional<InstanceLock> lock_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace

std::unique_ptr<app::Plugin> createSingleInstancePlugin(const context::ApplicationConfig& config,
                                                        app::ProcessControls& process, app::MainThread& mainThread,
                                                        Callback callback) {
  return std::make_unique<SingleInstancePlugin>(config.identifier, process, mainThread, std::move(callback));
}

}  // namespace zuvo::plugins::single_instance
