#pragma once
// A sender thread fed by a bounded queue. Enqueuing never blocks: when the queue is full the item
// is dropped and the caller learns so.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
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
  // Stops the thread after at most `timeout` of draining; what is left is dropped.
  void close(std::chrono::milliseconds timeout);

  std::size_t dropped() const;

 private:
  void loop();

  Send send_;
  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> items_;
  bool busy_ = false;
  bool closing_ = false;
  std::size_t dropped_ = 0;
  std::thread thread_;
};

}  // namespace zuvo::crash
