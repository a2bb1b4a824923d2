#include "platform/foundation/NSURLSession.h"

#include "platform/PlatformContext.h"
#include "platform/foundation/NSHTTPURLResponse.h"
#include "platform/foundation/NSURLComponents.h"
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
  // Where the app sends what: the method and the URL without its query (the body stays off the
  // record).
  const auto components = NSURLComponents::componentsWithURLResolvingAgainstBaseURL(request_.URL(), false);
  PlatformContext::current().recorder().recordPlatform(
      "net.dataTask", json{{"method", request_.HTTPMethod()},
                           {"url", components ? components->scheme().value_or("") + "://" + components->host().value_or("") + components->path()
                                              : std::string()}});
  // Loads run side by side on background threads of the device; their completions then run one at
  // a time on the session's delegate queue. The state lives until the context goes, and the
  // context waits for background work before it goes.
  URLSessionState* state = &PlatformContext::current().service<URLSessionState>();
  PlatformContext::current().mainRunLoop().runInBackground([state, request = request_, completion = std::move(completion)]() mutable {
    auto reply = std::make_shared<URLReply>(state->load(request));
    state->delegateQueue.async([request, reply, completion = std::move(completion)] {
      if (reply->error) {
        completion(std::nullopt, nullptr, reply->error);
        return;
      }
      auto response = std::make_shared<const NSHTTPURLResponse>(request.URL(), reply->statusCode, std::move(reply->headers));
      completion(std::move(reply->body), std::move(response), nullptr);
    });
  });
}
