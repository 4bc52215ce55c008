/*
 * Encodes, decodes and cuts UTF-8. Decoding has Utf8SequenceLength validate a sequence first,
 * whereas cutting only tells continuation bytes from others.
 */
#include "utf8.h"

void Utf8Append(String& S, char32_t Cp)
{
  if (Cp < 0x80) {
    S += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    // U+00E9 gives 0xC3 here and 0xA9 next.
    S += static_cast<char>(0xC0 | (Cp >> 6));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    S += static_cast<char>(0xE0 | (Cp >> 12));
    S += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (Cp >> 18));
    S += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

char32_t Utf8Next(std::string_view S, std::size_t& I)
{
  const std::size_t n = Utf8SequenceLength(S, I);
  const auto lead = static_cast<unsigned char>(S[I]);
  if (n <= 1) {
    ++I;
    return lead;
  }
  // The shifted mask strips the length marker: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t cp = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(S[I + k]) & 0x3F);
  I += n;
  return cp;
}

std::size_t Utf8PrefixLength(std::string_view S, std::size_t Max)
{
  if (S.size() <= Max) return S.size();
  std::size_t chars = 0;
  // Returns where character Max + 1 starts: bytes 61 C3 A9 62 with Max 2 give 3.
  for (std::size_t i = 0; i < S.size(); ++i)
    if ((static_cast<unsigned char>(S[i]) & 0xC0) != 0x80 && chars++ == Max) return i;
  return S.size();
}
