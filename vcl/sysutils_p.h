#pragma once
// Conversions behind the public ones, for the layer's readers of numbers. Private to
// vcl/.

#include <cstdint>
#include <string_view>

#include "sysutils.h"

enum class TIntParse { Ok, NotANumber, OutOfRange };

// Reads an integer as StrToInt does (an optional sign, then decimal digits or '$' and
// hexadecimal digits, nothing else) that must lie within Min..Max. Tells a text that
// is no number from a number outside the range; Value is set only when Ok.
TIntParse ParseInteger(std::string_view S, std::int64_t Min, std::int64_t Max, std::int64_t& Value);
