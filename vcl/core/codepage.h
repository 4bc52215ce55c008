#pragma once
// Single-byte Windows code pages: text that is not UTF-8 (older form files, message
// files, the one-byte strings of binary form files) in the characters its author meant.

#include <string_view>

#include "sysutils.h"

// The code page taken for text that is not UTF-8 when no other is named: Western
// European, Windows-1252.
constexpr int kDefaultCodePage = 1252;

// Whether S is well-formed UTF-8 throughout.
VCL_API bool IsUtf8(std::string_view S);

// Whether CodePage is a single-byte code page this system can decode (1252 always;
// others, such as 1250, 1251, 866 or 437, as the C library's converters know them).
VCL_API bool IsSingleByteCodePage(int CodePage);

// Bytes in CodePage (a single-byte one, see IsSingleByteCodePage) as UTF-8. In 1252 the
// five codes the page leaves unassigned keep their value (U+0081, ...), as they do in
// other pages; a code page this system cannot decode raises EConvertError.
VCL_API String FromCodePage(std::string_view Bytes, int CodePage);

// UTF-8 text in CodePage; false when a character has no code in it (Out is then
// incomplete).
VCL_API bool ToCodePage(std::string_view Text, int CodePage, String& Out);

// The Windows-1252 character of a byte (U+0000..U+00FF but for 0x80..0x9F).
VCL_API char32_t Cp1252Char(unsigned char Byte);
