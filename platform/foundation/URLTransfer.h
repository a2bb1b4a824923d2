#pragma once
// One HTTP(S) exchange over libcurl, on the calling thread: no redirect is followed, TLS peer and
// host verification are always on. Connections to a mapped "host:port" go to the mapped address
// and port while the certificate is still checked against the host name; the extra CA
// certificates are trusted beside the system's.
#include <string>
#include <vector>

#include "platform/foundation/NSURLRequest.h"
#include "platform/foundation/URLReply.h"

struct URLTransferSettings {
  std::vector<std::string> connectTo;         // "host:port:address:port"
  std::vector<std::string> certificateAuthorities;  // PEM text
};

URLReply performURLTransfer(const NSURLRequest& request, const URLTransferSettings& settings);
