#include "platform/runtime/RuntimeControl.h"

#include <array>
#include <memory>
#include <mutex>

#include "platform/PlatformContext.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/SerialQueue.h"

namespace {

// The runtime's calling thread (one worker, calls in the order they were made) and the pool of
// other calling threads, taken in turn. Each thread of the pool starts when it is first taken: most
// runs never call from another thread, and a device is booted afresh for every run of a test.
struct CallingThreads {
  SerialQueue runtime;
  std::mutex mutex;
  std::array<std::unique_ptr<SerialQueue>, RuntimeControl::otherThreads> others;
  std::size_t next = 0;

  SerialQueue& nextOther() {
    std::lock_guard lock(mutex);
    auto& other = others[next++ % others.size()];
    if (!other) other = std::make_unique<SerialQueue>();
    return *other;
  }
};

struct CallLogService {
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
};

}  // namespace

void CallLog::answered(const std::string& callbackId, const CallAnswer& answer) {
  auto& recorder = PlatformContext::current().recorder();
  const bool keep = recorder.capturing();
  {
    std::lock_guard lock(mutex_);
    if (auto it = orderOf_.find(callbackId); it != orderOf_.end()) {
      unanswered_.erase(it->second);
      orderOf_.erase(it);
    }
    if (keep) answers_.insert_or_assign(callbackId, answer);
  }
  json line{{"answer", callbackId}};
  if (answer.kind == CallAnswer::Kind::Resolved) {
    line["resolve"] = answer.data ? *answer.data : json(nullptr);
  } else {
    json reject{{"message", answer.message}};
    if (answer.code) reject["code"] = *answer.code;
    line["reject"] = reject;
  }
  recorder.record("answer", std::move(line));
}

void CallLog::answeredTwice(const std::string& callbackId) {
  PlatformContext::current().recorder().record(
      "error", json{{"error", json{{"call", callbackId}, {"message", "call \"" + callbackId + "\" was answered twice"}}}});
}

void CallLog::opened(const std::string& callbackId) {
  std::lock_guard lock(mutex_);
  answers_.erase(callbackId);
  // A call made again under an id still unanswered keeps its place.
  if (orderOf_.emplace(callbackId, nextOrder_).second) unanswered_.emplace(nextOrder_++, callbackId);
}

std::vector<std::string> CallLog::unanswered() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [order, id] : unanswered_) out.push_back(id);
  return out;
}

bool CallLog::isUnanswered(const std::string& callbackId) const {
  std::lock_guard lock(mutex_);
  return orderOf_.count(callbackId) > 0;
}

std::optional<CallAnswer> CallLog::answerOf(const std::string& callbackId) const {
  std::lock_guard lock(mutex_);
  auto it = answers_.find(callbackId);
  if (it == answers_.end()) return std::nullopt;
  return it->second;
}

CallLog& RuntimeControl::callLog() { return *PlatformContext::current().service<CallLogService>().log; }

CallPtr RuntimeControl::makeCall(const std::string& callbackId, const std::string& methodName, json options) {
  auto& service = PlatformContext::current().service<CallLogService>();
  service.log->opened(callbackId);
  // The call shares ownership of the log, so a late answer still has somewhere to go.
  return std::make_shared<PluginCall>(callbackId, methodName, std::move(options), service.log);
}

void RuntimeControl::waitUntilInvoked() {
  // The calls are background work: the run loop lets it run to its end, in its turn.
  PlatformContext::current().mainRunLoop().waitForBackgroundWork();
}

bool RuntimeControl::releasePlugin(Bridge& bridge, const std::string& jsName) {
  if (!bridge.plugin(jsName)) return false;
  bridge.removePlugin(jsName);
  return true;
}

void RuntimeControl::releaseBridge(BridgeViewController& controller) {
  // Moved out, so it goes here, on the calling thread.
  auto released = std::move(controller.bridge_);
}

void RuntimeControl::releaseWebView(Bridge& bridge) {
  std::shared_ptr<WKWebView> released;  // goes after the lock, on the calling thread
  {
    std::lock_guard lock(bridge.mutex_);
    released = std::move(bridge.webView_);
  }
}

CallPtr RuntimeControl::dispatch(const std::shared_ptr<Bridge>& bridge, const std::string& pluginName, const std::string& methodName,
                                 const std::string& callbackId, json options, CallingThread thread) {
  auto call = makeCall(callbackId, methodName, std::move(options));
  auto invoke = [bridge, pluginName, methodName, call] { bridge->invoke(pluginName, methodName, call); };
  auto& threads = PlatformContext::current().service<CallingThreads>();
  switch (thread) {
    case CallingThread::Runtime: threads.runtime.async(std::move(invoke)); break;
    case CallingThread::Main: DispatchQueue::main().async(std::move(invoke)); break;
    case CallingThread::Other: threads.nextOther().async(std::move(invoke)); break;
  }
  return call;
}
