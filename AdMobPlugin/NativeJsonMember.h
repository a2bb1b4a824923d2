#pragma once
// Reading the page's objects: the member under a key, or none when the value is not an object or
// has no such member.
#include "platform/foundation/JSON.h"

inline const json* memberOrNone(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
