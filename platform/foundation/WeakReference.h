#pragma once
// A weak reference that several threads may set and read at once, as the platform's weak references
// allow: reading yields the object, while it is alive, or nothing. It never keeps the object alive.
#include <memory>
#include <mutex>

template <class T>
class WeakReference {
 public:
  WeakReference() = default;
  WeakReference(const WeakReference&) = delete;
  WeakReference& operator=(const WeakReference&) = delete;

  void set(const std::shared_ptr<T>& object) {
    std::lock_guard lock(mutex_);
    ref_ = object;
  }
  std::shared_ptr<T> lock() const {
    std::lock_guard lock(mutex_);
    return ref_.lock();
  }

 private:
  mutable std::mutex mutex_;
  std::weak_ptr<T> ref_;
};
