#pragma once
// What a server answered to a load: the URL it answered for. The HTTP kind adds status and fields.
#include "platform/foundation/NSURL.h"

class NSURLResponse {
 public:
  explicit NSURLResponse(NSURL url) : url_(std::move(url)) {}
  virtual ~NSURLResponse() = default;
  const NSURL& URL() const { return url_; }

 private:
  NSURL url_;
};
