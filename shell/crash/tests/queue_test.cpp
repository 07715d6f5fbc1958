#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "zuvo/crash/queue.hpp"

namespace zuvo::crash {
namespace {

TEST(SenderQueue, AFullQueueDropsInsteadOfBlocking) {
  std::mutex mutex;
  std::condition_variable cv;
  bool release = false;
  bool started = false;
  std::vector<std::string> sent;
  SenderQueue queue([&](const std::string& item) {
    std::unique_lock lock(mutex);
    started = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    sent.push_back(item);
  });
  ASSERT_TRUE(queue.trySend("first"));  // taken by the sender, which then blocks
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return started; }));
  }
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(queue.trySend("item " + std::to_string(i)));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(queue.trySend("one too many"));
  EXPECT_FALSE(queue.trySend("and another"));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));  // returned, did not wait
  EXPECT_EQ(queue.dropped(), 2u);
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  cv.notify_all();
  EXPECT_TRUE(queue.flush(std::chrono::seconds(10)));
  ASSERT_EQ(sent.size(), 31u);
  EXPECT_EQ(sent.front(), "first");
  EXPECT_EQ(sent.back(), "item 29");
}

TEST(SenderQueue, CloseDoesNotWaitForASendThatNeverEnds) {
  // What the sender thread shares with the test outlives both: the send ends only after the test.
  struct Silent {
    std::mutex mutex;
    std::condition_variable cv;
    bool started = false;
    bool released = false;
    bool finished = false;
  };
  auto host = std::make_shared<Silent>();
  {
    SenderQueue queue([host](const std::string&) {
      std::unique_lock lock(host->mutex);
      host->started = true;
      host->cv.notify_all();
      host->cv.wait(lock, [&] { return host->released; });
      host->finished = true;
      host->cv.notify_all();
    });
    ASSERT_TRUE(queue.trySend("report"));
    ASSERT_TRUE(queue.trySend("queued behind it"));
    {
      std::unique_lock lock(host->mutex);
      ASSERT_TRUE(host->cv.wait_for(lock, std::chrono::seconds(10), [&] { return host->started; }));
    }
    queue.close(std::chrono::milliseconds(50));
    std::lock_guard lock(host->mutex);
    EXPECT_FALSE(host->finished);  // close came back while the send still hung
    EXPECT_EQ(queue.dropped(), 1u);
  }
  std::unique_lock lock(host->mutex);
  host->released = true;
  host->cv.notify_all();
  EXPECT_TRUE(host->cv.wait_for(lock, std::chrono::seconds(10), [&] { return host->finished; }));
}

TEST(SenderQueue, ClosedQueueRefusesNewItems) {
  SenderQueue queue([](const std::string&) {});
  queue.close(std::chrono::milliseconds(100));
  EXPECT_FALSE(queue.trySend("late"));
}

}  // namespace
}  // namespace zuvo::crash
