#include "platform/Recorder.h"

#include "platform/dispatch/RunLoop.h"

void Recorder::record(std::string kind, json line) {
  loop_.awaitTurn();
  std::lock_guard order(deliver_);
  Record r{clock_.now(), std::move(kind), std::move(line)};
  std::vector<std::function<void(const Record&)>> listeners;
  {
    std::lock_guard lock(mutex_);
    if (capturing_) records_.push_back(r);
    listeners = listeners_;
  }
  for (auto& l : listeners) l(r);
}

void Recorder::addListener(std::function<void(const Record&)> listener) {
  std::lock_guard lock(mutex_);
  listeners_.push_back(std::move(listener));
}

void Recorder::setCapturing(bool on) {
  std::lock_guard lock(mutex_);
  capturing_ = on;
  if (!on) records_ = {};
}

bool Recorder::capturing() const {
  std::lock_guard lock(mutex_);
  return capturing_;
}

std::vector<Record> Recorder::all() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<json> Recorder::values(const std::string& kind) const {
  std::lock_guard lock(mutex_);
  std::vector<json> out;
  for (const auto& r : records_)
    if (r.kind == kind) out.push_back(r.line.contains(kind) ? r.line[kind] : json());
  return out;
}

void Recorder::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

void Recorder::recordPlatform(const std::string& what, json fields) {
  if (!platformLines_) return;
  json line{{"platform", what}};
  for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  record("platform", std::move(line));
}
