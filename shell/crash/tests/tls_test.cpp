// The HTTP transport over TLS against a loopback server whose certificate comes from the
// stand-in test CA: trusted with that CA, refused with any other.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "zuvo/crash/reporter.hpp"

namespace zuvo::crash {
namespace {

namespace fs = std::filesystem;

std::uint16_t freePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(s);
  return ntohs(addr.sin_port);
}

struct TlsServer {
  pid_t pid = -1;
  int in = -1;   // to the server's standard input: sent to the client
  int out = -1;  // the server's standard output: what the client sent
  std::uint16_t port = freePort();
  bool ready = false;

  explicit TlsServer(const fs::path& ca) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      const std::string accept = "127.0.0.1:" + std::to_string(port);
      const std::string cert = (ca / "server.pem").string();
      const std::string key = (ca / "server-key.pem").string();
      ::execlp("openssl", "openssl", "s_server", "-naccept", "1", "-accept", accept.c_str(), "-cert",
               cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in = toChild[1];
    out = fromChild[0];
    // Ready once it says so (a probing connection would use up its one accept).
    ready = readUntil("ACCEPT", std::chrono::seconds(10)).find("ACCEPT") != std::string::npos;
  }
  ~TlsServer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    ::close(in);
    ::close(out);
  }
  // Reads what the client sent until `marker` shows up or the time runs out.
  std::string readUntil(std::string_view marker, std::chrono::milliseconds timeout) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got.find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(out, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
};

fs::path makeCa(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("zuvo-crash-tls-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string command = "bash '" ZUVO_MAKE_CA "' '" + dir.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return dir;
}

TEST(HttpTransport, TrustsExactlyTheConfiguredCaAndVerifiesTheHost) {
  ::signal(SIGPIPE, SIG_IGN);
  const fs::path standin = makeCa("standin");
  const fs::path other = makeCa("other");
  ASSERT_TRUE(fs::exists(standin / "ca.pem") && fs::exists(other / "server.pem"));
  const std::string body = "{\"event_id\":\"0\"}\nmarker-of-the-body";

  {
    TlsServer server(standin);
    ASSERT_TRUE(server.ready);
    CrashReporterSettings settings;
    settings.caFile = (standin / "ca.pem").string();
    settings.httpsProxy = "";  // straight to loopback whatever the environment says
    Transport transport = makeHttpTransport(settings);
    std::thread client([&] {
      transport({"https://localhost:" + std::to_string(server.port) + "/api/2/envelope/", "X-Sentry-Auth: Sentry k", body});
    });
    const std::string request = server.readUntil("marker-of-the-body", std::chrono::seconds(10));
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    (void)!::write(server.in, reply.data(), reply.size());
    client.join();
    EXPECT_NE(request.find("POST /api/2/envelope/ HTTP/1.1"), std::string::npos) << request;
    EXPECT_NE(request.find("marker-of-the-body"), std::string::npos);
  }
  {
    // A server whose certificate chains to another CA never sees the report.
    TlsServer server(other);
    ASSERT_TRUE(server.ready);
    CrashReporterSettings settings;
    settings.caFile = (standin / "ca.pem").string();
    settings.httpsProxy = "";
    Transport transport = makeHttpTransport(settings);
    std::thread client([&] {
      transport({"https://localhost:" + std::to_string(server.port) + "/api/2/envelope/", "X-Sentry-Auth: Sentry k", body});
    });
    client.join();
    EXPECT_EQ(server.readUntil("marker-of-the-body", std::chrono::milliseconds(300)).find("marker"), std::string::npos);
  }
  fs::remove_all(standin);
  fs::remove_all(other);
}

}  // namespace
}  // namespace zuvo::crash
