#pragma once
// Long runs of ad cycles on a device booted as the device host boots it (the app's own delegate,
// every autopilot on, the transcript written out and not kept): each format's cycle is a few
// scenario lines played again and again, with resident memory read every `every` cycles. A device
// that runs for hours must stay flat here.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct CycleFormat {
  std::string name;
  std::vector<std::string> cycle;  // scenario lines of one cycle
  std::vector<std::string> ending;  // lines played once after the last cycle
};

class CycleRun {
 public:
  // The cycles of every format: prepare, show and dismiss of each full-screen format, show and
  // remove of a banner.
  static std::vector<CycleFormat> formats();

  // Plays `cycles` cycles of each format (or of the one named `only`), each format on a fresh
  // device, and writes per format the resident memory after every `every` cycles and the time per
  // cycle. Answers false when a device wrote an error line (a cycle that no longer plays as written).
  static bool run(std::size_t cycles, std::size_t every, const std::string& only, std::ostream& report);

  // The process's resident memory (VmRSS) in KiB, 0 when it can't be read.
  static long residentKiB();
};
