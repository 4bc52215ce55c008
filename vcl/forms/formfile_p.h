#pragma once
// What the form-file readers and writers share. Private to vcl/.

#include <cstdint>
#include <vector>

#include "formtree.h"
#include "utf8.h"

namespace formfile_detail {

// Deepest nesting of objects the readers accept and the writers produce. The readers
// and writers recurse once per level, so this bounds their stack use whatever a file
// holds; values (lists in lists, collections in collections) have a bound of their own.
constexpr int kMaxObjectDepth = 128;
constexpr int kMaxValueDepth = 64;
// Names and identifiers are short strings in the binary format: a length byte.
constexpr std::size_t kMaxIdentLength = 255;

// "main.dfm line 12: What"; for a binary file "main.dfm offset 130: What" (a byte
// offset); without a source name "line 12: What".
String ErrorText(const String& SourceName, TFormFormat Format, int Pos, const String& What);
[[noreturn]] void ThrowReadError(const String& SourceName, TFormFormat Format, int Pos, const String& What);

// The characters of identifiers, as IsValidIdent takes them: letters, digits and '_'
// (not first), and any byte outside ASCII.
bool IsIdentStart(char c);
bool IsIdentChar(char c);

TFormObject ParseFormText(const String& Text, const String& SourceName);
TFormObject ParseFormBinary(const String& Data, const String& SourceName);

// ---- Numbers (formnumbers.cpp) ------------------------------------------------------

// Extended values as the binary format stores them: 10 bytes, a 64-bit significand
// with its integer bit, then sign and a 15-bit exponent.
long double RoundToExtended(long double V);
void EncodeExtended(long double V, std::uint8_t* Out);
// False for an infinity or a NaN.
bool DecodeExtended(const std::uint8_t* In, long double& V);

// A float value's text, suffix included: 0.500000000000000000, 1.5s, 125000c, 45000.5d.
String FloatText(const TValue& V);
// Reads the number Text ([-]digits[.digits][E[-]digits], no suffix) as a value of Type
// (Extended, Single, Currency, Date); false with What set when it is out of range.
bool ParseFloat(const String& Text, TValue::Kind Type, TValue& Out, String& What);

} // namespace formfile_detail
