#pragma once
// The URL session: loads requests over HTTP(S) and hands each outcome to the task's completion on
// the session's delegate queue, a background thread of the device (never the main thread). The
// shared session is the device's one session. Redirects are not followed: a redirect reaches the
// completion as the server sent it.
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"

class NSURLSessionDataTask;

class NSURLSession {
 public:
  // Data or none, the response or none, an error or none: data and response when the server
  // answered (whatever its status), the error alone when no answer came.
  using CompletionHandler =
      std::function<void(std::optional<Data> data, std::shared_ptr<const NSURLResponse> response, ErrorPtr error)>;

  static std::shared_ptr<NSURLSession> sharedSession();

  // A task that loads the request once resumed.
  std::shared_ptr<NSURLSessionDataTask> dataTaskWithRequestCompletionHandler(const NSURLRequest& request,
                                                                            CompletionHandler completionHandler);
};
