#pragma once
// The identity of one object, made from its address: equal for two references to the same object,
// distinct for objects alive at the same time, and holding no reference to it.
#include <cstdint>
#include <functional>
#include <memory>

class ObjectIdentity {
 public:
  explicit ObjectIdentity(const void* object) : address_(reinterpret_cast<std::uintptr_t>(object)) {}
  template <class T>
  explicit ObjectIdentity(const std::shared_ptr<T>& object) : ObjectIdentity(static_cast<const void*>(object.get())) {}

  friend bool operator==(ObjectIdentity, ObjectIdentity) = default;
  std::uintptr_t hash() const { return address_; }

 private:
  std::uintptr_t address_;
};

template <>
struct std::hash<ObjectIdentity> {
  std::size_t operator()(ObjectIdentity id) const noexcept { return std::hash<std::uintptr_t>{}(id.hash()); }
};
