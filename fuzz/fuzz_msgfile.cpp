// The message-file loader on any bytes, against a plain reading of its rules: CR LF,
// LF and CR each end a line, a last line needs no end, a valid UTF-8 text is UTF-8
// (without its byte-order mark) and anything else Windows-1252, and, under the compact
// rules, Ctrl-Z ends the text and a line keeps 255 characters. The same bytes fed in
// pieces, as a file is read, give the same lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "stringlist.h"
#include "textfile_p.h"
#include "utf8.h"

namespace {

#ifdef FUZZ_COMPACT_RULES
constexpr TTextRules kRules{true, 255};
#else
constexpr TTextRules kRules{};
#endif

using Bytes = std::vector<unsigned char>;

// Well-formed UTF-8 as the Unicode standard tabulates it, byte range by byte range.
bool WellFormedUtf8(const Bytes& b)
{
  std::size_t i = 0;
  auto in = [&](std::size_t k, unsigned lo, unsigned hi) { return k < b.size() && b[k] >= lo && b[k] <= hi; };
  while (i < b.size()) {
    const unsigned c = b[i];
    std::size_t n = 0;
    if (c <= 0x7F)
      n = 1;
    else if (c >= 0xC2 && c <= 0xDF)
      n = in(i + 1, 0x80, 0xBF) ? 2 : 0;
    else if (c == 0xE0)
      n = in(i + 1, 0xA0, 0xBF) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
      n = in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xED)
      n = in(i + 1, 0x80, 0x9F) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xF0)
      n = in(i + 1, 0x90, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    else if (c >= 0xF1 && c <= 0xF3)
      n = in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    else if (c == 0xF4)
      n = in(i + 1, 0x80, 0x8F) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    if (n == 0) return false;
    i += n;
  }
  return true;
}

unsigned Cp1252(unsigned char c)
{
  static const unsigned kHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
}

std::vector<String> Reference(Bytes text)
{
  if (kRules.CtrlZEndsText)
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == 26) {
        text.resize(i);
        break;
      }
  const bool utf8 = WellFormedUtf8(text);
  if (utf8 && text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF)
    text.erase(text.begin(), text.begin() + 3);

  std::vector<Bytes> raw;
  Bytes line;
  bool open = false; // bytes since the last line end
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      raw.push_back(line);
      line.clear();
      open = false;
    } else {
      line.push_back(text[i]);
      open = true;
    }
  }
  if (open) raw.push_back(line);

  std::vector<String> lines;
  for (const Bytes& r : raw) {
    String s;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
      const bool starts = !utf8 || (r[i] & 0xC0) != 0x80;
      if (starts && kRules.MaxLineLength && chars == kRules.MaxLineLength) break;
      if (starts) ++chars;
      if (utf8)
        s += static_cast<char>(r[i]);
      else
        Utf8Append(s, Cp1252(r[i]));
    }
    lines.push_back(s);
  }
  return lines;
}

[[noreturn]] void Fault(const char* What, const std::vector<String>& Got, const std::vector<String>& Want)
{
  std::fprintf(stderr, "FAULT: %s: %zu lines, expected %zu\n", What, Got.size(), Want.size());
  for (std::size_t i = 0; i < Got.size() || i < Want.size(); ++i)
    if (i >= Got.size() || i >= Want.size() || Got[i] != Want[i]) {
      std::fprintf(stderr, "first difference at line %zu\n", i + 1);
      break;
    }
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  const std::vector<String> want = Reference(Bytes(Data, Data + Size));

  TStringList list;
  list.SetTextRules(kRules);
  list.SetTextBytes(reinterpret_cast<const char*>(Data), Size);
  if (list.Lines() != want) Fault("SetTextBytes", list.Lines(), want);

  // Pieces of 1 to 16 bytes, with an empty one now and then, cut where the input's
  // own bytes say.
  textfile_detail::TLineSplitter splitter(kRules, Size);
  std::uint32_t state = 2166136261u ^ static_cast<std::uint32_t>(Size);
  for (std::size_t at = 0; at < Size;) {
    state = (state ^ Data[at]) * 16777619u;
    const char* piece = reinterpret_cast<const char*>(Data) + at;
    if ((state >> 3) % 8 == 0) splitter.Feed(piece, 0);
    const std::size_t size = std::min<std::size_t>((state >> 7) % 16 + 1, Size - at);
    if (!splitter.Feed(piece, size)) break;
    at += size;
  }
  const std::vector<String> pieces = splitter.Finish();
  if (pieces != want) Fault("fed in pieces", pieces, want);
  return 0;
}
