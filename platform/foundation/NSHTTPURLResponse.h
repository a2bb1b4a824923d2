/*
 * Adds a status code and header fields, both taken at construction and without setters, to the
 * base response, which receives the URL.
 */
#pragma once
// An HTTP server's answer: its status code and header fields.
#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/NSURLResponse.h"

class NSHTTPURLResponse : public NSURLResponse {
 public:
  NSHTTPURLResponse(NSURL url, long statusCode, HTTPHeaderFields headers)
      : NSURLResponse(std::move(url)), statusCode_(statusCode), headers_(std::move(headers)) {}

  long statusCode() const { return statusCode_; }
  // The reference points into this object, so it must not outlive the response.
  const HTTPHeaderFields& allHeaderFields() const { return headers_; }
  std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const { return findHTTPHeaderField(headers_, field); }

 private:
  long statusCode_;
  HTTPHeaderFields headers_;
};
