/*
 * Runs submitted tasks on a fixed set of threads that share one queue and a stop flag under one
 * mutex. Destruction drops queued tasks, lets running ones finish and joins the threads; later
 * submissions are ignored.
 */
#include "zuvo/bridge/task_pool.hpp"

#include <pthread.h>

#include <string>

#include "zuvo/fatal/hook.hpp"

namespace zuvo::bridge {

TaskPool::TaskPool(std::size_t workers) {
  for (std::size_t i = 0; i < workers; ++i)
    threads_.emplace_back([this, i] {
      const std::string name = "task-pool-" + std::to_string(i);
      fatal::setCurrentThreadName(name);
      // Linux takes at most 15 characters here; the prefix uses 10, leaving five for the index.
      pthread_setname_np(pthread_self(), name.c_str());
      work();
    });
}

TaskPool::~TaskPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void TaskPool::submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs without the lock, so a task may submit another.
    task();
  }
}

}  // namespace zuvo::bridge
