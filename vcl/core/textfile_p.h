#pragma once
// Text split into lines as it arrives, kept as its bytes. Private to vcl/.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "stringlist.h"
#include "vclexport.h"

namespace textfile_detail {

// LoadFromFile reads a file in blocks of this many bytes: each block is split while
// its bytes are still in the processor's cache.
constexpr std::size_t kReadBlockSize = 256 * 1024;

// Bytes in one block that grows at its end; room not yet written is left as it is.
class TByteBlock {
public:
  TByteBlock() = default;
  ~TByteBlock();
  TByteBlock(const TByteBlock&) = delete;
  TByteBlock& operator=(const TByteBlock&) = delete;

  char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }
  std::size_t Room() const { return FCapacity - FSize; }
  // Room for at least Bytes more, keeping what is there; raises std::bad_alloc.
  void Reserve(std::size_t Bytes);
  void Grow(std::size_t Bytes) { FSize += Bytes; }
  void Shrink(std::size_t Size) { FSize = Size; }

private:
  char* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};

// A text by the rules of TStrings::LoadFromFile: its bytes, and where each of its
// lines starts. A line becomes a String only when it is asked for.
class TTextLines {
public:
  int Count() const { return static_cast<int>(FStarts.size()) - 1; }
  // Line Index (0-based, in range), decoded and cut by the rules.
  String Line(int Index) const;

private:
  friend class TLineSplitter;
  TByteBlock FBytes;
  // Where line i starts; the last entry is where the line after the last would.
  std::vector<std::size_t> FStarts{0};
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
  bool FReserved = false;
  bool FEnded = false;
};

} // namespace textfile_detail
