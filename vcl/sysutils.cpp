#include "sysutils.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "clock.h"

String IntToStr(std::int64_t Value) { return std::to_string(Value); }

namespace {

int HexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

bool TryStrToInt(const String& S, int& Value)
{
  std::size_t i = 0;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
    negative = S[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < S.size() && S[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= S.size()) return false;
  // Accumulate the magnitude in 64 bits and stop as soon as it cannot fit.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                      : std::numeric_limits<int>::max();
  std::int64_t magnitude = 0;
  for (; i < S.size(); ++i) {
    const int d = base == 16 ? HexDigit(S[i]) : (S[i] >= '0' && S[i] <= '9' ? S[i] - '0' : -1);
    if (d < 0) return false;
    magnitude = magnitude * base + d;
    if (magnitude > limit) return false;
  }
  Value = static_cast<int>(negative ? -magnitude : magnitude);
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
  const double fraction = std::fabs(Value - std::trunc(Value));
  const long long total = std::llround(fraction * 86400.0) % 86400;
  char text[9];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}
