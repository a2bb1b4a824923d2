#pragma once
// Removes and answers the first entry of a list that matches; none when none does. For the
// stand-ins' lists of pending things (loads, presentations, updates, forms).
#include <algorithm>
#include <optional>
#include <vector>

template <class Entry, class Matches>
std::optional<Entry> takeFirst(std::vector<Entry>& entries, Matches matches) {
  auto it = std::find_if(entries.begin(), entries.end(), matches);
  if (it == entries.end()) return std::nullopt;
  Entry entry = std::move(*it);
  entries.erase(it);
  return entry;
}
