// Reading text files into string lists.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define TEXTFILE_X86_SCAN 1
#endif

#include <fcntl.h>
#include <sys/mman.h>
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

// Blocks from this size on are mapped from the kernel rather than taken from the heap.
constexpr std::size_t kMapFrom = std::size_t(4) << 20;
// However large a file says it is, no more is set aside before its bytes arrive (a
// sparse file may claim terabytes).
constexpr std::size_t kMaxFirstBlock = std::size_t(1) << 30;
// From this much room on, a helper thread touches the pages of a block ahead of the
// writing (TRawBlock::PrefaultRoom): below it, starting the thread costs more.
constexpr std::size_t kPrefaultFrom = kMapFrom;
// Nor more lines than this before they are found.
constexpr std::size_t kMaxReserved = std::size_t(1) << 22;

#ifdef TEXTFILE_X86_SCAN
// Line ends, 64 bytes at a time: Ends(I, Lf, Cr) gets the LF and CR bits of the 64
// bytes at I; every byte is ORed into High. Returns where it stopped, before the last
// bytes that fill no whole block.
template <class F>
std::size_t ScanSse2(const char* Data, std::size_t I, std::size_t Stop, F& Ends, unsigned& High)
{
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  __m128i any = _mm_setzero_si128();
  for (; I + 64 <= Stop; I += 64) {
    std::uint64_t lfs = 0, crs = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data + I + 16 * k));
      any = _mm_or_si128(any, v);
      lfs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * k);
      crs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * k);
    }
    Ends(I, lfs, crs);
  }
  High |= static_cast<unsigned>(_mm_movemask_epi8(any));
  return I;
}

template <class F>
__attribute__((target("avx2"))) std::size_t ScanAvx2(const char* Data, std::size_t I, std::size_t Stop, F& Ends,
                                                     unsigned& High)
{
  const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
  __m256i any = _mm256_setzero_si256();
  for (; I + 64 <= Stop; I += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Data + I));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Data + I + 32));
    any = _mm256_or_si256(any, _mm256_or_si256(a, b));
    const auto lfA = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, lf)));
    const auto lfB = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)));
    const auto crA = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr)));
    const auto crB = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr)));
    Ends(I, lfA | static_cast<std::uint64_t>(lfB) << 32, crA | static_cast<std::uint64_t>(crB) << 32);
  }
  High |= static_cast<unsigned>(_mm256_movemask_epi8(any));
  return I;
}

// Asked on the first scan, not when the library is loaded: the compiler's own check
// brings in a constructor that queries the processor at every program's start.
bool HaveAvx2()
{
  static const bool have = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool osxsave = (c & bit_OSXSAVE) != 0, avx = (c & bit_AVX) != 0;
    if (!osxsave || !avx) return false;
    // The system must save the vector registers' upper halves (XMM and YMM state).
    unsigned lo = 0, hi = 0;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    if ((lo & 0x6) != 0x6) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_AVX2) != 0;
  }();
  return have;
}
#endif

} // namespace

namespace textfile_detail {

// ---- TRawBlock --------------------------------------------------------------------

TRawBlock::~TRawBlock()
{
  StopPrefault();
  if (FMapped)
    ::munmap(FData, FCapacity);
  else
    std::free(FData);
}

void TRawBlock::Reserve(std::size_t Bytes)
{
  if (FCapacity - FSize >= Bytes) return;
  StopPrefault();
  if (Bytes > std::numeric_limits<std::size_t>::max() / 2 - FSize) throw std::bad_alloc();
  const std::size_t want = std::max({FSize + Bytes, FCapacity * 2, std::size_t(4096)});
  if (want < kMapFrom) {
    void* p = std::realloc(FData, want);
    if (!p) throw std::bad_alloc();
    FData = static_cast<char*>(p);
  } else if (FMapped) {
    void* p = ::mremap(FData, FCapacity, want, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) throw std::bad_alloc();
    FData = static_cast<char*>(p);
  } else {
    void* p = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Advice only: without huge pages the block works the same, only its first
    // touch costs more.
    ::madvise(p, want, MADV_HUGEPAGE);
    if (FSize) std::memcpy(p, FData, FSize);
    std::free(FData);
    FData = static_cast<char*>(p);
    FMapped = true;
  }
  FCapacity = want;
}

void TRawBlock::PrefaultRoom()
{
#ifdef MADV_POPULATE_WRITE
  if (!FMapped || FPrefault.joinable() || Room() < kPrefaultFrom) return;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  char* const from = FData + FSize / page * page;
  const std::size_t size = static_cast<std::size_t>(FData + FCapacity - from);
  FStopPrefault = false;
  try {
    FPrefault = std::thread([this, from, size] {
      constexpr std::size_t kStep = std::size_t(2) << 20;
      for (std::size_t done = 0; done < size && !FStopPrefault.load(std::memory_order_relaxed); done += kStep)
        if (::madvise(from + done, std::min(kStep, size - done), MADV_POPULATE_WRITE) != 0) return;
    });
  } catch (const std::system_error&) {
  }
#endif
}

void TRawBlock::StopPrefault()
{
  if (!FPrefault.joinable()) return;
  FStopPrefault = true;
  FPrefault.join();
}

void TRawBlock::EndPrefault()
{
  if (!FPrefault.joinable()) return;
  StopPrefault();
  // A file shorter than it said it was leaves touched room behind.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t keep = (FSize + page - 1) / page * page;
  if (FCapacity > keep + kPrefaultFrom) ::madvise(FData + keep, FCapacity - keep, MADV_DONTNEED);
}

// ---- TTextLines -------------------------------------------------------------------

String TTextLines::Line(int Index) const
{
  const auto i = static_cast<std::size_t>(Index);
  const char* data = FBytes.Data();
  const std::size_t begin = FStarts[i];
  std::size_t end = FStarts[i + 1];
  // Past the line end: CR LF is one end, a lone CR or LF another.
  if (!(FOpenEnd && i + 2 == FStarts.Size())) {
    --end;
    if (data[end] == '\n' && end > begin && data[end - 1] == '\r') --end;
  }
  const char* p = data + begin;
  const std::size_t n = end - begin;
  const std::size_t max = FRules.MaxLineLength;
  if (FUtf8) return String(p, max ? Utf8PrefixLength(std::string_view(p, n), max) : n);
  // One byte is one character in Windows-1252.
  return FromCp1252(reinterpret_cast<const unsigned char*>(p), max ? std::min(n, max) : n);
}

// ---- TLineSplitter ----------------------------------------------------------------

TLineSplitter::TLineSplitter(const TTextRules& Rules, std::size_t ExpectedSize)
    : FText(std::make_unique<TTextLines>()), FExpectedSize(ExpectedSize)
{
  FText->FRules = Rules;
  // The whole text in one block from the start: one more byte, so that the read that
  // finds the end needs no growing.
  if (ExpectedSize) {
    FText->FBytes.Reserve(std::min(ExpectedSize, kMaxFirstBlock) + 1);
    FText->FBytes.Raw().PrefaultRoom();
  }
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
  TBlock<char>& b = FText->FBytes;
  if (b.Room() == 0) b.Reserve(std::max<std::size_t>(Max, 1));
  return {b.Data() + b.Size(), std::min(b.Room(), std::max<std::size_t>(Max, 1))};
}

bool TLineSplitter::Commit(std::size_t Size)
{
  if (FEnded || Size == 0) return !FEnded;
  TBlock<char>& b = FText->FBytes;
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
    FText->FStarts.Reserve(std::min({estimate, FExpectedSize / 16, kMaxReserved}) + 16);
    FText->FStarts.Raw().PrefaultRoom();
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

  // One pass finds the line ends and notes whether any byte is not ASCII. The bytes
  // were just read, so they are still in the cache; separate passes for LF, for CR
  // and for the encoding cost as much again as the reading.
  //
  // Every LF ends a line, and every CR that no LF follows; the next line starts after
  // it. A CR is never the last byte looked at unless the text ends with it.
  auto followedByLf = [&](std::size_t q) { return q + 1 < size && data[q + 1] == '\n'; };
  std::size_t i = FScanned;
  unsigned high = 0;
#ifdef TEXTFILE_X86_SCAN
  auto ends = [&](std::size_t at, std::uint64_t lfs, std::uint64_t crs) {
    const std::uint64_t lfNext = lfs >> 1 | static_cast<std::uint64_t>(followedByLf(at + 63)) << 63;
    for (std::uint64_t e = lfs | (crs & ~lfNext); e; e &= e - 1)
      t.FStarts.PushBack(at + static_cast<std::size_t>(__builtin_ctzll(e)) + 1);
  };
  i = HaveAvx2() ? ScanAvx2(data, i, stop, ends, high) : ScanSse2(data, i, stop, ends, high);
#endif
  for (; i < stop; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    high |= c & 0x80;
    if (c == '\n' || (c == '\r' && !followedByLf(i))) t.FStarts.PushBack(i + 1);
  }
  FScanned = stop;
  if (high) FNotAscii = true;

  // Line ends are ASCII and never inside a longer sequence: everything before the
  // last line start can be checked in one run, and ASCII needs no check at all.
  const std::size_t upTo = AtEnd ? size : t.FStarts.Back();
  if (t.FUtf8 && FNotAscii && upTo > FChecked)
    t.FUtf8 = IsUtf8(reinterpret_cast<const unsigned char*>(data + FChecked),
                     reinterpret_cast<const unsigned char*>(data + upTo));
  FChecked = std::max(FChecked, upTo);
}

std::shared_ptr<const TTextLines> TLineSplitter::FinishText()
{
  FText->FBytes.Raw().EndPrefault();
  FText->FStarts.Raw().EndPrefault();
  Scan(true);
  TTextLines& t = *FText;
  const std::size_t size = t.FBytes.Size();
  // A last line without an end is a line; an end at the very end adds none.
  if (t.FStarts.Back() < size) {
    t.FStarts.PushBack(size);
    t.FOpenEnd = true;
  }
  // The byte-order mark of a UTF-8 text is no part of its first line; a text of
  // nothing else has no lines.
  const auto* head = reinterpret_cast<const unsigned char*>(t.FBytes.Data());
  if (t.FUtf8 && size >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
    if (size == 3) {
      t.FStarts.Shrink(1);
      t.FStarts[0] = size;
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

enum class TReadEnd { Ended, Full, Failed, NoThread };

// Reads Fd, Size bytes long when its size was taken, into the splitter's room on a
// helper thread and gives the splitter each piece as it arrives; the room does not
// move meanwhile. Full when the file filled the room (it grew since): the rest is the
// caller's to read.
TReadEnd ReadAlongside(int Fd, TLineSplitter& Splitter, std::size_t Size)
{
  const auto [to, room] = Splitter.Space(Size + 1);
  struct {
    std::mutex Lock;
    std::condition_variable Arrival;
    std::size_t Arrived = 0;
    bool Done = false;
    bool Failed = false;
    std::atomic<bool> Stop{false};
  } shared;
  std::thread reader;
  try {
    reader = std::thread([&shared, Fd, to = to, room = room] {
      // The reader wakes the splitter once a mebibyte, not once a block.
      constexpr std::size_t kTellEvery = std::size_t(1) << 20;
      std::size_t got = 0, told = 0;
      bool failed = false;
      while (got < room && !shared.Stop.load(std::memory_order_relaxed)) {
        const ssize_t n = ::read(Fd, to + got, std::min(textfile_detail::kReadBlockSize, room - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          failed = n < 0;
          break;
        }
        got += static_cast<std::size_t>(n);
        if (got - told >= kTellEvery) {
          told = got;
          {
            const std::lock_guard<std::mutex> hold(shared.Lock);
            shared.Arrived = got;
          }
          shared.Arrival.notify_one();
        }
      }
      {
        const std::lock_guard<std::mutex> hold(shared.Lock);
        shared.Arrived = got;
        shared.Done = true;
        shared.Failed = failed;
      }
      shared.Arrival.notify_one();
    });
  } catch (const std::system_error&) {
    return TReadEnd::NoThread;
  }
  std::size_t taken = 0;
  bool ended = false, done = false, failed = false;
  try {
    while (!done) {
      std::size_t arrived;
      {
        std::unique_lock<std::mutex> hold(shared.Lock);
        shared.Arrival.wait(hold, [&] { return shared.Arrived > taken || shared.Done; });
        arrived = shared.Arrived;
        done = shared.Done;
        failed = shared.Failed;
      }
      if (arrived > taken && !Splitter.Commit(arrived - taken)) {
        // A Ctrl-Z ended the text: the rest is not wanted.
        ended = true;
        break;
      }
      taken = arrived;
    }
  } catch (...) {
    // The reader writes into the room until it has stopped.
    shared.Stop = true;
    reader.join();
    throw;
  }
  shared.Stop = true;
  reader.join();
  if (failed && !ended) return TReadEnd::Failed;
  return ended || taken < room ? TReadEnd::Ended : TReadEnd::Full;
}

} // namespace

void TStrings::SetTextBytes(const char* Data, std::size_t Size)
{
  TLineSplitter splitter(FTextRules, Size);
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
  TLineSplitter splitter(FTextRules, size);
  TReadEnd end =
      size >= textfile_detail::kReadAlongsideFrom ? ReadAlongside(f.Get(), splitter, size) : TReadEnd::NoThread;
  if (end == TReadEnd::Failed) throw EFOpenError(error);
  while (end != TReadEnd::Ended) {
    const auto [to, room] = splitter.Space(textfile_detail::kReadBlockSize);
    const ssize_t n = ::read(f.Get(), to, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(error);
    }
    if (n == 0 || !splitter.Commit(static_cast<std::size_t>(n))) end = TReadEnd::Ended;
  }
  AssignText(splitter.FinishText());
}
