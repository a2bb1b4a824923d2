#pragma once
// An exact decimal number: a sign, up to 38 significant digits and a decimal exponent from -128 to
// 127, or not-a-number. Amounts of money travel as these, so no binary rounding creeps in.
#include <cstdint>
#include <string>
#include <string_view>

class NSDecimalNumber {
 public:
  // Zero.
  NSDecimalNumber() = default;

  // The number the text spells in decimal notation: an optional sign, digits with an optional
  // decimal point, and an optional exponent ("-12.5", "0.0015", "15e-4"). Any other text, and a
  // number outside the range above, gives not-a-number.
  static NSDecimalNumber decimalNumberWithString(std::string_view text);
  static NSDecimalNumber notANumber();

  bool isNotANumber() const { return nan_; }

  // The number times 10^power, exactly: the exponent moves, the digits stay. Not-a-number when the
  // exponent leaves its range.
  NSDecimalNumber decimalNumberByMultiplyingByPowerOf10(int power) const;

  // The nearest whole number, a fraction of exactly one half going away from zero (2.5 gives 3,
  // -2.5 gives -3, 1.4999 gives 1). A number beyond the 64-bit range gives the nearest bound;
  // not-a-number gives 0.
  std::int64_t int64Value() const;
  // The nearest double.
  double doubleValue() const;
  // Plain decimal notation without exponent ("0.0015", "-3", "1500"); "NaN" for not-a-number.
  std::string stringValue() const;

  friend bool operator==(const NSDecimalNumber&, const NSDecimalNumber&) = default;

 private:
  static constexpr int kMaxDigits = 38;
  static constexpr int kMinExponent = -128;
  static constexpr int kMaxExponent = 127;

  // Drops leading and trailing zeros of the digits, keeping the value; checks the range.
  static NSDecimalNumber normalized(bool negative, std::string digits, long exponent);

  bool nan_ = false;
  bool negative_ = false;
  std::string digits_ = "0";  // no leading or trailing zeros, "0" for zero
  int exponent_ = 0;          // value = digits_ * 10^exponent_
};
