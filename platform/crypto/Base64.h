#pragma once
// Standard base64 with padding, as the platform's data encodes itself.
#include <string>

#include "platform/foundation/Data.h"

std::string base64EncodedString(const Data& data);
