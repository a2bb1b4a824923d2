#pragma once
// What the platform saw that a person or the page could observe, in the order it happened: answers,
// events, log and standard-output lines, the idle timer, media suspension, screen changes. Each
// record is one transcript line without its time. Thread-safe; listeners run on the recording
// thread, under no lock of the recorder's. Background work records in its turn (see RunLoop), so
// the order of records is the same on every run.
//
// Records go to the listeners as they happen. The recorder keeps them for reading back only while it
// captures: a fresh recorder does (tests read what happened), the device host switches capturing
// off, so a device that runs for hours keeps nothing of what it has written out.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/JSON.h"

class RunLoop;

struct Record {
  TimePoint t;
  std::string kind;  // the line's key: "answer", "event", "log", "stdout", ...
  json line;         // the line's fields; line[kind] is the observed value
};

class Recorder {
 public:
  Recorder(const Clock& clock, RunLoop& loop) : clock_(clock), loop_(loop) {}

  void record(std::string kind, json line);
  // What the system asked of the platform (an ad request, a configuration, a sheet's window): a
  // "platform" line naming it, {"platform": what, ...fields}, written only while platform lines
  // are on, so transcripts that do not ask for them stay as they are. Off at first.
  void recordPlatform(const std::string& what, json fields = json::object());
  void setPlatformLines(bool on) { platformLines_ = on; }
  bool platformLines() const { return platformLines_; }
  void addListener(std::function<void(const Record&)> listener);

  // Whether records are kept for all() and values(); switching it off drops those kept.
  void setCapturing(bool on);
  bool capturing() const;

  // The records kept while capturing.
  std::vector<Record> all() const;
  // The values line[kind] of every record of that kind, in order.
  std::vector<json> values(const std::string& kind) const;
  void clear();

 private:
  const Clock& clock_;
  RunLoop& loop_;
  std::atomic<bool> platformLines_{false};
  mutable std::mutex mutex_;
  std::mutex deliver_;  // keeps listeners' output in record order across threads
  bool capturing_ = true;
  std::vector<Record> records_;
  std::vector<std::function<void(const Record&)>> listeners_;
};
