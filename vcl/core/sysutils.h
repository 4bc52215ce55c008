#pragma once
// Basic types, exceptions and conversions of the component layer.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vclexport.h"

// Text in the layer's API is UTF-8.
using String = std::string;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using Cardinal = std::uint32_t;

// Root of the layer's exceptions; Message() is what the application's error
// handling shows to the user.
class VCL_API Exception : public std::runtime_error {
public:
  explicit Exception(const String& Msg) : std::runtime_error(Msg), FMessage(Msg) {}
  // The whole message: what() ends at the first NUL character a text may hold.
  String Message() const { return FMessage; }

private:
  String FMessage;
};

// A text that does not hold a number of the requested kind.
class VCL_API EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A file that cannot be opened or read.
class VCL_API EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A malformed form file or a bad property value while reading one.
class VCL_API EReadError : public Exception {
public:
  using Exception::Exception;
};

// A property given a value it cannot take.
class VCL_API EPropertyError : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list.
class VCL_API EListError : public Exception {
public:
  using Exception::Exception;
};

// A component name that is not an identifier or is already taken.
class VCL_API EComponentError : public Exception {
public:
  using Exception::Exception;
};

// The message the application's error handling shows for Error: Message() of the
// layer's exceptions, what() of any other.
VCL_API String ExceptionMessage(const std::exception& Error);

// Whether A and B are the same text but for the case of ASCII letters, as names of
// classes, components, properties and identifiers compare.
VCL_API bool SameText(std::string_view A, std::string_view B);
// S with its ASCII letters in upper or lower case; other bytes stay as they are.
VCL_API String UpperCase(std::string_view S);
VCL_API String LowerCase(std::string_view S);

// The characters of identifiers: a letter, '_' or any byte outside ASCII (taken as
// part of a letter's UTF-8) starts one; those and digits continue it.
inline bool IsIdentStart(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
inline bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// Whether Ident is an identifier, a name of a component, class or property: a letter or
// '_', then letters, digits and '_'; letters of any script count (a byte outside ASCII
// is taken as part of a letter's UTF-8). With AllowDots, identifiers joined by dots
// ("Font.Color", "DataModule1.Table1").
VCL_API bool IsValidIdent(std::string_view Ident, bool AllowDots = false);

// The parts of S between the separators: "Font.Color" split at '.' gives "Font" and
// "Color"; a text without one gives itself, an empty text one empty part.
VCL_API std::vector<String> SplitString(std::string_view S, char Separator);

VCL_API String IntToStr(std::int64_t Value);

// Optional sign, then decimal digits or '$' and hexadecimal digits; the value must
// fit a signed 32-bit integer. Anything else raises EConvertError with
// "'<text>' is not a valid integer value".
VCL_API int StrToInt(const String& S);

// As StrToInt but returns false instead of raising.
VCL_API bool TryStrToInt(const String& S, int& Value);

enum class TIntParse { Ok, NotANumber, OutOfRange };
// Reads an integer as StrToInt does (an optional sign, then decimal digits or '$' and
// hexadecimal digits, nothing else) that must lie within Min..Max, and tells a text
// that is no number from a number outside the range. Value is set only when Ok.
VCL_API TIntParse ParseInteger(std::string_view S, std::int64_t Min, std::int64_t Max, std::int64_t& Value);

// Replaces each "%s" of Fmt by the next argument, in order.
VCL_API String FormatStr(const String& Fmt, const String& A);

// A point in time: days since 1899-12-30 00:00, the fraction the time of day.
using TDateTime = double;

// The local date and time now, by the clock timers run on (clock.h): on the driven
// clock it moves only as the test drives it.
VCL_API TDateTime Now();

// The time of day of Value as "hh:mm:ss", 24-hour, to the nearest second.
VCL_API String TimeToStr(TDateTime Value);
