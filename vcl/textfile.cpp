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
#include "textfile_p.h"
#include "utf8.h"

namespace {

bool IsUtf8(const unsigned char* p, const unsigned char* end)
{
  while (p < end) {
    // Plain ASCII runs are the common case: skip 32, then eight bytes at a time.
    while (end - p >= 32) {
      std::uint64_t w[4];
      std::memcpy(w, p, 32);
      if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) break;
      p += 32;
    }
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      if (w & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p >= end) break;
    const std::size_t n =
        Utf8SequenceLength(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)), 0);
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

String FromCp1252(const unsigned char* p, std::size_t n)
{
  String out;
  out.reserve(n + n / 8);
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0xA0)
      Utf8Append(out, kCp1252High[c - 0x80]);
    else
      Utf8Append(out, c);
  }
  return out;
}

} // namespace

namespace textfile_detail {

bool TLineSplitter::Feed(const char* Data, std::size_t Size)
{
  if (FEnded) return false;
  if (Size == 0) return true;
  const char* p = Data;
  const char* e = Data + Size;
  if (FRules.CtrlZEndsText)
    if (const void* z = std::memchr(p, 26, Size)) {
      e = static_cast<const char*>(z);
      FEnded = true;
    }
  for (const char* h = p; h < e && FHeadSize < 3; ++h) FHead[FHeadSize++] = static_cast<unsigned char>(*h);
  FSize += static_cast<std::size_t>(e - p);
  if (p == e) return !FEnded;
  if (FSkipLF) {
    FSkipLF = false;
    if (*p == '\n') ++p;
  }

  // The next LF and the next CR, each looked for again only once passed: a text with
  // one kind of line end is searched for the other kind once per piece, not per line.
  const char* lf = nullptr;
  const char* cr = nullptr;
  auto nextEnd = [&](const char* from) {
    if (!lf || lf < from) {
      lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(e - from)));
      if (!lf) lf = e;
    }
    if (!cr || cr < from) {
      cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(e - from)));
      if (!cr) cr = e;
    }
    return std::min(lf, cr);
  };

  if (!FPartial.empty()) {
    const char* end = nextEnd(p);
    FPartial.append(p, end);
    if (end == e) return !FEnded;
    AddLine(std::move(FPartial));
    FPartial.clear();
    p = AfterEnd(end, e);
  }
  const char* whole = p;
  while (p < e) {
    const char* end = nextEnd(p);
    if (end == e) break;
    FLines.emplace_back(p, end);
    p = AfterEnd(end, e);
  }
  // Line ends are ASCII and never inside a longer sequence: the lines just taken can
  // be checked in one run.
  if (FUtf8) FUtf8 = IsUtf8(reinterpret_cast<const unsigned char*>(whole), reinterpret_cast<const unsigned char*>(p));
  FPartial.assign(p, e);
  // Once the first piece shows how long the lines are, the list is allocated for the
  // whole text at once instead of growing step by step; never for more than a line
  // per 16 bytes, in case the first piece was no sample of the rest, nor for more than
  // kMaxReserved lines, whatever size a file claims (a sparse one may claim terabytes).
  if (!FReserved && FExpectedSize > FSize && !FLines.empty()) {
    FReserved = true;
    constexpr std::size_t kMaxReserved = std::size_t(1) << 22;
    const double perByte = static_cast<double>(FLines.size()) / static_cast<double>(FSize);
    const auto estimate = static_cast<std::size_t>(perByte * static_cast<double>(FExpectedSize) * 1.05);
    FLines.reserve(std::min({estimate, FExpectedSize / 16, kMaxReserved}) + 16);
  }
  return !FEnded;
}

// Past the line end at End: CR LF is one end, a lone CR or LF another.
const char* TLineSplitter::AfterEnd(const char* End, const char* Stop)
{
  if (*End == '\r') {
    if (End + 1 == Stop)
      FSkipLF = true;
    else if (End[1] == '\n')
      return End + 2;
  }
  return End + 1;
}

void TLineSplitter::AddLine(String Line)
{
  if (FUtf8)
    FUtf8 = IsUtf8(reinterpret_cast<const unsigned char*>(Line.data()),
                   reinterpret_cast<const unsigned char*>(Line.data() + Line.size()));
  FLines.push_back(std::move(Line));
}

std::vector<String> TLineSplitter::Finish()
{
  // A last line without an end is a line; an end at the very end adds none.
  if (!FPartial.empty()) {
    AddLine(std::move(FPartial));
    FPartial.clear();
  }
  // The byte-order mark of a UTF-8 text is no part of its first line; a text of
  // nothing else has no lines.
  if (FUtf8 && FHeadSize == 3 && FHead[0] == 0xEF && FHead[1] == 0xBB && FHead[2] == 0xBF) {
    if (FSize == 3)
      FLines.clear();
    else
      FLines.front().erase(0, 3);
  }
  const std::size_t max = FRules.MaxLineLength;
  if (FUtf8 && !max) return std::move(FLines);
  for (String& line : FLines) {
    if (FUtf8) {
      if (max) line.resize(Utf8PrefixLength(line, max));
    } else {
      // One byte is one character in Windows-1252.
      if (max && line.size() > max) line.resize(max);
      line = FromCp1252(reinterpret_cast<const unsigned char*>(line.data()), line.size());
    }
  }
  return std::move(FLines);
}

} // namespace textfile_detail

namespace {

using textfile_detail::TLineSplitter;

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

// A regular file opened for reading, or -1 when it cannot be opened or is no regular
// file: a directory has no text, and a device or pipe may never end.
int OpenRegularFile(const String& FileName)
{
  // A name with a NUL in it would open a different file.
  if (FileName.find('\0') != String::npos) return -1;
  // Without O_NONBLOCK, opening a pipe that nobody writes to would wait for ever.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

off_t FileSize(int Fd)
{
  struct stat st;
  return ::fstat(Fd, &st) == 0 ? st.st_size : 0;
}

} // namespace

void TStrings::SetTextBytes(const char* Data, std::size_t Size)
{
  TLineSplitter splitter(FTextRules);
  splitter.Feed(Data, Size);
  Assign(splitter.Finish());
}

void TStrings::LoadFromFile(const String& FileName)
{
  const String error = FormatStr("Cannot open file %s", FileName);
  TFileHandle f(OpenRegularFile(FileName));
  if (f.Get() < 0) throw EFOpenError(error);
  // Block by block to the end, whatever size the file reports (those of /proc report
  // 0); the lines go into the list only once all of them were read.
  TLineSplitter splitter(FTextRules, static_cast<std::size_t>(std::max<off_t>(FileSize(f.Get()), 0)));
  std::unique_ptr<char[]> block(new char[textfile_detail::kReadBlockSize]);
  for (;;) {
    const ssize_t n = ::read(f.Get(), block.get(), textfile_detail::kReadBlockSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(error);
    }
    if (n == 0 || !splitter.Feed(block.get(), static_cast<std::size_t>(n))) break;
  }
  Assign(splitter.Finish());
}
