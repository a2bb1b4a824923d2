#pragma once
// Key-value observation of one property: observers register a handler and get a token; the
// property's owner reports each change, and every live observer's handler runs at once,
// synchronously, on the thread that made the change. The observation ends when its token is
// released (or invalidated); a handler never runs after that.
//
// Options: the new value and the old one are passed when asked for; Initial runs the handler once at
// registration with the current value.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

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

// The observers of one property of one object; the object owns it and outlives each change it
// reports. Tokens may end on any thread.
//
// The observers form a list in the order they registered. A change takes the lock once to mark
// itself under way and note the list's last entry, walks the list to that entry without the lock,
// and takes the lock once more at its end. While a change is under way no entry leaves the list:
// an observation that ends meanwhile is only marked ended (so the walk passes it over), and its
// entry is taken out, and its handler destroyed outside the lock, once no change is under way. An
// entry registered meanwhile is appended after the noted last one, so that change does not tell it.
template <class Value>
class KeyValueObservers {
 public:
  using Handler = std::function<void(const NSKeyValueObservedChange<Value>&)>;

  KeyValueObservers() = default;
  KeyValueObservers(const KeyValueObservers&) = delete;
  KeyValueObservers& operator=(const KeyValueObservers&) = delete;

  std::shared_ptr<NSKeyValueObservation> observe(unsigned options, Handler handler, const Value& current) {
    auto entry = std::make_unique<Entry>(options, std::move(handler));
    Entry* const registered = entry.get();
    {
      std::lock_guard lock(state_->mutex);
      state_->append(std::move(entry));
    }
    auto token = std::make_shared<NSKeyValueObservation>([state = std::weak_ptr<State>(state_), registered] {
      if (auto s = state.lock()) s->end(*registered);
    });
    if (options & NSKeyValueObservingOptionInitial) registered->handler(change(options, current, std::nullopt));
    return token;
  }

  // Tells every observer registered when the change is made; one whose token goes meanwhile is not
  // told.
  void didChange(const Value& oldValue, const Value& newValue) {
    State& state = *state_;
    Entry* entry;
    const Entry* last;
    {
      std::lock_guard lock(state.mutex);
      if (!state.head) return;
      ++state.changesUnderWay;
      entry = state.head.get();
      last = state.tail;
    }
    const ChangeUnderWay underWay{state};
    for (;; entry = entry->next.get()) {
      if (entry->live.load()) entry->handler(change(entry->options, newValue, oldValue));
      if (entry == last) break;
    }
  }

  bool empty() const {
    std::lock_guard lock(state_->mutex);
    for (const Entry* e = state_->head.get(); e; e = e->next.get())
      if (e->live.load()) return false;
    return true;
  }

 private:
  struct Entry {
    Entry(unsigned o, Handler h) : options(o), handler(std::move(h)) {}
    const unsigned options;
    Handler handler;
    std::atomic<bool> live{true};
    std::unique_ptr<Entry> next;  // written under the lock
  };

  // Destroys a chain of entries one by one (no recursion through the links).
  static void destroy(std::unique_ptr<Entry> chain) {
    while (chain) chain = std::move(chain->next);
  }

  struct State {
    std::mutex mutex;
    std::unique_ptr<Entry> head;
    Entry* tail = nullptr;
    int changesUnderWay = 0;
    bool someEnded = false;  // an ended entry is still in the list

    ~State() { destroy(std::move(head)); }

    void append(std::unique_ptr<Entry> entry) {
      Entry* const added = entry.get();
      (tail ? tail->next : head) = std::move(entry);
      tail = added;
    }

    void end(Entry& entry) {
      std::unique_lock lock(mutex);
      entry.live.store(false);
      someEnded = true;
      auto ended = changesUnderWay == 0 ? unlinkEnded() : nullptr;
      lock.unlock();
      destroy(std::move(ended));
    }

    // Under the lock, with no change under way: takes the ended entries out of the list and hands
    // them over, to be destroyed outside the lock (their handlers may hold anything).
    std::unique_ptr<Entry> unlinkEnded() {
      std::unique_ptr<Entry> ended;
      if (!someEnded) return ended;
      someEnded = false;
      tail = nullptr;
      for (std::unique_ptr<Entry>* link = &head; *link;) {
        if ((*link)->live.load()) {
          tail = link->get();
          link = &(*link)->next;
          continue;
        }
        std::unique_ptr<Entry> out = std::move(*link);
        *link = std::move(out->next);
        out->next = std::move(ended);
        ended = std::move(out);
      }
      return ended;
    }
  };

  // Ends a change's walk, also when a handler throws: the last change to end takes out the entries
  // ended meanwhile.
  struct ChangeUnderWay {
    State& state;
    ~ChangeUnderWay() {
      std::unique_lock lock(state.mutex);
      auto ended = --state.changesUnderWay == 0 ? state.unlinkEnded() : nullptr;
      lock.unlock();
      destroy(std::move(ended));
    }
  };

  static NSKeyValueObservedChange<Value> change(unsigned options, const Value& newValue, std::optional<Value> oldValue) {
    NSKeyValueObservedChange<Value> c;
    if (options & NSKeyValueObservingOptionNew) c.newValue = newValue;
    if (options & NSKeyValueObservingOptionOld) c.oldValue = std::move(oldValue);
    return c;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};
