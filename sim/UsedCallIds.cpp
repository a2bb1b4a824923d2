#include "sim/UsedCallIds.h"

#include <algorithm>

std::optional<std::size_t> UsedCallIds::takenBy(const std::string& id) const {
  auto it = lines_.find(id);
  if (it == lines_.end() || free(id)) return std::nullopt;
  return it->second;
}

void UsedCallIds::take(const std::string& id, std::size_t line) { lines_.insert_or_assign(id, line); }

void UsedCallIds::forgetAnswered() {
  if (!unanswered_ || lines_.size() < nextSweep_) return;
  std::erase_if(lines_, [this](const auto& entry) { return free(entry.first); });
  nextSweep_ = std::max<std::size_t>(64, 2 * lines_.size());
}
