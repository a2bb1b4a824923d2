#pragma once
// One HTTP(S) exchange over libcurl, on the calling thread: no redirect is followed, TLS peer and
// host verification are always on, and the host must be one of the certificate's subject
// alternative names (its common name is never read). Connections to a mapped "host:port" go to the
// mapped address and port while the certificate is still checked against the host name; the extra
// CA certificates are trusted beside the system's. A body longer than kURLReplyBodyLimit stops the
// transfer and the exchange fails, so no server can make the device hold more than that. The
// exchange uses, and leaves for the next, what the cache keeps: an open connection, a TLS session,
// the trust store.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/URLTransferCache.h"
#include "platform/foundation/URLReply.h"

// Far above any reply the device loads (a token reply is a few kilobytes).
inline constexpr std::size_t kURLReplyBodyLimit = 1024 * 1024;

struct URLTransferSettings {
  std::vector<std::string> connectTo;         // "host:port:address:port"
  std::vector<std::string> certificateAuthorities;  // PEM text
};

URLReply performURLTransfer(const NSURLRequest& request, const URLTransferSettings& settings, URLTransferCache& cache);
