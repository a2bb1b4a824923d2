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
  // remove of a banner, load, place and remove of a native ad.
  static std::vector<CycleFormat> formats();

  // How the cycle's calls are named: by their line's default id, or by ids of their own, counted
  // up as a page counts its calls ("p1", "p2", ...).
  enum class Ids { Default, Own };

  // Plays `cycles` cycles of each format (or of the one named `only`), once with each kind of ids,
  // and writes per run the resident memory after every `every` cycles and the time per cycle. Each
  // run has a process of its own (a child; this one starts no thread), so a run's figures start
  // from a fresh heap and no memory another run freed hides its growth. Answers false when a run
  // wrote an error line (a cycle that no longer plays as written) or its process failed.
  static bool run(std::size_t cycles, std::size_t every, const std::string& only, std::ostream& report);

  // The process's resident memory (VmRSS) in KiB, 0 when it can't be read.
  static long residentKiB();
};
