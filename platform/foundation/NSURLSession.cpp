#include "platform/foundation/NSURLSession.h"

#include "platform/PlatformContext.h"
#include "platform/foundation/NSHTTPURLResponse.h"
#include "platform/foundation/NSURLSessionDataTask.h"
#include "platform/foundation/URLSessionState.h"

std::shared_ptr<NSURLSession> NSURLSession::sharedSession() { return PlatformContext::current().service<URLSessionState>().session; }

std::shared_ptr<NSURLSessionDataTask> NSURLSession::dataTaskWithRequestCompletionHandler(const NSURLRequest& request,
                                                                                        CompletionHandler completionHandler) {
  return std::make_shared<NSURLSessionDataTask>(request, std::move(completionHandler));
}

void NSURLSessionDataTask::resume() {
  NSURLSession::CompletionHandler completion;
  {
    std::lock_guard lock(mutex_);
    completion = std::move(completionHandler_);
    completionHandler_ = nullptr;
  }
  if (!completion) return;
  // The load and its completion run on a background thread of the device; the state lives until
  // the context goes, and the context waits for background work before it goes.
  URLSessionState* state = &PlatformContext::current().service<URLSessionState>();
  PlatformContext::current().mainRunLoop().runInBackground([state, request = request_, completion = std::move(completion)] {
    URLReply reply = state->load(request);
    if (reply.error) {
      completion(std::nullopt, nullptr, reply.error);
      return;
    }
    auto response = std::make_shared<const NSHTTPURLResponse>(request.URL(), reply.statusCode, std::move(reply.headers));
    completion(std::move(reply.body), std::move(response), nullptr);
  });
}
