// Text to binary and back: any text the reader takes writes to the binary format, and
// that binary reads back to a tree whose text is, byte for byte, the text the first
// tree writes; that text reads and writes again unchanged. Written back into the text
// it came from, the tree unchanged gives the text itself, and edited reads back as the
// edit (fuzzedit.h). No classes are involved.
#include <cstdint>

#include "formtree.h"
#include "fuzzedit.h"
#include "fuzzfault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  const String text(reinterpret_cast<const char*>(Data), Size);
  if (FormFormatOf(text) != TFormFormat::Text) return 0;
  TFormObject tree;
  try {
    tree = ParseForm(text, "fuzz.dfm");
  } catch (const EReadError&) {
    return 0;
  }
  String written, binary, again;
  try {
    written = FormToText(tree);
  } catch (const Exception& e) {
    Fault("a tree read from text cannot be written as text", e.Message());
  }
  try {
    binary = FormToBinary(tree);
  } catch (const Exception& e) {
    Fault("a tree read from text cannot be written in the binary format", e.Message());
  }
  try {
    again = FormToText(ParseForm(binary, "fuzz.bin"));
  } catch (const Exception& e) {
    Fault("the binary form of a text does not read back", e.Message() + "\n----\n" + written);
  }
  if (again != written) Fault("text to binary to text differs from text to text", written + "----\n" + again);
  try {
    if (FormToText(ParseForm(written, "written.dfm")) != written)
      Fault("the written text does not write back the same", written);
  } catch (const EReadError& e) {
    Fault("the written text does not read back", e.Message() + "\n----\n" + written);
  }
  CheckWriteInto(text, tree);
  return 0;
}
