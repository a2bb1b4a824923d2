#pragma once
// The native ad loads in flight, each under its loader's identity, kept in the order they started so
// that loads ended together answer in that order. A load leaves only by being taken out, and whoever
// takes it answers its call: the load's outcome or its cancellation, never both. Main thread.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/ObjectIdentity.h"

template <class Load>
class NativeAdLoadsInFlight {
 public:
  void add(ObjectIdentity loader, Load load) { loads_.emplace_back(loader, std::move(load)); }

  // The loader's load, taken out; none when it has already ended.
  std::optional<Load> take(ObjectIdentity loader) {
    for (auto it = loads_.begin(); it != loads_.end(); ++it) {
      if (it->first != loader) continue;
      Load load = std::move(it->second);
      loads_.erase(it);
      return load;
    }
    return std::nullopt;
  }

  // Every load the predicate holds for, taken out, in the order they started.
  template <class Predicate>
  std::vector<Load> takeWhere(Predicate matches) {
    std::vector<Load> taken;
    std::vector<std::pair<ObjectIdentity, Load>> kept;
    for (auto& entry : loads_) {
      if (matches(entry.second))
        taken.push_back(std::move(entry.second));
      else
        kept.push_back(std::move(entry));
    }
    loads_ = std::move(kept);
    return taken;
  }

  template <class Predicate>
  std::int64_t count(Predicate matches) const {
    std::int64_t n = 0;
    for (const auto& entry : loads_)
      if (matches(entry.second)) ++n;
    return n;
  }

 private:
  std::vector<std::pair<ObjectIdentity, Load>> loads_;
};
