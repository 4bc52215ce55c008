// The binary form reader on any bytes (after the signature, which every input that has
// neither it nor the resource header gets; an input with an odd first byte also behind
// a resource header): it reads a tree or fails with the reader's error. A tree it read writes to the binary
// format, which reads back to the same tree and writes the same bytes again, and to
// text, which reads back to a tree that writes that text again.
#include <cstdint>

#include "formtree.h"
#include "fuzzedit.h"
#include "fuzzfault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  String data(reinterpret_cast<const char*>(Data), Size);
  if (FormFormatOf(data) != TFormFormat::Binary) {
    data.insert(0, kBinaryFormSignature);
    if (Size > 0 && (Data[0] & 1)) {
      // FF 0A 00, a name, 0, the flags, the length.
      String header("\xFF\x0A\x00TFUZZ\x00\x30\x10", 10);
      for (int i = 0; i < 4; ++i) header += static_cast<char>(data.size() >> (8 * i));
      data.insert(0, header);
    }
  }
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
    if (ParseForm(FormToBinary(tree, true), "framed.bin") != tree)
      Fault("the binary behind a resource header reads back to another tree", text);
  } catch (const EReadError& e) {
    Fault("what was written does not read back", e.Message() + "\n----\n" + text);
  }
  CheckWriteInto(data, tree);
  return 0;
}
