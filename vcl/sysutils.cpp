/*
 * Holds the text and number conversions of the layer. Case handling covers ASCII letters only and
 * works byte by byte, so UTF-8 sequences pass through intact whatever the locale. Integer reading
 * is centred on ParseInteger, which reports why a text was refused; TryStrToInt reduces that to a
 * bool and StrToInt to an exception.
 */
#include "sysutils.h"

#include <limits>

String IntToStr(std::int64_t Value) { return std::to_string(Value); }

String ExceptionMessage(const std::exception& Error)
{
  const auto* e = dynamic_cast<const Exception*>(&Error);
  return e ? e->Message() : String(Error.what());
}

namespace {

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int DigitValue(char c, int Base)
{
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  // A character that is no digit leaves d at -1, which also passes the comparison; 'F' gives 15 in
  // base 16 but -1 in base 10.
  return d < Base ? d : -1;
}

} // namespace

bool SameText(std::string_view A, std::string_view B)
{
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (ToLowerAscii(A[i]) != ToLowerAscii(B[i])) return false;
  return true;
}

bool IsValidIdent(std::string_view Ident, bool AllowDots)
{
  auto start = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
  };
  // True where a new part must begin. It starts out true and is set again after each accepted dot,
  // so "", ".A", "A..B" and "A." all fail, while "Form1.Edit1" passes when dots are allowed.
  bool first = true;
  for (char c : Ident) {
    if (AllowDots && c == '.' && !first) {
      first = true;
      continue;
    }
    if (!(start(c) || (!first && c >= '0' && c <= '9'))) return false;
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
  // The rest after the last separator is always a part, even when empty: "a,,b" split at a comma
  // gives "a", "", "b", and an empty text gives one empty part.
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
  const std::uint64_t limit = negative ? (Min < 0 ? 0 - static_cast<std::uint64_t>(Min) : 0)
                                       : (Max > 0 ? static_cast<std::uint64_t>(Max) : 0);
  std::uint64_t magnitude = 0;
  bool tooLarge = false;
  for (; i < S.size(); ++i) {
    const int d = DigitValue(S[i], base);
    if (d < 0) return TIntParse::NotANumber;
    // Once too large, the rest of the digits only decide whether it is a number.
    const auto digit = static_cast<std::uint64_t>(d);
    if (!tooLarge) {
      // Tests magnitude * base + digit > limit without overflowing; the first comparison keeps
      // limit - digit from wrapping. With limit 2147483647 and magnitude 214748364, a digit 7
      // allows up to 214748364 and fits, while 8 allows only 214748363 and is too large.
      if (digit > limit || magnitude > (limit - digit) / static_cast<std::uint64_t>(base))
        tooLarge = true;
      else
        magnitude = magnitude * static_cast<std::uint64_t>(base) + digit;
    }
  }
  if (tooLarge) return TIntParse::OutOfRange;
  const std::int64_t v = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  // Still needed when the range leaves out zero: with 5..10, "3" is below the limit of 10 but
  // under Min.
  if (v < Min || v > Max) return TIntParse::OutOfRange;
  Value = v;
  return TIntParse::Ok;
}

bool TryStrToInt(const String& S, int& Value)
{
  std::int64_t v = 0;
  // Value keeps its old content when parsing fails.
  if (ParseInteger(S, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v) != TIntParse::Ok)
    return false;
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
    // Only the first "%s" is replaced. The inserted text is not scanned again, so a file name
    // holding "%s" comes out unchanged.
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
