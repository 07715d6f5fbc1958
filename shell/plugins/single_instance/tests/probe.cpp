// Runs the single-instance pieces as a program would: first copy listens and prints what the
// next copy sends; a later copy forwards its working directory and arguments.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "zuvo/plugins/single_instance.hpp"

using namespace zuvo::plugins::single_instance;

// The exit code tells the parent how far the run got: 64 without a folder argument, 3 when locking
// or forwarding fails, 2 when the lock is held but nobody listens, 4 when the listener cannot
// start, 5 when no message comes within 30 seconds, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const Names names = Names::in(argv[1], "com.zuvo.terminal");
  // The folder in argv[1] is left out of what is forwarded, while the program's own path still
  // leads the list.
  std::vector<std::string> args{argv[0]};
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
  InstanceLock::Outcome outcome{};
  auto lock = InstanceLock::tryAcquire(names.lockPath, outcome);
  if (!lock) return 3;
  if (outcome == InstanceLock::Outcome::heldElsewhere) {
    auto sent = forward(names.socketPath, kMessageCode, messageText(currentWorkingDirectory(), args));
    if (!sent) return 3;
    if (*sent == Forwarded::noListener) return 2;
    std::printf("forwarded\n");
    return 0;
  }
  std::mutex mutex;
  std::condition_variable cv;
  bool got = false;
  auto listener = Listener::start(names.socketPath, [&](std::uint64_t code, std::vector<std::uint8_t> text,
                                                        std::function<void()> done) {
    if (code == kMessageCode) {
      auto request = parseMessageText(text);
      std::printf("cwd=%s\n", request.workingDirectory.c_str());
      for (const auto& a : request.arguments) std::printf("arg=%s\n", a.c_str());
      std::fflush(stdout);
    }
    // done() comes before `got` is set, so main cannot wake and end the process before the message
    // is acknowledged.
    done();
    std::lock_guard l(mutex);
    got = true;
    cv.notify_all();
  });
  if (!listener) return 4;
  std::printf("ready\n");
  std::fflush(stdout);
  std::unique_lock l(mutex);
  return cv.wait_for(l, std::chrono::seconds(30), [&] { return got; }) ? 0 : 5;
}
