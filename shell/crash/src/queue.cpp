#include "zuvo/crash/queue.hpp"

#include <pthread.h>

namespace zuvo::crash {

SenderQueue::SenderQueue(Send send, std::size_t capacity) : send_(std::move(send)), capacity_(capacity) {
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "crash-sender");
    loop();
  });
}

SenderQueue::~SenderQueue() { close(std::chrono::milliseconds(0)); }

bool SenderQueue::trySend(std::string item) {
  std::lock_guard lock(mutex_);
  if (closing_ || items_.size() >= capacity_) {
    ++dropped_;
    return false;
  }
  items_.push_back(std::move(item));
  wake_.notify_one();
  return true;
}

bool SenderQueue::flush(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return items_.empty() && !busy_; });
}

void SenderQueue::close(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return;
  flush(timeout);
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    dropped_ += items_.size();
    items_.clear();
  }
  wake_.notify_all();
  // A send still in flight ends on its own transfer time-out.
  thread_.join();
}

std::size_t SenderQueue::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void SenderQueue::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return closing_ || !items_.empty(); });
    if (closing_) break;
    std::string item = std::move(items_.front());
    items_.pop_front();
    busy_ = true;
    lock.unlock();
    try {
      send_(item);
    } catch (...) {
      // a failed report is lost, never fatal
    }
    lock.lock();
    busy_ = false;
    if (items_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace zuvo::crash
