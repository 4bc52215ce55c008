#pragma once
// Text split into lines as it arrives, kept as its bytes. Private to vcl/.

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "stringlist.h"
#include "vclexport.h"

namespace textfile_detail {

// LoadFromFile reads a file in blocks of this many bytes.
constexpr std::size_t kReadBlockSize = 256 * 1024;
// From this size on, a file is read by a helper thread while the loading thread splits
// what has arrived: the splitting then costs no time of its own beside the copying of
// the file out of the page cache. Below it, starting the thread costs more.
constexpr std::size_t kReadAlongsideFrom = std::size_t(4) << 20;

// Memory in one block that grows at its end. A large block comes straight from the
// kernel, on huge pages where it offers them: the page faults of a fresh block of
// ordinary pages cost as much as copying a file into it.
class TRawBlock {
public:
  TRawBlock() = default;
  ~TRawBlock();
  TRawBlock(const TRawBlock&) = delete;
  TRawBlock& operator=(const TRawBlock&) = delete;

  char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }
  std::size_t Room() const { return FCapacity - FSize; }
  // Room for at least Bytes more, keeping what is there; raises std::bad_alloc.
  void Reserve(std::size_t Bytes);
  void Grow(std::size_t Bytes) { FSize += Bytes; }
  void Shrink(std::size_t Size) { FSize = Size; }

  // The kernel clears every fresh page on its first touch, which for a large block
  // costs about as much as the copying of a file into it. A helper thread touches
  // the room ahead of the writing, so that the clearing runs on another processor
  // meanwhile; it touches only this block's memory and ends before the block moves,
  // goes or is done with (EndPrefault). Without a thread, the writing touches the
  // pages itself.
  void PrefaultRoom();
  // Ends the helper, and gives the kernel back the room it touched for nothing.
  void EndPrefault();

private:
  void StopPrefault();

  char* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
  bool FMapped = false;
  std::thread FPrefault;
  std::atomic<bool> FStopPrefault{false};
};

// A TRawBlock of values of a trivially copyable type.
template <class T>
class TBlock {
public:
  T* Data() const { return reinterpret_cast<T*>(FRaw.Data()); }
  std::size_t Size() const { return FRaw.Size() / sizeof(T); }
  std::size_t Room() const { return FRaw.Room() / sizeof(T); }
  void Reserve(std::size_t Count) { FRaw.Reserve(Count * sizeof(T)); }
  void Grow(std::size_t Count) { FRaw.Grow(Count * sizeof(T)); }
  void Shrink(std::size_t Count) { FRaw.Shrink(Count * sizeof(T)); }
  void PushBack(T Value)
  {
    if (FRaw.Room() < sizeof(T)) Reserve(1);
    Data()[Size()] = Value;
    Grow(1);
  }
  T& operator[](std::size_t Index) const { return Data()[Index]; }
  T& Back() const { return Data()[Size() - 1]; }
  TRawBlock& Raw() { return FRaw; }

private:
  TRawBlock FRaw;
};

// A text by the rules of TStrings::LoadFromFile: its bytes, and where each of its
// lines starts. A line becomes a String only when it is asked for.
class TTextLines {
public:
  TTextLines() { FStarts.PushBack(0); }
  int Count() const { return static_cast<int>(FStarts.Size()) - 1; }
  // Line Index (0-based, in range), decoded and cut by the rules.
  String Line(int Index) const;

private:
  friend class TLineSplitter;
  TBlock<char> FBytes;
  // Where line i starts; the last entry is where the line after the last would.
  TBlock<std::size_t> FStarts;
  // The last line has no line end.
  bool FOpenEnd = false;
  bool FUtf8 = true;
  TTextRules FRules;
};

// Turns text into lines by the rules of TStrings::LoadFromFile, taking its bytes in
// pieces of any size, each either copied in (Feed) or read straight into the text's
// block (Space, then Commit).
class VCL_AUTOTEST_EXPORT TLineSplitter {
public:
  // ExpectedSize: the length the text is likely to have, 0 when unknown.
  explicit TLineSplitter(const TTextRules& Rules, std::size_t ExpectedSize = 0);
  ~TLineSplitter();
  TLineSplitter(const TLineSplitter&) = delete;
  TLineSplitter& operator=(const TLineSplitter&) = delete;

  // Takes the next piece of the text. False once a Ctrl-Z has ended the text (under
  // the rules that say so): later pieces are ignored.
  bool Feed(const char* Data, std::size_t Size);
  // Where the next bytes go: room for at least one byte and at most Max.
  std::pair<char*, std::size_t> Space(std::size_t Max);
  // The first Size bytes of Space have arrived; false as Feed.
  bool Commit(std::size_t Size);

  // The lines of everything taken.
  std::shared_ptr<const TTextLines> FinishText();
  // The same, each line decoded.
  std::vector<String> Finish();

private:
  void Scan(bool AtEnd);

  std::unique_ptr<TTextLines> FText;
  std::size_t FExpectedSize;
  // Bytes looked at for line ends, and the first byte not yet checked for UTF-8.
  std::size_t FScanned = 0;
  std::size_t FChecked = 0;
  // A byte of 0x80 or more was seen: the text must be checked for UTF-8.
  bool FNotAscii = false;
  bool FReserved = false;
  bool FEnded = false;
};

} // namespace textfile_detail
