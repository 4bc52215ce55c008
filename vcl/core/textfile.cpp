// Reading text files into string lists.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codepage.h"
#include "stringlist.h"
#include "textfile_p.h"
#include "utf8.h"

namespace {

// However large a file says it is, no more is set aside before its bytes arrive (a
// sparse file may claim terabytes).
constexpr std::size_t kMaxFirstBlock = std::size_t(1) << 30;
// Nor more lines than this before they are found.
constexpr std::size_t kMaxReserved = std::size_t(1) << 22;

} // namespace

namespace textfile_detail {

// ---- TByteBlock -------------------------------------------------------------------

TByteBlock::~TByteBlock() { std::free(FData); }

void TByteBlock::Reserve(std::size_t Bytes)
{
  if (FCapacity - FSize >= Bytes) return;
  if (Bytes > std::numeric_limits<std::size_t>::max() / 2 - FSize) throw std::bad_alloc();
  const std::size_t want = std::max({FSize + Bytes, FCapacity * 2, std::size_t(4096)});
  void* p = std::realloc(FData, want);
  if (!p) throw std::bad_alloc();
  FData = static_cast<char*>(p);
  FCapacity = want;
}

// ---- TTextLines -------------------------------------------------------------------

String TTextLines::Line(int Index) const
{
  const auto i = static_cast<std::size_t>(Index);
  const char* data = FBytes.Data();
  const std::size_t begin = FStarts[i];
  std::size_t end = FStarts[i + 1];
  // Past the line end: CR LF is one end, a lone CR or LF another.
  if (!(FOpenEnd && i + 2 == FStarts.size())) {
    --end;
    if (data[end] == '\n' && end > begin && data[end - 1] == '\r') --end;
  }
  const char* p = data + begin;
  const std::size_t n = end - begin;
  const std::size_t max = FRules.MaxLineLength;
  if (FUtf8) return String(p, max ? Utf8PrefixLength(std::string_view(p, n), max) : n);
  // One byte is one character in Windows-1252.
  return FromCodePage(std::string_view(p, max ? std::min(n, max) : n), 1252);
}

// ---- TLineSplitter ----------------------------------------------------------------

TLineSplitter::TLineSplitter(const TTextRules& Rules, std::size_t ExpectedSize)
    : FText(std::make_unique<TTextLines>()), FExpectedSize(ExpectedSize)
{
  FText->FRules = Rules;
  // The whole text in one block from the start: one more byte, so that the read that
  // finds the end needs no growing.
  if (ExpectedSize) FText->FBytes.Reserve(std::min(ExpectedSize, kMaxFirstBlock) + 1);
}

TLineSplitter::~TLineSplitter() = default;

bool TLineSplitter::Feed(const char* Data, std::size_t Size)
{
  while (Size > 0 && !FEnded) {
    const auto [to, room] = Space(Size);
    std::memcpy(to, Data, room);
    Data += room;
    Size -= room;
    Commit(room);
  }
  return !FEnded;
}

std::pair<char*, std::size_t> TLineSplitter::Space(std::size_t Max)
{
  TByteBlock& b = FText->FBytes;
  if (b.Room() == 0) b.Reserve(std::max<std::size_t>(Max, 1));
  return {b.Data() + b.Size(), std::min(b.Room(), std::max<std::size_t>(Max, 1))};
}

bool TLineSplitter::Commit(std::size_t Size)
{
  if (FEnded || Size == 0) return !FEnded;
  TByteBlock& b = FText->FBytes;
  const std::size_t from = b.Size();
  b.Grow(Size);
  if (FText->FRules.CtrlZEndsText)
    if (const void* z = std::memchr(b.Data() + from, 26, Size)) {
      b.Shrink(static_cast<std::size_t>(static_cast<const char*>(z) - b.Data()));
      FEnded = true;
    }
  Scan(false);
  // Once the first piece shows how long the lines are, the index is allocated for the
  // whole text at once instead of growing step by step; never for more than a line
  // per 16 bytes, in case the first piece was no sample of the rest, nor for more than
  // kMaxReserved lines.
  const std::size_t size = b.Size();
  if (!FReserved && FExpectedSize > size && FText->Count() > 0) {
    FReserved = true;
    const double perByte = static_cast<double>(FText->Count()) / static_cast<double>(size);
    const auto estimate = static_cast<std::size_t>(perByte * static_cast<double>(FExpectedSize) * 1.05);
    FText->FStarts.reserve(std::min({estimate, FExpectedSize / 16, kMaxReserved}) + 16);
  }
  return !FEnded;
}

void TLineSplitter::Scan(bool AtEnd)
{
  TTextLines& t = *FText;
  const char* const data = t.FBytes.Data();
  const std::size_t size = t.FBytes.Size();
  std::size_t stop = size;
  // A CR at the very end may be the first half of a CR LF still to come.
  if (!AtEnd && stop > FScanned && data[stop - 1] == '\r') --stop;

  // Every LF ends a line, and every CR that no LF follows; the next line starts after
  // it. Most texts have no CR at all: their line ends are found with memchr.
  std::size_t i = FScanned;
  if (i < stop && !std::memchr(data + i, '\r', stop - i)) {
    while (const void* lf = std::memchr(data + i, '\n', stop - i)) {
      i = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
      t.FStarts.push_back(i);
    }
  } else {
    for (; i < stop; ++i) {
      const char c = data[i];
      if (c == '\n' || (c == '\r' && !(i + 1 < size && data[i + 1] == '\n'))) t.FStarts.push_back(i + 1);
    }
  }
  FScanned = stop;

  // Line ends are ASCII and never inside a longer sequence: everything before the
  // last line start can be checked now, while it is still in the cache.
  const std::size_t upTo = AtEnd ? size : t.FStarts.back();
  if (t.FUtf8 && upTo > FChecked)
    t.FUtf8 = IsUtf8(std::string_view(data + FChecked, upTo - FChecked));
  FChecked = std::max(FChecked, upTo);
}

std::shared_ptr<const TTextLines> TLineSplitter::FinishText()
{
  Scan(true);
  TTextLines& t = *FText;
  const std::size_t size = t.FBytes.Size();
  // A last line without an end is a line; an end at the very end adds none.
  if (t.FStarts.back() < size) {
    t.FStarts.push_back(size);
    t.FOpenEnd = true;
  }
  // The byte-order mark of a UTF-8 text is no part of its first line; a text of
  // nothing else has no lines.
  const auto* head = reinterpret_cast<const unsigned char*>(t.FBytes.Data());
  if (t.FUtf8 && size >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    if (size == 3) {
      t.FStarts.assign(1, size);
      t.FOpenEnd = false;
    } else {
      t.FStarts[0] = 3;
    }
  }
  return std::shared_ptr<const TTextLines>(std::move(FText));
}

std::vector<String> TLineSplitter::Finish()
{
  const std::shared_ptr<const TTextLines> text = FinishText();
  std::vector<String> lines;
  lines.reserve(static_cast<std::size_t>(text->Count()));
  for (int i = 0; i < text->Count(); ++i) lines.push_back(text->Line(i));
  return lines;
}

} // namespace textfile_detail

namespace {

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
  textfile_detail::TLineSplitter splitter(FTextRules, Size);
  splitter.Feed(Data, Size);
  AssignText(splitter.FinishText());
}

void TStrings::LoadFromFile(const String& FileName)
{
  const String error = FormatStr("Cannot open file %s", FileName);
  TFileHandle f(OpenRegularFile(FileName));
  if (f.Get() < 0) throw EFOpenError(error);
  // Block by block to the end, whatever size the file reports (those of /proc report
  // 0), straight into the text's own block; the lines go into the list only once all
  // of them were read.
  const auto size = static_cast<std::size_t>(std::max<off_t>(FileSize(f.Get()), 0));
  textfile_detail::TLineSplitter splitter(FTextRules, size);
  for (;;) {
    const auto [to, room] = splitter.Space(textfile_detail::kReadBlockSize);
    const ssize_t n = ::read(f.Get(), to, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(error);
    }
    if (n == 0 || !splitter.Commit(static_cast<std::size_t>(n))) break;
  }
  AssignText(splitter.FinishText());
}
