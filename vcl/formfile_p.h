#pragma once
// What the form-file readers and writers share. Private to vcl/.

#include <cstdint>
#include <vector>

#include "formtree.h"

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

bool SameText(const String& A, const String& B);
// Letters, digits and '_' (not first), and any character outside ASCII, as UTF-8 bytes.
bool IsIdentStart(char c);
bool IsIdentChar(char c);
// A whole identifier; with Dotted, identifiers joined by dots ("Font.Color").
bool IsIdent(const String& S, bool Dotted);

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

// ---- Characters ---------------------------------------------------------------------

void AppendUtf8(String& S, std::uint32_t CodePoint);
// Decodes one UTF-8 sequence at S[I]; a byte that does not start a well-formed one
// stands for itself (as a Latin-1 code), so text that is not UTF-8 is still written.
std::uint32_t NextCodePoint(const String& S, std::size_t& I);

} // namespace formfile_detail
