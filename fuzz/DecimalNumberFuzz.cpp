// NSDecimalNumber from any text: a number or not-a-number, never a crash or undefined behaviour; a
// number's plain text reads back as the same number, and powers of ten move it exactly.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/NSDecimalNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto number = NSDecimalNumber::decimalNumberWithString(text);
  (void)number.int64Value();
  const double value = number.doubleValue();
  const std::string plain = number.stringValue();
  if (number.isNotANumber()) {
    fuzzCheck(std::isnan(value) && plain == "NaN", "not-a-number that reads as a number");
    return 0;
  }
  fuzzCheck(!std::isnan(value), "a number whose double is NaN");
  fuzzCheck(NSDecimalNumber::decimalNumberWithString(plain) == number, "\"" + plain + "\" does not read back as the same number");
  for (const int power : {-300, -128, -6, -1, 1, 6, 128, 300}) {
    const auto moved = number.decimalNumberByMultiplyingByPowerOf10(power);
    (void)moved.int64Value();
    (void)moved.doubleValue();
    if (!moved.isNotANumber())
      fuzzCheck(moved.decimalNumberByMultiplyingByPowerOf10(-power) == number, "a power of ten and back is not the same number");
  }
  return 0;
}
