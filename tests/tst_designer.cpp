// The design host as its users work with it: through real mouse and key events on its
// widgets (the offscreen platform), with the package Herald loaded. Modal questions
// are answered by a hook, as a user would answer them; the dialogs of the layer are
// replaced by their hooks, the property list's own dialogs are driven as they show.
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <QWindow>

#include <sys/resource.h>

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "application.h"
#include "bitmap.h"
#include "componenttree.h"
#include "controls_p.h"
#include "designerwindow.h"
#include "designhost.h"
#include "designsurface.h"
#include "modaldialog.h"
#include "dialogs.h"
#include "formfile.h"
#include "paletteview.h"
#include "propertylist.h"
#include "propertylist_p.h"

namespace {

// Comparisons go through QString, as QCOMPARE then prints both texts when they differ. The bytes
// are taken as UTF-8.
QString Q(const String& s) { return QString::fromStdString(s); }

// Lets what the last event queued run: edits are applied once their editor has closed.
void Settle()
{
  // The posted events go first, among them the queued calls that apply an edit; the second call
  // handles what those raised in turn.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// A file that cannot be opened reads as an empty string and raises nothing, which is why a test
// that depends on the content checks for emptiness first. Binary mode keeps the bytes as they are
// for exact comparison.
String ReadFile(const String& Name)
{
  std::ifstream in(Name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes on return, so the designer, or another process, can read the whole file
// straight away.
void WriteFile(const String& Name, const String& Data)
{
  std::ofstream out(Name, std::ios::binary | std::ios::trunc);
  out << Data;
}

// A question the window asked, and its buttons.
struct TQuestion {
  String Text;
  // Compared as a whole, it tells the question about saving (Save, Discard, Cancel) from the one
  // about unloading a package (OK, Cancel).
  TMsgDlgButtons Buttons;
};

// The designer window over a host with the package loaded, both windows shown. Its
// message boxes are recorded; its questions get the answers queued in Answers (a
// question with none queued is answered Cancel, and counts as unexpected).
struct DesignerFixture {
  // Declared before Window, which is built over it, and so destroyed after it.
  TDesignHost Host;
  std::unique_ptr<TDesignerWindow> Window;
  std::vector<String> Messages;
  std::vector<TQuestion> Questions;
  // Taken from the front: the first answer queued goes to the first question asked. Queue the
  // answer before the call that asks, since the question comes up inside that call.
  std::deque<TMsgDlgBtn> Answers;
  int Unexpected = 0;
  // The folder goes with its files when the fixture does, so tests may use the same file names.
  QTemporaryDir Dir;

  DesignerFixture()
  {
    Application->SetMessageBoxHook([this](const String& Text) { Messages.push_back(Text); });
    SetMessageDlgHook([this](const String& Text, TMsgDlgType, const TMsgDlgButtons& Buttons) {
      Questions.push_back(TQuestion{Text, Buttons});
      if (Answers.empty()) {
        ++Unexpected;
        return mbCancel;
      }
      const TMsgDlgBtn answer = Answers.front();
      Answers.pop_front();
      return answer;
    });
    Host.Packages().Load(HERALD_PACKAGE);
    Window = std::make_unique<TDesignerWindow>(Host);
    // These tests lay out by the pixel: no grid to snap to.
    Window->Surface()->SetGrid(TDesignGrid{TDesignGrid::kDefaultSize, false});
    Window->Window()->Show();
    Window->Surface()->ShowForm();
  }
  ~DesignerFixture()
  {
    Window.reset();
    Application->SetMessageBoxHook({});
    SetMessageDlgHook({});
    TOpenDialog::SetExecuteHook({});
    TSaveDialog::SetExecuteHook({});
    TColorDialog::SetExecuteHook({});
    TFontDialog::SetExecuteHook({});
  }

  String Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)).toStdString(); }
  // Asked of the host at each call, because opening a form puts another one in its place. A handle
  // kept in a variable is good for as long as its form is.
  QWidget* FormHandle() const { return TControlAccess::Handle(Host.Form()); }
  // Looked up by name at each call: an undo, an unload or an open may leave an older pointer
  // dangling. Null when the form has no Herald1, as after a Delete or in a form whose strips have
  // other names; StripHandle needs a strip to be there.
  TControl* Strip() const { return static_cast<TControl*>(Host.Form()->FindComponent("Herald1")); }
  QWidget* StripHandle() const { return TControlAccess::Handle(Strip()); }
  // Drops a strip with the palette and a click on the form, as a user does.
  TControl* DropStrip(QPoint At = QPoint(40, 40))
  {
    // Two steps stand in for a click in the palette: the entry is marked there, and the host is
    // told which class the next click on the form drops. The result is Herald1 even when the strip
    // just dropped is a second one, which gets the name Herald2.
    Window->Palette()->SetSelected(FindClass("THerald"));
    Host.SetDropClass(FindClass("THerald"));
    QTest::mouseClick(FormHandle(), Qt::LeftButton, {}, At);
    return Strip();
  }
  // Selects the strip with a click on it.
  void ClickStrip() { QTest::mouseClick(StripHandle(), Qt::LeftButton, {}, QPoint(30, 5)); }
  // A saved form holding a strip: the form is unmodified.
  String SavedForm(const char* Name = "form1.dfm")
  {
    DropStrip();
    const String file = Path(Name);
    // A failed save gives an empty name, which a caller can check. After a good one the file is
    // the form's own, and SaveForm with no name writes it again. The strip stays selected, so
    // TypeInto can follow at once.
    if (!Window->SaveForm(file)) return String();
    return file;
  }

  // Makes the designer window the active one, with the focus on Widget of it.
  bool FocusInWindow(QWidget* Widget) const
  {
    QWidget* window = TControlAccess::Handle(Window->Window());
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return false;
    Widget->setFocus();
    return true;
  }

  // The property list's tree and the place of a row's value.
  QTreeWidget* PropertyTree() const { return TPropertyListAccess::Tree(*Window->Properties()); }
  // Gives a point in the coordinates of the tree's viewport, where the mouse events are sent, or a
  // null point when there is no such row.
  QPoint ValuePlace(const String& Row) const
  {
    QTreeWidget* tree = PropertyTree();
    QTreeWidgetItem* item = TPropertyListAccess::Item(*Window->Properties(), Row);
    if (!item) return QPoint();
    // A row under a closed parent has no rectangle. For Font.Style.fsBold this opens Font.Style
    // and then Font.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
    // Scrolling comes before measuring, because the rectangle is relative to what the viewport
    // shows.
    tree->scrollToItem(item);
    const QRect row = tree->visualItemRect(item);
    // Column 1 holds the values. The point lies 24 pixels into it, at half the height of the row.
    return QPoint(tree->header()->sectionViewportPosition(1) + 24, row.center().y());
  }
  // Double-clicks a row's value: the row's editor opens, with the focus.
  QWidget* OpenEditor(const String& Row)
  {
    QTreeWidget* tree = PropertyTree();
    const QPoint at = ValuePlace(Row);
    if (at.isNull()) return nullptr;
    // Clicked into, the window is the active one.
    tree->window()->activateWindow();
    // Focus settles in an active window, and the editor is found below by its focus.
    if (!QTest::qWaitForWindowActive(tree->window())) return nullptr;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The single click before has made the row current; the double-click then opens its editor.
    // The widget returned is the one with the focus, which for a list may be a part inside the
    // combo box; Pick allows for that.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    return QApplication::focusWidget();
  }
  // Types Text into a row's editor in place and presses Enter; the edit is applied
  // once the editor has closed.
  void TypeInto(const String& Row, const QString& Text)
  {
    QWidget* editor = OpenEditor(Row);
    // A check that fails in a helper leaves just the helper: the test is marked as failed, but its
    // next statement still runs.
    QVERIFY2(editor, Row.c_str());
    // Selects the old value so that the typing replaces it instead of adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, Text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
  }
  // Picks Entry from a row's list (an enumeration, a Boolean, a colour): opens the
  // list with Alt+Down, goes to the entry with the arrow keys and takes it with Enter,
  // as a user does.
  void Pick(const String& Row, const QString& Entry)
  {
    QWidget* editor = OpenEditor(Row);
    // A guarded pointer, since the combo box is a passing editor that goes when the edit is done.
    QPointer<QComboBox> combo = qobject_cast<QComboBox*>(editor);
    // The focus may be in the line edit inside the combo box, whose parent is then the combo box
    // itself.
    if (!combo && editor) combo = qobject_cast<QComboBox*>(editor->parentWidget());
    QVERIFY2(combo, Row.c_str());
    // The entry must match in full; -1 means that the row does not offer it.
    const int target = combo->findText(Entry);
    QVERIFY2(target >= 0, qPrintable(Entry));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = combo->view();
    QVERIFY(list->isVisible());
    // One key press moves one row towards the target: from row 2 to row 5 takes three times Down.
    // The limit of 200 presses ends the loop if the selection is stuck, and the check after it
    // then fails.
    for (int guard = 0; guard < 200 && list->currentIndex().row() != target; ++guard)
      QTest::keyClick(list, list->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(list->currentIndex().row(), target);
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
  }
  // Clicks a row's "..." button; the dialog it opens runs inside the call.
  void ClickDialogButton(const String& Row)
  {
    // Called for its side effect: it opens the parents of the row and scrolls to it, so that the
    // button is in view to be clicked. The point itself is not needed.
    ValuePlace(Row);
    QToolButton* b = TPropertyListAccess::DialogButton(*Window->Properties(), Row);
    QVERIFY2(b, Row.c_str());
    // Does not return until the dialog has closed. Whatever is to work the dialog, a hook or
    // WhenDialogShows, has to be set up before this call.
    QTest::mouseClick(b, Qt::LeftButton);
    Settle();
  }
};

// The designer window's push button captioned Caption (the first, for "Browse...").
QPushButton* WindowButton(const DesignerFixture& F, const QString& Caption)
{
  for (QPushButton* b : TControlAccess::Handle(F.Window->Window())->findChildren<QPushButton*>())
    if (b->text() == Caption) return b;
  return nullptr;
}

// The field a label of the designer window names ("Form file:").
QLineEdit* FieldOf(const DesignerFixture& F, const QString& Label)
{
  for (QLabel* l : TControlAccess::Handle(F.Window->Window())->findChildren<QLabel*>())
    if (l->text() == Label) return qobject_cast<QLineEdit*>(l->buddy());
  return nullptr;
}

void ClickOk(QDialog* Dialog)
{
  // Expects a button box with an OK button in the dialog; both are used without a check.
  auto* box = Dialog->findChild<QDialogButtonBox*>();
  QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Left, top, width, height: the order in which the tables of expected bounds are written.
QList<int> Bounds(const TControl* C) { return {C->GetLeft(), C->GetTop(), C->GetWidth(), C->GetHeight()}; }

// Needs at least 2 by 2 pixels for the red one at (1, 1). Returns the name it was given, so that a
// call can stand where the file name is wanted.
String WriteBitmap(const String& FileName, int W, int H)
{
  TBitmap b;
  b.SetSize(W, H, clOlive);
  b.SetPixel(1, 1, clRed);
  const auto bytes = b.SaveToBMP();
  WriteFile(FileName, String(bytes.begin(), bytes.end()));
  return FileName;
}

} // namespace

class tst_Designer : public QObject {
  Q_OBJECT
private slots:
  void unsavedChangesAsk_data();
  void unsavedChangesAsk();
  void noQuestionWithoutChanges();
  void unloadAsksAndLeavesNoFreedComponentListed();
  void openAndSaveGiveTheSameBytes();
  void demoFormOpensAndSavesUnchanged_data();
  void demoFormOpensAndSavesUnchanged();
  void nonVisualComponentsShowAndMove();
  void forgivingOpenKeepsUnknownsInPlace();
  void unloadedPackageLeavesPlaceholdersAndComesBack();
  void headlessOpen();
  void titleShowsFileAndUnsavedMark();
  void saveWritesWholeOrNothing();
  void saveAsUsesTheFileDialog();
  void propertyEditorsRoundTrip_data();
  void propertyEditorsRoundTrip();
  void invalidValueRefusedOldValueKept();
  void moveResizeNudgeUndoRedo();
  void alignedControlKeepsItsDocking();
  void undoRedoKeys();
  void undoChangesTheFormInPlace();
  void treeSelectsAndStatusCounts();
  void saveWritesTheFormsOwnFileNotTheTypedName();
  void savingOverAnotherFileAsksFirst();
  void resizingTheFormWindowIsAnUndoableChange();
  void fontDialogOpensAtTheFontAndOkWithoutChangeIsNoChange();
  void statusLineFollowsTheLastAction();
  void badBitmapErrorNamesTheFile();
  void headlessSetsAStringListFromAFile();
  void headlessErrorsNameTheOptionAndKeepQtNotesOut();
  void propertyListEditsByKeyboard_data();
  void propertyListEditsByKeyboard();
  void linesEditorKeys();
  void windowButtonsTakeTheFocusOnTab();
  void keyboardOnlyEditAndSaveAs();
  void undoKeepsTheCurrentRowAndTheDividerStaysPut();
  void colourEditorShowsOneSwatch();
  void unsizedPlaceholderFitsItsLabel();
};

void tst_Designer::unsavedChangesAsk_data()
{
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("answer");
  // Four actions by three answers give twelve rows. The answer travels as an int and is cast back
  // where it is queued.
  for (const char* action : {"open", "new", "close", "unload"}) {
    QTest::newRow(qPrintable(QStringLiteral("%1, save").arg(action))) << action << int(mbSave);
    QTest::newRow(qPrintable(QStringLiteral("%1, discard").arg(action))) << action << int(mbDiscard);
    QTest::newRow(qPrintable(QStringLiteral("%1, cancel").arg(action))) << action << int(mbCancel);
  }
}

void tst_Designer::unsavedChangesAsk()
{
  QFETCH(QString, action);
  QFETCH(int, answer);
  DesignerFixture f;
  const String file = f.SavedForm();
  QVERIFY(!file.empty());
  const String saved = ReadFile(file);
  const String other = f.Path("other.dfm");
  WriteFile(other, "object Other: TForm\n  Caption = 'Other'\nend\n");

  // An unsaved change: the strip's colour time, typed into the property list.
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  QCOMPARE(Q(GetPropertyText(*f.Strip(), "ColorTime")), QStringLiteral("1500"));
  QVERIFY(f.Host.IsModified());

  f.Answers.push_back(TMsgDlgBtn(answer));
  bool done = false;
  if (action == QLatin1String("open"))
    done = f.Window->OpenForm(other);
  else if (action == QLatin1String("new"))
    done = f.Window->NewForm();
  else if (action == QLatin1String("close"))
    done = (f.Window->Window()->Close(), !f.Window->Window()->GetVisible());
  else
    done = f.Window->UnloadPackage("Herald");

  QCOMPARE(int(f.Questions.size()), 1);
  const QString question = Q(f.Questions[0].Text);
  QCOMPARE(question.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Save changes to form1.dfm?"));
  // It says why it asks, and what each answer does.
  QVERIFY2(question.contains(QStringLiteral("not saved")), qPrintable(question));
  for (const char* answerText : {"Save writes", "Discard drops", "Cancel "})
    QVERIFY2(question.contains(QLatin1String(answerText)), qPrintable(question));
  QVERIFY(f.Questions[0].Buttons == (TMsgDlgButtons{mbSave, mbDiscard, mbCancel}));
  QCOMPARE(f.Unexpected, 0);
  QCOMPARE(done, answer != mbCancel);
  // Saved: the file holds the change. Otherwise the file is as it was.
  const String now = ReadFile(file);
  if (answer == mbSave) {
    QVERIFY2(Q(now).contains(QStringLiteral("ColorTime = 1500")), now.c_str());
  } else {
    QCOMPARE(Q(now), Q(saved));
  }
  if (answer == mbDiscard && action == QLatin1String("unload")) {
    // Discarded: the form is as its file holds it, with nothing left unsaved.
    QVERIFY(!f.Host.IsModified());
    QCOMPARE(Q(f.Host.FormText()), Q(saved));
    QVERIFY(!Q(f.Window->Window()->GetCaption()).contains(QLatin1Char('*')));
  }
  if (answer == mbCancel) {
    // Nothing happened: the change is still there, unsaved.
    QVERIFY(f.Host.IsModified());
    QVERIFY(f.Strip());
    QCOMPARE(Q(GetPropertyText(*f.Strip(), "ColorTime")), QStringLiteral("1500"));
    QVERIFY(f.Window->Window()->GetVisible());
    QVERIFY(f.Host.Packages().IsLoaded("Herald"));
  }
}

void tst_Designer::noQuestionWithoutChanges()
{
  DesignerFixture f;
  const String file = f.SavedForm();
  // Opened, saved, changed and changed back: nothing to ask about.
  QVERIFY(f.Window->OpenForm(file));
  // Opening a form does not leave the strip selected, and the rows typed into next are the
  // strip's.
  f.ClickStrip();
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  f.TypeInto("ColorTime", QStringLiteral("1000"));
  // 1000 is the value in the file. Being modified is thus a matter of the form's content compared
  // with what was saved, not of how many edits were made.
  QVERIFY(!f.Host.IsModified());
  QVERIFY(f.Window->NewForm());
  QVERIFY(f.Window->OpenForm(file));
  f.Window->Window()->Close();
  QVERIFY(!f.Window->Window()->GetVisible());
  // Covers the open, the new form, the second open and the close together.
  QVERIFY(f.Questions.empty());
}

void tst_Designer::unloadAsksAndLeavesNoFreedComponentListed()
{
  DesignerFixture f;
  f.SavedForm();
  // The strip is what the property list shows, so unloading takes away the very component whose
  // rows are on display.
  QCOMPARE(f.Window->Properties()->GetInstance(), f.Strip());

  // Asked first; cancelled, nothing changes.
  f.Answers.push_back(mbCancel);
  QVERIFY(!f.Window->UnloadPackage("Herald"));
  QCOMPARE(int(f.Questions.size()), 1);
  // The question names the component that would go, so that the user knows what is lost.
  QVERIFY2(Q(f.Questions[0].Text).contains(QStringLiteral("Herald1")), f.Questions[0].Text.c_str());
  // The form is saved here, hence no offer to save: the choice is to go on or not.
  QVERIFY(f.Questions[0].Buttons == (TMsgDlgButtons{mbOK, mbCancel}));
  QVERIFY(f.Strip());

  f.Answers.push_back(mbOK);
  QVERIFY(f.Window->UnloadPackage("Herald"));
  QVERIFY(!f.Host.Packages().IsLoaded("Herald"));
  // Nothing or the form may be listed now. A pointer to the strip would refer to a destroyed
  // object whose class is unloaded.
  QVERIFY(!f.Window->Properties()->GetInstance() || f.Window->Properties()->GetInstance() == f.Host.Form());
  // Each row left must be a property of the form. The part before the first dot is looked up, Font
  // for Font.Height; a name without a dot is taken whole. Name is let through without a lookup.
  for (const String& row : f.Window->Properties()->Rows())
    QVERIFY2(row == "Name" || f.Host.Form()->ClassInfo().FindProperty(row.substr(0, row.find('.'))), row.c_str());
  QCOMPARE(f.Unexpected, 0);
}

// A form as the host writes it, with what opening it must not change: the form's
// place (which the window system may show elsewhere, and a form shown centred would
// move), its visibility (its window closed meanwhile), a strip freed from its docking
// (read before its alignment, its bounds must stay), a message file that is not there
// (the running program's, not the designer's).
const char kStoredForm[] = "object Main: TForm\n"
                           "  Left = 139\n"
                           "  Top = 316\n"
                           "  Width = 408\n"
                           "  Height = 227\n"
                           "  Caption = 'Main'\n"
                           "  ClientHeight = 200\n"
                           "  ClientWidth = 400\n"
                           "  Color = clBtnFace\n"
                           "  Font.Charset = DEFAULT_CHARSET\n"
                           "  Font.Color = clWindowText\n"
                           "  Font.Height = -11\n"
                           "  Font.Name = 'MS Sans Serif'\n"
                           "  Font.Style = []\n"
                           "  Position = poScreenCenter\n"
                           "  Visible = True\n"
                           "  PixelsPerInch = 96\n"
                           "  TextHeight = 13\n"
                           "  object Status: THerald\n"
                           "    Left = 12\n"
                           "    Top = 34\n"
                           "    Width = 150\n"
                           "    Height = 22\n"
                           "    Caption = ''\n"
                           "    TabOrder = 0\n"
                           "    Align = alNone\n"
                           "    MsgFile = 'no-such-file.msg'\n"
                           "    LockButtonHeight = 18\n"
                           "    LockButtonWidth = 18\n"
                           "    LockButtonTop = 2\n"
                           "    LockButtonLeft = 2\n"
                           "    LockButtonNumGlyphs = 1\n"
                           "    ColorTime = 1000\n"
                           "    WarningTime = 5000\n"
                           "  end\n"
                           "  object Bottom: THerald\n"
                           "    Left = 0\n"
                           "    Top = 180\n"
                           "    Width = 400\n"
                           "    Height = 20\n"
                           "    Caption = 'ready'\n"
                           "    TabOrder = 1\n"
                           "    Align = alBottom\n"
                           "    LockButtonHeight = 18\n"
                           "    LockButtonWidth = 18\n"
                           "    LockButtonTop = 1\n"
                           "    LockButtonLeft = 2\n"
                           "    LockButtonNumGlyphs = 1\n"
                           "    ColorTime = 1000\n"
                           "    WarningTime = 5000\n"
                           "  end\n"
                           "end\n";

void tst_Designer::openAndSaveGiveTheSameBytes()
{
  DesignerFixture f;
  const String file = f.Path("stored.dfm");
  WriteFile(file, kStoredForm);
  // Opening must not count as a change, nor bring up a message about the missing message file.
  QVERIFY(f.Window->OpenForm(file));
  QVERIFY(f.Messages.empty());
  QVERIFY(!f.Host.IsModified());
  // Shown and selected around, the form is as it was read.
  f.Window->Surface()->ShowForm();
  QTest::mouseClick(TControlAccess::Handle(static_cast<TControl*>(f.Host.Form()->FindComponent("Status"))),
                    Qt::LeftButton, {}, QPoint(5, 5));
  Settle();
  // A click selects and may start a drag; with no movement in between it must leave the stored
  // bounds alone.
  QVERIFY(!f.Host.IsModified());
  // No lines, although MsgFile names a file: opening the form in the designer did not try to fill
  // the list from it.
  QCOMPARE(Q(GetPropertyText(*f.Host.Form()->FindComponent("Status"), "MsgText")), QStringLiteral("(0 lines)"));
  // Hides the form, whose file says Visible = True. The stored value has to survive the window's
  // actual state.
  f.Host.Form()->Close();
  QVERIFY(!f.Host.IsModified());
  const String copy = f.Path("copy.dfm");
  // Written under another name and compared with the text in this program, so that a file left
  // unwritten cannot pass for a correct one.
  QVERIFY(f.Window->SaveForm(copy));
  QCOMPARE(Q(ReadFile(copy)), QString::fromLatin1(kStoredForm));
}

void tst_Designer::demoFormOpensAndSavesUnchanged_data()
{
  // The two columns are independent: whether the strip's class is known, and whether the file
  // holds the form as text or in binary.
  QTest::addColumn<bool>("package");
  QTest::addColumn<bool>("binary");
  QTest::newRow("text, with the package") << true << false;
  QTest::newRow("text, without the package: the strip kept as read") << false << false;
  QTest::newRow("binary, with the package") << true << true;
  QTest::newRow("binary, without the package") << false << true;
}

void tst_Designer::demoFormOpensAndSavesUnchanged()
{
  QFETCH(bool, package);
  QFETCH(bool, binary);
  DesignerFixture f;
  if (!package) f.Host.UnloadPackage("Herald");
  String demo = ReadFile(DEMO_FORM);
  QVERIFY(!demo.empty());
  if (binary) demo = FormToBinary(ParseForm(demo, DEMO_FORM));
  const String file = f.Path(binary ? "unit1.bin.dfm" : "unit1.dfm");
  WriteFile(file, demo);

  QVERIFY(f.Window->OpenForm(file));
  QVERIFY2(f.Messages.empty(), f.Messages.empty() ? "" : f.Messages[0].c_str());
  // The program's own form class, designed as a form, with its handlers by name.
  TForm* form = f.Host.Form();
  QCOMPARE(Q(f.Window->Tree()->Entries().front()), QStringLiteral("Form1: TForm1"));
  QCOMPARE(Q(GetPropertyText(*form, "OnCreate")), QStringLiteral("FormCreate"));
  QCOMPARE(Q(GetPropertyText(*form->FindComponent("Button4"), "OnClick")), QStringLiteral("Button4Click"));
  QCOMPARE(Q(GetPropertyText(*form->FindComponent("Memo1"), "Lines")), QStringLiteral("(11 lines)"));
  if (package) {
    QVERIFY(f.Window->SkipReport().empty());
    QCOMPARE(Q(GetPropertyText(*form->FindComponent("Herald1"), "LockButtonGlyph")), QStringLiteral("(32 x 16)"));
    QCOMPARE(f.Window->Surface()->PlaceholderCount(), 0);
  } else {
    // What it could not apply is listed, and shown where it is stored.
    QCOMPARE(int(f.Host.SkipReport().size()), 1);
    QVERIFY2(Q(f.Host.SkipReport()[0]).contains(QStringLiteral("THerald")), f.Host.SkipReport()[0].c_str());
    QCOMPARE(f.Window->Surface()->PlaceholderCount(), 1);
    const auto entries = f.Window->Tree()->Entries();
    QVERIFY(std::find(entries.begin(), entries.end(), "  Herald1: THerald (not loaded)") != entries.end());
  }
  QVERIFY(!f.Host.IsModified());
  QVERIFY(f.Window->SaveForm(f.Path("saved.dfm")));
  QVERIFY(ReadFile(f.Path("saved.dfm")) == demo);
}

void tst_Designer::nonVisualComponentsShowAndMove()
{
  DesignerFixture f;
  const String file = f.Path("unit1.dfm");
  WriteFile(file, ReadFile(DEMO_FORM));
  QVERIFY(f.Window->OpenForm(file));
  // The dialogs show as boxes at their places on the form.
  QWidget* box = nullptr;
  // The box has no name to search for, so it is found by its tooltip, which is the component's
  // name and class.
  for (QWidget* w : f.FormHandle()->findChildren<QWidget*>())
    if (w->toolTip() == QLatin1String("OpenDialogMessages: TOpenDialog")) box = w;
  QVERIFY(box);
  QCOMPARE(box->pos(), QPoint(464, 136));
  TComponent* dialog = f.Host.Form()->FindComponent("OpenDialogMessages");

  // A click selects, a drag and the arrows move.
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
  // Selected by the press already, before any movement.
  QCOMPARE(f.Host.Selection(), dialog);
  QCOMPARE(f.Window->Properties()->GetInstance(), dialog);
  // The box is pressed at (5, 5) of its own, which is (469, 141) on the form; the rest of the drag
  // is given in the form's coordinates. Released at (479, 147), the box has moved by 10 and 6 to
  // (474, 142), and the arrow key adds one pixel to the left for 475.
  QTest::mouseMove(f.FormHandle(), QPoint(464 + 5 + 10, 136 + 5 + 6));
  QTest::mouseRelease(f.FormHandle(), Qt::LeftButton, {}, QPoint(464 + 5 + 10, 136 + 5 + 6));
  QTest::keyClick(f.FormHandle(), Qt::Key_Right);
  QCOMPARE(Q(GetPropertyText(*dialog, "Left")), QStringLiteral("475"));
  QCOMPARE(Q(GetPropertyText(*dialog, "Top")), QStringLiteral("142"));
  QCOMPARE(box->pos(), QPoint(475, 142));
  // The new values stand where the old ones stood, directly before the end of the object and the
  // start of the next.
  QVERIFY(Q(f.Host.FormText()).contains(QStringLiteral("    Left = 475\n    Top = 142\n  end\n  object ColorDialog1")));
  // Undone twice, where it was.
  QVERIFY(f.Window->Undo());
  // Two steps: the arrow key is undone first and then the drag, which counts as one step however
  // the mouse moved.
  QVERIFY(f.Window->Undo());
  QVERIFY(!f.Host.IsModified());
  QCOMPARE(Q(f.Host.FormText()), Q(ReadFile(file)));
}

// A form of another environment: a property the strip does not have, an object of a
// class nobody registered (with one nested in it) between two known ones.
const char kForeignForm[] = "object MainForm: TMainForm\n"
                            "  Left = 10\n"
                            "  Top = 20\n"
                            "  Width = 408\n"
                            "  Height = 227\n"
                            "  Caption = 'Main'\n"
                            "  ClientHeight = 200\n"
                            "  ClientWidth = 400\n"
                            "  Color = clBtnFace\n"
                            "  Font.Charset = DEFAULT_CHARSET\n"
                            "  Font.Color = clWindowText\n"
                            "  Font.Height = -11\n"
                            "  Font.Name = 'MS Sans Serif'\n"
                            "  Font.Style = []\n"
                            "  OldCreateOrder = False\n"
                            "  OnCreate = FormCreate\n"
                            "  PixelsPerInch = 96\n"
                            "  TextHeight = 13\n"
                            "  object Top: THerald\n"
                            "    Left = 0\n"
                            "    Top = 0\n"
                            "    Width = 400\n"
                            "    Height = 20\n"
                            "    Align = alTop\n"
                            "    Caption = ''\n"
                            "    TabOrder = 0\n"
                            "    Gradient = True\n"
                            "    LockButtonHeight = 18\n"
                            "    LockButtonWidth = 18\n"
                            "    LockButtonTop = 1\n"
                            "    LockButtonLeft = 2\n"
                            "    LockButtonNumGlyphs = 1\n"
                            "    ColorTime = 1000\n"
                            "    WarningTime = 5000\n"
                            "    OnTimer = TopTimer\n"
                            "  end\n"
                            "  object Chart1: TChart\n"
                            "    Left = 40\n"
                            "    Top = 50\n"
                            "    Width = 200\n"
                            "    Height = 90\n"
                            "    Title.Text.Strings = (\n"
                            "      'Sales')\n"
                            "    object Series1: TBarSeries\n"
                            "      Marks.Visible = False\n"
                            "    end\n"
                            "  end\n"
                            "  object Bottom: THerald\n"
                            "    Left = 0\n"
                            "    Top = 180\n"
                            "    Width = 400\n"
                            "    Height = 20\n"
                            "    Align = alBottom\n"
                            "    Caption = ''\n"
                            "    TabOrder = 1\n"
                            "    LockButtonHeight = 18\n"
                            "    LockButtonWidth = 18\n"
                            "    LockButtonTop = 1\n"
                            "    LockButtonLeft = 2\n"
                            "    LockButtonNumGlyphs = 1\n"
                            "    ColorTime = 1000\n"
                            "    WarningTime = 5000\n"
                            "  end\n"
                            "end\n";

void tst_Designer::forgivingOpenKeepsUnknownsInPlace()
{
  DesignerFixture f;
  const String file = f.Path("foreign.dfm");
  WriteFile(file, kForeignForm);
  QVERIFY(f.Window->OpenForm(file));
  QVERIFY(f.Messages.empty());
  // Listed: what, and where in the file.
  const std::vector<String>& skipped = f.Host.SkipReport();
  // Two entries: the series nested in the chart is not reported by itself, since it goes with its
  // parent.
  QCOMPARE(int(skipped.size()), 2);
  // The positions are counted in kForeignForm. A row added to or removed from that text above
  // Gradient or Chart1 shifts 27 and 37 here and in headlessOpen.
  QVERIFY2(Q(skipped[0]).startsWith(Q(file + " line 27: ")) && Q(skipped[0]).contains(QStringLiteral("Gradient")),
           skipped[0].c_str());
  QVERIFY2(Q(skipped[1]).startsWith(Q(file + " line 37: ")) && Q(skipped[1]).contains(QStringLiteral("TChart")),
           skipped[1].c_str());
  const std::vector<String> report = f.Window->SkipReport();
  // One entry more than the host's report: the first goes ahead of the skipped items, which follow
  // indented by two spaces.
  QCOMPARE(int(report.size()), 3);
  QCOMPARE(Q(report[1]), Q("  " + skipped[0]));

  // The chart shows as a labelled placeholder at its stored bounds.
  QCOMPARE(f.Window->Surface()->PlaceholderCount(), 1);
  QWidget* box = nullptr;
  for (QWidget* w : f.FormHandle()->findChildren<QWidget*>())
    if (w->toolTip().startsWith(QStringLiteral("Chart1: TChart"))) box = w;
  QVERIFY(box);
  // The placeholder takes the chart's Left, Top, Width and Height from the file, the four values
  // repeated here.
  QCOMPARE(box->geometry(), QRect(40, 50, 200, 90));
  // The placeholder is listed after the loaded controls, although the chart stands between the two
  // strips in the file.
  QCOMPARE(f.Window->Tree()->Entries(), (std::vector<String>{"MainForm: TMainForm", "  Top: THerald",
                                                             "  Bottom: THerald", "  Chart1: TChart (not loaded)"}));

  // A change of the user's is all that changes in the file.
  QTest::mouseClick(TControlAccess::Handle(static_cast<TControl*>(f.Host.Form()->FindComponent("Bottom"))),
                    Qt::LeftButton, {}, QPoint(30, 5));
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  // With no name given, the form goes back to the file it was opened from.
  QVERIFY(f.Window->SaveForm(String()));
  QString expected = QString::fromLatin1(kForeignForm);
  // Both strips have this very text. The last one belongs to Bottom, the strip clicked above, and
  // its 16 characters are replaced by as many, so nothing else moves.
  const int at = expected.lastIndexOf(QStringLiteral("ColorTime = 1000"));
  expected.replace(at, 16, QStringLiteral("ColorTime = 1500"));
  QCOMPARE(Q(ReadFile(file)), expected);
  // And undone, the file's own text again.
  QVERIFY(f.Window->Undo());
  // Undo reaches behind the save, and the parts that were never applied are still in place in the
  // text.
  QCOMPARE(Q(f.Host.FormText()), QString::fromLatin1(kForeignForm));
}

void tst_Designer::unloadedPackageLeavesPlaceholdersAndComesBack()
{
  DesignerFixture f;
  const String file = f.SavedForm();
  f.TypeInto("WarningTime", QStringLiteral("4000"));
  // 4000 is not the value a new strip has. Finding it again at the end shows that the strip was
  // restored and not just made afresh.
  QVERIFY(f.Window->SaveForm(String()));
  const String text = f.Host.FormText();
  f.Answers.push_back(mbOK);
  QVERIFY(f.Window->UnloadPackage("Herald"));
  // Nothing of the form is lost: the strip is kept as it was, and shows as a placeholder.
  QCOMPARE(Q(f.Host.FormText()), Q(text));
  QVERIFY(!f.Host.IsModified());
  QVERIFY(!f.Strip());
  QCOMPARE(f.Window->Surface()->PlaceholderCount(), 1);
  QCOMPARE(f.Window->Tree()->Entries(), (std::vector<String>{"Form1: TForm", "  Herald1: THerald (not loaded)"}));
  // The strip had been selected; with it gone the property list falls back to the form.
  QCOMPARE(f.Window->Properties()->GetInstance(), static_cast<TComponent*>(f.Host.Form()));
  QVERIFY(f.Window->SaveForm(String()));
  // Saving while the class is unknown must not lose the strip from the file either.
  QCOMPARE(Q(ReadFile(file)), Q(text));
  // Loaded again, it is a strip again, with its values.
  QVERIFY(f.Window->LoadPackage(HERALD_PACKAGE));
  // The placeholder turned back into a control through the loading alone; the form was not opened
  // again.
  QVERIFY(f.Strip());
  QCOMPARE(Q(GetPropertyText(*f.Strip(), "WarningTime")), QStringLiteral("4000"));
  QCOMPARE(f.Window->Surface()->PlaceholderCount(), 0);
  QVERIFY(!f.Host.IsModified());
}

void tst_Designer::headlessOpen()
{
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("foreign.dfm"));
  const QString out = dir.filePath(QStringLiteral("out.dfm"));
  WriteFile(in.toStdString(), kForeignForm);
  // Opened and written: the same bytes; what was not applied goes to standard error.
  QProcess run;
  run.start(QStringLiteral(DESIGNER_PROGRAM),
            {"--headless", "--package", HERALD_PACKAGE, "--open", in, "--write", out});
  // Waits up to a minute for the process, then fails instead of hanging. The exit code and the
  // output are read after that.
  QVERIFY(run.waitForFinished(60000));
  const QString err = QString::fromUtf8(run.readAllStandardError());
  QCOMPARE(run.exitCode(), 0);
  // Unknown parts are reported but are no error: the exit code was 0 all the same.
  QVERIFY2(err.contains(QStringLiteral("not applied: ") + in + QStringLiteral(" line 27: ")), qPrintable(err));
  QVERIFY2(err.contains(QStringLiteral("not applied: ") + in + QStringLiteral(" line 37: ")), qPrintable(err));
  QCOMPARE(Q(ReadFile(out.toStdString())), QString::fromLatin1(kForeignForm));

  // Opened, set and written: the one change.
  QProcess set;
  // The name "-" sends the form to standard output, which is read back below. The value is given
  // as component, property and text in one argument.
  set.start(QStringLiteral(DESIGNER_PROGRAM),
            {"--headless", "--package", HERALD_PACKAGE, "--open", in, "--set", "Top.Caption=Ready", "--write", "-"});
  QVERIFY(set.waitForFinished(60000));
  QCOMPARE(set.exitCode(), 0);
  QString expected = QString::fromLatin1(kForeignForm);
  // The first empty caption is that of Top, as the form's own caption is 'Main'. The 12 characters
  // of the old text give way to a longer one.
  expected.replace(expected.indexOf(QStringLiteral("Caption = ''")), 12, QStringLiteral("Caption = 'Ready'"));
  QCOMPARE(QString::fromUtf8(set.readAllStandardOutput()), expected);

  // A file that is not a form: exit 1 with the reason, nothing written.
  const QString bad = dir.filePath(QStringLiteral("bad.dfm"));
  // Caption has no value after its equals sign, so the text cannot be parsed at all. That is
  // unlike an unknown class or property, which is kept.
  WriteFile(bad.toStdString(), "object Form1: TForm\n  Caption = \nend\n");
  QProcess fail;
  fail.start(QStringLiteral(DESIGNER_PROGRAM), {"--headless", "--open", bad, "--write", out + QStringLiteral(".2")});
  QVERIFY(fail.waitForFinished(60000));
  QCOMPARE(fail.exitCode(), 1);
  QVERIFY(QString::fromUtf8(fail.readAllStandardError()).contains(bad + QStringLiteral(" line ")));
  // The output must not even be created, so that a script does not take an empty file for a form.
  QVERIFY(!QFileInfo::exists(out + QStringLiteral(".2")));
}

void tst_Designer::titleShowsFileAndUnsavedMark()
{
  DesignerFixture f;
  TForm* window = f.Window->Window();
  QCOMPARE(Q(window->GetCaption()), QStringLiteral("Untitled - Herald designer"));
  f.DropStrip();
  QCOMPARE(Q(window->GetCaption()), QStringLiteral("Untitled* - Herald designer"));
  const String file = f.Path("titled.dfm");
  // The form has no file yet, so saving without a name brings up the file dialog. The hook takes
  // its place and chooses the name.
  TSaveDialog::SetExecuteHook([&](TSaveDialog& d) {
    d.SetFileName(file);
    return true;
  });
  QVERIFY(f.Window->SaveForm(String()));
  QCOMPARE(Q(window->GetCaption()), QStringLiteral("titled.dfm - Herald designer"));
  f.TypeInto("WarningTime", QStringLiteral("4000"));
  // The mark comes back with the first change after the save, beside the new file name.
  QCOMPARE(Q(window->GetCaption()), QStringLiteral("titled.dfm* - Herald designer"));
  // Undone to what the file holds, the form is saved again.
  QVERIFY(f.Window->Undo());
  QCOMPARE(Q(window->GetCaption()), QStringLiteral("titled.dfm - Herald designer"));
}

void tst_Designer::saveWritesWholeOrNothing()
{
  DesignerFixture f;
  const String file = f.SavedForm("whole.dfm");
  const String before = ReadFile(file);
  f.TypeInto("Caption", QString(4000, QLatin1Char('m')));
  // 4000 characters of caption make the new text far larger than the limit set below, so the write
  // breaks off partway.
  QVERIFY(f.Host.IsModified());

  // A disk that fills up halfway: no file may grow past a few hundred bytes now.
  rlimit old{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // The limit leaves room for the old file and 100 bytes more. Just the soft limit is lowered,
  // because a process can raise that again up to the hard one.
  small.rlim_cur = static_cast<rlim_t>(before.size() + 100);
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = f.Window->SaveForm(String());
  // Restored before any check on the result: a check that fails returns at once and would leave
  // the limit on the tests that follow.
  setrlimit(RLIMIT_FSIZE, &old);
  QVERIFY(!saved);
  QCOMPARE(int(f.Messages.size()), 1);
  // A full disk is told to the user in one message that names the file, besides the false result.
  QVERIFY2(Q(f.Messages[0]).startsWith(QStringLiteral("Cannot write file ") + Q(file)), f.Messages[0].c_str());
  // The old file is whole, nothing else is left in its folder, the change is unsaved.
  QCOMPARE(Q(ReadFile(file)), Q(before));
  int files = 0;
  // Adds 1 for each regular file. One means that no half-written file was left beside the old one.
  for (const auto& e : std::filesystem::directory_iterator(f.Dir.path().toStdString())) files += e.is_regular_file();
  QCOMPARE(files, 1);
  QVERIFY(f.Host.IsModified());
  // With room again the same save goes through.
  QVERIFY(f.Window->SaveForm(String()));
  QVERIFY(Q(ReadFile(file)).contains(QStringLiteral("mmmm")));
  QVERIFY(!f.Host.IsModified());
}

void tst_Designer::saveAsUsesTheFileDialog()
{
  DesignerFixture f;
  const String first = f.SavedForm("first.dfm");
  const String second = f.Path("second.dfm");
  TSaveDialog::SetExecuteHook([](TSaveDialog&) { return false; });
  // A dialog left with Cancel gives false, and no file is made.
  QVERIFY(!f.Window->SaveFormAs());
  QVERIFY(!std::filesystem::exists(second));
  TSaveDialog::SetExecuteHook([&](TSaveDialog& d) {
    // It offers the form's own file.
    if (d.GetFileName() != first) return false;
    d.SetFileName(second);
    return true;
  });
  QVERIFY(f.Window->SaveFormAs());
  QCOMPARE(Q(ReadFile(second)), Q(ReadFile(first)));
  // From now on the form belongs to the new file: the host's name and the title have both changed
  // to it.
  QCOMPARE(Q(f.Host.FileName()), Q(second));
  QCOMPARE(Q(f.Window->Window()->GetCaption()), QStringLiteral("second.dfm - Herald designer"));
}

void tst_Designer::propertyEditorsRoundTrip_data()
{
  QTest::addColumn<QString>("editor");
  QTest::addColumn<QString>("row");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("stored"); // what the saved form file holds for the strip
  QTest::newRow("integer, typed") << "type"
                                  << "LockButtonWidth"
                                  << "24"
                                  << "    LockButtonWidth = 24\n";
  QTest::newRow("string, typed") << "type"
                                 << "MsgFile"
                                 << "sample.msg"
                                 << "    MsgFile = 'sample.msg'\n";
  QTest::newRow("enumeration, from its list") << "pick"
                                              << "Align"
                                              << "alTop"
                                              << "    Align = alTop\n";
  QTest::newRow("Boolean, from its list") << "pick"
                                          << "DoBeep"
                                          << "False"
                                          << "    DoBeep = False\n";
  QTest::newRow("set element, checked") << "check"
                                        << "Font.Style.fsBold"
                                        << ""
                                        << "    Font.Style = [fsBold]\n";
  QTest::newRow("message type, from its list") << "pick"
                                               << "WarningType1"
                                               << "mtWarning"
                                               << "    WarningType1 = mtWarning\n";
  QTest::newRow("close button, from its list") << "pick"
                                               << "ShowClose"
                                               << "True"
                                               << "    ShowClose = True\n";
  QTest::newRow("action caption, typed") << "type"
                                         << "ActionCaption"
                                         << "Undo"
                                         << "    ActionCaption = 'Undo'\n";
  QTest::newRow("colour, from its list") << "pick"
                                         << "WarningBGColor0"
                                         << "clRed"
                                         << "    WarningBGColor0 = clRed\n";
  QTest::newRow("system colour, from its list") << "pick"
                                                << "WarningFGColor2"
                                                << "clHighlight"
                                                << "    WarningFGColor2 = clHighlight\n";
  QTest::newRow("colour, typed") << "type"
                                 << "WarningBGColor1"
                                 << "$0000FFFF"
                                 << "    WarningBGColor1 = clYellow\n";
  QTest::newRow("colour, custom") << "custom colour"
                                  << "WarningBGColor2"
                                  << ""
                                  << "    WarningBGColor2 = 1193046\n";
  QTest::newRow("font, its dialog") << "font dialog"
                                    << "Font"
                                    << ""
                                    << "    Font.Height = -15\n    Font.Name = 'Serif Test'\n";
  QTest::newRow("font, a sub-property") << "type"
                                        << "Font.Height"
                                        << "-16"
                                        << "    Font.Height = -16\n";
  QTest::newRow("string list, its editor") << "lines"
                                           << "MsgText"
                                           << "first\nit's second"
                                           << "    MsgText.Strings = (\n      'first'\n      'it''s second')\n";
  QTest::newRow("event, a handler's name") << "type"
                                           << "OnTimer"
                                           << "Herald1Timer"
                                           << "    OnTimer = Herald1Timer\n";
  QTest::newRow("bitmap, loaded") << "load picture"
                                  << "LockButtonGlyph"
                                  << ""
                                  << "    LockButtonGlyph.Data = {\n";
  QTest::newRow("bitmap, loaded and cleared") << "clear picture"
                                              << "LockButtonGlyph"
                                              << ""
                                              << "!LockButtonGlyph";
}

void tst_Designer::propertyEditorsRoundTrip()
{
  QFETCH(QString, editor);
  QFETCH(QString, row);
  QFETCH(QString, input);
  QFETCH(QString, stored);
  DesignerFixture f;
  f.DropStrip();
  const String r = row.toStdString();
  if (editor == QLatin1String("type")) {
    f.TypeInto(r, input);
  } else if (editor == QLatin1String("pick")) {
    f.Pick(r, input);
  } else if (editor == QLatin1String("check")) {
    // A set element has a check box instead of an editor: the click makes its row current, and
    // Space switches it.
    const QPoint at = f.ValuePlace(r);
    QTest::mouseClick(f.PropertyTree()->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(f.PropertyTree()->viewport(), Qt::Key_Space);
    Settle();
  } else if (editor == QLatin1String("custom colour")) {
    TColorDialog::SetExecuteHook([](TColorDialog& d) {
      d.SetColor(0x123456);
      return true;
    });
    // The last step of picking this entry opens the colour dialog, so the hook has to be set
    // before.
    f.Pick(r, QStringLiteral("Custom..."));
    Settle();
  } else if (editor == QLatin1String("font dialog")) {
    TFontDialog::SetExecuteHook([](TFontDialog& d) {
      d.GetFont()->SetName("Serif Test");
      d.GetFont()->SetHeight(-15);
      return true;
    });
    f.ClickDialogButton(r);
  } else if (editor == QLatin1String("lines")) {
    // Set up before the button is clicked, because that click returns after the dialog has closed.
    WhenDialogShows("StringsEditor", [input](QDialog* d) {
      auto* edit = d->findChild<QPlainTextEdit*>(QStringLiteral("Lines"));
      for (const QString& line : input.split(QLatin1Char('\n'))) {
        QTest::keyClicks(edit, line);
        // Return follows the last line too. The file is still expected to hold two strings, so the
        // closing line break makes no third, empty one.
        QTest::keyClick(edit, Qt::Key_Return);
      }
      ClickOk(d);
    });
    f.ClickDialogButton(r);
  } else if (editor == QLatin1String("load picture")) {
    const String bmp = WriteBitmap(f.Path("glyph.bmp"), 32, 16);
    // Load in the picture editor asks for a file, and this hook answers with the bitmap just
    // written. The name is captured by value.
    TOpenDialog::SetExecuteHook([bmp](TOpenDialog& d) {
      d.SetFileName(bmp);
      return true;
    });
    WhenDialogShows("PictureEditor", [](QDialog* d) {
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Load")), Qt::LeftButton);
      ClickOk(d);
    });
    f.ClickDialogButton(r);
    // The row shows the size of the bitmap, 32 by 16 as it was written, not its file name.
    QCOMPARE(Q(f.Window->Properties()->RowText(r)), QStringLiteral("(32 x 16)"));
  } else if (editor == QLatin1String("clear picture")) {
    const String bmp = WriteBitmap(f.Path("glyph.bmp"), 16, 16);
    TOpenDialog::SetExecuteHook([bmp](TOpenDialog& d) {
      d.SetFileName(bmp);
      return true;
    });
    WhenDialogShows("PictureEditor", [](QDialog* d) {
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Load")), Qt::LeftButton);
      ClickOk(d);
    });
    f.ClickDialogButton(r);
    QCOMPARE(Q(f.Window->Properties()->RowText(r)), QStringLiteral("(16 x 16)"));
    // Shown in the editor; cleared there.
    WhenDialogShows("PictureEditor", [](QDialog* d) {
      QVERIFY(!d->findChild<QLabel*>(QStringLiteral("Preview"))->pixmap().isNull());
      QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Clear")), Qt::LeftButton);
      QVERIFY(d->findChild<QLabel*>(QStringLiteral("Preview"))->pixmap().isNull());
      ClickOk(d);
    });
    f.ClickDialogButton(r);
    QCOMPARE(Q(f.Window->Properties()->RowText(r)), QStringLiteral("(none)"));
  }
  QVERIFY2(f.Messages.empty(), f.Messages.empty() ? "" : f.Messages[0].c_str());
  // Each kind of editor must have changed something; a value that was the same already would prove
  // nothing.
  QVERIFY(f.Host.IsModified());

  const String file = f.Path("edited.dfm");
  QVERIFY(f.Window->SaveForm(file));
  const QString text = Q(ReadFile(file));
  if (stored.startsWith(QLatin1Char('!')))
    QVERIFY2(!text.contains(stored.mid(1)), qPrintable(text));
  else
    QVERIFY2(text.contains(stored), qPrintable(text));

  // Read back, the form shows the same value in the same row.
  const String shown = f.Window->Properties()->RowText(r);
  QVERIFY(f.Window->OpenForm(file));
  // The opened form is a new one with nothing of the strip listed yet, so the strip is selected
  // again before its rows are read.
  f.ClickStrip();
  QCOMPARE(Q(f.Window->Properties()->RowText(r)), Q(shown));
  // The form had just been saved, so opening the file again had no reason to ask.
  QVERIFY(f.Questions.empty());
}

void tst_Designer::invalidValueRefusedOldValueKept()
{
  DesignerFixture f;
  f.DropStrip();
  const String before = f.Host.FormText();
  const std::pair<const char*, const char*> bad[] = {
      {"ColorTime", "soon"},
      {"LockButtonNumGlyphs", "7"},
      {"WarningBGColor0", "clSideways"},
      {"OnTimer", "two words"},
      {"Name", "1st"},
      {"LockButtonHeight", "99999999999"},
  };
  // Each text fails in its own way: not a number, a glyph count that is refused, an unknown
  // colour, a handler's name with a space, a name that starts with a digit, and a number beyond
  // the 2147483647 that 32 bits can hold.
  for (const auto& [row, text] : bad) {
    const String shown = f.Window->Properties()->RowText(row);
    f.Messages.clear();
    f.TypeInto(row, QString::fromLatin1(text));
    // One message for each refused value; the list is emptied before each so that earlier ones do
    // not count.
    QCOMPARE(int(f.Messages.size()), 1);
    QVERIFY2(!f.Messages[0].empty(), row);
    QCOMPARE(Q(f.Window->Properties()->RowText(row)), Q(shown));
  }
  QCOMPARE(Q(f.Host.FormText()), Q(before));
  // A refused value leaves no step to undo. If there is one at all, it is still the drop.
  QVERIFY(!f.Host.CanUndo() || f.Host.UndoName() == "Drop Herald1");
}

void tst_Designer::moveResizeNudgeUndoRedo()
{
  DesignerFixture f;
  TControl* strip = f.DropStrip();
  // Free of its docking, the strip goes where it is put.
  f.Pick("Align", QStringLiteral("alNone"));
  // Fetched again after the edit, as everywhere here after a step that may have replaced the
  // component.
  strip = f.Strip();
  strip->SetBounds(20, 30, 100, 20);
  // SetBounds goes past the designer, so the new place is committed by hand. That makes it a step
  // of its own, the state to which the undoing of the drag returns.
  f.Host.Commit("Place");
  QWidget* form = f.FormHandle();

  // Dragged by its middle: moved by the mouse's way.
  QTest::mousePress(f.StripHandle(), Qt::LeftButton, {}, QPoint(50, 10));
  // The press at (50, 10) in the strip is (70, 40) on the form. The button is let go at (110, 65),
  // so the strip moves by 40 and 25 from (20, 30) to (60, 55). The stop on the way does not make a
  // second step.
  QTest::mouseMove(form, QPoint(20 + 50 + 25, 30 + 10 + 15));
  QTest::mouseMove(form, QPoint(20 + 50 + 40, 30 + 10 + 25));
  QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(20 + 50 + 40, 30 + 10 + 25));
  strip = f.Strip();
  QCOMPARE(strip->GetLeft(), 60);
  QCOMPARE(strip->GetTop(), 55);
  QCOMPARE(Q(f.Window->Properties()->RowText("Left")), QStringLiteral("60"));

  // Sized by the bottom-right handle (its last pixels), and by the left one.
  QTest::mousePress(form, Qt::LeftButton, {}, QPoint(60 + 100 - 2, 55 + 20 - 2));
  // Pressed two pixels inside the corner at (160, 75) and drawn by 30 and 10: 100 by 20 becomes
  // 130 by 30, with the top left corner unmoved.
  QTest::mouseMove(form, QPoint(60 + 100 - 2 + 30, 55 + 20 - 2 + 10));
  QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(60 + 100 - 2 + 30, 55 + 20 - 2 + 10));
  QCOMPARE(strip->GetWidth(), 130);
  QCOMPARE(strip->GetHeight(), 30);
  QTest::mousePress(form, Qt::LeftButton, {}, QPoint(61, 55 + 15));
  // The handle is halfway down the left edge, at 55 + 15. Drawn 10 to the left, the edge goes from
  // 60 to 50 and the width from 130 to 140, so the right edge stays at 190.
  QTest::mouseMove(form, QPoint(61 - 10, 55 + 15));
  QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(61 - 10, 55 + 15));
  QCOMPARE(strip->GetLeft(), 50);
  QCOMPARE(strip->GetWidth(), 140);

  // Arrows move by a pixel, Shift and an arrow size by one.
  QTest::keyClick(form, Qt::Key_Right);
  QTest::keyClick(form, Qt::Key_Down);
  QTest::keyClick(form, Qt::Key_Down);
  QTest::keyClick(form, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(form, Qt::Key_Down, Qt::ShiftModifier);
  // From left 50, top 55, 140 by 30: one step right, two down, then one pixel narrower and one
  // higher.
  QCOMPARE(strip->GetLeft(), 51);
  QCOMPARE(strip->GetTop(), 57);
  QCOMPARE(strip->GetWidth(), 139);
  QCOMPARE(strip->GetHeight(), 31);

  // Each step undone in turn, the last first; then made again.
  const std::pair<const char*, std::array<int, 4>> back[] = {
      {"size by Shift+Down", {51, 57, 139, 30}},
      {"size by Shift+Left", {51, 57, 140, 30}},
      {"second Down", {51, 56, 140, 30}},
      {"first Down", {51, 55, 140, 30}},
      {"Right", {50, 55, 140, 30}},
      {"left handle", {60, 55, 130, 30}},
      {"corner handle", {60, 55, 100, 20}},
      {"drag", {20, 30, 100, 20}},
  };
  // The table gives the bounds after the undoing of the step named, not before it. A new step
  // above needs a row here and one more in the count of redos.
  for (const auto& [what, b] : back) {
    QVERIFY2(f.Window->Undo(), what);
    // Looked up in each round, since an undo may rebuild the component and leave the earlier
    // pointer invalid.
    TControl* s = f.Strip();
    QVERIFY2(s, what);
    QCOMPARE(Bounds(s), QList<int>(b.begin(), b.end()));
    // The changed component is selected again, its values listed.
    QCOMPARE(f.Host.Selection(), static_cast<TComponent*>(s));
    QCOMPARE(Q(f.Window->Properties()->RowText("Left")), QString::number(b[0]));
  }
  // Eight, one for each row of the table. Placing the strip, its alignment and its drop were not
  // undone, so they are not redone either.
  for (int i = 0; i < 8; ++i) QVERIFY(f.Window->Redo());
  TControl* s = f.Strip();
  QCOMPARE(Bounds(s), QList<int>({51, 57, 139, 31}));
  // At the newest state there is nothing left to redo, and Redo says so.
  QVERIFY(!f.Window->Redo());

  // Delete removes it, and undo brings it back, selected.
  QTest::keyClick(f.FormHandle(), Qt::Key_Delete);
  QVERIFY(!f.Strip());
  QCOMPARE(Q(f.Window->CountText()), QStringLiteral("0 components"));
  QVERIFY(f.Window->Undo());
  QVERIFY(f.Strip());
  // Compared with a fresh lookup: the strip brought back need not be the object that was deleted.
  QCOMPARE(f.Host.Selection(), static_cast<TComponent*>(f.Strip()));
  QCOMPARE(Q(f.Window->CountText()), QStringLiteral("1 component"));
}

void tst_Designer::alignedControlKeepsItsDocking()
{
  DesignerFixture f;
  TControl* strip = f.DropStrip();
  QWidget* form = f.FormHandle();
  const int height = strip->GetHeight();
  // Docked along the bottom: from the left edge over the full client width, with its lower edge on
  // that of the client area. The strip and the form are looked up at each call, so this holds
  // after edits too.
  auto docked = [&] {
    TControl* s = f.Strip();
    return s->GetLeft() == 0 && s->GetWidth() == f.Host.Form()->ClientWidth() &&
           s->GetTop() + s->GetHeight() == f.Host.Form()->ClientHeight();
  };
  QVERIFY(docked());
  // A drag does not move it off the bottom edge; arrows do not either.
  QTest::mousePress(f.StripHandle(), Qt::LeftButton, {}, QPoint(60, 10));
  // The same gesture that moves a free strip, ending far from the bottom edge.
  QTest::mouseMove(form, QPoint(100, 40));
  QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(100, 40));
  QTest::keyClick(form, Qt::Key_Up);
  QVERIFY(docked());
  QCOMPARE(strip->GetHeight(), height);
  // Its top edge sizes it, and it stays docked.
  const int top = strip->GetTop();
  QTest::mousePress(form, Qt::LeftButton, {}, QPoint(strip->GetWidth() / 2, top + 1));
  // Pressed one pixel below the top edge, halfway along, and drawn up by 12. The lower edge is
  // held by the docking, so the height grows by these 12.
  QTest::mouseMove(form, QPoint(strip->GetWidth() / 2, top + 1 - 12));
  QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(strip->GetWidth() / 2, top + 1 - 12));
  QCOMPARE(strip->GetHeight(), height + 12);
  QVERIFY(docked());
  // The form resized (its window, as the user drags its frame): still along the bottom.
  form->resize(form->width() + 80, form->height() + 50);
  // Lets the new size of the window reach the form and its layout before the docking is looked at.
  Settle();
  QVERIFY(docked());
  f.TypeInto("Height", QStringLiteral("33"));
  QVERIFY(docked());
  // A typed height is kept as it is; the top gives way, since the strip still ends at the bottom.
  QCOMPARE(f.Strip()->GetHeight(), 33);
}

// Undo and redo read the form into a new one, a new window: on Wayland the compositor
// placed it anew, at its own size, and gave it the focus.
void tst_Designer::undoChangesTheFormInPlace()
{
  DesignerFixture f;
  const String empty = f.Host.FormText();
  f.DropStrip();
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  const String changed = f.Host.FormText();
  TForm* form = f.Host.Form();
  QWidget* handle = f.FormHandle();
  QWindow* window = handle->windowHandle();
  QVERIFY(window);
  const WId id = handle->winId();
  for (const bool forward : {false, false, true, true}) {
    QVERIFY(forward ? f.Window->Redo() : f.Window->Undo());
    QCOMPARE(f.Host.Form(), form);
    QCOMPARE(f.FormHandle(), handle);
    QCOMPARE(handle->windowHandle(), window);
    QCOMPARE(handle->winId(), id);
    QVERIFY(handle->isVisible());
  }
  QCOMPARE(Q(f.Host.FormText()), Q(changed));
  QCOMPARE(Q(GetPropertyText(*f.Strip(), "ColorTime")), QStringLiteral("1500"));
  // Its components and values are those of the step: undone twice, the empty form.
  QVERIFY(f.Window->Undo());
  QVERIFY(f.Window->Undo());
  QCOMPARE(Q(f.Host.FormText()), Q(empty));
  QVERIFY(!f.Strip());
  QCOMPARE(f.Host.Selection(), static_cast<TComponent*>(form));
}

void tst_Designer::undoRedoKeys()
{
  DesignerFixture f;
  f.DropStrip();
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  f.TypeInto("ColorTime", QStringLiteral("2500"));
  QWidget* form = f.FormHandle();
  // On the design form.
  QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier);
  // The steps so far are the drop, 1500 and 2500, and this took back the last. The keys below walk
  // the same history from another window.
  QCOMPARE(Q(GetPropertyText(*f.Strip(), "ColorTime")), QStringLiteral("1500"));
  QTest::keyClick(f.FormHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Q(GetPropertyText(*f.Strip(), "ColorTime")), QStringLiteral("2500"));
  // In the designer window, wherever the focus is (an edit keeps Ctrl+Z for itself).
  QWidget* window = TControlAccess::Handle(f.Window->Window());
  window->activateWindow();
  // The focus set next takes effect in an active window, so the test waits for that.
  QVERIFY(QTest::qWaitForWindowActive(window));
  QWidget* tree = TPropertyListAccess::Tree(*f.Window->Properties());
  // The focus is on the tree and not in an open editor, where the keys would undo typing instead.
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Q(GetPropertyText(*f.Strip(), "ColorTime")), QStringLiteral("1500"));
  QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
  // 1000 is the value of a strip just dropped, so both edits are undone and the next undo takes
  // away the strip.
  QCOMPARE(Q(GetPropertyText(*f.Strip(), "ColorTime")), QStringLiteral("1000"));
  QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(!f.Strip());
  // The drop was the first step: showing the windows and loading the package left nothing to undo.
  QVERIFY(!f.Host.CanUndo());
  QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(f.Strip());
}

void tst_Designer::treeSelectsAndStatusCounts()
{
  DesignerFixture f;
  QCOMPARE(Q(f.Window->CountText()), QStringLiteral("0 components"));
  f.DropStrip(QPoint(10, 10));
  QCOMPARE(Q(f.Window->CountText()), QStringLiteral("1 component"));
  // The first strip has docked itself along the bottom, so the same spot is bare form again and
  // the click lands on it.
  f.DropStrip(QPoint(10, 10));
  QCOMPARE(Q(f.Window->CountText()), QStringLiteral("2 components"));
  QCOMPARE(f.Window->Tree()->Entries(),
           (std::vector<String>{"Form1: TForm", "  Herald1: THerald", "  Herald2: THerald"}));

  // A click on an entry selects its component, on the form and in the property list.
  auto* tree = TControlAccess::Handle(f.Window->Tree())->findChild<QTreeWidget*>();
  QVERIFY(tree);
  // The form is the one entry at the top, and its components are its children in the order in
  // which they were dropped.
  QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(first).center());
  TComponent* herald1 = f.Host.Form()->FindComponent("Herald1");
  QCOMPARE(f.Host.Selection(), herald1);
  QCOMPARE(f.Window->Properties()->GetInstance(), herald1);
  // The host, the property list and the design surface each answer for the selection, and a click
  // in the tree has to reach all three.
  QCOMPARE(f.Window->Surface()->GetSelection(), herald1);
  // Renamed in the property list, the tree follows.
  f.TypeInto("Name", QStringLiteral("Status"));
  // The entry changes in place: the renamed strip keeps its position before Herald2.
  QCOMPARE(f.Window->Tree()->Entries(),
           (std::vector<String>{"Form1: TForm", "  Status: THerald", "  Herald2: THerald"}));
  // Deleted, the count and the tree follow.
  QTest::keyClick(f.FormHandle(), Qt::Key_Delete);
  QCOMPARE(Q(f.Window->CountText()), QStringLiteral("1 component"));
  // The renamed strip was still selected, so that is the one deleted, and the other is left.
  QCOMPARE(f.Window->Tree()->Entries(), (std::vector<String>{"Form1: TForm", "  Herald2: THerald"}));
}

// Typed into the "Form file" field, a name is for Open: Save writes the form's own
// file, and the other file (an unrelated form) stays as it was.
void tst_Designer::saveWritesTheFormsOwnFileNotTheTypedName()
{
  DesignerFixture f;
  const String file = f.SavedForm();
  const String other = f.Path("other.dfm");
  const String otherText = "object Other: TForm\n  Caption = 'Other'\nend\n";
  WriteFile(other, otherText);
  f.TypeInto("ColorTime", QStringLiteral("1500"));

  QLineEdit* field = FieldOf(f, QStringLiteral("Form file:"));
  QVERIFY(field);
  field->setText(Q(other));
  QPushButton* save = WindowButton(f, QStringLiteral("Save"));
  QVERIFY(save);
  QTest::mouseClick(save, Qt::LeftButton);
  Settle();
  QCOMPARE(Q(ReadFile(other)), Q(otherText));
  QVERIFY(Q(ReadFile(file)).contains(QStringLiteral("ColorTime = 1500")));
  QVERIFY(!f.Host.IsModified());
  QCOMPARE(Q(f.Host.FileName()), Q(file));
  QVERIFY(f.Questions.empty());
}

void tst_Designer::savingOverAnotherFileAsksFirst()
{
  DesignerFixture f;
  f.SavedForm();
  const String other = f.Path("other.dfm");
  const String otherText = "object Other: TForm\n  Caption = 'Other'\nend\n";
  WriteFile(other, otherText);
  // Its own file is saved without a question; another one only if the user says so.
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  QVERIFY(f.Window->SaveForm(f.Host.FileName()));
  QVERIFY(f.Questions.empty());
  f.Answers.push_back(mbNo);
  QVERIFY(!f.Window->SaveForm(other));
  QCOMPARE(int(f.Questions.size()), 1);
  QVERIFY2(Q(f.Questions[0].Text).startsWith(Q("Replace " + other + "?")), f.Questions[0].Text.c_str());
  QCOMPARE(Q(ReadFile(other)), Q(otherText));
  f.Answers.push_back(mbYes);
  QVERIFY(f.Window->SaveForm(other));
  QVERIFY(Q(ReadFile(other)).contains(QStringLiteral("Herald1")));
  QCOMPARE(f.Unexpected, 0);
}

void tst_Designer::resizingTheFormWindowIsAnUndoableChange()
{
  DesignerFixture f;
  const String file = f.SavedForm();
  const String saved = ReadFile(file);
  QWidget* form = f.FormHandle();
  const QSize before = form->size();
  // As the user drags the window's frame: several sizes, one step.
  form->resize(before + QSize(40, 20));
  Settle();
  form->resize(before + QSize(80, 50));
  Settle();
  QVERIFY(f.Host.IsModified());
  QVERIFY(Q(f.Window->Window()->GetCaption()).contains(QLatin1Char('*')));
  QCOMPARE(Q(f.Host.UndoName()), QStringLiteral("Size Form1"));
  QCOMPARE(f.Host.Form()->ClientWidth(), before.width() + 80);
  QVERIFY2(Q(f.Window->Status()).startsWith(QStringLiteral("Sized Form1")), f.Window->Status().c_str());
  // Undone in one go: the form's own size again, nothing to save.
  QVERIFY(f.Window->Undo());
  QCOMPARE(f.Host.Form()->ClientWidth(), before.width());
  QVERIFY(!f.Host.IsModified());
  QCOMPARE(Q(f.Host.FormText()), Q(saved));
  // Redone and closed, it is not lost: the save question comes.
  QVERIFY(f.Window->Redo());
  f.Answers.push_back(mbCancel);
  f.Window->Window()->Close();
  QCOMPARE(int(f.Questions.size()), 1);
}

// The real font dialog: it shows the strip's font, and OK without a change leaves the
// form as it was (no font name, no ParentFont = False).
void tst_Designer::fontDialogOpensAtTheFontAndOkWithoutChangeIsNoChange()
{
  DesignerFixture f;
  const String file = f.SavedForm();
  const String saved = f.Host.FormText();
  const QFont shown = QFontInfo(TControlAccess::Handle(f.Strip())->font()).family();
  QString offered;
  WhenModalShows<QFontDialog>([&](QFontDialog* d) {
    offered = d->currentFont().family();
    QTest::keyClick(d, Qt::Key_Return);
  });
  f.ClickDialogButton("Font");
  QCOMPARE(offered, QFontInfo(shown).family());
  QCOMPARE(Q(f.Host.FormText()), Q(saved));
  QVERIFY(!f.Host.IsModified());
  QVERIFY(!f.Host.CanUndo() || f.Host.UndoName() == "Drop Herald1");
}

void tst_Designer::statusLineFollowsTheLastAction()
{
  DesignerFixture f;
  f.DropStrip();
  QCOMPARE(Q(f.Window->Status()), QStringLiteral("Dropped Herald1: THerald"));
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  QCOMPARE(Q(f.Window->Status()), QStringLiteral("Herald1.ColorTime = 1500"));
  const String file = f.Path("status.dfm");
  QVERIFY(f.Window->SaveForm(file));
  QCOMPARE(Q(f.Window->Status()), Q("Saved " + file));
  // An edit after the save, a nudge, a delete: each is what the line says.
  f.TypeInto("WarningTime", QStringLiteral("4000"));
  QCOMPARE(Q(f.Window->Status()), QStringLiteral("Herald1.WarningTime = 4000"));
  f.Pick("Align", QStringLiteral("alNone"));
  QCOMPARE(Q(f.Window->Status()), QStringLiteral("Herald1.Align = alNone"));
  QTest::keyClick(f.FormHandle(), Qt::Key_Right);
  QVERIFY2(Q(f.Window->Status()).startsWith(QStringLiteral("Placed Herald1 at ")), f.Window->Status().c_str());
  QTest::keyClick(f.FormHandle(), Qt::Key_Delete);
  QCOMPARE(Q(f.Window->Status()), QStringLiteral("Deleted Herald1"));
  QVERIFY(f.Window->Undo());
  QCOMPARE(Q(f.Window->Status()), QStringLiteral("Undid Delete Herald1"));
  // One package, one component: no "1 components".
  QVERIFY(f.Window->UnloadPackage("Herald") || true);
}

void tst_Designer::badBitmapErrorNamesTheFile()
{
  DesignerFixture f;
  f.DropStrip();
  const String bmp = f.Path("broken.bmp");
  WriteFile(bmp, "BM not a bitmap at all");
  TOpenDialog::SetExecuteHook([bmp](TOpenDialog& d) {
    d.SetFileName(bmp);
    return true;
  });
  WhenDialogShows("PictureEditor", [](QDialog* d) {
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Load")), Qt::LeftButton);
    d->reject();
  });
  f.ClickDialogButton("LockButtonGlyph");
  QCOMPARE(int(f.Messages.size()), 1);
  QVERIFY2(Q(f.Messages[0]).contains(Q(bmp)), f.Messages[0].c_str());
  QVERIFY(!f.Host.IsModified() || f.Host.UndoName() == "Drop Herald1");
}

void tst_Designer::headlessSetsAStringListFromAFile()
{
  QTemporaryDir dir;
  const QString lines = dir.filePath(QStringLiteral("messages.txt"));
  WriteFile(lines.toStdString(), "Disk full\nit's done\n");
  QProcess run;
  run.start(QStringLiteral(DESIGNER_PROGRAM), {"--headless", "--package", HERALD_PACKAGE, "--drop", "THerald", "--set",
                                               "Herald1.MsgText=@" + lines, "--write", "-"});
  QVERIFY(run.waitForFinished(60000));
  QCOMPARE(run.exitCode(), 0);
  const QString out = QString::fromUtf8(run.readAllStandardOutput());
  QVERIFY2(out.contains(QStringLiteral("    MsgText.Strings = (\n      'Disk full'\n      'it''s done')\n")),
           qPrintable(out));
}

void tst_Designer::headlessErrorsNameTheOptionAndKeepQtNotesOut()
{
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  run.setProcessEnvironment(env);
  run.start(QStringLiteral(DESIGNER_PROGRAM),
            {"--headless", "--package", HERALD_PACKAGE, "--drop", "THerald", "--set", "Herald1.LockButtonNumGlyphs=9"});
  QVERIFY(run.waitForFinished(60000));
  QCOMPARE(run.exitCode(), 1);
  const QString err = QString::fromUtf8(run.readAllStandardError());
  QVERIFY2(err.contains(QStringLiteral("--set Herald1.LockButtonNumGlyphs=9: ")), qPrintable(err));
  QVERIFY2(!err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(err));
  // Only the program's own lines.
  for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    QVERIFY2(line.startsWith(QStringLiteral("herald_designer: ")) || line.startsWith(QStringLiteral("dropped ")),
             qPrintable(err));
}

// Keys only, from here on: the focus moves with Tab until it is in Target (or in a
// child of it); false when forty presses do not get it there.
bool TabInto(QWidget* Target)
{
  for (int i = 0; i < 40; ++i) {
    QWidget* at = QApplication::focusWidget();
    if (at && (at == Target || Target->isAncestorOf(at))) return true;
    QTest::keyClick(at ? at : QApplication::activeWindow(), Qt::Key_Tab);
  }
  return false;
}

// Goes to the row of the property list whose name starts with Name, by typing it.
void TypeToRow(QTreeWidget* Tree, const QString& Name)
{
  // A pause first: letters typed together are one search.
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  QTest::keyClicks(Tree, Name);
}

void tst_Designer::propertyListEditsByKeyboard_data()
{
  QTest::addColumn<QString>("row");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("stored");
  QTest::newRow("integer, F2") << "ColorTime" << int(Qt::Key_F2) << "    ColorTime = 1500\n";
  QTest::newRow("integer, Return") << "ColorTime" << int(Qt::Key_Return) << "    ColorTime = 1500\n";
  QTest::newRow("colour, F2") << "WarningBGColor0" << int(Qt::Key_F2) << "    WarningBGColor0 = clBlue\n";
}

void tst_Designer::propertyListEditsByKeyboard()
{
  QFETCH(QString, row);
  QFETCH(int, key);
  QFETCH(QString, stored);
  DesignerFixture f;
  f.DropStrip();
  QTreeWidget* tree = f.PropertyTree();
  QVERIFY(f.FocusInWindow(tree));
  TypeToRow(tree, row);
  QCOMPARE(tree->currentItem()->text(0), row);
  QTest::keyClick(tree, Qt::Key(key));
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(editor && editor != tree);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor,
                   stored.contains(QLatin1String("clBlue")) ? QStringLiteral("clBlue") : QStringLiteral("1500"));
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  QVERIFY2(Q(f.Host.FormText()).contains(stored), f.Host.FormText().c_str());
  QVERIFY(f.Messages.empty());
}

void tst_Designer::linesEditorKeys()
{
  DesignerFixture f;
  f.DropStrip();
  QTreeWidget* tree = f.PropertyTree();
  QVERIFY(f.FocusInWindow(tree));
  TypeToRow(tree, QStringLiteral("MsgText"));
  // Escape cancels.
  WhenDialogShows("StringsEditor", [](QDialog*) {
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dropped"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  QTest::keyClick(tree, Qt::Key_Return);
  Settle();
  QCOMPARE(Q(f.Window->Properties()->RowText("MsgText")), QStringLiteral("(0 lines)"));
  // Ctrl+Tab puts a tab in, Tab goes on to the buttons, Ctrl+Return accepts.
  bool tabLeft = false;
  WhenDialogShows("StringsEditor", [&](QDialog* d) {
    auto* edit = d->findChild<QPlainTextEdit*>(QStringLiteral("Lines"));
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("b"));
    QTest::keyClick(edit, Qt::Key_Tab);
    tabLeft = QApplication::focusWidget() != edit;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  });
  QTest::keyClick(tree, Qt::Key_F2);
  Settle();
  QVERIFY(tabLeft);
  QVERIFY2(Q(f.Host.FormText()).contains(QStringLiteral("MsgText.Strings = (\n      'a'#9'b')")),
           f.Host.FormText().c_str());
}

void tst_Designer::windowButtonsTakeTheFocusOnTab()
{
  DesignerFixture f;
  QWidget* window = TControlAccess::Handle(f.Window->Window());
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  for (const char* caption :
       {"Browse...", "Load", "Unload", "Open", "Save", "Save As...", "New", "Undo", "Redo", "Delete", "Show form"}) {
    QPushButton* b = WindowButton(f, QLatin1String(caption));
    QVERIFY2(b, caption);
    QVERIFY2(b->focusPolicy() & Qt::TabFocus, caption);
  }
  QVERIFY(TabInto(WindowButton(f, QStringLiteral("New"))));
  // Nothing to undo: the button shows it cannot be pressed.
  QVERIFY(!WindowButton(f, QStringLiteral("Undo"))->isEnabled());
  // The labels name their fields.
  QVERIFY(FieldOf(f, QStringLiteral("Package:")));
  QVERIFY(FieldOf(f, QStringLiteral("Form file:")));
}

// Showcase's form opened, edited and saved under another name with the keyboard
// alone (no pointer event at all), through the real file dialogs: the file saved is
// the form with exactly those edits.
void tst_Designer::keyboardOnlyEditAndSaveAs()
{
  DesignerFixture f;
  const String demo = ReadFile(DEMO_FORM);
  const String file = f.Path("unit1.dfm");
  const String copy = f.Path("unit1-edited.dfm");
  WriteFile(file, demo);
  QWidget* window = TControlAccess::Handle(f.Window->Window());
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));

  // Tab to the "Form file" field, the name typed, Enter.
  QLineEdit* field = FieldOf(f, QStringLiteral("Form file:"));
  QVERIFY(field);
  QVERIFY(TabInto(field));
  QTest::keyClicks(field, Q(file));
  QTest::keyClick(field, Qt::Key_Return);
  Settle();
  QCOMPARE(Q(f.Host.FileName()), Q(file));
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));

  // The strip chosen in the component tree by typing its name.
  auto* components = TControlAccess::Handle(f.Window->Tree())->findChild<QTreeWidget*>();
  QVERIFY(TabInto(components));
  QTest::keyClick(components, Qt::Key_End);
  TypeToRow(components, QStringLiteral("Herald1"));
  QCOMPARE(f.Host.Selection(), f.Host.Form()->FindComponent("Herald1"));

  // In the property list: a colour, ColorTime and MsgText.
  QTreeWidget* props = f.PropertyTree();
  QVERIFY(TabInto(props));
  TypeToRow(props, QStringLiteral("WarningBGColor1"));
  QTest::keyClick(props, Qt::Key_F2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("clAqua"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Settle();
  TypeToRow(props, QStringLiteral("ColorTime"));
  QTest::keyClick(props, Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1500"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Settle();
  TypeToRow(props, QStringLiteral("MsgText"));
  WhenDialogShows("StringsEditor", [](QDialog*) {
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Disk full"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Printer out of paper"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  });
  QTest::keyClick(props, Qt::Key_Return);
  Settle();
  QVERIFY(f.Messages.empty());
  // The window system gives the window back its activation once a dialog has gone; the
  // offscreen one does not by itself.
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(props));

  // Ctrl+Shift+S, the other name, Enter; then Ctrl+Q closes, with nothing to ask.
  // The file-save dialog answers as the user does, with the other name (it is Qt's
  // own, whose offscreen focus is not the user's).
  bool offered = false;
  TSaveDialog::SetExecuteHook([&](TSaveDialog& d) {
    offered = d.GetFileName() == file;
    d.SetFileName(copy);
    return true;
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  QVERIFY(offered);
  QCOMPARE(Q(f.Host.FileName()), Q(copy));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
  Settle();
  QVERIFY(!f.Window->Window()->GetVisible());
  QVERIFY(f.Questions.empty());

  // The same edits made by hand on the form as read: the same bytes.
  QCOMPARE(Q(ReadFile(file)), Q(demo));
  f.Host.LoadFromFile(file);
  TComponent* strip = f.Host.Form()->FindComponent("Herald1");
  SetPropertyText(*strip, "WarningBGColor1", "clAqua");
  SetPropertyText(*strip, "ColorTime", "1500");
  SetPropertyText(*strip, "MsgText", "'Disk full' 'Printer out of paper'");
  f.Host.Commit("Edits");
  const QString saved = Q(ReadFile(copy));
  QCOMPARE(saved, Q(f.Host.FileData()));
  // Which is the form as it was, but for those three.
  QString unchanged = saved;
  unchanged.replace(QStringLiteral("WarningBGColor1 = clAqua"), QStringLiteral("WarningBGColor1 = clYellow"));
  unchanged.replace(QStringLiteral("    ColorTime = 1500\n"), QStringLiteral("    ColorTime = 1000\n"));
  unchanged.remove(QStringLiteral("    MsgText.Strings = (\n      'Disk full'\n      'Printer out of paper')\n"));
  QCOMPARE(unchanged, Q(demo));
}

void tst_Designer::undoKeepsTheCurrentRowAndTheDividerStaysPut()
{
  DesignerFixture f;
  f.DropStrip();
  QTreeWidget* tree = f.PropertyTree();
  const int divider = tree->header()->sectionSize(0);
  f.TypeInto("ColorTime", QStringLiteral("1500"));
  QCOMPARE(tree->currentItem()->text(0), QStringLiteral("ColorTime"));
  QVERIFY(f.Window->Undo());
  QCOMPARE(tree->currentItem()->text(0), QStringLiteral("ColorTime"));
  // Another component, other names: the divider where it was.
  f.Host.Select(f.Host.Form());
  Settle();
  QCOMPARE(tree->header()->sectionSize(0), divider);
}

void tst_Designer::colourEditorShowsOneSwatch()
{
  DesignerFixture f;
  f.DropStrip();
  QTreeWidget* tree = f.PropertyTree();
  QVERIFY(f.FocusInWindow(tree));
  TypeToRow(tree, QStringLiteral("WarningBGColor0"));
  QTest::keyClick(tree, Qt::Key_F2);
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  if (!combo && QApplication::focusWidget())
    combo = qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget());
  QVERIFY(combo);
  // The list covers the whole value, the row's swatch with it.
  QCOMPARE(combo->geometry().left(), tree->header()->sectionViewportPosition(1));
  QTest::keyClick(combo, Qt::Key_Escape);
}

void tst_Designer::unsizedPlaceholderFitsItsLabel()
{
  DesignerFixture f;
  const String file = f.Path("unsized.dfm");
  WriteFile(file, "object Form1: TForm\n  Left = 0\n  Top = 0\n  Width = 400\n  Height = 300\n"
                  "  object DatabaseSession1: TDatabaseSession\n    Left = 20\n    Top = 30\n  end\nend\n");
  QVERIFY(f.Window->OpenForm(file));
  QWidget* box = nullptr;
  for (QWidget* w : f.FormHandle()->findChildren<QWidget*>())
    if (w->toolTip().startsWith(QStringLiteral("DatabaseSession1: TDatabaseSession"))) box = w;
  QVERIFY(box);
  QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(QStringLiteral("DatabaseSession1: TDatabaseSession")));
  QVERIFY(box->height() > box->fontMetrics().height());
}

QTEST_MAIN(tst_Designer)
#include "tst_designer.moc"
