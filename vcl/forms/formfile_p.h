#pragma once
// What the form-file readers and writers share. Private to vcl/.

#include <cstdint>
#include <optional>
#include <vector>

#include "formtree.h"
#include "utf8.h"

class TPersistent;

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

// Text in UTF-8 (CodePage 0) or, all of it, in a single-byte code page.
TFormObject ParseFormText(const String& Text, const String& SourceName, int CodePage);
// One object or several, one after another, in UTF-8.
std::vector<TFormObject> ParseFormTextObjects(const String& Text, const String& SourceName);
// The binary data of Data[Begin, End), which starts with the signature; offsets (in
// errors and spans) count from the start of Data.
TFormObject ParseFormBinary(const String& Data, const String& SourceName, int CodePage, std::size_t Begin,
                            std::size_t End);

// The value of a property of Object given by its dotted name (Font.Charset), as the
// writer gets it; none for a name that names no such property.
std::optional<TValue> PropertyValue(TPersistent& Object, const String& Name);

// ---- Pieces of files, for writing a form back into the file it was read from -------

// The resource header for binary form data of Length bytes whose root is of ClassName.
String ResourceHeaderFor(const String& ClassName, std::size_t Length);
// A property, an object (nested Depth levels deep, 1 for the root) and an object's
// header (flags, class, name) in the binary format.
String BinaryProperty(const TFormProperty& P);
String BinaryObject(const TFormObject& O, int Depth);
String BinaryObjectHeader(const TFormObject& O);
// A property, an object and an object's header line in the text format, at level 0
// and with LF line ends.
String TextProperty(const TFormProperty& P);
String TextObject(const TFormObject& O);
String TextObjectHeader(const TFormObject& O);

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
