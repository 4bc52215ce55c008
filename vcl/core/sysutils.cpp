/*
 * Converts between text and numbers or times, and compares, splits and checks names. Letter case
 * is handled for ASCII only, byte by byte. StrToInt rests on TryStrToInt, which rests on
 * ParseInteger, where the range and overflow checks are made; the outer two only narrow the result
 * and choose how failure is reported. The functions keep no state of their own, though Now reads
 * the clock and the local time zone.
 */
#include "sysutils.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "clock.h"

String IntToStr(std::int64_t Value) { return std::to_string(Value); }

String ExceptionMessage(const std::exception& Error)
{
  const auto* e = dynamic_cast<const Exception*>(&Error);
  return e ? e->Message() : String(Error.what());
}

namespace {

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Gives -1 both for a character that is no digit and for one too large for Base: 'a' is 10, valid
// in base 16 but not in base 10.
int DigitValue(char c, int Base)
{
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  return d < Base ? d : -1;
}

} // namespace

bool SameText(std::string_view A, std::string_view B)
{
  // Folding ASCII case never changes the number of bytes, so texts of different sizes cannot
  // match.
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (ToLowerAscii(A[i]) != ToLowerAscii(B[i])) return false;
  return true;
}

bool IsValidIdent(std::string_view Ident, bool AllowDots)
{
  bool first = true;
  for (char c : Ident) {
    // A dot counts only after at least one character of a part, and the next character must then
    // start an identifier. So ".a" and "a..b" fail here, while "a." and an empty text fail at the
    // final return.
    if (AllowDots && c == '.' && !first) {
      first = true;
      continue;
    }
    if (!(first ? IsIdentStart(c) : IsIdentChar(c))) return false;
    first = false;
  }
  return !first;
}

std::vector<String> SplitString(std::string_view S, char Separator)
{
  std::vector<String> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = S.find(Separator, start)) != std::string_view::npos; start = at + 1)
    parts.emplace_back(S.substr(start, at - start));
  // What follows the last separator is always added, even when empty: "a,,b" gives "a", "" and
  // "b", and "a," gives "a" and "".
  parts.emplace_back(S.substr(start));
  return parts;
}

String UpperCase(std::string_view S)
{
  String out(S);
  for (char& c : out) c = ToUpperAscii(c);
  return out;
}

String LowerCase(std::string_view S)
{
  String out(S);
  for (char& c : out) c = ToLowerAscii(c);
  return out;
}

TIntParse ParseInteger(std::string_view S, std::int64_t Min, std::int64_t Max, std::int64_t& Value)
{
  std::size_t i = 0;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  int base = 10;
  if (i < S.size() && S[i] == '$') {
    base = 16;
    ++i;
  }
  // A sign or '$' with no digits after it is not a number.
  if (i >= S.size()) return TIntParse::NotANumber;
  // The largest magnitude the range allows on this side of zero, in 64 bits unsigned
  // so that the most negative value has one too.
  const std::uint64_t limit =
      negative ? (Min < 0 ? 0 - static_cast<std::uint64_t>(Min) : 0) : (Max > 0 ? static_cast<std::uint64_t>(Max) : 0);
  std::uint64_t magnitude = 0;
  bool tooLarge = false;
  for (; i < S.size(); ++i) {
    const int d = DigitValue(S[i], base);
    if (d < 0) return TIntParse::NotANumber;
    // Once too large, the rest of the digits only decide whether it is a number.
    const auto digit = static_cast<std::uint64_t>(d);
    if (!tooLarge) {
      // Tests whether magnitude * base + digit would exceed limit without computing it, so nothing
      // overflows; digit > limit comes first to keep the subtraction from wrapping. For a 32-bit
      // int, "2147483648" reaches magnitude 214748364 with digit 8, and (2147483647 - 8) / 10 is
      // 214748363, so it is too large. With a minus sign the limit is 2147483648, the quotient
      // 214748364, and the value fits.
      if (digit > limit || magnitude > (limit - digit) / static_cast<std::uint64_t>(base))
        tooLarge = true;
      else
        magnitude = magnitude * static_cast<std::uint64_t>(base) + digit;
    }
  }
  if (tooLarge) return TIntParse::OutOfRange;
  // Negating while still unsigned lets the most negative 64-bit value through, whose magnitude has
  // no signed form.
  const std::int64_t v = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  // The limit bounds only the side away from zero; this catches values too near it, such as 3 in
  // the range 5..10.
  if (v < Min || v > Max) return TIntParse::OutOfRange;
  Value = v;
  return TIntParse::Ok;
}

bool TryStrToInt(const String& S, int& Value)
{
  std::int64_t v = 0;
  if (ParseInteger(S, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v) != TIntParse::Ok)
    return false;
  // The range passed to ParseInteger is that of int, so the cast loses nothing.
  Value = static_cast<int>(v);
  return true;
}

int StrToInt(const String& S)
{
  int value = 0;
  if (!TryStrToInt(S, value)) throw EConvertError(FormatStr("'%s' is not a valid integer value", S));
  return value;
}

String FormatStr(const String& Fmt, const String& A)
{
  String out;
  out.reserve(Fmt.size() + A.size());
  bool used = false;
  for (std::size_t i = 0; i < Fmt.size(); ++i) {
    // Only the first "%s" is replaced, later ones are copied as they stand, and a "%s" inside A is
    // not expanded. "%%" is no escape: "%%s" with "x" gives "%x".
    if (!used && Fmt[i] == '%' && i + 1 < Fmt.size() && Fmt[i + 1] == 's') {
      out += A;
      used = true;
      ++i;
    } else {
      out += Fmt[i];
    }
  }
  return out;
}

TDateTime Now()
{
  const std::int64_t ms = TClock::WallTime();
  // Whole seconds serve only to look up the zone offset in force at that moment; the result below
  // uses ms in full.
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // 25569 days lie between the two epochs, 1899-12-30 and 1970-01-01.
  constexpr double kUnixEpoch = 25569.0, kMsPerDay = 86400000.0;
  return kUnixEpoch + (static_cast<double>(ms) + static_cast<double>(local.tm_gmtoff) * 1000.0) / kMsPerDay;
}

String TimeToStr(TDateTime Value)
{
  // Before the epoch the fraction still counts forward from midnight, as the date's
  // own time of day.
  if (!std::isfinite(Value)) throw EConvertError("Not a valid date and time: " + std::to_string(Value));
  // trunc rounds toward zero, so -1.25 leaves 0.25, which is 06:00:00.
  const double fraction = std::fabs(Value - std::trunc(Value));
  // Rounding may reach a full day: 0.999999 gives 86400 seconds, which the remainder turns into
  // 00:00:00 instead of 24:00:00.
  const long long total = std::llround(fraction * 86400.0) % 86400;
  char text[9];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}
