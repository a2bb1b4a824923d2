#pragma once
// A request whose method, header fields, body, cache policy and timeout can be set.
#include "platform/foundation/NSURLRequest.h"

class NSMutableURLRequest : public NSURLRequest {
 public:
  using NSURLRequest::NSURLRequest;

  static NSMutableURLRequest requestWithURLCachePolicyTimeoutInterval(NSURL url, NSURLRequestCachePolicy cachePolicy,
                                                                      double timeoutInterval) {
    return NSMutableURLRequest(std::move(url), cachePolicy, timeoutInterval);
  }

  void setURL(NSURL url) { url_ = std::move(url); }
  void setHTTPMethod(std::string method) { method_ = std::move(method); }
  // Sets the field, replacing a field of the same name.
  void setValueForHTTPHeaderField(const std::string& value, const std::string& field);
  void setHTTPBody(std::optional<Data> body) { body_ = std::move(body); }
  void setCachePolicy(NSURLRequestCachePolicy cachePolicy) { cachePolicy_ = cachePolicy; }
  void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
};
