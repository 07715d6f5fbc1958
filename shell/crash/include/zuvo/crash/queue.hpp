#pragma once
// A sender thread fed by a bounded queue. Enqueuing never blocks: when the queue is full the item
// is dropped and the caller learns so.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zuvo::crash {

class SenderQueue {
 public:
  using Send = std::function<void(const std::string&)>;
  static constexpr std::size_t defaultCapacity = 30;

  explicit SenderQueue(Send send, std::size_t capacity = defaultCapacity);
  ~SenderQueue();
  SenderQueue(const SenderQueue&) = delete;
  SenderQueue& operator=(const SenderQueue&) = delete;

  // False when the queue is full or closed (the item is dropped).
  bool trySend(std::string item);
  // Waits until everything queued so far has been handed to the sender, or the time-out passes.
  bool flush(std::chrono::milliseconds timeout);
  // Returns within `timeout`: drains what it can meanwhile and drops the rest; a send still in
  // flight then (a host that never answers) is left to end on its own, unwaited.
  void close(std::chrono::milliseconds timeout);

  std::size_t dropped() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace zuvo::crash
