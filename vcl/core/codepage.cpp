#include "codepage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "utf8.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones keep their code.
const std::uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

using TTable = std::array<char32_t, 256>;

// The character of every byte of a code page, asked of the C library one byte at a
// time: a byte that is not a whole character means the page is not a single-byte one.
// A byte the page leaves unassigned keeps its value, as in 1252.
std::unique_ptr<TTable> MakeTable(int CodePage)
{
  const String name = "CP" + IntToStr(CodePage);
  const iconv_t cd = ::iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  auto table = std::make_unique<TTable>();
  bool single = true;
  for (int b = 0; b < 256 && single; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[8] = {};
    char* ip = &in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 1, ol = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t r = ::iconv(cd, &ip, &il, &op, &ol);
    if (r == static_cast<std::size_t>(-1) && errno == EINVAL) single = false; // the start of a longer sequence
    if (r == static_cast<std::size_t>(-1) || sizeof out - ol != 4) {
      (*table)[b] = static_cast<char32_t>(b);
      continue;
    }
    (*table)[b] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24);
  }
  ::iconv_close(cd);
  if (!single) return nullptr;
  return table;
}

const TTable* Table(int CodePage)
{
  static std::mutex lock;
  static std::map<int, std::unique_ptr<TTable>> tables;
  const std::lock_guard<std::mutex> hold(lock);
  auto it = tables.find(CodePage);
  if (it == tables.end()) {
    std::unique_ptr<TTable> t;
    if (CodePage == 1252) {
      t = std::make_unique<TTable>();
      for (int b = 0; b < 256; ++b) (*t)[b] = Cp1252Char(static_cast<unsigned char>(b));
    } else if (CodePage > 0 && CodePage < 100000) {
      t = MakeTable(CodePage);
    }
    it = tables.emplace(CodePage, std::move(t)).first;
  }
  return it->second.get();
}

const TTable& Checked(int CodePage)
{
  const TTable* t = Table(CodePage);
  if (!t) throw EConvertError("Code page " + IntToStr(CodePage) + " is not a single-byte code page this system knows");
  return *t;
}

} // namespace

char32_t Cp1252Char(unsigned char Byte)
{
  return Byte >= 0x80 && Byte < 0xA0 ? kCp1252High[Byte - 0x80] : Byte;
}

bool IsUtf8(std::string_view S)
{
  for (std::size_t i = 0; i < S.size();) {
    // Plain ASCII runs are the common case: eight bytes at a time.
    while (S.size() - i >= 8) {
      std::uint64_t w;
      std::memcpy(&w, S.data() + i, 8);
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= S.size()) break;
    if (static_cast<unsigned char>(S[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t n = Utf8SequenceLength(S, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool IsSingleByteCodePage(int CodePage) { return Table(CodePage) != nullptr; }

String FromCodePage(std::string_view Bytes, int CodePage)
{
  // The usual page needs no table (nor the lock that guards the tables).
  const TTable* t = CodePage == 1252 ? nullptr : &Checked(CodePage);
  String out;
  out.reserve(Bytes.size() + Bytes.size() / 8);
  for (char c : Bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      out += c;
    else
      Utf8Append(out, t ? (*t)[b] : Cp1252Char(b));
  }
  return out;
}

bool ToCodePage(std::string_view Text, int CodePage, String& Out)
{
  const TTable& t = Checked(CodePage);
  Out.clear();
  Out.reserve(Text.size());
  for (std::size_t i = 0; i < Text.size();) {
    const char32_t cp = Utf8Next(Text, i);
    if (cp < 0x80 && t[cp] == cp) {
      Out += static_cast<char>(cp);
      continue;
    }
    int found = -1;
    for (int b = 0x80; b < 256 && found < 0; ++b)
      if (t[b] == cp) found = b;
    if (found < 0) return false;
    Out += static_cast<char>(found);
  }
  return true;
}
