/*
 * Checks that forms holding the strip survive being read and written. A form text goes through
 * ReadComponent into a TTestForm, the strip is fetched by name and examined, and
 * WriteComponentText turns the form back into text. Several tests then read that text into a
 * second form and demand that it writes the same text again, which catches values that shift a
 * little on each pass. Others check which properties are left out of the text, or that a bad text
 * raises EReadError and leaves the form with no components. The strip's class is registered in
 * initTestCase, before the tests read texts that name it.
 */
#include <QtTest>

#include "controls_p.h"
#include "edit.h"
#include "formfile.h"
#include "forms.h"
#include "herald.h"
#include "herald_p.h"
#include "panel.h"
#include "speedbutton.h"
#include "typinfo.h"

// A form class with handlers that form files bind by name.
class TTestForm : public TForm {
  VCL_CLASS_INFO
public:
  explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {}
  // The handlers ignore their sender and only count calls, so a test can tell which form's handler
  // ran and how often.
  void HeraldTimer(TObject*) { ++Timers; }
  void HeraldUnlock(TObject*) { ++Unlocks; }
  void HeraldClick(TObject*) { ++Clicks; }
  int Timers = 0;
  int Unlocks = 0;
  int Clicks = 0;
};

// Describes the class by hand: its name, its base, a factory and the handlers under the names used
// in form texts. A new handler has to be added to this list as well as to the class, or a line
// such as OnTimer = HeraldTimer has no name to bind to. The static local is built on the first
// call and shared afterwards.
const TClassInfo& TTestForm::StaticClassInfo()
{
  static const TClassInfo info("TTestForm", &TForm::StaticClassInfo(), FactoryOf<TTestForm>(), {},
                               {Method<TTestForm>("HeraldTimer", &TTestForm::HeraldTimer),
                                Method<TTestForm>("HeraldUnlock", &TTestForm::HeraldUnlock),
                                Method<TTestForm>("HeraldClick", &TTestForm::HeraldClick)});
  return info;
}

namespace {

String FormText(const String& heraldBody)
{
  return "object TestForm: TTestForm\n"
         "  object Herald1: THerald\n" +
         heraldBody +
         "  end\n"
         "end\n";
}

using D = THeraldDefaults;

// The cast is not checked at run time, so Herald1 must be a THerald in each text used with it. A
// null result stays null through the cast, which is why some tests verify the pointer first.
THerald* HeraldOf(TForm& form) { return static_cast<THerald*>(form.FindComponent("Herald1")); }

} // namespace

class tst_HeraldForm : public QObject {
  Q_OBJECT
private slots:
  // The reader gets only the class name THerald from the text, so the class must be known under
  // that name before the first read.
  void initTestCase() { RegisterClass(THerald::StaticClassInfo()); }
  void onlyStoredColourChanges();
  void freshStripStoresOnlyWhatIsAlwaysStored();
  void roundTrip();
  void readingTimeAndHistoryStoredOnlyAwayFromTheirDefaults();
  void warningTypesStoredOnlyAwayFromTheirDefault();
  void publishesEveryPropertyOfThePanel();
  void panelPropertyOnTheStripReadsBack_data();
  void panelPropertyOnTheStripReadsBack();
  void inheritedEntriesKeepTheirStoredRules();
  void shownFormKeepsItsStoredPlace();
  void controlOnTheStripKeepsItsTabOrder();
  void stripFreedFromItsDockingKeepsItsStoredBounds();
  void designedStripReadsNoMessageFile();
  void formSmallerThanItsFrameReadsBackItsSize_data();
  void formSmallerThanItsFrameReadsBackItsSize();
  void loadedTakesTheStoredColours();
  void controlInsideANonControlIsRefused_data();
  void controlInsideANonControlIsRefused();
  void badValuesAreRefusedWithTheirLine_data();
  void badValuesAreRefusedWithTheirLine();
};

void tst_HeraldForm::onlyStoredColourChanges()
{
  TTestForm form(nullptr);
  // One colour of six is stored. The other five, the alignment and the colour time must keep the
  // values set at creation, which shows that reading one entry does not disturb its neighbours.
  ReadComponent(FormText("    WarningBGColor0 = clRed\n"), &form, "test.dfm");
  THerald* h = HeraldOf(form);
  QVERIFY(h);
  QCOMPARE(h->GetParent(), static_cast<TWinControl*>(&form));
  QCOMPARE(h->GetWarningBGColor0(), clRed);
  QCOMPARE(h->GetWarningBGColor1(), D::WarningBGColor);
  QCOMPARE(h->GetWarningBGColor2(), D::WarningBGColor);
  for (TColor c : {h->GetWarningFGColor0(), h->GetWarningFGColor1(), h->GetWarningFGColor2()})
    QCOMPARE(c, D::WarningFGColor);
  QCOMPARE(h->GetAlign(), D::Align);
  QCOMPARE(h->GetColorTime(), D::ColorTime);
}

void tst_HeraldForm::freshStripStoresOnlyWhatIsAlwaysStored()
{
  TTestForm form(nullptr);
  auto* h = new THerald(&form);
  h->SetName("Herald1");
  h->SetParent(&form);
  const QString text = QString::fromStdString(WriteComponentText(form));
  // The line break is part of the match, so the whole number has to agree: "ColorTime = 300" alone
  // would also be found in "ColorTime = 3000".
  const auto line = [](const char* name, std::int64_t value) { return QString("%1 = %2\n").arg(name).arg(value); };
  const QString alwaysStored[] = {QString("Align = ") + AlignNames.NameOf(D::Align),
                                  line("LockButtonHeight", D::LockButtonHeight),
                                  line("LockButtonWidth", D::LockButtonWidth),
                                  "LockButtonTop = ", // centred by the resize
                                  line("LockButtonLeft", D::LockButtonLeft),
                                  line("LockButtonNumGlyphs", 1),
                                  line("ColorTime", D::ColorTime),
                                  line("WarningTime", D::WarningTime)};
  for (const QString& stored : alwaysStored) QVERIFY2(text.contains(stored), qPrintable(stored));
  // Names are searched as plain substrings, so one entry covers a numbered group: WarningBGColor
  // stands for WarningBGColor0 to WarningBGColor2. WarningType does not clash with WarningTime,
  // which is stored and must stay in the text.
  for (const char* defaulted : {"WarningBGColor", "WarningFGColor", "DoBeep", "UnlockKey", "MsgFile", "MsgText",
                                "LockButtonGlyph", "OnTimer", "OnUnlock", "PauseOnHover", "HistorySize", "WarningType",
                                "NotifyInactive"})
    QVERIFY2(!text.contains(defaulted), defaulted);
  // Nothing of the strip's own children is written.
  QCOMPARE(text.count("object "), 2);
}

void tst_HeraldForm::roundTrip()
{
  TTestForm form(nullptr);
  // The values are chosen to differ from what a fresh strip has where the later checks depend on
  // them. In the message lines a doubled quote stands for one, so 'it''s second' must come back as
  // it's second.
  const String text = FormText("    Caption = ' '\n"
                               "    LockButtonTop = 1\n"
                               "    LockButtonNumGlyphs = 2\n"
                               "    ColorTime = 300\n"
                               "    WarningTime = 2000\n"
                               "    WarningBGColor1 = clYellow\n"
                               "    WarningFGColor2 = $00123456\n"
                               "    DoBeep = False\n"
                               "    UnlockKey = 13\n"
                               "    PauseOnHover = True\n"
                               "    HistorySize = 25\n"
                               "    MsgText.Strings = (\n"
                               "      'first'\n"
                               "      'it''s second')\n"
                               "    OnTimer = HeraldTimer\n"
                               "    OnUnlock = HeraldUnlock\n");
  ReadComponent(text, &form, "test.dfm");
  THerald* h = HeraldOf(form);
  // Height and glyph are set in code after the read, so the written text has to carry state that
  // was not in the source text. The single black pixel tells the real picture from a blank one of
  // the same size.
  h->SetHeight(20);
  TBitmap glyph;
  glyph.SetSize(32, 16, clOlive);
  glyph.SetPixel(3, 3, clBlack);
  h->SetGlyph(&glyph);

  const String written = WriteComponentText(form);
  TTestForm again(nullptr);
  ReadComponent(written, &again, "again.dfm");
  THerald* g = HeraldOf(again);
  QVERIFY(g);
  // Going through the class's own property list means that a newly published property is covered
  // without a change here. Object and event properties are skipped; the message lines, the glyph
  // and the two handlers are checked by their content further down.
  for (const TPropInfo& p : THerald::StaticClassInfo().Properties()) {
    if (p.Kind == TPropKind::Object || p.Kind == TPropKind::Event) continue;
    QVERIFY2(p.Get(*h) == p.Get(*g), String(p.Name).c_str());
  }
  QCOMPARE(g->GetMsgText()->Lines(), (std::vector<String>{"first", "it's second"}));
  QCOMPARE(g->GetGlyph()->GetPixel(3, 3), clBlack);
  QCOMPARE(g->GetGlyph()->Width(), 32);
  QCOMPARE(g->GetLockButtonNumGlyphs(), 2);
  QCOMPARE(g->GetWarningFGColor2(), TColor(0x123456));
  QVERIFY(!g->GetDoBeep());
  QCOMPARE(g->GetUnlockKey(), Word(13));
  QVERIFY(g->GetPauseOnHover());
  QCOMPARE(g->GetHistorySize(), THeraldInt(25));
  // The events are fired by hand. The counts are read from the second form, which shows that the
  // names were bound to the form being read and not to the one that was written.
  g->GetOnTimer()(g);
  g->GetOnUnlock()(g);
  QCOMPARE(again.Timers, 1);
  QCOMPARE(again.Unlocks, 1);
  // Writing the copy must give the same text, which also covers whatever the single checks above
  // do not name.
  QCOMPARE(WriteComponentText(again), written);
}

void tst_HeraldForm::readingTimeAndHistoryStoredOnlyAwayFromTheirDefaults()
{
  TTestForm form(nullptr);
  auto* h = new THerald(&form);
  h->SetName("Herald1");
  h->SetParent(&form);
  // Five properties are moved away from their defaults, so each must now appear in the text. The
  // same form is then read back from text and from binary, since a property could survive one
  // format and be lost in the other.
  h->SetPauseOnHover(true);
  h->SetHistorySize(12);
  h->SetShowClose(true);
  h->SetActionCaption("Undo");
  h->SetNotifyInactive(true);
  QString text = QString::fromStdString(WriteComponentText(form));
  QVERIFY(text.contains("ActionCaption = 'Undo'"));
  QVERIFY(text.contains("PauseOnHover = True"));
  QVERIFY(text.contains("HistorySize = 12"));
  QVERIFY(text.contains("ShowClose = True"));
  QVERIFY(text.contains("NotifyInactive = True"));
  // Its parts are the strip's own, not the form's: written as properties only.
  QVERIFY(!text.contains("TButton"));
  TTestForm read(nullptr);
  ReadComponent(text.toStdString(), &read, "read.dfm");
  QVERIFY(HeraldOf(read)->GetShowClose());
  QVERIFY(HeraldOf(read)->GetNotifyInactive());
  QCOMPARE(QString::fromStdString(HeraldOf(read)->GetActionCaption()), QString("Undo"));
  const String binary = WriteComponentBinary(form);
  TTestForm readBinary(nullptr);
  ReadComponent(binary, &readBinary, "read.bin");
  QVERIFY(HeraldOf(readBinary)->GetShowClose());
  QVERIFY(HeraldOf(readBinary)->GetNotifyInactive());
  QCOMPARE(QString::fromStdString(HeraldOf(readBinary)->GetActionCaption()), QString("Undo"));
  // Whether a property is stored depends on its present value, not on whether it was ever set:
  // back at the defaults, all five must vanish from the text.
  h->SetPauseOnHover(false);
  h->SetHistorySize(0);
  h->SetShowClose(false);
  h->SetActionCaption("");
  h->SetNotifyInactive(false);
  text = QString::fromStdString(WriteComponentText(form));
  QVERIFY(!text.contains("ActionCaption"));
  QVERIFY(!text.contains("PauseOnHover"));
  QVERIFY(!text.contains("HistorySize"));
  QVERIFY(!text.contains("ShowClose"));
  QVERIFY(!text.contains("NotifyInactive"));
  // A form file of a strip without them reads them as their defaults.
  TTestForm plain(nullptr);
  ReadComponent(FormText("    ColorTime = 300\n"), &plain, "plain.dfm");
  QVERIFY(!HeraldOf(plain)->GetPauseOnHover());
  QCOMPARE(HeraldOf(plain)->GetHistorySize(), THeraldInt(0));
  QVERIFY(!HeraldOf(plain)->GetShowClose());
  QVERIFY(!HeraldOf(plain)->GetNotifyInactive());
  QVERIFY(HeraldOf(plain)->GetActionCaption().empty());
}

void tst_HeraldForm::warningTypesStoredOnlyAwayFromTheirDefault()
{
  TTestForm form(nullptr);
  auto* h = new THerald(&form);
  h->SetName("Herald1");
  h->SetParent(&form);
  // Two of the three types are set and the third is left alone, so one text shows both the stored
  // and the omitted case.
  h->SetWarningType0(mtError);
  h->SetWarningType1(mtConfirmation);
  const QString text = QString::fromStdString(WriteComponentText(form));
  QVERIFY(text.contains("WarningType0 = mtError\n"));
  QVERIFY(text.contains("WarningType1 = mtConfirmation\n"));
  QVERIFY(!text.contains("WarningType2"));
  // Both formats go through the same call under the same file name, so the reader has only the
  // content to tell text from binary.
  for (const String& written : {text.toStdString(), WriteComponentBinary(form)}) {
    TTestForm read(nullptr);
    ReadComponent(written, &read, "read.dfm");
    QCOMPARE(HeraldOf(read)->GetWarningType0(), mtError);
    QCOMPARE(HeraldOf(read)->GetWarningType1(), mtConfirmation);
    QCOMPARE(HeraldOf(read)->GetWarningType2(), THeraldDefaults::WarningType);
  }
  // Set back to the default, it is no longer written.
  h->SetWarningType0(mtCustom);
  h->SetWarningType1(mtCustom);
  QVERIFY(!QString::fromStdString(WriteComponentText(form)).contains("WarningType"));
}

// The strip is a panel: what a panel publishes, the strip publishes too, with the
// same defaults; only Align is the strip's own (always stored, bottom at creation).
void tst_HeraldForm::publishesEveryPropertyOfThePanel()
{
  // Compares the two property lists entry by entry, starting from the panel's. The strip may
  // publish more than the panel, but a panel property that it lacks or publishes with another kind
  // fails here under its name.
  const TClassInfo& strip = THerald::StaticClassInfo();
  QVERIFY(strip.InheritsFrom(TPanel::StaticClassInfo()));
  for (const TPropInfo& p : TPanel::StaticClassInfo().Properties()) {
    const TPropInfo* q = strip.FindProperty(p.Name);
    QVERIFY2(q, String(p.Name).c_str());
    QVERIFY2(q->Kind == p.Kind, String(p.Name).c_str());
    // Align must have no default on the strip, which is what makes it always stored. For the
    // others, the presence of a default is compared before its value, so a default is dereferenced
    // only when both entries have one.
    if (p.Name == "Align")
      QVERIFY(!q->Default);
    else
      QVERIFY2(bool(q->Default) == bool(p.Default) && (!p.Default || *q->Default == *p.Default),
               String(p.Name).c_str());
  }
}

// Each line serves as input and is then searched for in the output, so it must be spelled exactly
// as the writer spells it. For a property stored only away from its default, the value must also
// differ from that default, or it would not be written.
void tst_HeraldForm::panelPropertyOnTheStripReadsBack_data()
{
  QTest::addColumn<QString>("line");
  QTest::newRow("BevelOuter") << "BevelOuter = bvNone";
  QTest::newRow("BevelInner") << "BevelInner = bvLowered";
  QTest::newRow("BevelWidth") << "BevelWidth = 3";
  QTest::newRow("BorderWidth") << "BorderWidth = 2";
  QTest::newRow("Hint") << "Hint = 'What went wrong'";
  QTest::newRow("ShowHint") << "ShowHint = True";
  QTest::newRow("ParentShowHint") << "ParentShowHint = False";
  QTest::newRow("ParentColor") << "ParentColor = True";
  QTest::newRow("Visible") << "Visible = False";
  QTest::newRow("OnClick") << "OnClick = HeraldClick";
}

void tst_HeraldForm::panelPropertyOnTheStripReadsBack()
{
  QFETCH(QString, line);
  TTestForm form(nullptr);
  ReadComponent(FormText("    " + line.toStdString() + "\n"), &form, "panel.dfm");
  THerald* h = HeraldOf(form);
  QVERIFY(h);
  const QString written = QString::fromStdString(WriteComponentText(form));
  QVERIFY2(written.contains("    " + line + "\n"), qPrintable(written));
  // Finding the event's name in the text does not prove that it works, so this row also clicks the
  // strip and expects one call.
  if (line.startsWith("OnClick")) {
    h->Click();
    QCOMPARE(form.Clicks, 1);
  }
  TTestForm again(nullptr);
  ReadComponent(written.toStdString(), &again, "again.dfm");
  QCOMPARE(QString::fromStdString(WriteComponentText(again)), written);
}

// The strip's copies of the panel's entries had drifted: TabOrder was written for a
// strip without a parent, Color for a strip that takes its parent's.
void tst_HeraldForm::inheritedEntriesKeepTheirStoredRules()
{
  TTestForm form(nullptr);
  // The form gets its colour before the strip is read, so that ParentColor = True has a
  // distinctive colour to take over.
  form.SetColor(clAqua);
  ReadComponent(FormText("    ParentColor = True\n"), &form, "parent.dfm");
  THerald* h = HeraldOf(form);
  QCOMPARE(h->GetColor(), clAqua);
  const TPropInfo* color = THerald::StaticClassInfo().FindProperty("Color");
  QVERIFY(!color->IsStored(*h));

  // Made without owner or parent, this strip has no place in a tab order, so there is nothing
  // worth storing.
  THerald loose(nullptr);
  QVERIFY(!THerald::StaticClassInfo().FindProperty("TabOrder")->IsStored(loose));
}

// Showing a form reported a move made before the frame's size was known, so each
// write and read of a shown form moved it by the frame.
void tst_HeraldForm::shownFormKeepsItsStoredPlace()
{
  // Written out in full because FormText cannot set properties of the form itself, and Visible =
  // True is needed to show it.
  const String text = "object TestForm: TTestForm\n"
                      "  Left = 100\n"
                      "  Top = 50\n"
                      "  Visible = True\n"
                      "  object Herald1: THerald\n"
                      "  end\n"
                      "end\n";
  TTestForm form(nullptr);
  ReadComponent(text, &form, "shown.dfm");
  // Lets the pending show and move events arrive before the position is read; a shift by the frame
  // would only be seen after them.
  QApplication::processEvents();
  QVERIFY(TControlAccess::Handle(&form)->isVisible());
  QCOMPARE(form.GetLeft(), 100);
  QCOMPARE(form.GetTop(), 50);
  const String written = WriteComponentText(form);
  // The second form is shown too and gets its events before it is written, so a shift on either
  // pass makes the texts differ.
  TTestForm again(nullptr);
  ReadComponent(written, &again, "again.dfm");
  QApplication::processEvents();
  QCOMPARE(WriteComponentText(again), written);
}

// The strip holds a key edit of its own, which no form file names: sorting the
// controls without a stored tab order after the others moved a control put on the
// strip from place 1 to place 0.
void tst_HeraldForm::controlOnTheStripKeepsItsTabOrder()
{
  TTestForm form(nullptr);
  // Edit1 is nested in the strip, so its tab order counts among the strip's children. Place 0
  // belongs to the strip's own key edit, and the stored 1 is therefore the first place left.
  ReadComponent(FormText("    object Edit1: TEdit\n"
                             "      TabOrder = 1\n"
                             "    end\n"),
                    &form, "strip.dfm");
  auto* edit = dynamic_cast<TWinControl*>(form.FindComponent("Edit1"));
  QVERIFY(edit);
  QCOMPARE(edit->GetTabOrder(), 1);
  QCOMPARE(Inside(HeraldOf(form)).KeyEdit()->GetTabOrder(), 0);
  const String written = WriteComponentText(form);
  TTestForm again(nullptr);
  ReadComponent(written, &again, "again.dfm");
  QCOMPARE(WriteComponentText(again), written);
}

// The strip is made bottom-aligned and its bounds come before its alignment in the
// file: docked at once, it was moved to the bottom and stayed there once Align = alNone
// freed it.
void tst_HeraldForm::stripFreedFromItsDockingKeepsItsStoredBounds()
{
  TTestForm form(nullptr);
  // The order of the lines is the point of the test: the bounds come first, while the strip still
  // has the bottom alignment from its creation, and Align = alNone comes last.
  ReadComponent(FormText("    Left = 12\n"
                             "    Top = 34\n"
                             "    Width = 150\n"
                             "    Height = 22\n"
                             "    Align = alNone\n"),
                    &form, "free.dfm");
  THerald* strip = HeraldOf(form);
  QCOMPARE(strip->GetAlign(), alNone);
  // Left, top, width and height are compared as one list, so a failure in any of them fails the
  // check.
  QCOMPARE(QList<int>({strip->GetLeft(), strip->GetTop(), strip->GetWidth(), strip->GetHeight()}),
           QList<int>({12, 34, 150, 22}));
  // A docked one is docked once it is read, whatever its stored bounds.
  TTestForm docked(nullptr);
  ReadComponent(FormText("    Left = 12\n"
                             "    Top = 34\n"
                             "    Width = 150\n"
                             "    Height = 22\n"),
                    &docked, "docked.dfm");
  strip = HeraldOf(docked);
  // Without an Align line the strip stays docked at the bottom. The stored left of 12 and width of
  // 150 give way to 0 and the full client width. The vertical place is checked by the bottom edge,
  // so a strip 22 high must start 22 above the client height and not at 34.
  QCOMPARE(strip->GetLeft(), 0);
  QCOMPARE(strip->GetWidth(), docked.ClientWidth());
  QCOMPARE(strip->GetTop() + strip->GetHeight(), docked.ClientHeight());
}

// In a design host the message file is the running program's (a name relative to its
// folder): a missing one stopped the form from opening, and lines read from one would
// have been stored in the form as the strip's own.
void tst_HeraldForm::designedStripReadsNoMessageFile()
{
  TTestForm form(nullptr);
  // Has to come before the read, since the message file is dealt with while the text is being
  // read.
  form.SetDesigning(true);
  ReadComponent(FormText("    MsgFile = 'no-such-file.msg'\n"), &form, "design.dfm");
  QCOMPARE(HeraldOf(form)->GetMsgText()->Count(), 0);
  // The same text read by a form that is not being designed must still fail, and with EFOpenError,
  // so the leniency is limited to the design host.
  TTestForm running(nullptr);
  QVERIFY_THROWS_EXCEPTION(EFOpenError,
                           ReadComponent(FormText("    MsgFile = 'no-such-file.msg'\n"), &running, "run.dfm"));
}

// The client size cannot go below 0: a smaller outer size left Height and
// ClientHeight disagreeing, and the form read back taller than it was written.
void tst_HeraldForm::formSmallerThanItsFrameReadsBackItsSize_data()
{
  // The values must stay below the frame's own height and width, or the rows no longer reach the
  // lower limit.
  QTest::addColumn<QString>("size");
  QTest::newRow("height below the frame") << "Height = 10";
  QTest::newRow("negative height") << "Height = -13";
  QTest::newRow("width below the frame") << "Width = 3";
}

void tst_HeraldForm::formSmallerThanItsFrameReadsBackItsSize()
{
  QFETCH(QString, size);
  TTestForm form(nullptr);
  ReadComponent("object TestForm: TTestForm\n  " + size.toStdString() + "\nend\n", &form, "small.dfm");
  // The outer size must be raised to at least the frame, and the client size must be exactly the
  // outer size less the frame. For Height = 10, a form raised to just the frame height has a
  // client height of 0, and both numbers still agree.
  QVERIFY(form.GetHeight() >= TForm::FrameHeight);
  QVERIFY(form.GetWidth() >= TForm::FrameWidth);
  QCOMPARE(form.GetClientHeight(), form.GetHeight() - TForm::FrameHeight);
  QCOMPARE(form.GetClientWidth(), form.GetWidth() - TForm::FrameWidth);
  const String written = WriteComponentText(form);
  TTestForm again(nullptr);
  ReadComponent(written, &again, "again.dfm");
  QCOMPARE(WriteComponentText(again), written);
}

void tst_HeraldForm::loadedTakesTheStoredColours()
{
  TTestForm form(nullptr);
  // The strip keeps a background and a font colour aside as saved values. They must be the ones
  // from the file, not those it had when it was created, so both stored colours differ from each
  // other and are checked through Inside.
  ReadComponent(FormText("    Color = clAqua\n"
                             "    Font.Color = clNavy\n"
                             "    ParentFont = False\n"),
                    &form, "test.dfm");
  THerald* h = HeraldOf(form);
  QCOMPARE(Inside(h).SavedColor(), clAqua);
  QCOMPARE(Inside(h).SavedFontColor(), clNavy);
}

// A control nested in a component that holds no controls was left without a parent:
// shown nowhere, and written back at another place in the form.
void tst_HeraldForm::controlInsideANonControlIsRefused_data()
{
  QTest::addColumn<QString>("holder");
  QTest::newRow("in a timer") << "TTimer";
  QTest::newRow("in a speed button") << "TSpeedButton";
}

void tst_HeraldForm::controlInsideANonControlIsRefused()
{
  QFETCH(QString, holder);
  TTestForm form(nullptr);
  const String text = "object TestForm: TTestForm\n"
                      "  object Holder1: " +
                      holder.toStdString() +
                      "\n"
                      "    object Edit1: TEdit\n"
                      "    end\n"
                      "  end\n"
                      "end\n";
  // The exception is caught by hand because its message is compared word for word. QFAIL returns
  // from the test, so a read that wrongly succeeds does not go on to the count below.
  try {
    ReadComponent(text, &form, "nested.dfm");
    QFAIL("no error");
  } catch (const EReadError& e) {
    QCOMPARE(QString::fromStdString(e.Message()),
             "nested.dfm line 3: Control Edit1 cannot be put on Holder1, which holds no controls");
  }
  // Holder1 stands before the line that fails, so a count of 0 shows that an aborted read leaves
  // nothing half built on the form.
  QCOMPARE(form.ComponentCount(), 0);
}

void tst_HeraldForm::badValuesAreRefusedWithTheirLine_data()
{
  QTest::addColumn<QString>("body");
  QTest::addColumn<QString>("words");
  QTest::newRow("unknown property") << "    Shout = 1\n"
                                    << "line 3";
  QTest::newRow("string for integer") << "    ColorTime = 'soon'\n"
                                      << "line 3";
  // 65535 is the largest 16-bit value. Cut down to 16 bits, 65536 would become 0 and be taken as a
  // valid key without notice, so it has to be refused before it is narrowed.
  QTest::newRow("unlock key past 16 bits") << "    UnlockKey = 65536\n"
                                           << "line 3";
  QTest::newRow("negative history size") << "    HistorySize = -1\n"
                                         << "line 3: HistorySize must be at least 0, not -1";
  QTest::newRow("glyph count 5") << "    LockButtonNumGlyphs = 5\n"
                                 << "line 3";
  QTest::newRow("unknown colour") << "    WarningBGColor0 = clPlaid\n"
                                  << "line 3";
  QTest::newRow("unknown message type") << "    WarningType1 = mtShout\n"
                                        << "line 3";
  QTest::newRow("unknown method") << "    OnTimer = NoSuchHandler\n"
                                  << "line 3";
  QTest::newRow("bad bitmap") << "    LockButtonGlyph.Data = {0400000001020304}\n"
                              << "line 3";
}

void tst_HeraldForm::badValuesAreRefusedWithTheirLine()
{
  QFETCH(QString, body);
  QFETCH(QString, words);
  TTestForm form(nullptr);
  try {
    ReadComponent(FormText(body.toStdString()), &form, "bad.dfm");
    QFAIL("no error");
  } catch (const EReadError& e) {
    // The message must name the place and also begin with the file name passed to ReadComponent,
    // so that a user can find the faulty line.
    QVERIFY2(QString::fromStdString(e.Message()).contains(words), e.Message().c_str());
    QVERIFY2(QString::fromStdString(e.Message()).startsWith("bad.dfm"), e.Message().c_str());
  }
  // The strip's own line comes before the bad value, so the strip must be gone again after the
  // error.
  QCOMPARE(form.ComponentCount(), 0);
}

// Supplies main with the application object that the forms need for their windows. The moc file is
// included below because the test class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(tst_HeraldForm)
#include "tst_heraldform.moc"
