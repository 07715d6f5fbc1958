#pragma once
// Named threads with a chosen stack size; a fatal error inside one is reported as "panicked" on join.

#include <cstddef>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zuvo::fatal {

struct Panicked {};

namespace detail {
struct ThreadState;
// Starts `body` on a new thread; `body` returns true when it finished, false when it panicked.
std::expected<std::shared_ptr<ThreadState>, std::string> spawnRaw(std::string name, std::size_t stackSize,
                                                                   std::function<void()> body);
void joinRaw(const std::shared_ptr<ThreadState>& state);
bool panicked(const ThreadState& state);
}  // namespace detail

template <typename T>
class JoinHandle {
 public:
  JoinHandle(std::shared_ptr<detail::ThreadState> state, std::shared_ptr<std::optional<T>> result)
      : state_(std::move(state)), result_(std::move(result)) {}
  JoinHandle(JoinHandle&&) noexcept = default;
  JoinHandle& operator=(JoinHandle&&) noexcept = default;
  JoinHandle(const JoinHandle&) = delete;
  JoinHandle& operator=(const JoinHandle&) = delete;
  ~JoinHandle() {
    if (state_) detail::joinRaw(state_);
  }

  std::expected<T, Panicked> join() {
    detail::joinRaw(state_);
    const bool failed = detail::panicked(*state_);
    state_.reset();
    if (failed || !result_->has_value()) return std::unexpected(Panicked{});
    return std::move(**result_);
  }

 private:
  std::shared_ptr<detail::ThreadState> state_;
  std::shared_ptr<std::optional<T>> result_;
};

// Fails with the platform's error text when the thread cannot be created.
template <typename F, typename T = std::invoke_result_t<F>>
std::expected<JoinHandle<T>, std::string> spawnNamedThread(std::string name, std::size_t stackSize, F closure) {
  auto result = std::make_shared<std::optional<T>>();
  auto state = detail::spawnRaw(std::move(name), stackSize,
                                [result, fn = std::move(closure)]() mutable { result->emplace(fn()); });
  if (!state) return std::unexpected(state.error());
  return JoinHandle<T>(std::move(*state), std::move(result));
}

}  // namespace zuvo::fatal
