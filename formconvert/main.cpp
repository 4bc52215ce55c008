// formconvert [--text | --binary] INPUT [OUTPUT]
//
// Converts a form file to the chosen format (by default the other one), writing OUTPUT
// or, without it, standard output. Exits with 0, or with 1 after a message on standard
// error ("unit1.dfm line 12: ..." for a malformed text file, "unit1.bin offset 130: ..."
// for a malformed binary one), having written nothing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "formtree.h"

namespace {

const char kUsage[] = "usage: formconvert [--text | --binary] INPUT [OUTPUT]\n"
                      "Converts a form file between the text and the binary format (default: to the\n"
                      "other one), writing OUTPUT or standard output.\n";

int Failure(const String& Message)
{
  std::cerr << Message << '\n';
  return 1;
}

bool ReadFile(const String& Name, String& Data)
{
  std::ifstream in(Name, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return false;
  Data = s.str();
  return true;
}

// Through a file beside it, renamed over OUTPUT once complete: a failed write leaves
// OUTPUT as it was.
bool WriteFile(const String& Name, const String& Data, String& Error)
{
  const String temp = Name + ".formconvert-tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(Data.data(), static_cast<std::streamsize>(Data.size()));
    if (out) out.flush();
    if (!out) {
      Error = std::strerror(errno);
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), Name.c_str()) != 0) {
    Error = std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  std::optional<TFormFormat> to;
  std::vector<String> files;
  for (int i = 1; i < argc; ++i) {
    const String arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--text" || arg == "--binary") {
      if (to) return Failure(String("formconvert: give --text or --binary once\n") + kUsage);
      to = arg == "--text" ? TFormFormat::Text : TFormFormat::Binary;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Failure("formconvert: unknown option " + arg + "\n" + kUsage);
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty() || files.size() > 2)
    return Failure(String("formconvert: ") + (files.empty() ? "no INPUT" : "too many files") + "\n" + kUsage);
  const String& input = files[0];

  String data;
  if (!ReadFile(input, data)) return Failure(input + ": cannot be read: " + std::strerror(errno));
  String out;
  try {
    const TFormObject tree = ParseForm(data, input);
    if (!to) to = FormFormatOf(data) == TFormFormat::Text ? TFormFormat::Binary : TFormFormat::Text;
    out = *to == TFormFormat::Text ? FormToText(tree) : FormToBinary(tree);
  } catch (const EReadError& e) {
    return Failure(e.Message());
  } catch (const Exception& e) {
    return Failure(input + ": " + e.Message());
  }

  if (files.size() == 2) {
    String error;
    if (!WriteFile(files[1], out, error)) return Failure(files[1] + ": cannot be written: " + error);
    return 0;
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  std::cout.flush();
  if (!std::cout) return Failure("formconvert: cannot write standard output");
  return 0;
}
