// formconvert [--text | --binary] [--resource-header] [--codepage N] [--in-place] INPUT [OUTPUT]
//
// Converts a form file to the chosen format (by default the other one), writing OUTPUT
// or, without it, standard output; OUTPUT is replaced whole or not at all. Exits with 0,
// or with 1 after a message on standard error ("unit1.dfm line 12: ..." for a malformed
// text file, "unit1.bin offset 130: ..." for a malformed binary one), having written
// nothing.
#include <filesystem>
#include <iostream>

#include "files.h"
#include "formtree.h"

namespace {

const char kUsage[] =
    "usage: formconvert [--text | --binary] [--resource-header] [--codepage N] [--in-place] INPUT [OUTPUT]\n"
    "Converts a form file between the text and the binary format (default: to the\n"
    "other one), writing OUTPUT or standard output.\n"
    "  --text, --binary     the format to write\n"
    "  --resource-header    binary: put the 16-bit resource header in front of the data\n"
    "  --codepage N         read text that is not UTF-8, and the one-byte strings of\n"
    "                       binary files, in code page N (default 1252, Windows Western)\n"
    "  --in-place           write the result over INPUT\n";

// Returns the exit code 1, so a caller can print its message and leave main in one return
// statement.
int Failure(const String& Message)
{
  std::cerr << Message << '\n';
  return 1;
}

// Compares the files themselves, so two spellings of one path or a link to the input count as the
// same. An error, as when OUTPUT does not exist yet, counts as different.
bool SameFile(const String& A, const String& B)
{
  std::error_code ec;
  return std::filesystem::equivalent(A, B, ec) && !ec;
}

} // namespace

int main(int argc, char** argv)
{
  // Stays empty unless an option sets it; the default can be chosen only once the input's format
  // is known.
  std::optional<TFormFormat> to;
  bool header = false, inPlace = false;
  int codePage = kDefaultCodePage;
  std::vector<String> files;
  for (int i = 1; i < argc; ++i) {
    const String arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--text" || arg == "--binary") {
      // A repeat is refused even when it names the same format twice.
      if (to) return Failure(String("formconvert: give --text or --binary once\n") + kUsage);
      to = arg == "--text" ? TFormFormat::Text : TFormFormat::Binary;
    } else if (arg == "--resource-header") {
      header = true;
    } else if (arg == "--in-place") {
      inPlace = true;
    } else if (arg == "--codepage") {
      if (i + 1 >= argc) return Failure(String("formconvert: --codepage needs a number\n") + kUsage);
      const String v = argv[++i];
      // TryStrToInt also takes hexadecimal after '$', so "$4E4" gives 1252. A refused value ends
      // the program here, so whatever codePage then holds is not used.
      if (!TryStrToInt(v, codePage) || !IsSingleByteCodePage(codePage))
        return Failure("formconvert: --codepage " + v + ": not a single-byte code page this system knows");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Failure("formconvert: unknown option " + arg + "\n" + kUsage);
    } else {
      // A lone "-" also lands here, as a file name, because the option test wants more than one
      // character.
      files.push_back(arg);
    }
  }
  if (files.empty() || files.size() > 2)
    return Failure(String("formconvert: ") + (files.empty() ? "no INPUT" : "too many files") + "\n" + kUsage);
  if (inPlace && files.size() != 1)
    return Failure(String("formconvert: --in-place writes over INPUT: give no OUTPUT\n") + kUsage);
  const String& input = files[0];
  // An empty output stands for standard output from here on.
  const String output = inPlace ? input : files.size() == 2 ? files[1] : String();
  if (!inPlace && !output.empty() && SameFile(input, output))
    return Failure("formconvert: " + output + " is the input file: to convert it over itself, give --in-place");

  String data, out;
  // The whole result is built in memory before any output is touched, so a failed read or
  // conversion leaves an existing OUTPUT as it was.
  try {
    data = ReadWholeFile(input);
    TFormFileInfo info;
    const TFormObject tree = ParseForm(data, input, codePage, &info);
    // Needs the format that ParseForm put into info.
    if (!to) to = info.Format == TFormFormat::Text ? TFormFormat::Binary : TFormFormat::Text;
    // Can be tested only now that the default is settled: with no format option, a text input
    // turns binary and may have the header, while a binary input turns to text and fails here.
    if (header && *to != TFormFormat::Binary) return Failure("formconvert: --resource-header is for --binary output");
    out = *to == TFormFormat::Text ? FormToText(tree) : FormToBinary(tree, header);
  } catch (const EReadError& e) {
    return Failure(e.Message());
  } catch (const EFOpenError& e) {
    return Failure(e.Message());
  } catch (const Exception& e) {
    // The handlers above print their messages as they are; other errors get the input's name in
    // front. This general handler has to stay last, or it would catch those errors first.
    return Failure(input + ": " + e.Message());
  }

  if (!output.empty()) {
    try {
      SaveFileAtomically(output, out);
    } catch (const Exception& e) {
      return Failure(e.Message());
    }
    return 0;
  }
  // Written by length, because binary output may hold zero bytes.
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Flushed before the test, since a full disk or closed pipe may show only when the buffer is
  // written out.
  std::cout.flush();
  if (!std::cout) return Failure("formconvert: cannot write standard output");
  return 0;
}
