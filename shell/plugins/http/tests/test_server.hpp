/*
 * Runs node as a child process joined by two pipes. The constructor blocks until the child reports
 * its port; each counter query then writes one command line and waits for one line back, so
 * queries must not overlap. The destructor ends the child and waits for it.
 */
#pragma once
// The TLS test server of test_server.mjs, for the tests and the benchmark.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace zuvo::plugins::http {

// The node server of test_server.mjs: port on its first output line.
class TestServer {
 public:
  explicit TestServer(const std::string& certDir) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::execlp("node", "node", ZUVO_HTTP_TEST_SERVER, certDir.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toServer_ = in[1];
    fromServer_ = ::fdopen(out[0], "r");
    port_ = std::stoi(readLine());
  }
  ~TestServer() {
    if (toServer_ >= 0) ::close(toServer_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fromServer_) std::fclose(fromServer_);
  }
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url(const std::string& path) const { return "https://localhost:" + std::to_string(port_) + path; }
  int closedStalls() {
    (void)!::write(toServer_, "stalls\n", 7);
    return std::stoi(readLine());
  }
  int hangsReceived() {
    (void)!::write(toServer_, "hangs\n", 6);
    return std::stoi(readLine());
  }

 private:
  std::string readLine() {
    char line[64] = {};
    // If the child exits early, its end of the pipe closes and the read fails. The "0" then
    // becomes port 0, which the fixture checks for. On success std::stoi stops at the newline kept
    // by fgets.
    if (!fromServer_ || !std::fgets(line, sizeof line, fromServer_)) return "0";
    return line;
  }
  pid_t pid_ = -1;
  int toServer_ = -1;
  FILE* fromServer_ = nullptr;
  int port_ = 0;
};

}  // namespace zuvo::plugins::http
