#pragma once
// One load of a URL session. Nothing happens until resume; the load then runs on its own even if
// no one keeps the task.
#include <mutex>

#include "platform/foundation/NSURLSession.h"

class NSURLSessionDataTask {
 public:
  NSURLSessionDataTask(NSURLRequest request, NSURLSession::CompletionHandler completionHandler)
      : request_(std::move(request)), completionHandler_(std::move(completionHandler)) {}

  const NSURLRequest& originalRequest() const { return request_; }
  // Starts the load; a second resume does nothing.
  void resume();

 private:
  NSURLRequest request_;
  std::mutex mutex_;
  NSURLSession::CompletionHandler completionHandler_;
};
