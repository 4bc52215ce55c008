// The binary form reader on any bytes (after the signature, which every input gets):
// it reads a tree or fails with the reader's error. A tree it read writes to the binary
// format, which reads back to the same tree and writes the same bytes again, and to
// text, which reads back to a tree that writes that text again.
#include <cstdint>

#include "formtree.h"
#include "fuzzfault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  String data(reinterpret_cast<const char*>(Data), Size);
  if (FormFormatOf(data) != TFormFormat::Binary) data.insert(0, kBinaryFormSignature);
  TFormObject tree;
  try {
    tree = ParseForm(data, "fuzz.bin");
  } catch (const EReadError&) {
    return 0;
  }
  String binary, text;
  try {
    binary = FormToBinary(tree);
    text = FormToText(tree);
  } catch (const Exception& e) {
    Fault("a tree read from the binary format cannot be written", e.Message());
  }
  try {
    const TFormObject back = ParseForm(binary, "written.bin");
    if (back != tree) Fault("the written binary reads back to another tree", FormToText(back) + "----\n" + text);
    if (FormToBinary(back) != binary) Fault("the written binary does not write back the same", text);
    if (FormToText(ParseForm(text, "written.dfm")) != text)
      Fault("the written text does not write back the same", text);
  } catch (const EReadError& e) {
    Fault("what was written does not read back", e.Message() + "\n----\n" + text);
  }
  return 0;
}
