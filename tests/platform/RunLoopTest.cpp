#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSTimer.h"

TEST(RunLoop, MainQueueRunsBlocksLaterInSubmissionOrder) {
  PlatformContext context;
  std::vector<int> order;
  DispatchQueue::main().async([&] {
    order.push_back(1);
    // This is queued while block 1 runs, when block 2 is already waiting, so it comes third.
    DispatchQueue::main().async([&] { order.push_back(3); });
  });
  DispatchQueue::main().async([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());  // submission never runs inline
  context.mainRunLoop().runUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RunLoop, RepeatingTimerFiresOnVirtualTimeOnly) {
  PlatformContext context;
  std::vector<double> ticks;
  auto timer = NSTimer::scheduledTimerWithTimeIntervalRepeatsBlock(3.0, true, [&](NSTimer&) {
    ticks.push_back(toSeconds(context.clock().now()));
  });
  context.mainRunLoop().runUntilIdle();
  EXPECT_TRUE(ticks.empty());
  context.mainRunLoop().advanceBy(seconds(2.9));
  EXPECT_TRUE(ticks.empty());
  // The clock goes from 2.9 to 9.1, past three due times in one step, and each tick still reads
  // its own due time, not 9.1.
  context.mainRunLoop().advanceBy(seconds(6.2));
  EXPECT_EQ(ticks, (std::vector<double>{3.0, 6.0, 9.0}));
}

TEST(RunLoop, RunUntilIdleWaitsForBackgroundWorkAndWhatItSubmits) {
  PlatformContext context;
  // Atomic because a background thread writes it; answered is written on the main thread.
  std::atomic<bool> offMain{false};
  bool answered = false;
  DispatchQueue::global().async([&] {
    offMain = !NSThread::isMainThread();
    DispatchQueue::main().async([&] { answered = NSThread::isMainThread(); });
  });
  context.mainRunLoop().runUntilIdle();
  EXPECT_TRUE(offMain);
  EXPECT_TRUE(answered);
}

// What the recorder holds, as the values of its "log" records.
std::vector<json> logged(PlatformContext& context) { return context.recorder().values("log"); }

TEST(RunLoop, BackgroundWorkRunsToItsEndBeforeTheNextBlock) {
  PlatformContext context;
  DispatchQueue::main().async([&] { context.recorder().record("log", json{{"log", "block"}}); });
  DispatchQueue::global().async([&] { context.recorder().record("log", json{{"log", "background"}}); });
  context.mainRunLoop().runUntilIdle();
  EXPECT_EQ(logged(context), (std::vector<json>{"background", "block"}));
}

TEST(RunLoop, BackgroundWorkReachesTheDeviceInTheOrderItWasStarted) {
  PlatformContext context;
  // The first piece cannot go on until the second has started, and the second is ready at once:
  // still the first one's record and block come first.
  std::promise<void> secondStarted;
  auto started = secondStarted.get_future();
  std::vector<std::string> blocks;
  auto piece = [&](const std::string& name) {
    context.recorder().record("log", json{{"log", name}});
    DispatchQueue::main().async([&blocks, name] { blocks.push_back(name); });
  };
  DispatchQueue::global().async([&] {
    started.wait();
    piece("first");
  });
  DispatchQueue::global().async([&] {
    secondStarted.set_value();
    piece("second");
  });
  context.mainRunLoop().runUntilIdle();
  EXPECT_EQ(logged(context), (std::vector<json>{"first", "second"}));
  EXPECT_EQ(blocks, (std::vector<std::string>{"first", "second"}));
}
