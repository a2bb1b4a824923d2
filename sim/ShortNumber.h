#pragma once
// A length as a person reads it: two decimals at most, no trailing zeros (191.68, 18, 0.5).
#include <cstdio>
#include <string>

inline std::string shortNumber(double v) {
  char out[64];
  std::snprintf(out, sizeof out, "%.2f", v);
  std::string text = out;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}
