/*
 * Reads decimal text into a digit string and a power of ten, and turns that pair into an integer,
 * a double or plain text. Parsing and scaling pass their results through normalized, which strips
 * zeros and checks the range. Equal values therefore have equal fields, which the defaulted
 * comparison relies on.
 */
#include "platform/foundation/NSDecimalNumber.h"

#include <charconv>
#include <cctype>
#include <limits>

NSDecimalNumber NSDecimalNumber::notANumber() {
  NSDecimalNumber n;
  n.nan_ = true;
  return n;
}

NSDecimalNumber NSDecimalNumber::normalized(bool negative, std::string digits, long exponent) {
  const auto first = digits.find_first_not_of('0');
  // All zeros give plain zero, without sign or exponent, so "-0.00" equals "0".
  if (first == std::string::npos) return NSDecimalNumber();
  digits.erase(0, first);
  const auto last = digits.find_last_not_of('0');
  // Each trailing zero dropped raises the exponent by one: "1500" with exponent 0 becomes "15"
  // with exponent 2.
  exponent += static_cast<long>(digits.size() - 1 - last);
  digits.erase(last + 1);
  // Checked only after the zeros are gone, so 1 followed by forty zeros still fits, as "1" with
  // exponent 40.
  if (digits.size() > kMaxDigits || exponent < kMinExponent || exponent > kMaxExponent) return notANumber();
  NSDecimalNumber n;
  n.negative_ = negative;
  n.digits_ = std::move(digits);
  n.exponent_ = static_cast<int>(exponent);
  return n;
}

NSDecimalNumber NSDecimalNumber::decimalNumberWithString(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  long exponent = 0;
  bool sawDigit = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, sawDigit = true) digits += text[i];
  if (i < text.size() && text[i] == '.') {
    // Fraction digits join the same string and each lowers the exponent: "12.5" is kept as "125"
    // with exponent -1.
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, sawDigit = true) {
      digits += text[i];
      --exponent;
    }
  }
  if (!sawDigit) return notANumber();
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    long written = 0;
    bool sawExponentDigit = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, sawExponentDigit = true) {
      // Far past any exponent the type holds; capping keeps the arithmetic in range.
      if (written < 100000) written = written * 10 + (text[i] - '0');
    }
    if (!sawExponentDigit) return notANumber();
    exponent += negativeExponent ? -written : written;
  }
  // Text left over, such as a trailing space or a second point, makes the whole input
  // not-a-number.
  if (i != text.size()) return notANumber();
  // Many digits with a small exponent can still be in range once their zeros are dropped.
  if (digits.size() > 100000) return notANumber();
  return normalized(negative, std::move(digits), exponent);
}

NSDecimalNumber NSDecimalNumber::decimalNumberByMultiplyingByPowerOf10(int power) const {
  if (nan_) return *this;
  if (digits_ == "0") return *this;
  return normalized(negative_, digits_, static_cast<long>(exponent_) + power);
}

std::int64_t NSDecimalNumber::int64Value() const {
  if (nan_) return 0;
  const auto bound = negative_ ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
  // Whole part and the first digit of the fraction, which alone decides the rounding.
  std::string whole = digits_;
  char firstFractionDigit = '0';
  if (exponent_ >= 0) {
    // The largest 64-bit values have 19 digits, so anything longer is out of range. The test also
    // keeps the append below short.
    if (whole.size() + exponent_ > 19) return bound;
    whole.append(static_cast<std::size_t>(exponent_), '0');
  } else {
    const auto fractionDigits = static_cast<std::size_t>(-exponent_);
    if (fractionDigits > whole.size()) {
      whole = "0";  // zeros lead the fraction: below one half
    } else {
      // For 2.5 the digits are "25" with exponent -1: the first fraction digit is '5' and "2"
      // remains, which rounds to 3.
      firstFractionDigit = whole[whole.size() - fractionDigits];
      whole.erase(whole.size() - fractionDigits);
      if (whole.empty()) whole = "0";
    }
  }
  std::uint64_t magnitude = 0;
  if (std::from_chars(whole.data(), whole.data() + whole.size(), magnitude).ec != std::errc()) return bound;
  if (firstFractionDigit >= '5') ++magnitude;
  const std::uint64_t limit = negative_ ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (magnitude > limit) return bound;
  if (!negative_) return static_cast<std::int64_t>(magnitude);
  // A magnitude of 2^63 has no positive int64_t to negate, so the minimum is returned directly.
  return magnitude == limit ? bound : -static_cast<std::int64_t>(magnitude);
}

double NSDecimalNumber::doubleValue() const {
  if (nan_) return std::numeric_limits<double>::quiet_NaN();
  const std::string text = (negative_ ? "-" : "") + digits_ + "e" + std::to_string(exponent_);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string NSDecimalNumber::stringValue() const {
  if (nan_) return "NaN";
  std::string text = digits_;
  if (exponent_ >= 0) {
    if (text != "0") text.append(static_cast<std::size_t>(exponent_), '0');
  } else {
    const auto fractionDigits = static_cast<std::size_t>(-exponent_);
    // Pads so that one zero stands before the point: "15" with exponent -4 gets three zeros,
    // "00015", and then reads "0.0015".
    if (fractionDigits >= text.size()) text.insert(0, fractionDigits - text.size() + 1, '0');
    text.insert(text.size() - fractionDigits, ".");
  }
  return (negative_ ? "-" : "") + text;
}
