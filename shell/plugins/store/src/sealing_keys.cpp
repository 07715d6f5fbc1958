/*
 * Asks the key source on a detached thread and passes its answer on in a fixed order: the key is
 * stored, the listeners run, then the state changes and the waiters wake. `ask` starts this and
 * `settle` finishes it, while `key` and `snapshot` read the result under the same mutex. Objects
 * must be owned by a shared_ptr, since the threads hold on to them through shared_from_this.
 */
#include "sealing_keys.hpp"

#include <thread>
#include <utility>

namespace zuvo::plugins::store {

SealingKeys::SealingKeys(KeySource source) : source_(std::move(source)) {}

void SealingKeys::ask() {
  {
    std::lock_guard lock(mutex_);
    if (settling_) askAgain_ = true;
    if (state_ == State::asking || state_ == State::ready) return;
    state_ = State::asking;
  }
  if (!source_) return settle(std::unexpected(KeyError{KeyFailure::unavailable, "no key source"}));
  // The thread keeps this object alive: a keyring may answer after everything else has gone.
  std::thread([self = shared_from_this()] {
    // An exception not derived from std::exception is not caught here and would end the process.
    std::expected<SealingKey, KeyError> answer = std::unexpected(KeyError{KeyFailure::refused, "the key source failed"});
    try {
      answer = self->source_();
    } catch (const std::exception& e) {
      answer = std::unexpected(KeyError{KeyFailure::refused, e.what()});
    }
    self->settle(std::move(answer));
  }).detach();
}

void SealingKeys::settle(std::expected<SealingKey, KeyError> answer) {
  std::vector<std::function<void(const Snapshot&)>> listeners;
  Snapshot snapshot;
  {
    std::lock_guard lock(mutex_);
    if (answer) {
      key_ = *answer;
      failure_.reset();
    } else {
      failure_ = answer.error();
    }
    // Still "asking" for the listeners: a waiter is told only once they have done their part.
    snapshot = {answer ? State::ready : State::failed, failure_};
    // The listeners are copied so that they run without the mutex; they may then call key(),
    // snapshot() or ask() without a deadlock.
    listeners = listeners_;
    settling_ = true;
  }
  for (const auto& listener : listeners) listener(snapshot);
  bool again = false;
  {
    std::lock_guard lock(mutex_);
    state_ = snapshot.state;
    settling_ = false;
    // A repeat is made after a failure alone. Without a source the answer would be the same again,
    // and settle and ask would call each other endlessly.
    again = askAgain_ && state_ == State::failed && static_cast<bool>(source_);
    askAgain_ = false;
  }
  answered_.notify_all();
  // A save that asked while a refusal was being reported still gets its own ask.
  if (again) ask();
}

std::optional<SealingKey> SealingKeys::key() const {
  std::lock_guard lock(mutex_);
  return key_;
}

SealingKeys::Snapshot SealingKeys::snapshot() const {
  std::lock_guard lock(mutex_);
  return {state_, failure_};
}

void SealingKeys::onAnswer(std::function<void(const Snapshot&)> answered) {
  std::lock_guard lock(mutex_);
  listeners_.push_back(std::move(answered));
}

void SealingKeys::whenAnswered(std::chrono::milliseconds patience, std::function<void(Snapshot)> done) {
  std::thread([self = shared_from_this(), patience, done = std::move(done)] {
    Snapshot snapshot;
    {
      std::unique_lock lock(self->mutex_);
      // The predicate covers an answer that came before the wait began, as well as spurious
      // wake-ups.
      self->answered_.wait_for(lock, patience, [&] { return self->state_ != State::asking; });
      snapshot = {self->state_, self->failure_};
    }
    done(std::move(snapshot));
  }).detach();
}

}  // namespace zuvo::plugins::store
