#pragma once
// A small fixed pool for commands that must not run on the main thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zuvo::bridge {

class TaskPool {
 public:
  explicit TaskPool(std::size_t workers);
  ~TaskPool();  // finishes running tasks, drops queued ones
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void submit(std::function<void()> task);

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace zuvo::bridge
