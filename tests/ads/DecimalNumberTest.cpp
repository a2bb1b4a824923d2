// The platform's exact decimal numbers, as paid values and rewards carry them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/NSDecimalNumber.h"

namespace {

// Checks that decimal text is read exactly and that the value comes out right as text, as a
// shifted decimal, as a 64-bit integer and as a double. Each test parses its own inputs with
// decimalNumberWithString, so none depends on another. Unreadable or out-of-range text gives a
// not-a-number value, which prints as "NaN" and becomes 0 as an integer.
TEST(DecimalNumber, ReadsDecimalNotationExactly) {
  struct Case {
    const char* text;
    const char* plain;  // "NaN" for text that is no number
  };
  // The limits are 38 significant digits and an exponent that reaches neither 128 nor -129.
  // Trailing zeros are not significant, so a 1 with a long run of zeros still reads. The whole
  // text has to match: a leading space or a dangling "e" spoils it.
  const std::vector<Case> cases = {
      {"0.0015", "0.0015"}, {"-12.50", "-12.5"}, {"+3", "3"},         {"15e-4", "0.0015"}, {"1.5E2", "150"},
      {".5", "0.5"},        {"5.", "5"},         {"-0.000", "0"},     {"007", "7"},        {"", "NaN"},
      {"-", "NaN"},         {".", "NaN"},        {"1e", "NaN"},       {"1.2.3", "NaN"},    {" 1", "NaN"},
      {"0x10", "NaN"},      {"1e128", "NaN"},    {"1e-129", "NaN"},   {"1e999999999999", "NaN"},
      {"123456789012345678901234567890123456789", "NaN"},  // 39 significant digits
      {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
      {"1000000000000000000000000000000000000000000", "1000000000000000000000000000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(NSDecimalNumber::decimalNumberWithString(c.text).stringValue(), c.plain) << c.text;
}

TEST(DecimalNumber, ShiftsTheExponentWithoutBinaryRounding) {
  const auto micros = NSDecimalNumber::decimalNumberWithString("0.0015").decimalNumberByMultiplyingByPowerOf10(6);
  EXPECT_EQ(micros, NSDecimalNumber::decimalNumberWithString("1500"));
  EXPECT_EQ(micros.int64Value(), 1500);
  // 0.1 has no exact binary form; as a decimal it shifts to exactly 100000.
  EXPECT_EQ(NSDecimalNumber::decimalNumberWithString("0.1").decimalNumberByMultiplyingByPowerOf10(6).int64Value(), 100000);
  // The exponent would become 125 + 6 = 131, past the limit, so the result is not a number instead
  // of the largest value.
  EXPECT_TRUE(NSDecimalNumber::decimalNumberWithString("1e125").decimalNumberByMultiplyingByPowerOf10(6).isNotANumber());
  // A default-constructed number is zero, and zero stays zero under a shift that would overflow
  // other values.
  EXPECT_EQ(NSDecimalNumber().decimalNumberByMultiplyingByPowerOf10(200).stringValue(), "0");
}

// A fraction left over goes to the nearest whole number; exactly one half goes away from zero.
TEST(DecimalNumber, RoundsToTheNearestWholeNumberHalfAwayFromZero) {
  struct Case {
    const char* text;
    std::int64_t whole;
  };
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // Values beyond the 64-bit range stop at its ends. 9223372036854775807.5 would round to one past
  // the maximum, so it gives the maximum. 0.05 gives 0, which fails if the leftover 5 is taken for
  // tenths.
  const std::vector<Case> cases = {
      {"2.5", 3},   {"-2.5", -3},    {"1.4999", 1},  {"1.5001", 2}, {"0.5", 1},
      {"0.05", 0},  {"-0.4", 0},     {"0.999", 1},   {"42", 42},    {"9223372036854775807", max},
      {"9223372036854775807.4", max}, {"9223372036854775807.5", max}, {"9223372036854775808", max},
      {"-9223372036854775808", min},  {"-9223372036854775808.6", min}, {"1e30", max}, {"-1e30", min},
      {"nonsense", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NSDecimalNumber::decimalNumberWithString(c.text).int64Value(), c.whole) << c.text;
}

TEST(DecimalNumber, GivesTheNearestDouble) {
  EXPECT_DOUBLE_EQ(NSDecimalNumber::decimalNumberWithString("0.0015").doubleValue(), 0.0015);
  EXPECT_DOUBLE_EQ(NSDecimalNumber::decimalNumberWithString("-250").doubleValue(), -250.0);
  // NaN compares unequal even to itself, so only isnan can check it.
  EXPECT_TRUE(std::isnan(NSDecimalNumber::notANumber().doubleValue()));
}

}  // namespace
