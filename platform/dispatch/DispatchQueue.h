#pragma once
// Dispatch queues as the system uses them: the main queue (asynchronous submission only; the block
// runs on the main thread in a later turn, after every block submitted before it) and the global
// queue, whose blocks run on real background threads of the platform, as background work of the
// run loop (which fixes their order with the main queue).
#include <functional>

#include "platform/dispatch/Clock.h"

class DispatchQueue {
 public:
  static DispatchQueue main();
  static DispatchQueue global();

  void async(std::function<void()> block) const;
  void asyncAfter(Duration delay, std::function<void()> block) const;  // main queue only

 private:
  explicit DispatchQueue(bool isMain) : isMain_(isMain) {}
  bool isMain_;
};

struct NSThread {
  static bool isMainThread();
};

// Asynchronous tasks: one that runs on the main thread (a later turn of the main queue, after the
// code that created it has returned), and one that runs off the main thread.
struct Task {
  static void onMain(std::function<void()> body);
  static void detached(std::function<void()> body);
};
