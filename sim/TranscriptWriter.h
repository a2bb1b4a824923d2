#pragma once
// Writes the transcript: one line per record, as JSON ({"t": seconds, kind: value, ...fields}) or as
// aligned, readable text (time column, kind column, compact value). The app's own standard-output
// lines are transcript lines; when the transcript does not go to standard output, they are also
// written there as they are. Thread-safe: records arrive on whichever thread recorded them.
#include <mutex>
#include <ostream>
#include <string>

#include "platform/Recorder.h"

class TranscriptWriter {
 public:
  enum class Format { Json, Pretty };

  // appStdout: where the app's standard-output lines go as they are; none when `out` is standard
  // output itself.
  TranscriptWriter(std::ostream& out, Format format, std::ostream* appStdout);

  void write(const Record& record);
  // The transcript is complete: later records are not written.
  void close();

  static std::string jsonLine(const Record& record);
  static std::string prettyLine(const Record& record);
  // Device time as the transcript shows it: seconds, to the microsecond, whole seconds as integers.
  static json seconds(TimePoint t);

 private:
  std::mutex mutex_;
  std::ostream& out_;
  Format format_;
  std::ostream* appStdout_;
  bool closed_ = false;
};
