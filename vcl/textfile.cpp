// Reading text files into string lists.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "stringlist.h"

namespace {

// Length of the valid UTF-8 sequence at p, or 0.
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  std::size_t n;
  std::uint32_t cp;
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
  if (static_cast<std::size_t>(end - p) < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not UTF-8.
  static const std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsUtf8(const unsigned char* p, const unsigned char* end)
{
  while (p < end) {
    // Plain ASCII runs are the common case: skip eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    const std::size_t n = Utf8SequenceLength(p, end);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones keep their code.
const std::uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(String& out, std::uint32_t cp)
{
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

String FromCp1252(const unsigned char* p, std::size_t n)
{
  String out;
  out.reserve(n + n / 8);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0xA0)
      AppendUtf8(out, kCp1252High[c - 0x80]);
    else
      AppendUtf8(out, c);
  }
  return out;
}

// Cuts a UTF-8 line to its first Max characters.
void LimitCharacters(String& line, std::size_t Max)
{
  if (line.size() <= Max) return;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
      if (chars == Max) {
        line.resize(i);
        return;
      }
      ++chars;
    }
  }
}

std::vector<String> SplitLines(const char* data, std::size_t size, const TTextRules& rules)
{
  const auto* begin = reinterpret_cast<const unsigned char*>(data);
  const unsigned char* end = begin + size;
  if (rules.CtrlZEndsText)
    if (const void* z = std::memchr(begin, 26, size)) end = static_cast<const unsigned char*>(z);

  const bool utf8 = IsUtf8(begin, end);
  if (utf8 && end - begin >= 3 && begin[0] == 0xEF && begin[1] == 0xBB && begin[2] == 0xBF) begin += 3;

  // One pass to count the lines, so that the list is allocated once.
  std::size_t count = 0;
  for (const unsigned char* p = begin; p < end; ++p)
    if (*p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'))) ++count;
  std::vector<String> lines;
  lines.reserve(count + 1);

  const unsigned char* p = begin;
  while (p < end) {
    const unsigned char* q = p;
    while (q < end && *q != '\n' && *q != '\r') ++q;
    if (utf8)
      lines.emplace_back(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));
    else
      lines.push_back(FromCp1252(p, static_cast<std::size_t>(q - p)));
    if (rules.MaxLineLength) LimitCharacters(lines.back(), rules.MaxLineLength);
    if (q < end && *q == '\r' && q + 1 < end && q[1] == '\n') ++q;
    p = q < end ? q + 1 : q;
  }
  return lines;
}

// Owns a file descriptor.
class TFileHandle {
public:
  explicit TFileHandle(int Fd) : FFd(Fd) {}
  ~TFileHandle()
  {
    if (FFd >= 0) ::close(FFd);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Get() const { return FFd; }

private:
  int FFd;
};

// The whole content of a regular file, read in one go into a buffer sized from the
// file's reported size. False when the file cannot be opened or read, or is no
// regular file: a directory has no text, and a device or pipe may never end.
bool ReadWholeFile(const String& FileName, std::unique_ptr<char[]>& Data, std::size_t& Size)
{
  // A name with a NUL in it would open a different file.
  if (FileName.find('\0') != String::npos) return false;
  // Without O_NONBLOCK, opening a pipe that nobody writes to would wait for ever.
  TFileHandle f(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (f.Get() < 0) return false;
  struct stat st;
  if (::fstat(f.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;

  // One byte more than reported, so that a file of the reported size is known to be
  // complete after one read; files that report 0 (those of /proc) or that grow while
  // being read get a larger buffer.
  std::size_t capacity = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1;
  if (capacity < 4096) capacity = 4096;
  std::unique_ptr<char[]> buffer(new char[capacity]);
  std::size_t used = 0;
  for (;;) {
    if (used == capacity) {
      const std::size_t larger = capacity * 2;
      std::unique_ptr<char[]> grown(new char[larger]);
      std::memcpy(grown.get(), buffer.get(), used);
      buffer = std::move(grown);
      capacity = larger;
    }
    const ssize_t n = ::read(f.Get(), buffer.get() + used, capacity - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  Data = std::move(buffer);
  Size = used;
  return true;
}

} // namespace

void TStrings::SetTextBytes(const char* Data, std::size_t Size)
{
  Assign(SplitLines(Data, Size, FTextRules));
}

void TStrings::LoadFromFile(const String& FileName)
{
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  if (!ReadWholeFile(FileName, data, size)) throw EFOpenError(FormatStr("Cannot open file %s", FileName));
  std::vector<String> lines = SplitLines(data.get(), size, FTextRules);
  // The bytes are no longer needed: give them back before the lines take their place.
  data.reset();
  Assign(std::move(lines));
}
