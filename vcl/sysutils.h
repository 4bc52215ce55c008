#pragma once
// Basic types, exceptions and conversions of the component layer.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Text in the layer's API is UTF-8.
using String = std::string;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using Cardinal = std::uint32_t;

// Root of the layer's exceptions; Message() is what the application's error
// handling shows to the user.
class Exception : public std::runtime_error {
public:
  explicit Exception(const String& Msg) : std::runtime_error(Msg), FMessage(Msg) {}
  // The whole message: what() ends at the first NUL character a text may hold.
  String Message() const { return FMessage; }

private:
  String FMessage;
};

// A text that does not hold a number of the requested kind.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// A file that cannot be opened or read.
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A malformed form file or a bad property value while reading one.
class EReadError : public Exception {
public:
  using Exception::Exception;
};

// A property given a value it cannot take.
class EPropertyError : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list.
class EListError : public Exception {
public:
  using Exception::Exception;
};

// A component name that is not an identifier or is already taken.
class EComponentError : public Exception {
public:
  using Exception::Exception;
};

// The message the application's error handling shows for Error: Message() of the
// layer's exceptions, what() of any other.
String ExceptionMessage(const std::exception& Error);

// Whether A and B are the same text but for the case of ASCII letters, as names of
// classes, components, properties and identifiers compare.
bool SameText(std::string_view A, std::string_view B);
// S with its ASCII letters in upper or lower case; other bytes stay as they are.
String UpperCase(std::string_view S);
String LowerCase(std::string_view S);

String IntToStr(std::int64_t Value);

// Optional sign, then decimal digits or '$' and hexadecimal digits; the value must
// fit a signed 32-bit integer. Anything else raises EConvertError with
// "'<text>' is not a valid integer value".
int StrToInt(const String& S);

// As StrToInt but returns false instead of raising.
bool TryStrToInt(const String& S, int& Value);

// Replaces each "%s" of Fmt by the next argument, in order.
String FormatStr(const String& Fmt, const String& A);
