/*
 * Runs a named task on a pthread whose stack size the caller picks. spawnRaw fills a ThreadState
 * and starts threadMain on it, joinRaw waits for the end, and panicked then tells whether the body
 * threw. The failed flag is a plain bool, so read it only after joinRaw.
 */
#include <pthread.h>

#include <cstring>
#include <mutex>

#include "zuvo/fatal/hook.hpp"
#include "zuvo/fatal/thread.hpp"

namespace zuvo::fatal::detail {

struct ThreadState {
  std::string name;
  std::function<void()> body;
  pthread_t handle{};
  std::once_flag joined;
  bool failed = false;
};

namespace {

void* threadMain(void* raw) {
  auto* state = static_cast<ThreadState*>(raw);
  setCurrentThreadName(state->name);
  // The kernel keeps at most 15 bytes of a thread name; the full name stays ours.
  std::string shortName = state->name.substr(0, 15);
  pthread_setname_np(pthread_self(), shortName.c_str());
  try {
    state->body();
  } catch (...) {
    chainCurrentException();
    state->failed = true;
  }
  // Captured objects are destroyed here, on the thread itself, before a join can return.
  state->body = nullptr;
  return nullptr;
}

}  // namespace

std::expected<std::shared_ptr<ThreadState>, std::string> spawnRaw(std::string name, std::size_t stackSize,
                                                                   std::function<void()> body) {
  auto state = std::make_shared<ThreadState>();
  state->name = std::move(name);
  state->body = std::move(body);
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0) return std::unexpected(std::string(std::strerror(rc)));
  int rc = pthread_attr_setstacksize(&attr, stackSize);
  // The thread gets a bare pointer, so the returned shared_ptr must live until the thread ends.
  if (rc == 0) rc = pthread_create(&state->handle, &attr, threadMain, state.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) return std::unexpected(std::string(std::strerror(rc)) + " (os error " + std::to_string(rc) + ")");
  return state;
}

void joinRaw(const std::shared_ptr<ThreadState>& state) {
  // A pthread may be joined once only; later calls return at once.
  std::call_once(state->joined, [&] { pthread_join(state->handle, nullptr); });
}

bool panicked(const ThreadState& state) { return state.failed; }

}  // namespace zuvo::fatal::detail
