// The design-time package Herald as the design host loads it, and the host itself:
// registration, the palette bitmap, design mode, form files, unloading and refusals.
// THerald is reached only through the package, as a host reaches it: this test does
// not link the component's unit.
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "application.h"
#include "bitmap.h"
#include "controls_p.h"
#include "designerwindow.h"
#include "designhost.h"
#include "designsurface.h"
#include "dialogs.h"
#include "edit.h"
#include "formfile.h"
#include "paletteview.h"
#include "panel.h"
#include "propertylist.h"
#include "speedbutton.h"
#include "timer.h"

namespace {

// A host of its own for each test; its message boxes are recorded.
struct HostFixture {
  // Members are destroyed in reverse order and after the destructor's body, so Host goes last,
  // once the hook is cleared and Messages is gone. A message box raised while the host closes is
  // not recorded.
  TDesignHost Host;
  std::vector<String> Messages;
  HostFixture()
  {
    // The hook captures this, so the fixture must stay where it was built, and its destructor has
    // to take the hook away.
    Application->SetMessageBoxHook([this](const String& Text) { Messages.push_back(Text); });
  }
  // Runs before Messages is destroyed, so the hook cannot write to a dead vector. Application
  // outlives the fixture and would otherwise keep a lambda with a dangling this.
  ~HostFixture() { Application->SetMessageBoxHook({}); }
  TComponent* DropStrip() { return Host.Drop("THerald", 10, 10); }
};

// Looks only at what Owner owns directly, not at what those components own in turn, and keeps the
// order of Components. InheritsFrom also lets descendants of Class through. The pointers returned
// stay owned by Owner.
std::vector<TComponent*> OwnedOfClass(const TComponent& Owner, const TClassInfo& Class)
{
  std::vector<TComponent*> out;
  for (int i = 0; i < Owner.ComponentCount(); ++i)
    if (Owner.Components(i)->InheritsFrom(Class)) out.push_back(Owner.Components(i));
  return out;
}

// Reads in binary, so the text is compared byte for byte with what was written. A file that cannot
// be opened gives an empty string rather than an exception, and the caller's comparison then
// fails.
String ReadFile(const String& Name)
{
  std::ifstream in(Name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// QCOMPARE prints both values on a failure when they are QStrings, hence the conversion around
// most of the texts compared here.
QString Q(const String& s) { return QString::fromStdString(s); }

} // namespace

// The palette and the class lookup are shared by the whole process, and several tests expect to
// find them empty or holding Herald alone. What a test loads must therefore be gone when its
// HostFixture is destroyed, or the tests after it fail.
class tst_Package : public QObject {
  Q_OBJECT
private slots:
  void loadRegistersOneEntryOnSpecials();
  void iconPixels_data();
  void iconPixels();
  void droppedStripIsInDesignMode();
  void savedFormStoresAlwaysStoredPropertiesOnly();
  void loadUnloadLoadLeavesOneEntry();
  void unloadFreesComponentsOfThePackage();
  void refusedLibraries_data();
  void refusedLibraries();
  void requirementMetByALoadedPackage();
  void failingRegisterLeavesNothingBehind_data();
  void failingRegisterLeavesNothingBehind();
  void propertyText_data();
  void propertyText();
  void windowShowsPaletteDropsAndEdits();
  void headlessCommandLine();
};

void tst_Package::loadRegistersOneEntryOnSpecials()
{
  HostFixture f;
  // Load takes the path of the library and returns the package's own name. Info and Unload go by
  // that name, not by the path.
  QCOMPARE(Q(f.Host.Packages().Load(HERALD_PACKAGE)), QStringLiteral("Herald"));
  const TComponentPalette& palette = TComponentPalette::Instance();
  // The whole list of pages is compared, so a page left over from another test fails here as well
  // as a missing one.
  QCOMPARE(palette.Pages(), std::vector<String>{"Specials"});
  const auto entries = palette.Entries("Specials");
  QCOMPARE(entries.size(), std::size_t(1));
  QCOMPARE(Q(entries[0].Class->Name()), QStringLiteral("THerald"));
  QCOMPARE(Q(entries[0].Package), QStringLiteral("Herald"));
  QVERIFY(entries[0].Glyph && !entries[0].Glyph->Empty());
  // Form files find the class by name while the package is loaded.
  QCOMPARE(FindClass("THerald"), entries[0].Class);

  const TPackageInfo* info = f.Host.Packages().Info("Herald");
  QVERIFY(info);
  QVERIFY(info->Flags & pfDesignOnly);
  QVERIFY(!(info->Flags & pfRunOnly));
  QCOMPARE(QString(info->Requires[0]), QStringLiteral("vcl30"));
  // The lists in the package information end with a null entry: null at index 1 shows that vcl30
  // is the only requirement, and likewise below that Herald is the only unit.
  QVERIFY(!info->Requires[1]);
  QCOMPARE(QString(info->Contains[0].Name), QStringLiteral("Herald"));
  QVERIFY(!info->Contains[1].Name);
}

// The points lie on both sides of each edge, so a picture shifted by one pixel fails. The frame
// spans 6 to 25 both ways, in two rings of one pixel; the bar and the dot fill columns 15 and 16,
// the middle of that span.
void tst_Package::iconPixels_data()
{
  QTest::addColumn<int>("x");
  QTest::addColumn<int>("y");
  QTest::addColumn<TColor>("color");
  QTest::newRow("background, corner") << 0 << 0 << clSilver;
  QTest::newRow("background, far corner") << 31 << 31 << clSilver;
  QTest::newRow("background, left of frame") << 5 << 15 << clSilver;
  QTest::newRow("background, right of frame") << 26 << 15 << clSilver;
  QTest::newRow("background, inside frame") << 10 << 10 << clSilver;
  // The outer ring is gray at the top and left and white at the bottom and right; the inner ring
  // has it the other way round. The corners where the two colours meet, such as (25, 6), are not
  // sampled.
  QTest::newRow("outer ring, top-left corner") << 6 << 6 << clGray;
  QTest::newRow("outer ring, top") << 15 << 6 << clGray;
  QTest::newRow("outer ring, left") << 6 << 15 << clGray;
  QTest::newRow("outer ring, bottom") << 15 << 25 << clWhite;
  QTest::newRow("outer ring, right") << 25 << 15 << clWhite;
  QTest::newRow("outer ring, bottom-right corner") << 25 << 25 << clWhite;
  QTest::newRow("inner ring, top") << 15 << 7 << clWhite;
  QTest::newRow("inner ring, left") << 7 << 15 << clWhite;
  QTest::newRow("inner ring, bottom") << 15 << 24 << clGray;
  QTest::newRow("inner ring, right") << 24 << 15 << clGray;
  QTest::newRow("above the bar") << 15 << 9 << clSilver;
  // The bar covers rows 10 to 18 and the dot rows 21 and 22, which leaves rows 19 and 20 as the
  // silver gap between them.
  QTest::newRow("bar, top left") << 15 << 10 << clLime;
  QTest::newRow("bar, bottom right") << 16 << 18 << clLime;
  QTest::newRow("left of the bar") << 14 << 14 << clSilver;
  QTest::newRow("right of the bar") << 17 << 14 << clSilver;
  QTest::newRow("gap, row 19") << 15 << 19 << clSilver;
  QTest::newRow("gap, row 20") << 16 << 20 << clSilver;
  QTest::newRow("dot, top left") << 15 << 21 << clLime;
  QTest::newRow("dot, bottom right") << 16 << 22 << clLime;
  QTest::newRow("below the dot") << 15 << 23 << clSilver;
}

// Each row loads the package anew in a host of its own, then checks one pixel of the decoded glyph
// and, every time, the raw resource it comes from.
void tst_Package::iconPixels()
{
  QFETCH(int, x);
  QFETCH(int, y);
  QFETCH(TColor, color);
  HostFixture f;
  f.Host.Packages().Load(HERALD_PACKAGE);
  const TPaletteEntry* entry = TComponentPalette::Instance().Find("THerald");
  // Find gives null for a class that is not on the palette; the check ends the test before the
  // glyph is used.
  QVERIFY(entry && entry->Glyph);
  QCOMPARE(entry->Glyph->Width(), 32);
  QCOMPARE(entry->Glyph->Height(), 32);
  QCOMPARE(entry->Glyph->GetPixel(x, y), color);

  // The resource itself: a BMP file image of 4 bits per pixel, 16 palette colours.
  const TPackageResource* res = f.Host.Packages().Info("Herald")->Resources;
  QVERIFY(res && res->Name);
  QCOMPARE(QString(res->Name), QStringLiteral("THERALD"));
  QCOMPARE(QString(res->Type), QStringLiteral("BITMAP"));
  // A BMP file begins with a file header of 14 bytes and an information header of 40, so more than
  // 54 bytes means that there is data after both, and that the offsets read below lie inside the
  // image.
  QVERIFY(res->Size > 54);
  QCOMPARE(res->Data[0], std::uint8_t('B'));
  QCOMPARE(res->Data[1], std::uint8_t('M'));
  // Bit count and colour count are little-endian fields of two and four bytes; only the low byte
  // of each is compared, which is enough for values such as 4 and 16.
  QCOMPARE(res->Data[28], std::uint8_t(4));  // bits per pixel
  QCOMPARE(res->Data[46], std::uint8_t(16)); // colours in the palette
}

// Looks at a dropped strip from outside: the parts it owns, its place on the form, and its
// properties as text. Since THerald's own type is not available here, the parts are found by class
// and the strip is handled as a TComponent or TControl.
void tst_Package::droppedStripIsInDesignMode()
{
  HostFixture f;
  f.Host.Packages().Load(HERALD_PACKAGE);
  TComponent* c = f.DropStrip();
  // The name is the class name without its T, with a number that makes it unique on the form: the
  // first THerald becomes Herald1. Other tests find the strip by this name.
  QCOMPARE(Q(c->GetName()), QStringLiteral("Herald1"));
  QCOMPARE(f.Host.Selection(), c);
  QVERIFY(c->IsDesigning());
  QVERIFY(OwnedOfClass(*c, TEdit::StaticClassInfo()).empty());
  const auto buttons = OwnedOfClass(*c, TSpeedButton::StaticClassInfo());
  QCOMPARE(buttons.size(), std::size_t(1));
  // The button and the timer exist in design mode too, but the one is hidden and the other
  // disabled. The casts hold because OwnedOfClass has already tested the class.
  QVERIFY(!static_cast<TSpeedButton*>(buttons[0])->GetVisible());
  QVERIFY(buttons[0]->IsDesigning());
  const auto timers = OwnedOfClass(*c, TTimer::StaticClassInfo());
  QCOMPARE(timers.size(), std::size_t(1));
  QVERIFY(!static_cast<TTimer*>(timers[0])->GetEnabled());

  // Docked along the bottom of the form, whatever place the click gave.
  auto* strip = static_cast<TControl*>(c);
  TForm* form = f.Host.Form();
  QCOMPARE(strip->GetParent(), form);
  // The drop asked for (10, 10), yet alBottom decides: the strip takes the full client width, and
  // its top plus its height meets the client height.
  QCOMPARE(strip->GetWidth(), form->ClientWidth());
  QCOMPARE(strip->GetTop() + strip->GetHeight(), form->ClientHeight());

  // Values are compared in the form GetPropertyText gives them, so a Boolean reads True and a
  // colour reads by its name. LockButtonTop is not in the list; the test of the saved form checks
  // that it is stored, but not its value.
  const std::pair<const char*, const char*> creationValues[] = {
      {"Align", "alBottom"},
      {"Caption", ""},
      {"ColorTime", "1000"},
      {"WarningTime", "5000"},
      {"UnlockKey", "27"},
      {"DoBeep", "True"},
      {"WarningBGColor0", "clBtnFace"},
      {"WarningFGColor0", "clWindowText"},
      {"WarningBGColor1", "clBtnFace"},
      {"WarningFGColor1", "clWindowText"},
      {"WarningBGColor2", "clBtnFace"},
      {"WarningFGColor2", "clWindowText"},
      {"LockButtonHeight", "18"},
      {"LockButtonWidth", "18"},
      {"LockButtonLeft", "2"},
      {"LockButtonNumGlyphs", "1"},
      {"MsgFile", ""},
      {"MsgText.Strings", ""},
      {"PauseOnHover", "False"},
      {"HistorySize", "0"},
      {"NotifyInactive", "False"},
  };
  for (const auto& [prop, value] : creationValues) QCOMPARE(Q(GetPropertyText(*c, prop)), QString(value));

  // The same class made outside design mode has its key edit: design mode is what
  // leaves it out.
  std::unique_ptr<TComponent> running(c->ClassInfo().Create(nullptr));
  // Made without an owner, the component belongs to the unique_ptr. It is declared after the
  // fixture and so destroyed before it, while the library that holds its destructor is still
  // loaded.
  QVERIFY(!running->IsDesigning());
  QCOMPARE(OwnedOfClass(*running, TEdit::StaticClassInfo()).size(), std::size_t(1));
}

// Follows one strip from the drop through its form text to a file and back. The first half fixes
// which properties are written while nothing has been changed, the second that a written file
// restores the same form.
void tst_Package::savedFormStoresAlwaysStoredPropertiesOnly()
{
  HostFixture f;
  f.Host.Packages().Load(HERALD_PACKAGE);
  f.DropStrip();
  const QString text = Q(f.Host.FormText());
  QVERIFY2(text.contains(QStringLiteral("object Herald1: THerald\n")), qPrintable(text));
  // These are written although the strip still has its creation values, for example ColorTime at
  // 1000. LockButtonTop is matched up to the equals sign, so its value is left open.
  for (const char* stored : {"Align = alBottom", "LockButtonHeight = 18", "LockButtonWidth = 18", "LockButtonTop = ",
                             "LockButtonLeft = 2", "LockButtonNumGlyphs = 1", "ColorTime = 1000", "WarningTime = 5000"})
    QVERIFY2(text.contains(QString(stored)), stored);
  // The names are matched as parts of the text: WarningBGColor covers all three levels, and
  // Visible may not occur anywhere, not even among the properties of the form.
  for (const char* defaulted : {"WarningBGColor", "WarningFGColor", "DoBeep", "UnlockKey", "MsgFile", "MsgText",
                                "LockButtonGlyph", "OnTimer", "OnUnlock", "Visible", "PauseOnHover", "HistorySize",
                                "NotifyInactive"})
    QVERIFY2(!text.contains(QString(defaulted)), defaulted);

  // A changed default is stored, and the file reads back into a design form whose
  // strip is again in design mode.
  SetPropertyText(*f.Host.Selection(), "WarningBGColor0", "clRed");
  QVERIFY(Q(f.Host.FormText()).contains(QStringLiteral("WarningBGColor0 = clRed")));
  QTemporaryDir dir;
  const String file = dir.filePath(QStringLiteral("form1.dfm")).toStdString();
  f.Host.SaveToFile(file);
  // A weak reference, because LoadFromFile replaces the design form: it turns null when the old
  // form is freed, which a plain pointer could not show.
  TWeakRef<TForm> saved(f.Host.Form());
  f.Host.LoadFromFile(file);
  QVERIFY(!saved.Get());
  TComponent* strip = f.Host.Form()->FindComponent("Herald1");
  QVERIFY(strip);
  QVERIFY(strip->IsDesigning());
  QVERIFY(OwnedOfClass(*strip, TEdit::StaticClassInfo()).empty());
  QCOMPARE(Q(GetPropertyText(*strip, "WarningBGColor0")), QStringLiteral("clRed"));
  // Writing the loaded form gives the file's text again byte for byte, so nothing was lost or
  // added on the way through the reader.
  QCOMPARE(Q(f.Host.FormText()), Q(ReadFile(file)));

  // A malformed file changes nothing (one that names a class no loaded package
  // registered opens, keeping that object as it was read: tst_designer).
  TWeakRef<TForm> current(f.Host.Form());
  // The text fails at Tag, which has no value. By then the reader has already passed the start of
  // a form and of an object in it, so this also shows that a half-read form does not replace the
  // current one.
  QVERIFY_THROWS_EXCEPTION(EReadError,
                           f.Host.LoadFromText("object Form1: TForm\n  object X1: TNoSuch\n  Tag = \nend\n"));
  // Had the form been freed, the weak reference would be null and differ from the host's form,
  // even if a new form had taken the same address.
  QCOMPARE(f.Host.Form(), current.Get());
  QVERIFY(f.Host.Form()->FindComponent("Herald1"));
}

// Checks that unloading undoes registration completely. An entry left behind would show up as a
// second one, or as a class still found, after the next load.
void tst_Package::loadUnloadLoadLeavesOneEntry()
{
  HostFixture f;
  const TComponentPalette& palette = TComponentPalette::Instance();
  f.Host.Packages().Load(HERALD_PACKAGE);
  f.Host.Packages().Unload("Herald");
  // The page goes with its last entry, so an empty Specials does not stay on the palette.
  QVERIFY(palette.Pages().empty());
  QCOMPARE(palette.Count(), 0);
  QVERIFY(!FindClass("THerald"));
  QVERIFY(f.Host.Packages().Loaded().empty());

  f.Host.Packages().Load(HERALD_PACKAGE);
  QCOMPARE(palette.Pages(), std::vector<String>{"Specials"});
  QCOMPARE(palette.Entries("Specials").size(), std::size_t(1));
  QCOMPARE(f.Host.Packages().Loaded(), std::vector<String>{"Herald"});
  QVERIFY(f.DropStrip()->IsDesigning());

  // A second load of a loaded package is refused and changes nothing.
  QVERIFY_THROWS_EXCEPTION(EPackageError, f.Host.Packages().Load(HERALD_PACKAGE));
  // The refused load must not have run the registration again: that would leave two entries for
  // THerald.
  QCOMPARE(palette.Entries("Specials").size(), std::size_t(1));
}

// The host can refer to a package's class as the class to drop, as the selection and as a
// component on the form. The class information and the code lie in the library, so none of the
// three may survive the unload.
void tst_Package::unloadFreesComponentsOfThePackage()
{
  HostFixture f;
  f.Host.Packages().Load(HERALD_PACKAGE);
  f.Host.SetDropClass(FindClass("THerald"));
  TWeakRef<TComponent> strip(f.DropStrip());
  // The panel's class belongs to the layer, not to the package. The form owns the panel, and after
  // the unload it must be the only component left.
  auto* panel = new TPanel(f.Host.Form());
  panel->SetParent(f.Host.Form());
  // The strip's code goes with the library: the strip must go first; the rest stays.
  f.Host.Packages().Unload("Herald");
  QVERIFY(!strip.Get());
  QVERIFY(!f.Host.Selection());
  QVERIFY(!f.Host.GetDropClass());
  QCOMPARE(f.Host.Form()->ComponentCount(), 1);
  QCOMPARE(f.Host.Form()->Components(0), panel);
}

// Each message is the beginning of the text expected, not all of it. The paths are string macros,
// joined to the words around them at compile time.
void tst_Package::refusedLibraries_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("message");
  QTest::newRow("the layer's own library")
      << QStringLiteral(VCL_LIBRARY) << QStringLiteral(VCL_LIBRARY " is not a package: it has no package information");
  QTest::newRow("a plain library") << QStringLiteral(NOT_A_PACKAGE)
                                   << QStringLiteral(NOT_A_PACKAGE " is not a package: it has no package information");
  QTest::newRow("run-time only") << QStringLiteral(RUNONLY_PACKAGE)
                                 << QStringLiteral(
                                        "Package RunOnly (" RUNONLY_PACKAGE
                                        ") is a run-time package; only design-time packages can be installed");
  QTest::newRow("missing requirement") << QStringLiteral(NEEDSMISSING_PACKAGE)
                                       << QStringLiteral("Package NeedsMissing (" NEEDSMISSING_PACKAGE
                                                         ") requires package nosuch30, which is not loaded");
  QTest::newRow("no such file") << QStringLiteral("/nonexistent/libNothing.so")
                                << QStringLiteral("Cannot load package /nonexistent/libNothing.so: no such file");
  // This source file serves as a file that is no library. The expected text stops after the colon,
  // because what follows is the reason and is not compared.
  QTest::newRow("not a library") << QStringLiteral(__FILE__) << QStringLiteral("Cannot load package " __FILE__ ": ");
}

void tst_Package::refusedLibraries()
{
  QFETCH(QString, path);
  QFETCH(QString, message);
  HostFixture f;
  // Stays empty if Load throws nothing. No row has an empty message, so a library that is wrongly
  // accepted fails at startsWith.
  QString error;
  try {
    f.Host.Packages().Load(path.toStdString());
  } catch (const EPackageError& e) {
    error = Q(e.Message());
  }
  QVERIFY2(error.startsWith(message), qPrintable(error));
  QVERIFY(f.Host.Packages().Loaded().empty());
  QVERIFY(TComponentPalette::Instance().Pages().empty());
}

// Requirements hold in both directions: a package loads only after those it requires, and a
// required package unloads only after those that need it.
void tst_Package::requirementMetByALoadedPackage()
{
  HostFixture f;
  TPackageManager& packages = f.Host.Packages();
  QVERIFY_THROWS_EXCEPTION(EPackageError, packages.Load(NEEDSHERALD_PACKAGE));
  packages.Load(HERALD_PACKAGE);
  // The same path that was refused a moment ago now loads, so a refusal leaves no trace that would
  // block a later attempt.
  QCOMPARE(Q(packages.Load(NEEDSHERALD_PACKAGE)), QStringLiteral("NeedsHerald"));
  try {
    packages.Unload("Herald");
    // Reached only if Unload did not throw; it ends the test as failed.
    QFAIL("a required package was unloaded");
  } catch (const EPackageError& e) {
    QCOMPARE(Q(e.Message()),
             QStringLiteral("Package Herald is required by package NeedsHerald; unload NeedsHerald first"));
  }
  // The refused unload must not have begun its work: the class is still on the palette.
  QVERIFY(TComponentPalette::Instance().Find("THerald"));
  // The dependent package goes first; in the other order the first call would throw, as above.
  packages.Unload("NeedsHerald");
  packages.Unload("Herald");
  QVERIFY(packages.Loaded().empty());
}

void tst_Package::failingRegisterLeavesNothingBehind_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("message");
  QTest::newRow("fails after registering a class")
      << QStringLiteral(BADREGISTER_PACKAGE)
      << QStringLiteral("Register failed: RegisterComponents: class 1 of page Probes is null");
  QTest::newRow("registers a class under a taken name")
      << QStringLiteral(CLASHINGNAME_PACKAGE)
      << QStringLiteral("Register failed: A class named TPanel is already registered");
}

void tst_Package::failingRegisterLeavesNothingBehind()
{
  QFETCH(QString, path);
  QFETCH(QString, message);
  HostFixture f;
  QString error;
  try {
    f.Host.Packages().Load(path.toStdString());
  } catch (const EPackageError& e) {
    error = Q(e.Message());
  }
  // The expected text is the end of the message, so whatever the package manager puts before it
  // does not matter here.
  QVERIFY2(error.endsWith(message), qPrintable(error));
  // What Register had registered before it failed is gone with the library, and the
  // layer's own class keeps its name.
  QVERIFY(TComponentPalette::Instance().Pages().empty());
  QVERIFY(!FindClass("TProbe"));
  // The address is compared, not just the name: a class of the failed package registered over
  // TPanel would be found under the same name but with other class information.
  QCOMPARE(FindClass("TPanel"), &TPanel::StaticClassInfo());
  QVERIFY(f.Host.Packages().Loaded().empty());
}

void tst_Package::propertyText_data()
{
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown"); // empty: the text is refused
  QTest::newRow("enumeration") << "Align"
                               << "alTop"
                               << "alTop";
  QTest::newRow("enumeration, any case") << "Align"
                                         << "ALCLIENT"
                                         << "alClient";
  QTest::newRow("string with a quote") << "Caption"
                                       << "it's"
                                       << "it's";
  QTest::newRow("colour by name") << "Color"
                                  << "clRed"
                                  << "clRed";
  // In a TColor the lowest byte is red and the third is blue, so $0000FF is pure red and is shown
  // by its name.
  QTest::newRow("colour by hex number") << "Color"
                                        << "$0000FF"
                                        << "clRed";
  // 123456 is 1E240 in hexadecimal. A colour without a name is shown with a dollar sign and eight
  // digits, hence the leading zeros.
  QTest::newRow("colour without a name") << "Color"
                                         << "123456"
                                         << "$0001E240";
  QTest::newRow("Boolean") << "Visible"
                           << "false"
                           << "False";
  QTest::newRow("integer") << "Height"
                           << " 57 "
                           << "57";
  QTest::newRow("nested set") << "Font.Style"
                              << "[fsBold, fsItalic]"
                              << "[fsBold, fsItalic]";
  QTest::newRow("nested string") << "Font.Name"
                                 << "Liberation Sans"
                                 << "Liberation Sans";
  QTest::newRow("component name") << "Name"
                                  << "Status"
                                  << "Status";
  QTest::newRow("unknown enumeration value") << "Align"
                                             << "alSideways"
                                             << "";
  QTest::newRow("integer with letters") << "Height"
                                        << "5x"
                                        << "";
  // All digits, but above 2147483647, the largest 32-bit integer: the value must be refused, not
  // wrapped round.
  QTest::newRow("integer beyond range") << "Height"
                                        << "99999999999"
                                        << "";
  QTest::newRow("unknown set element") << "Font.Style"
                                       << "[fsBold, fsWavy]"
                                       << "";
  QTest::newRow("unknown property") << "Colour"
                                    << "clRed"
                                    << "";
  // Font is an object and takes no text itself; only its own properties do, through a path such as
  // Font.Style.
  QTest::newRow("object itself") << "Font"
                                 << "x"
                                 << "";
  // The form here has no such method. The name of a handler is taken and given back as text,
  // provided it is an identifier.
  QTest::newRow("event, by its handler's name") << "OnClick"
                                                << "Panel1Click"
                                                << "Panel1Click";
  QTest::newRow("event, a name that is no identifier") << "OnClick"
                                                       << "Panel1 Click"
                                                       << "";
  QTest::newRow("name that is no identifier") << "Name"
                                              << "1st"
                                              << "";
}

// Sets one property from text, as a property list does. A row with a shown text must be accepted
// and read back so; a row without one must throw and leave the form as it was.
void tst_Package::propertyText()
{
  QFETCH(QString, path);
  QFETCH(QString, text);
  QFETCH(QString, shown);
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetName("Panel1");
  panel->SetParent(&form);
  // The text of the whole form, not of the one property, so that a refused value which changed
  // something else on the way would be noticed.
  const String before = WriteComponentText(form);
  try {
    SetPropertyText(*panel, path.toStdString(), text.toStdString());
    // Getting here means that the value was accepted, which is wrong for a row whose shown text is
    // empty.
    QVERIFY2(!shown.isEmpty(), "a bad value was taken");
    QCOMPARE(Q(GetPropertyText(*panel, path.toStdString())), shown);
  } catch (const Exception& e) {
    // An exception is right only for a row that expects a refusal; for the others its message is
    // printed as the reason of the failure.
    QVERIFY2(shown.isEmpty(), qPrintable(Q(e.Message())));
    QVERIFY(!e.Message().empty());
    QCOMPARE(Q(WriteComponentText(form)), Q(before));
  }
}

// One long session in which each step builds on the one before. The count of recorded messages
// runs on through it: 1 after the refused library, 2 after the bad ColorTime, 3 after the bad
// HistorySize.
void tst_Package::windowShowsPaletteDropsAndEdits()
{
  HostFixture f;
  // Declared after the fixture, so the window is destroyed before the host it works on.
  TDesignerWindow window(f.Host);
  QVERIFY(window.LoadPackage(HERALD_PACKAGE));
  QVERIFY(!window.LoadPackage(VCL_LIBRARY));
  QCOMPARE(f.Messages.size(), std::size_t(1));
  QVERIFY(Q(window.Status()).contains(QStringLiteral("is not a package")));

  // The page as a tab, the entry as a button with the package's bitmap.
  auto* tabs = TControlAccess::Handle(window.Palette())->findChild<QTabBar*>();
  QVERIFY(tabs);
  QCOMPARE(tabs->count(), 1);
  QCOMPARE(tabs->tabText(0), QStringLiteral("Specials"));
  // The window is not shown yet, so isVisible would be false for every button. isVisibleTo asks
  // instead whether the button would show if the palette did.
  QToolButton* entry = nullptr;
  QWidget* palette = TControlAccess::Handle(window.Palette());
  for (auto* b : palette->findChildren<QToolButton*>())
    if (b->isVisibleTo(palette) && b->toolTip() == QStringLiteral("THerald")) entry = b;
  QVERIFY(entry);
  const QImage icon = entry->icon().pixmap(32, 32).toImage();
  // The point (15, 12) lies in the lime bar and (15, 6) on the gray top of the outer ring, as in
  // iconPixels.
  QCOMPARE(icon.pixelColor(15, 12), QColor(0, 255, 0));
  QCOMPARE(icon.pixelColor(15, 6), QColor(128, 128, 128));

  // Choose the entry, click the form: a strip is dropped, selected and listed.
  window.Window()->Show();
  window.Surface()->ShowForm();
  // Regression: a tab bar filled before it was first shown kept the zero height it
  // had while empty, and the page tabs did not show.
  QVERIFY(tabs->height() >= tabs->sizeHint().height());
  QTest::mouseClick(entry, Qt::LeftButton);
  QCOMPARE(f.Host.GetDropClass(), FindClass("THerald"));
  // Valid only while this design form lives. OpenForm below replaces the form, so the later key
  // press asks for the handle again.
  QWidget* formHandle = TControlAccess::Handle(f.Host.Form());
  QTest::mouseClick(formHandle, Qt::LeftButton, {}, QPoint(40, 40));
  TComponent* strip = f.Host.Form()->FindComponent("Herald1");
  QVERIFY(strip);
  QVERIFY(strip->IsDesigning());
  // A choice on the palette is good for one drop; the next click on the form selects again.
  QVERIFY(!f.Host.GetDropClass());
  QCOMPARE(window.Properties()->GetInstance(), strip);
  QCOMPARE(Q(window.Properties()->RowText("ColorTime")), QStringLiteral("1000"));

  // Edit as the user does; a bad value is refused with its message and changes nothing.
  QVERIFY(window.Properties()->EditRow("ColorTime", "1500"));
  QCOMPARE(Q(GetPropertyText(*strip, "ColorTime")), QStringLiteral("1500"));
  // The refusal must show in three places: the property keeps 1500, the row goes back to 1500, and
  // one more message is recorded.
  QVERIFY(!window.Properties()->EditRow("ColorTime", "soon"));
  QCOMPARE(f.Messages.size(), std::size_t(2));
  QCOMPARE(Q(GetPropertyText(*strip, "ColorTime")), QStringLiteral("1500"));
  QCOMPARE(Q(window.Properties()->RowText("ColorTime")), QStringLiteral("1500"));
  // The reading time and the messages kept are listed like the rest.
  QCOMPARE(Q(window.Properties()->RowText("PauseOnHover")), QStringLiteral("False"));
  QVERIFY(window.Properties()->EditRow("PauseOnHover", "True"));
  QVERIFY(window.Properties()->EditRow("HistorySize", "10"));
  QVERIFY(!window.Properties()->EditRow("HistorySize", "-1"));
  QCOMPARE(Q(window.Properties()->RowText("HistorySize")), QStringLiteral("10"));
  QCOMPARE(f.Messages.size(), std::size_t(3));
  QCOMPARE(Q(window.Properties()->RowText("NotifyInactive")), QStringLiteral("False"));
  QVERIFY(window.Properties()->EditRow("NotifyInactive", "True"));
  QCOMPARE(Q(GetPropertyText(*strip, "NotifyInactive")), QStringLiteral("True"));

  // With the pointer, a click selects what it hits: the form's empty part, the strip.
  QTest::mouseClick(formHandle, Qt::LeftButton, {}, QPoint(40, 40));
  // The strip has docked at the bottom although it was dropped at this very point, so the same
  // click now hits the empty form.
  QCOMPARE(f.Host.Selection(), f.Host.Form());
  QTest::mouseClick(TControlAccess::Handle(static_cast<TControl*>(strip)), Qt::LeftButton, {}, QPoint(30, 5));
  QCOMPARE(f.Host.Selection(), strip);

  // Save, then open: the opened form replaces the design form on the surface.
  QTemporaryDir dir;
  const String file = dir.filePath(QStringLiteral("designed.dfm")).toStdString();
  QVERIFY(window.SaveForm(file));
  QVERIFY(window.OpenForm(file));
  QCOMPARE(window.Surface()->GetForm(), f.Host.Form());
  QCOMPARE(Q(GetPropertyText(*f.Host.Form()->FindComponent("Herald1"), "ColorTime")), QStringLiteral("1500"));
  // A file that is missing is refused before the current form is given up: its strip is still
  // there.
  QVERIFY(!window.OpenForm(dir.filePath(QStringLiteral("missing.dfm")).toStdString()));
  QVERIFY(f.Host.Form()->FindComponent("Herald1"));

  // Through the file-open dialog: a cancel changes nothing, a choice opens the file.
  TWeakRef<TForm> opened(f.Host.Form());
  // The hook stands in for the dialog, and its result for the user's OK or Cancel; a real dialog
  // would block the test.
  TOpenDialog::SetExecuteHook([](TOpenDialog&) { return false; });
  QVERIFY(!window.BrowseForm());
  QCOMPARE(f.Host.Form(), opened.Get());
  TOpenDialog::SetExecuteHook([&](TOpenDialog& d) {
    d.SetFileName(file);
    return true;
  });
  QVERIFY(window.BrowseForm());
  // The hook is static and refers to the local variable file, so it must be removed before this
  // test returns.
  TOpenDialog::SetExecuteHook({});
  // The same file was opened again, but as a new form: the earlier one is freed.
  QVERIFY(!opened.Get());
  QVERIFY(f.Host.Form()->FindComponent("Herald1"));

  // The Delete key frees the selection; unloading clears the palette view.
  f.Host.Select(f.Host.Form()->FindComponent("Herald1"));
  // The key goes to the form's window, not to the strip's; what it deletes is the host's
  // selection.
  QTest::keyClick(TControlAccess::Handle(f.Host.Form()), Qt::Key_Delete);
  QVERIFY(!f.Host.Form()->FindComponent("Herald1"));
  // The window takes the library's path here, whereas the package manager's Unload takes the
  // package's name.
  QVERIFY(window.UnloadPackage(HERALD_PACKAGE));
  QCOMPARE(tabs->count(), 0);
  QVERIFY(window.Palette()->ShownClasses().empty());
}

// Runs the designer as a program of its own, so that its output, its exit code and the file it
// writes are checked as a script would see them.
void tst_Package::headlessCommandLine()
{
  QTemporaryDir dir;
  const QString form = dir.filePath(QStringLiteral("headless.dfm"));
  QProcess run;
  run.start(QStringLiteral(DESIGNER_PROGRAM), {"--headless", "--package", HERALD_PACKAGE, "--list", "--drop",
                                               "THerald@0,0", "--set", "Herald1.ColorTime=1500", "--write", form});
  // Also false if the program could not be started, so a wrong path fails here and not at the
  // comparisons below.
  QVERIFY(run.waitForFinished(60000));
  const QString out = QString::fromUtf8(run.readAllStandardOutput());
  QCOMPARE(run.exitCode(), 0);
  QVERIFY2(out.contains(QStringLiteral("package Herald (design-only)\n  requires vcl30\n  contains Herald\n"
                                       "  page Specials: THerald (bitmap 32x32)\n")),
           qPrintable(out));
  // If the program wrote no file, the text is empty and the next check fails. The indentation in
  // the expected lines shows nesting: two spaces for the strip inside the form, four for its
  // property.
  const QString text = Q(ReadFile(form.toStdString()));
  QVERIFY2(text.contains(QStringLiteral("  object Herald1: THerald\n")), qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("    ColorTime = 1500\n")));

  QProcess refused;
  refused.start(QStringLiteral(DESIGNER_PROGRAM), {"--headless", "--package", VCL_LIBRARY, "--list"});
  QVERIFY(refused.waitForFinished(60000));
  // A refused package has to reach the caller twice, as exit code 1 and as a message on standard
  // error.
  QCOMPARE(refused.exitCode(), 1);
  QVERIFY(QString::fromUtf8(refused.readAllStandardError()).contains(QStringLiteral("is not a package")));
}

QTEST_MAIN(tst_Package)
#include "tst_package.moc"
