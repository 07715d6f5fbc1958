#pragma once
// The one sealing key of the process, asked of its source on a thread of its own: nothing that
// reads or writes a store waits for the keyring, however long its unlock prompt stays open.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "zuvo/plugins/store.hpp"

namespace zuvo::plugins::store {

class SealingKeys : public std::enable_shared_from_this<SealingKeys> {
 public:
  enum class State : std::uint8_t { idle, asking, ready, failed };
  struct Snapshot {
    State state = State::idle;
    std::optional<KeyError> failure;  // the last ask's, when it failed
  };

  explicit SealingKeys(KeySource source);

  // Starts an ask when none has been made yet or the last one failed; never waits.
  void ask();
  // The key once the source has given it; never waits.
  [[nodiscard]] std::optional<SealingKey> key() const;
  [[nodiscard]] Snapshot snapshot() const;
  // Called on the asking thread each time an ask ends, before anyone waiting on it is told (so
  // the stores have opened and sealed what they hold by then).
  void onAnswer(std::function<void(const Snapshot&)> answered);
  // `done` runs on a thread of its own: with the answer once no ask is under way, or with the
  // state as it is when `patience` has passed first.
  void whenAnswered(std::chrono::milliseconds patience, std::function<void(Snapshot)> done);

 private:
  void settle(std::expected<SealingKey, KeyError> answer);

  KeySource source_;
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  State state_ = State::idle;
  // Set while an answer's listeners run; an ask that comes meanwhile is made once they are done.
  bool settling_ = false;
  bool askAgain_ = false;
  std::optional<SealingKey> key_;
  std::optional<KeyError> failure_;
  std::vector<std::function<void(const Snapshot&)>> listeners_;
};

}  // namespace zuvo::plugins::store
