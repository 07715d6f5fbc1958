#include "zuvo/fatal/hook.hpp"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace zuvo::fatal {
namespace {

std::mutex hookMutex;
std::shared_ptr<const Hook> installed = std::make_shared<const Hook>(defaultPrinter);

thread_local std::string threadName;
thread_local bool inChain = false;

void writeAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;  // no standard error attached: the text is swallowed
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

[[noreturn]] void terminateHandler() noexcept {
  try {
    if (auto current = std::current_exception()) std::rethrow_exception(current);
    runHooks(std::any("terminate called without an active exception"), Location{"<unknown>", 0, 0});
  } catch (const Unwind&) {
    // already reported
  } catch (const std::exception& e) {
    runHooks(std::any(std::string(e.what())), Location{"<unknown>", 0, 0});
  } catch (...) {
    runHooks(std::any(), Location{"<unknown>", 0, 0});
  }
  std::abort();
}

}  // namespace

std::optional<std::string_view> payloadText(const std::any& payload) {
  if (const auto* literal = std::any_cast<const char*>(&payload); literal && *literal) return std::string_view(*literal);
  if (const auto* owned = std::any_cast<std::string>(&payload)) return std::string_view(*owned);
  return std::nullopt;
}

void defaultPrinter(const FatalInfo& info) {
  const auto text = payloadText(info.payload).value_or("(a payload that is not text)");
  std::string line = "thread '" + currentThreadName() + "' panicked at " + info.location.file + ":" +
                     std::to_string(info.location.line) + ":" + std::to_string(info.location.column) + ":\n";
  line.append(text);
  line.push_back('\n');
  writeAll(line);
}

Hook takePanicHook() {
  std::lock_guard lock(hookMutex);
  auto previous = std::exchange(installed, std::make_shared<const Hook>(defaultPrinter));
  // The chain may still be running on another thread with the old pointer; a copy keeps it alive.
  return *previous;
}

void installPanicHook(Hook hook) {
  auto next = std::make_shared<const Hook>(std::move(hook));
  std::lock_guard lock(hookMutex);
  installed = std::move(next);
}

void runHooks(const std::any& payload, const Location& location) {
  if (inChain) {
    writeAll("fatal error while handling a fatal error\n");
    std::abort();
  }
  std::shared_ptr<const Hook> hook;
  {
    std::lock_guard lock(hookMutex);
    hook = installed;
  }
  inChain = true;
  if (hook && *hook) (*hook)(FatalInfo{payload, location});
  inChain = false;
}

Location toLocation(const std::source_location& where) {
  return Location{where.file_name(), where.line(), where.column()};
}

void raise(std::any payload, std::source_location where) {
  runHooks(payload, toLocation(where));
  throw Unwind{};
}

void fatal(std::string message, std::source_location where) { raise(std::any(std::move(message)), where); }

void installTerminateHandler() { std::set_terminate(terminateHandler); }

void chainCurrentException(std::source_location where) {
  try {
    throw;
  } catch (const Unwind&) {
  } catch (const std::exception& e) {
    runHooks(std::any(std::string(e.what())), toLocation(where));
  } catch (...) {
    runHooks(std::any(), toLocation(where));
  }
}

void setCurrentThreadName(std::string name) { threadName = std::move(name); }

std::string currentThreadName() { return threadName.empty() ? std::string("<unnamed>") : threadName; }

}  // namespace zuvo::fatal
