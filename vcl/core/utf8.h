#pragma once
// UTF-8, the encoding of the layer's strings: reading, writing and cutting it, in one
// place.

#include <cstddef>
#include <string_view>

#include "sysutils.h"

// Appends code point Cp (at most U+10FFFF) in UTF-8.
VCL_API void Utf8Append(String& S, char32_t Cp);

// Length of the well-formed UTF-8 sequence at S[I], 1 to 4; 0 where there is none:
// a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF or
// a sequence cut short.
inline std::size_t Utf8SequenceLength(std::string_view S, std::size_t I)
{
  const auto c = static_cast<unsigned char>(S[I]);
  if (c < 0x80) return 1;
  std::size_t n;
  char32_t cp;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (S.size() - I < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(S[I + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// The code point of the sequence at S[I], moving I past it. A byte that starts no
// well-formed sequence stands for itself (as its Latin-1 character) and moves I by
// one, so that any bytes can be read.
VCL_API char32_t Utf8Next(std::string_view S, std::size_t& I);

// How many bytes the first Max characters of S take: cutting there never splits a
// character.
VCL_API std::size_t Utf8PrefixLength(std::string_view S, std::size_t Max);
