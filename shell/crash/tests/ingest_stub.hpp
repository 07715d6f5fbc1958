#pragma once
// A plain-HTTP ingestion stub on loopback: answers every POST with 200 and keeps what it got.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zuvo::crash::testing {

struct Received {
  std::string target;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
};

class IngestStub {
 public:
  IngestStub();
  ~IngestStub();
  std::uint16_t port() const { return port_; }
  // Waits (bounded) for `count` requests.
  std::vector<Received> waitFor(std::size_t count);

 private:
  void serve();
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Received> received_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zuvo::crash::testing
