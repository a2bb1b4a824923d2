#pragma once
// A request to load a URL: method, header fields, body, cache policy and timeout. Header names
// compare without regard to case; the fields keep the order they were set in.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/NSURL.h"

enum class NSURLRequestCachePolicy {
  UseProtocolCachePolicy = 0,  // the protocol's own caching rules
};

using HTTPHeaderFields = std::vector<std::pair<std::string, std::string>>;

class NSURLRequest {
 public:
  explicit NSURLRequest(NSURL url, NSURLRequestCachePolicy cachePolicy = NSURLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = 60.0);
  virtual ~NSURLRequest() = default;

  const NSURL& URL() const { return url_; }
  const std::string& HTTPMethod() const { return method_; }  // "GET" unless set
  const HTTPHeaderFields& allHTTPHeaderFields() const { return headers_; }
  std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const;
  const std::optional<Data>& HTTPBody() const { return body_; }
  NSURLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
  double timeoutInterval() const { return timeoutInterval_; }  // seconds

 protected:
  NSURL url_;
  std::string method_ = "GET";
  HTTPHeaderFields headers_;
  std::optional<Data> body_;
  NSURLRequestCachePolicy cachePolicy_;
  double timeoutInterval_;
};

// Finds a header field by name, without regard to case.
std::optional<std::string> findHTTPHeaderField(const HTTPHeaderFields& fields, const std::string& name);
