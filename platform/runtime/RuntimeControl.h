#pragma once
// Control face of the runtime: page calls made the way the runtime makes them, and the record of
// every call's answer.
//
// The runtime invokes plugin methods on a calling thread of its own, one call after another, unless
// the call names another thread: the main thread, or one of a pool of eight other calling threads
// that run calls at the same time. A call in flight on a calling thread counts as background work
// of the device. Every answer is recorded as an "answer" line;
// a second answer to one call as an "error" line naming the call.
//
// The call log keeps the calls not answered yet, in call order, and nothing of a call once it is
// answered (its PluginCall itself catches a second answer), so a long run does not grow it. While
// the recorder captures (tests), it also keeps every answer for answerOf.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Bridge.h"
#include "platform/runtime/CallingThread.h"
#include "platform/runtime/BridgeViewController.h"
#include "platform/runtime/PluginCall.h"

class CallLog : public CallResponder {
 public:
  void answered(const std::string& callbackId, const CallAnswer& answer) override;
  void answeredTwice(const std::string& callbackId) override;

  void opened(const std::string& callbackId);
  // Ids of calls made through this log and not answered yet, in the order they were made.
  std::vector<std::string> unanswered() const;
  // Whether a call made through this log under that id is not answered yet.
  bool isUnanswered(const std::string& callbackId) const;
  // The answer of a call, if it has one and the recorder captured it.
  std::optional<CallAnswer> answerOf(const std::string& callbackId) const;

 private:
  mutable std::mutex mutex_;
  std::uint64_t nextOrder_ = 0;
  std::map<std::uint64_t, std::string> unanswered_;           // call order -> id
  std::unordered_map<std::string, std::uint64_t> orderOf_;    // id -> call order, unanswered only
  std::unordered_map<std::string, CallAnswer> answers_;       // while capturing
};

class RuntimeControl {
 public:
  // A new call whose answer the device's call log records.
  static CallPtr makeCall(const std::string& callbackId, const std::string& methodName, json options = json::object());
  // Makes the call and invokes it on that thread; returns at once.
  static CallPtr dispatch(const std::shared_ptr<Bridge>& bridge, const std::string& pluginName, const std::string& methodName,
                          const std::string& callbackId, json options = json::object(), CallingThread thread = CallingThread::Runtime);
  // How many other calling threads the runtime has.
  static constexpr std::size_t otherThreads = 8;
  static CallLog& callLog();
  // Blocks until the runtime's calling thread has invoked every call dispatched before (and the
  // other background work in flight has ended), without running the main queue: whatever those
  // calls submitted to the main queue waits there, in the order they submitted it. Main thread.
  static void waitUntilInvoked();

  // The runtime tears things down, on the calling thread, as when a page goes away: a plugin the
  // bridge holds (false when it holds none of that name), a bridge view controller's bridge (with
  // the plugins it holds), a bridge's web view. Each goes at once unless something else still
  // holds it.
  static bool releasePlugin(Bridge& bridge, const std::string& jsName);
  static void releaseBridge(BridgeViewController& controller);
  static void releaseWebView(Bridge& bridge);
};
