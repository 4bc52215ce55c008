// The form-file reader on any text: whole forms read with the registered classes (the
// layer's controls, THerald and a form class with handlers), strictly and forgivingly.
// Reading either builds the form or fails with the layer's error and leaves nothing
// behind; a form that was read is written, and the written text reads back and writes
// again unchanged, with what a forgiving read kept in its place. Opened and saved
// unchanged, as the design host does, a form gives its file byte for byte.
#include <QApplication>

#include <cstdint>
#include <cstdlib>

#include "application.h"
#include "formfile.h"
#include "fuzzfault.h"
#include "fuzzform.h"
#include "herald.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // A window system of its own, whatever the environment says.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "fuzz_formfile";
  static char* argv[] = {name, nullptr};
  Application->Initialize(argc, argv);
  RegisterClass(THerald::StaticClassInfo());
  RegisterClass(TFuzzForm::StaticClassInfo());
  return 0;
}

namespace {

// Reads Text with Options, writes what was read, reads that back and writes it again.
void Check(const String& Text, const TFormReadOptions& Options)
{
  TComponent owner(nullptr);
  TComponent* root = nullptr;
  try {
    root = CreateComponentFromText(Text, &owner, "fuzz.dfm", Options);
  } catch (const Exception&) {
    if (owner.ComponentCount() != 0) Fault("a failed read left a component behind", Text);
    return;
  }
  // Paint what the form shows, then write it and read it back.
  QApplication::processEvents();
  try {
    if (WriteComponentFile(*root) != Text) Fault("a form opened and saved unchanged changes its file", Text);
  } catch (const Exception& e) {
    Fault("a form that was read cannot be written back into its file", e.Message());
  }
  String written;
  try {
    written = WriteComponentText(*root);
  } catch (const Exception& e) {
    Fault("a form that was read cannot be written", e.Message());
  }
  TComponent again(nullptr);
  try {
    TComponent* copy = CreateComponentFromText(written, &again, "written.dfm", Options);
    const String rewritten = WriteComponentText(*copy);
    if (rewritten != written) Fault("the written form does not write back the same", written + "----\n" + rewritten);
  } catch (const EFOpenError&) {
    // The message file the form names went away meanwhile: not the reader's doing.
  } catch (const Exception& e) {
    Fault("the written form does not read back", e.Message() + "\n----\n" + written);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  const String text(reinterpret_cast<const char*>(Data), Size);
  TFormReadOptions strict;
  strict.KeepFormData = true;
  Check(text, strict);
  // Forgiving, with whatever it skips kept and written back.
  std::vector<TFormSkip> report;
  Check(text, ForgivingRead(report, &TFuzzForm::StaticClassInfo()));
  return 0;
}
