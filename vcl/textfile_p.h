#pragma once
// Splitting text into lines as it arrives. Private to vcl/.

#include <cstddef>
#include <vector>

#include "stringlist.h"
#include "vclexport.h"

namespace textfile_detail {

// LoadFromFile reads a file in blocks of this many bytes.
constexpr std::size_t kReadBlockSize = 256 * 1024;

// Turns text into lines by the rules of TStrings::LoadFromFile, taking its bytes in
// pieces of any size, so that a file is never held whole in memory on top of its
// lines: for a large file that copy cost as much again as the reading itself.
class VCL_AUTOTEST_EXPORT TLineSplitter {
public:
  // ExpectedSize: the length the text is likely to have, 0 when unknown.
  explicit TLineSplitter(const TTextRules& Rules, std::size_t ExpectedSize = 0)
      : FRules(Rules), FExpectedSize(ExpectedSize)
  {
  }

  // Takes the next piece of the text. False once a Ctrl-Z has ended the text (under
  // the rules that say so): later pieces are ignored.
  bool Feed(const char* Data, std::size_t Size);
  // The lines of everything fed, decoded.
  std::vector<String> Finish();

private:
  const char* AfterEnd(const char* End, const char* Stop);
  void AddLine(String Line);

  TTextRules FRules;
  std::size_t FExpectedSize;
  std::vector<String> FLines;
  // The last line so far, while its end has not arrived.
  String FPartial;
  // The last piece ended in a CR: an LF at the start of the next belongs to it.
  bool FSkipLF = false;
  bool FReserved = false;
  bool FEnded = false;
  bool FUtf8 = true;
  // The first bytes of the text, for the byte-order mark, and the length of the text.
  unsigned char FHead[3] = {};
  std::size_t FHeadSize = 0;
  std::size_t FSize = 0;
};

} // namespace textfile_detail
