// Floats of form files: their text in both directions, and the binary format's 80-bit
// extended values. <charconv> keeps all of it independent of the C locale, which a Qt
// application sets from the environment (a German one would write 0,5).
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include <locale.h>

#include "formfile_p.h"

namespace formfile_detail {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kExtendedDenormalShift = kExtendedBias - 1 + 63; // 2^-16445 is the smallest step

// The C library's conversions in the "C" locale: unlike from_chars they give the values
// below the normal range too (which the binary format can hold).
locale_t CLocale()
{
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

long double Strto(const char* s, char** end, long double) { return strtold_l(s, end, CLocale()); }
double Strto(const char* s, char** end, double) { return strtod_l(s, end, CLocale()); }
float Strto(const char* s, char** end, float) { return strtof_l(s, end, CLocale()); }

// False for a text that is not a number or whose value is out of the type's range
// (an infinity, or not zero but too small for any value of the type).
template <class F>
bool ParseNumber(const String& Text, F& V)
{
  char* end = nullptr;
  errno = 0;
  V = Strto(Text.c_str(), &end, F());
  if (end != Text.c_str() + Text.size()) return false;
  if (!std::isfinite(V)) return false;
  if (errno == ERANGE && V == 0) return Text.find_first_of("123456789") == String::npos;
  return true;
}

// The digits and decimal exponent of V with N significant digits, correctly rounded:
// V = 0.d1 d2 ... * 10^(Exp + 1), i.e. d1.d2... * 10^Exp. Trailing zeros are dropped.
struct TDecimal {
  bool Negative = false;
  String Digits;
  int Exp = 0;
};

template <class F>
TDecimal ToDecimal(F V, int N)
{
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::scientific, N - 1);
  TDecimal d;
  const char* p = buf;
  if (*p == '-') {
    d.Negative = true;
    ++p;
  }
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') d.Digits += *p;
  if (p < r.ptr) {
    ++p;
    std::from_chars(*p == '+' ? p + 1 : p, r.ptr, d.Exp);
  }
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits == "0") d.Exp = 0;
  return d;
}

// The fewest significant digits from MinDigits on whose decimal reads back as V.
template <class F>
TDecimal ShortestDecimal(F V, int MinDigits, int MaxDigits)
{
  for (int n = MinDigits; n < MaxDigits; ++n) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::scientific, n - 1);
    F back{};
    ParseNumber(String(buf, r.ptr), back);
    if constexpr (std::is_same_v<F, long double>) back = RoundToExtended(back);
    if (back == V) return ToDecimal(V, n);
  }
  return ToDecimal(V, MaxDigits);
}

// d.dddE<exp>, with at least one decimal: 1.0E20.
String Scientific(const TDecimal& d)
{
  String s = d.Negative ? "-" : "";
  s += d.Digits[0];
  s += '.';
  s += d.Digits.size() > 1 ? d.Digits.substr(1) : String("0");
  return s + "E" + IntToStr(d.Exp);
}

// Fixed notation with at least MinDecimals decimals (none at all for 0 and an integer).
String Fixed(const TDecimal& d, std::size_t MinDecimals)
{
  String s = d.Negative ? "-" : "";
  String fraction;
  if (d.Exp < 0) {
    s += '0';
    fraction = String(static_cast<std::size_t>(-d.Exp - 1), '0') + d.Digits;
  } else {
    const auto whole = static_cast<std::size_t>(d.Exp) + 1;
    s += d.Digits.size() > whole ? d.Digits.substr(0, whole) : d.Digits + String(whole - d.Digits.size(), '0');
    if (d.Digits.size() > whole) fraction = d.Digits.substr(whole);
  }
  if (fraction.size() < MinDecimals) fraction += String(MinDecimals - fraction.size(), '0');
  if (!fraction.empty()) s += "." + fraction;
  return s;
}

// Extended values as design environments write them: 16 significant digits with 18
// decimals (0.333333333333333300), so that their files read and write back unchanged;
// a value those digits do not hold gets the digits it needs.
String ExtendedText(long double V)
{
  const TDecimal d = ShortestDecimal(V, 16, 21);
  if (d.Digits != "0" && (d.Exp >= 16 || d.Exp < -5)) return Scientific(d);
  return Fixed(d, 18);
}

// Singles and dates as design environments write them: 15 significant digits, no
// trailing zeros (1.5, 0.100000001490116); a date those digits do not hold gets more.
template <class F>
String GeneralText(F V, int MaxDigits)
{
  const TDecimal d = ShortestDecimal(V, 15, MaxDigits);
  if (d.Digits != "0" && (d.Exp >= 15 || d.Exp < -5)) return Scientific(d);
  return Fixed(d, 0);
}

template <class F>
bool ParseAs(const String& Text, F& V, String& What)
{
  if (ParseNumber(Text, V)) return true;
  char* end = nullptr;
  Strto(Text.c_str(), &end, F());
  What = end == Text.c_str() + Text.size() && !Text.empty() ? "Number out of range: " + Text
                                                            : "'" + Text + "' is not a valid number";
  return false;
}

} // namespace

long double RoundToExtended(long double V)
{
  if constexpr (std::numeric_limits<long double>::digits == 64 &&
                std::numeric_limits<long double>::max_exponent == kExtendedBias + 1)
    return V;
  if (!std::isfinite(V)) return V;
  std::uint8_t b[10];
  EncodeExtended(V, b);
  long double r = 0;
  DecodeExtended(b, r);
  return r;
}

void EncodeExtended(long double V, std::uint8_t* Out)
{
  std::uint16_t signExp = 0;
  std::uint64_t mantissa = 0;
  if (std::signbit(V)) {
    signExp = 0x8000;
    V = -V;
  }
  if (V != 0) {
    int e = 0;
    const long double f = std::frexp(V, &e); // V = f * 2^e, 0.5 <= f < 1
    int biased = e - 1 + kExtendedBias;
    if (biased <= 0) {
      const long double m = std::nearbyint(std::ldexp(V, kExtendedDenormalShift));
      mantissa = static_cast<std::uint64_t>(m);
      // Rounded up into the smallest normal value: same scale, exponent 1.
      biased = (mantissa >> 63) ? 1 : 0;
    } else {
      long double m = std::nearbyint(std::ldexp(f, 64));
      if (m >= std::ldexp(1.0L, 64)) {
        m = std::ldexp(m, -1);
        ++biased;
      }
      mantissa = static_cast<std::uint64_t>(m);
    }
    signExp = static_cast<std::uint16_t>(signExp | (biased & 0x7FFF));
  }
  for (int i = 0; i < 8; ++i) Out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  Out[8] = static_cast<std::uint8_t>(signExp);
  Out[9] = static_cast<std::uint8_t>(signExp >> 8);
}

bool DecodeExtended(const std::uint8_t* In, long double& V)
{
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(In[i]) << (8 * i);
  const auto signExp = static_cast<std::uint16_t>(In[8] | In[9] << 8);
  const int e = signExp & 0x7FFF;
  if (e == 0x7FFF) return false;
  const auto m = static_cast<long double>(mantissa);
  V = e == 0 ? std::ldexp(m, -kExtendedDenormalShift) : std::ldexp(m, e - kExtendedBias - 63);
  if (signExp & 0x8000) V = -V;
  return std::isfinite(V);
}

String FloatText(const TValue& V)
{
  switch (V.Type) {
  case TValue::Kind::Extended:
  case TValue::Kind::Double: return ExtendedText(V.Real());
  case TValue::Kind::Single: return GeneralText(static_cast<float>(V.Real()), 15) + "s";
  case TValue::Kind::Date: return GeneralText(static_cast<double>(V.Real()), 17) + "d";
  case TValue::Kind::Currency: return IntToStr(V.Int()) + "c";
  default: return String();
  }
}

bool ParseFloat(const String& Text, TValue::Kind Type, TValue& Out, String& What)
{
  switch (Type) {
  case TValue::Kind::Single: {
    float f = 0;
    if (!ParseAs(Text, f, What)) return false;
    Out = TValue::Float(Type, f);
    return true;
  }
  case TValue::Kind::Date: {
    double d = 0;
    if (!ParseAs(Text, d, What)) return false;
    Out = TValue::Float(Type, d);
    return true;
  }
  case TValue::Kind::Currency: {
    // The text counts ten-thousandths; a currency holds whole ones, so a fraction of
    // one is rounded to the nearest (an exact half to the even one).
    long double v = 0;
    if (!ParseAs(Text, v, What)) return false;
    const long double r = std::nearbyint(v);
    if (!(r >= -std::ldexp(1.0L, 63) && r < std::ldexp(1.0L, 63))) {
      What = "Currency value out of range: " + Text + "c";
      return false;
    }
    Out = TValue::Currency(static_cast<std::int64_t>(r));
    return true;
  }
  default: {
    long double v = 0;
    if (!ParseAs(Text, v, What)) return false;
    v = RoundToExtended(v);
    if (!std::isfinite(v)) {
      What = "Number out of range: " + Text;
      return false;
    }
    Out = TValue::Float(TValue::Kind::Extended, v);
    return true;
  }
  }
}

} // namespace formfile_detail
