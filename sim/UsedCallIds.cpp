#include "sim/UsedCallIds.h"

#include <charconv>

namespace {

// N when the id reads exactly as the default id of line N ("line 7", not "line 07" or "line 7 ").
std::optional<std::size_t> defaultIdLine(const std::string& id) {
  static const std::string prefix = "line ";
  if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::size_t n = 0;
  const char* first = id.data() + prefix.size();
  const char* last = id.data() + id.size();
  auto [end, error] = std::from_chars(first, last, n);
  if (error != std::errc() || end != last || n == 0 || *first == '0') return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::size_t> UsedCallIds::takenBy(const std::string& id) const {
  if (auto it = others_.find(id); it != others_.end()) return it->second;
  if (auto n = defaultIdLine(id); n && *n < ownLine_.size() && ownLine_[*n]) return *n;
  return std::nullopt;
}

void UsedCallIds::take(const std::string& id, std::size_t line) {
  if (defaultIdLine(id) == line) {
    if (ownLine_.size() <= line) ownLine_.resize(line + 1);
    ownLine_[line] = true;
  } else {
    others_.emplace(id, line);
  }
}
