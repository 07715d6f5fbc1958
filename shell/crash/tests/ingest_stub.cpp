#include "ingest_stub.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace zuvo::crash::testing {

IngestStub::IngestStub() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0)
    throw std::runtime_error("stub cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { serve(); });
}

IngestStub::~IngestStub() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  thread_.join();
  ::close(listener_);
}

std::vector<Received> IngestStub::waitFor(std::size_t count) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return received_.size() >= count; });
  return received_;
}

void IngestStub::serve() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    pollfd pfd{listener_, POLLIN, 0};
    if (::poll(&pfd, 1, 50) <= 0) continue;
    const int conn = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    std::string data;
    char buf[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    for (;;) {
      const ssize_t n = ::read(conn, buf, sizeof buf);
      if (n <= 0) break;
      data.append(buf, static_cast<std::size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        std::string lower = data.substr(0, headerEnd);
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto at = lower.find("content-length:"); at != std::string::npos)
          contentLength = std::stoul(lower.substr(at + 15));
      }
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
    }
    Received got;
    if (headerEnd != std::string::npos) {
      std::string head = data.substr(0, headerEnd);
      const auto firstEnd = head.find("\r\n");
      const std::string requestLine = head.substr(0, firstEnd);
      const auto sp1 = requestLine.find(' ');
      got.target = requestLine.substr(sp1 + 1, requestLine.rfind(' ') - sp1 - 1);
      std::size_t pos = firstEnd + 2;
      while (pos < head.size()) {
        auto end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(pos, end - pos);
        if (auto colon = line.find(':'); colon != std::string::npos) {
          std::string name = line.substr(0, colon);
          for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          got.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        pos = end + 2;
      }
      got.body = data.substr(headerEnd + 4, contentLength);
    }
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    (void)!::write(conn, reply.data(), reply.size());
    ::close(conn);
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(got));
    arrived_.notify_all();
  }
}

}  // namespace zuvo::crash::testing
