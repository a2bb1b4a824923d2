#pragma once
// Key-value observation of one property: observers register a handler and get a token; the
// property's owner reports each change, and every live observer's handler runs at once,
// synchronously, on the thread that made the change. The observation ends when its token is
// released (or invalidated); a handler never runs after that.
//
// Options: the new value and the old one are passed when asked for; Initial runs the handler once at
// registration with the current value.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
#include <algorithm>

enum NSKeyValueObservingOptions : unsigned {
  NSKeyValueObservingOptionNew = 1,
  NSKeyValueObservingOptionOld = 2,
  NSKeyValueObservingOptionInitial = 4,
};

template <class Value>
struct NSKeyValueObservedChange {
  std::optional<Value> newValue;
  std::optional<Value> oldValue;
};

// The token of one observation.
class NSKeyValueObservation {
 public:
  explicit NSKeyValueObservation(std::function<void()> end) : end_(std::move(end)) {}
  ~NSKeyValueObservation() { invalidate(); }
  NSKeyValueObservation(const NSKeyValueObservation&) = delete;
  NSKeyValueObservation& operator=(const NSKeyValueObservation&) = delete;

  void invalidate() {
    if (auto end = std::exchange(end_, nullptr)) end();
  }

 private:
  std::function<void()> end_;
};

// The observers of one property of one object; the object owns it.
template <class Value>
class KeyValueObservers {
 public:
  using Handler = std::function<void(const NSKeyValueObservedChange<Value>&)>;

  std::shared_ptr<NSKeyValueObservation> observe(unsigned options, Handler handler, const Value& current) {
    auto entry = std::make_shared<Entry>(Entry{options, std::move(handler)});
    {
      std::lock_guard lock(state_->mutex);
      state_->entries.push_back(entry);
    }
    auto token = std::make_shared<NSKeyValueObservation>([state = std::weak_ptr<State>(state_), weakEntry = std::weak_ptr<Entry>(entry)] {
      auto s = state.lock();
      auto e = weakEntry.lock();
      if (!s || !e) return;
      std::lock_guard lock(s->mutex);
      std::erase(s->entries, e);
    });
    if (options & NSKeyValueObservingOptionInitial) entry->handler(change(options, current, std::nullopt));
    return token;
  }

  // Tells every observer registered when the change is made; one whose token goes meanwhile is not
  // told.
  void didChange(const Value& oldValue, const Value& newValue) {
    std::vector<std::weak_ptr<Entry>> entries;
    {
      std::lock_guard lock(state_->mutex);
      entries.assign(state_->entries.begin(), state_->entries.end());
    }
    for (const auto& weakEntry : entries) {
      auto entry = weakEntry.lock();
      if (!entry || !isRegistered(entry)) continue;
      entry->handler(change(entry->options, newValue, oldValue));
    }
  }

  bool empty() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.empty();
  }

 private:
  struct Entry {
    unsigned options;
    Handler handler;
  };
  struct State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
  };

  bool isRegistered(const std::shared_ptr<Entry>& entry) const {
    std::lock_guard lock(state_->mutex);
    return std::find(state_->entries.begin(), state_->entries.end(), entry) != state_->entries.end();
  }
  static NSKeyValueObservedChange<Value> change(unsigned options, const Value& newValue, std::optional<Value> oldValue) {
    NSKeyValueObservedChange<Value> c;
    if (options & NSKeyValueObservingOptionNew) c.newValue = newValue;
    if (options & NSKeyValueObservingOptionOld) c.oldValue = std::move(oldValue);
    return c;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};
