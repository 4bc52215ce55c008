// herald_designer: the design host. With a display it opens the designer window;
// with --headless it carries out its options and exits, for scripts and tests.
#include <cstdio>
#include <iostream>
#include <vector>

#include "application.h"
#include "bitmap.h"
#include "codepage.h"
#include "designerwindow.h"
#include "designhost.h"
#include "designsurface.h"
#include "propertytext.h"
#include "stringlist.h"

namespace {

const char kUsage[] = "usage: herald_designer [options] [FORMFILE]\n"
                      "\n"
                      "Opens the designer window, with the packages given loaded and FORMFILE open.\n"
                      "\n"
                      "  --package PATH          load the design-time package library PATH (repeatable)\n"
                      "  --open FILE             open the form file FILE (as FORMFILE does); what it\n"
                      "                          holds that cannot be applied is kept and reported\n"
                      "  --headless              open no window: carry out the options below and exit\n"
                      "  --list                  print what the loaded packages register\n"
                      "  --drop CLASS[@X,Y]      drop a component of CLASS on the form (at X, Y)\n"
                      "  --set NAME.PROP=VALUE   set a property of the component NAME (the form by its\n"
                      "                          name), as the property list takes it; a string list\n"
                      "                          as 'first' 'second', or @FILE for the lines of FILE\n"
                      "  --write FILE            write the form file (- for standard output)\n"
                      "  --codepage N            read form files that are not UTF-8 in code page N\n"
                      "                          (default 1252, Windows Western)\n"
                      "  --help                  print this text\n"
                      "\n"
                      "Exit status: 0 done, 1 an option failed (the reason goes to standard error),\n"
                      "2 the command line is wrong.\n";

// Each list keeps the order of the command line, but the kinds of option run in a fixed order:
// packages, form file, listing, drops, sets, writing. A --set given before a --drop still runs
// after it.
struct TOptions {
  std::vector<String> Packages;
  bool Headless = false;
  bool List = false;
  std::vector<String> Drops;
  std::vector<String> Sets;
  String Write;
  String FormFile;
  int CodePage = kDefaultCodePage;
};

// Returns 0 when the options were read, else the exit status to end with.
int ParseOptions(int argc, char** argv, TOptions& O)
{
  for (int i = 1; i < argc; ++i) {
    const String a = argv[i];
    // Takes the next argument and moves i past it, so that the loop does not read it as an option.
    // Whatever stands there is taken, even with leading dashes: "--write --list" writes to a file
    // named --list.
    auto value = [&](String& Into) {
      if (i + 1 >= argc) {
        std::cerr << "herald_designer: " << a << " needs a value\n" << kUsage;
        return false;
      }
      Into = argv[++i];
      return true;
    };
    String v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      // Negative sets help apart from 0, which means go on. main turns it into exit status 0.
      return -1;
    } else if (a == "--headless") {
      O.Headless = true;
    } else if (a == "--list") {
      O.List = true;
    } else if (a == "--package") {
      if (!value(v)) return 2;
      O.Packages.push_back(v);
    } else if (a == "--drop") {
      if (!value(v)) return 2;
      O.Drops.push_back(v);
    } else if (a == "--set") {
      if (!value(v)) return 2;
      O.Sets.push_back(v);
    } else if (a == "--write") {
      if (!value(O.Write)) return 2;
    } else if (a == "--codepage") {
      if (!value(v)) return 2;
      // The number is read straight into the options. A failed check may leave it changed, which
      // does not matter because the program then ends with 2.
      if (!TryStrToInt(v, O.CodePage) || !IsSingleByteCodePage(O.CodePage)) {
        std::cerr << "herald_designer: --codepage " << v << ": not a single-byte code page this system knows\n";
        return 2;
      }
    } else if (a == "--open") {
      if (!value(v)) return 2;
      if (!O.FormFile.empty()) {
        std::cerr << "herald_designer: only one form file can be opened\n" << kUsage;
        return 2;
      }
      O.FormFile = v;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      // A lone "-" does not come here but is taken as the form file's name by the next branch.
      std::cerr << "herald_designer: unknown option " << a << "\n" << kUsage;
      return 2;
    } else if (O.FormFile.empty()) {
      O.FormFile = a;
    } else {
      std::cerr << "herald_designer: only one form file can be opened\n" << kUsage;
      return 2;
    }
  }
  // Checked after the loop so that --headless may stand anywhere on the command line. --package,
  // --open and --codepage work in both modes.
  if (!O.Headless && (O.List || !O.Drops.empty() || !O.Sets.empty() || !O.Write.empty())) {
    std::cerr << "herald_designer: --list, --drop, --set and --write need --headless\n";
    return 2;
  }
  return 0;
}

void PrintRegistrations(TDesignHost& Host)
{
  for (const String& name : Host.Packages().Loaded()) {
    const TPackageInfo* info = Host.Packages().Info(name);
    String needs, contains;
    // Requires is an array of names ended by a null pointer, and Contains one of units ended by a
    // null Name. Either may itself be null, which prints as "nothing".
    for (const char* const* r = info->Requires; r && *r; ++r) needs += (needs.empty() ? "" : ", ") + String(*r);
    for (const TPackageUnit* u = info->Contains; u && u->Name; ++u)
      contains += (contains.empty() ? "" : ", ") + String(u->Name);
    std::cout << "package " << name << ((info->Flags & pfDesignOnly) ? " (design-only)" : "") << "\n"
              << "  requires " << (needs.empty() ? "nothing" : needs) << "\n"
              << "  contains " << (contains.empty() ? "nothing" : contains) << "\n";
    for (const TPaletteEntry& e : TComponentPalette::Instance().PackageEntries(name)) {
      std::cout << "  page " << e.Page << ": " << e.Class->Name();
      // A palette entry may have no glyph or an empty one, and both print as "no bitmap".
      if (e.Glyph && !e.Glyph->Empty())
        std::cout << " (bitmap " << IntToStr(e.Glyph->Width()) << "x" << IntToStr(e.Glyph->Height()) << ")";
      else
        std::cout << " (no bitmap)";
      std::cout << "\n";
    }
  }
}

// "THerald" or "THerald@10,20".
TComponent* DropFromOption(TDesignHost& Host, const String& Option)
{
  // Without an "@" the position stays 0, 0, and the substr in the return takes the whole option as
  // the class name.
  const auto at = Option.find('@');
  int x = 0, y = 0;
  if (at != String::npos) {
    const String place = Option.substr(at + 1);
    // For "THerald@10,20" the place is "10,20" with its comma at 2, so x is 10 and y is 20.
    // "THerald@10" has no comma and is refused before anything is dropped.
    const auto comma = place.find(',');
    if (comma == String::npos || !TryStrToInt(place.substr(0, comma), x) || !TryStrToInt(place.substr(comma + 1), y))
      throw EConvertError("--drop " + Option + ": the place is X,Y in pixels");
  }
  return Host.Drop(Option.substr(0, at), x, y);
}

// "Herald1.ColorTime=1500", "Form1.Caption=Main".
void SetFromOption(TDesignHost& Host, const String& Option)
{
  // The first "=" and the first "." are the separators, so the value may hold more of both, and
  // the property path more dots. A dot found only in the value, as in "Form1=a.b", comes after the
  // "=" and is refused.
  const auto eq = Option.find('=');
  const auto dot = Option.find('.');
  if (eq == String::npos || dot == String::npos || dot > eq)
    throw EConvertError("--set " + Option + ": expected NAME.PROPERTY=VALUE");
  const String name = Option.substr(0, dot);
  TComponent* target = name == Host.Form()->GetName() ? Host.Form() : Host.Form()->FindComponent(name);
  if (!target) throw EComponentError("--set " + Option + ": the form has no component named " + name);
  // In "Herald1.ColorTime=1500" the dot is at 7 and the "=" at 17, so the path is the 17 - 7 - 1 =
  // 9 characters from 8 on.
  const String path = Option.substr(dot + 1, eq - dot - 1);
  String value = Option.substr(eq + 1);
  // Errors from reading the file and from setting the property are both raised again with the
  // option's text in front, so that the user sees which --set failed. A lone "@", or one before
  // the value of any other kind of property, stays part of the value.
  try {
    // A string list from a file: one line, one string.
    if (value.size() > 1 && value[0] == '@' && IsStringListProperty(*target, path)) {
      TStringList lines;
      lines.LoadFromFile(value.substr(1));
      value = StringListText(lines.Lines());
    }
    SetPropertyText(*target, path, value);
  } catch (const std::exception& e) {
    throw EPropertyError("--set " + Option + ": " + ExceptionMessage(e));
  }
  // A step as an edit in the window is: what is written holds it.
  Host.Commit("Change " + name + "." + path);
}

int RunHeadless(TDesignHost& Host, const TOptions& O)
{
  // Drops come before sets so that a --set can name a component dropped by the same command. An
  // exception from any step goes to main and skips the rest, so a failed drop or set leaves the
  // form file unwritten.
  if (O.List) PrintRegistrations(Host);
  for (const String& d : O.Drops) {
    TComponent* c = DropFromOption(Host, d);
    // Goes to standard error because standard output may be carrying the form file, with "--write
    // -".
    std::cerr << "dropped " << c->GetName() << ": " << c->ClassName() << "\n";
  }
  for (const String& s : O.Sets) SetFromOption(Host, s);
  if (O.Write == "-")
    std::cout << Host.FileData();
  else if (!O.Write.empty())
    Host.SaveToFile(O.Write);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  TOptions options;
  if (const int status = ParseOptions(argc, argv, options)) return status < 0 ? 0 : status;

  InitializeDesignHost(argc, argv, options.Headless);
  Application->SetTitle("Herald designer");
  int status = 0;
  {
    // The code page has to be set before a form is loaded, since it decides how a file that is not
    // UTF-8 is read.
    TDesignHost host;
    host.SetCodePage(options.CodePage);
    if (options.Headless) {
      try {
        // Packages are loaded before the form file, whose components may be of classes that they
        // register.
        for (const String& p : options.Packages) host.LoadPackage(p);
        if (!options.FormFile.empty()) {
          host.LoadFromFile(options.FormFile);
          // Parts of the form that could not be applied are only listed. They do not change the
          // exit status, which stays 0 if the options succeed.
          for (const String& s : host.SkipReport()) std::cerr << "herald_designer: not applied: " << s << "\n";
        }
        status = RunHeadless(host, options);
      } catch (const std::exception& e) {
        std::cerr << "herald_designer: " << ExceptionMessage(e) << "\n";
        status = 1;
      }
    } else {
      // Declared after host, so it is destroyed first and can use the host to its end. This branch
      // leaves status at 0.
      TDesignerWindow window(host);
      for (const String& p : options.Packages) window.LoadPackage(p);
      if (!options.FormFile.empty()) window.OpenForm(options.FormFile);
      window.Run();
    }
  }
  return status;
}
