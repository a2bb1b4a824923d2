/*
 * Maps queue and task calls onto the current context's main run loop: main-queue blocks join its
 * ready queue, while global-queue blocks each get a thread there.
 */
#include "platform/dispatch/DispatchQueue.h"

#include "platform/PlatformContext.h"

DispatchQueue DispatchQueue::main() { return DispatchQueue(true); }
DispatchQueue DispatchQueue::global() { return DispatchQueue(false); }

void DispatchQueue::async(std::function<void()> block) const {
  auto& loop = PlatformContext::current().mainRunLoop();
  if (isMain_)
    loop.submit(std::move(block));
  else
    loop.runInBackground(std::move(block));
}

void DispatchQueue::asyncAfter(Duration delay, std::function<void()> block) const {
  auto& context = PlatformContext::current();
  // The due time is device time, so under the virtual clock the block waits until that clock is
  // moved far enough.
  context.mainRunLoop().schedule(context.clock().now() + delay, std::move(block));
}

bool NSThread::isMainThread() { return PlatformContext::current().mainRunLoop().isMainThread(); }

void Task::onMain(std::function<void()> body) { DispatchQueue::main().async(std::move(body)); }
void Task::detached(std::function<void()> body) { DispatchQueue::global().async(std::move(body)); }
