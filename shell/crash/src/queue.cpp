#include "zuvo/crash/queue.hpp"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace zuvo::crash {

// Shared with the sender thread, which may outlive the queue when a send does not end in time.
struct SenderQueue::State {
  Send send;
  std::size_t capacity = defaultCapacity;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::string> items;
  bool busy = false;
  bool closing = false;
  bool stopped = false;  // the thread has left its loop
  std::size_t dropped = 0;
};

namespace {

void loop(const std::shared_ptr<SenderQueue::State>& state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    state->wake.wait(lock, [&] { return state->closing || !state->items.empty(); });
    if (state->closing) break;
    std::string item = std::move(state->items.front());
    state->items.pop_front();
    state->busy = true;
    lock.unlock();
    try {
      state->send(item);
    } catch (...) {
      // a failed report is lost, never fatal
    }
    lock.lock();
    state->busy = false;
    if (state->items.empty()) state->idle.notify_all();
  }
  state->stopped = true;
  state->idle.notify_all();
}

}  // namespace

SenderQueue::SenderQueue(Send send, std::size_t capacity) : state_(std::make_shared<State>()) {
  state_->send = std::move(send);
  state_->capacity = capacity;
  thread_ = std::thread([state = state_] {
    pthread_setname_np(pthread_self(), "crash-sender");
    loop(state);
  });
}

SenderQueue::~SenderQueue() { close(std::chrono::milliseconds(0)); }

bool SenderQueue::trySend(std::string item) {
  std::lock_guard lock(state_->mutex);
  if (state_->closing || state_->items.size() >= state_->capacity) {
    ++state_->dropped;
    return false;
  }
  state_->items.push_back(std::move(item));
  state_->wake.notify_one();
  return true;
}

bool SenderQueue::flush(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  return state_->idle.wait_for(lock, timeout, [this] { return state_->items.empty() && !state_->busy; });
}

void SenderQueue::close(std::chrono::milliseconds timeout) {
  if (!thread_.joinable()) return;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool stopped = false;
  {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait_until(lock, deadline, [this] { return state_->items.empty() && !state_->busy; });
    state_->closing = true;
    state_->dropped += state_->items.size();
    state_->items.clear();
    state_->wake.notify_all();
    stopped = state_->idle.wait_until(lock, deadline, [this] { return state_->stopped; });
  }
  // The deadline binds, not the transfer's own time-out: a send still under way keeps the state
  // alive by itself and ends unwaited.
  if (stopped) thread_.join();
  else thread_.detach();
}

std::size_t SenderQueue::dropped() const {
  std::lock_guard lock(state_->mutex);
  return state_->dropped;
}

}  // namespace zuvo::crash
