// StrToInt and TryStrToInt on any text, against a plain reading of their contract:
// an optional sign, then decimal digits or '$' and hexadecimal digits, and a value
// that fits a signed 32-bit integer. StrToInt raises EConvertError with the text
// exactly where TryStrToInt says no.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "sysutils.h"

namespace {

std::optional<std::int64_t> Reference(const String& S)
{
  std::size_t i = 0;
  const bool negative = i < S.size() && S[i] == '-';
  if (i < S.size() && (S[i] == '-' || S[i] == '+')) ++i;
  const bool hex = i < S.size() && S[i] == '$';
  if (hex) ++i;
  if (i == S.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < S.size(); ++i) {
    const char c = S[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    // Past any 32-bit value: no later digit can bring it back.
    if (value > (std::int64_t(1) << 32)) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

[[noreturn]] void Fault(const char* What, const String& S)
{
  std::fprintf(stderr, "FAULT: %s for '%s'\n", What, S.c_str());
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  const String s(reinterpret_cast<const char*>(Data), Size);
  const std::optional<std::int64_t> expected = Reference(s);
  int value = 0;
  const bool ok = TryStrToInt(s, value);
  if (ok != expected.has_value()) Fault(ok ? "accepted a text that is no integer" : "refused an integer", s);
  if (ok && value != *expected) Fault("wrong value", s);
  try {
    const int v = StrToInt(s);
    if (!ok || v != value) Fault("StrToInt and TryStrToInt disagree", s);
  } catch (const EConvertError& e) {
    if (ok) Fault("StrToInt raised for an integer", s);
    if (e.Message() != "'" + s + "' is not a valid integer value") Fault("wrong message", e.Message());
  }
  return 0;
}
