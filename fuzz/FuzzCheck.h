#pragma once
// A broken promise found by a fuzz target: said on standard error, then the run aborts, so that
// libFuzzer keeps the input that found it.
#include <cstdio>
#include <cstdlib>
#include <string>

inline void fuzzCheck(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}
