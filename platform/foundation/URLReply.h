#pragma once
// The outcome of one HTTP exchange as the URL session stand-in sees it: a status, header fields
// and a body, or an error of NSURLErrorDomain when no answer came.
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURLRequest.h"

struct URLReply {
  long statusCode = 0;
  HTTPHeaderFields headers;
  Data body;
  ErrorPtr error;  // set when the exchange failed; the rest is then empty

  static URLReply answer(long statusCode, HTTPHeaderFields headers, std::string body) {
    return URLReply{statusCode, std::move(headers), dataFromString(body), nullptr};
  }
  static URLReply failure(long code, std::string description);
};
