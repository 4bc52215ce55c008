// The design host as a layout tool, driven as its users drive it: real mouse and key
// events on the design form and the designer window (the offscreen platform), with the
// package Herald loaded and a form of many controls open (data/layout/orders.dfm).
// Every step is checked in the file saved after it: the lines it should change, and
// no other line.
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <sstream>

#include "alignment.h"
#include "application.h"
#include "controls_p.h"
#include "designerwindow.h"
#include "designhost.h"
#include "designsurface.h"
#include "dialogs.h"
#include "edit.h"
#include "formclipboard.h"
#include "grid.h"
#include "layouttools.h"
#include "modaldialog.h"
#include "paletteview.h"
#include "panel.h"
#include "propertylist.h"
#include "propertylist_p.h"
#include "speedbutton.h"

namespace {

const char kOrders[] = TEST_DATA_DIR "/layout/orders.dfm";

String ReadFile(const String& Name)
{
  std::ifstream in(Name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

QStringList LinesOf(const String& Text) { return QString::fromStdString(Text).split(QLatin1Char('\n')); }

// What changed from Before to After, line by line: "-" and the line for one taken out,
// "+" and the line for one put in, in the order of the files (a longest common
// subsequence of lines stays).
QStringList Changes(const String& Before, const String& After)
{
  const QStringList a = LinesOf(Before), b = LinesOf(After);
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (int i = n - 1; i >= 0; --i)
    for (int j = m - 1; j >= 0; --j)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  QStringList out;
  int i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      ++i;
      ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      out << QLatin1Char('-') + a[i++];
    } else {
      out << QLatin1Char('+') + b[j++];
    }
  }
  return out;
}

// The designer window over a host with the package loaded and a copy of the orders
// form open, both windows shown; its settings in a file of the test's own, its
// message boxes recorded.
struct LayoutFixture {
  QTemporaryDir Dir;
  TDesignHost Host;
  std::unique_ptr<TDesignerWindow> Window;
  std::vector<String> Messages;
  String File;
  String Original;

  explicit LayoutFixture(const TDesignGrid& Grid = TDesignGrid{})
  {
    SetDesignSettingsFile(Path("designer.conf"));
    SaveGridSettings(Grid);
    Application->SetMessageBoxHook([this](const String& Text) { Messages.push_back(Text); });
    Host.Packages().Load(HERALD_PACKAGE);
    File = Path("orders.dfm");
    Original = ReadFile(kOrders);
    std::ofstream(File, std::ios::binary) << Original;
    Window = std::make_unique<TDesignerWindow>(Host);
    Window->Window()->Show();
    Window->Surface()->ShowForm();
    Window->OpenForm(File);
  }
  ~LayoutFixture()
  {
    Window.reset();
    Application->SetMessageBoxHook({});
    SetDesignSettingsFile(String());
  }

  String Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)).toStdString(); }
  QWidget* Form() const { return TControlAccess::Handle(Host.Form()); }
  TControl* Control(const char* Name) const { return static_cast<TControl*>(Host.Form()->FindComponent(Name)); }
  QWidget* Handle(const char* Name) const { return TControlAccess::Handle(Control(Name)); }
  // A click on a control's top-left part (clear of its grab handles).
  void Click(const char* Name, Qt::KeyboardModifiers Mods = {})
  {
    QTest::mouseClick(Handle(Name), Qt::LeftButton, Mods, QPoint(12, 9));
  }
  // Clicks the first, then Shift+clicks the others.
  void Select(std::initializer_list<const char*> Names)
  {
    bool first = true;
    for (const char* n : Names) {
      Click(n, first ? Qt::KeyboardModifiers() : Qt::ShiftModifier);
      first = false;
    }
  }
  QStringList SelectedNames() const
  {
    QStringList out;
    for (const TComponent* c : Host.SelectedComponents())
      if (c != Host.Form()) out << QString::fromStdString(c->GetName());
    return out;
  }
  void Key(Qt::Key K, Qt::KeyboardModifiers Mods = {}) { QTest::keyClick(Form(), K, Mods); }
  // Saves with Ctrl+S on the design form and gives what the file then holds.
  String Saved()
  {
    Key(Qt::Key_S, Qt::ControlModifier);
    return ReadFile(File);
  }
  // What the saved file changed from the form as it was read.
  QStringList SavedChanges() { return Changes(Original, Saved()); }
  // A drag with the left button, in the design form's client area; Mods held while
  // the mouse moves.
  void Drag(QWidget* From, QPoint At, QPoint To, Qt::KeyboardModifiers Mods = {})
  {
    QTest::mousePress(From, Qt::LeftButton, Mods, At);
    const QPoint start = From->mapTo(Form(), At);
    const QPoint end = To;
    QTest::mouseEvent(QTest::MouseMove, Form(), Qt::NoButton, Mods, (start + end) / 2);
    QTest::mouseEvent(QTest::MouseMove, Form(), Qt::NoButton, Mods, end);
    QTest::mouseRelease(Form(), Qt::LeftButton, Mods, end);
  }
  TSpeedButton* ToolButton(const char* Caption) const
  {
    TPanel* bar = Window->Layout()->Bar();
    for (int i = 0; i < bar->ControlCount(); ++i)
      if (bar->Controls(i)->GetCaption() == Caption) return static_cast<TSpeedButton*>(bar->Controls(i));
    return nullptr;
  }
};

QList<int> Bounds(const TControl* C) { return {C->GetLeft(), C->GetTop(), C->GetWidth(), C->GetHeight()}; }

} // namespace

class tst_Layout : public QObject {
  Q_OBJECT
private slots:
  void gridSnaps_data();
  void gridSnaps();
  void gridSettingsKeptBetweenRuns();
  void shiftClickAndBandsSelect();
  void severalMoveNudgeDeleteUndoRedo();
  void sharedPropertyEdit();
  void sharedEditsByDialogAndSet();
  void alignments_data();
  void alignments();
  void copyCutPaste();
  void pasteOutsideTextOrRefuse();
  void tabOrderDialogWritesTabOrder();
  void bringToFrontSendToBack();
  void drawnDrop();
};

void tst_Layout::gridSnaps_data()
{
  QTest::addColumn<int>("size");
  QTest::addColumn<bool>("on");
  QTest::addColumn<QString>("action"); // move, size or a key
  QTest::addColumn<int>("mods");
  QTest::addColumn<QPoint>("by");
  QTest::addColumn<QList<int>>("bounds");
  // ButtonOK is at 336, 14, 75 x 25.
  const int none = Qt::NoModifier, alt = Qt::AltModifier, ctrl = Qt::ControlModifier;
  QTest::newRow("move snaps to 8") << 8 << true << QStringLiteral("move") << none << QPoint(13, 5)
                                   << QList<int>{352, 16, 75, 25};
  QTest::newRow("move snaps back") << 8 << true << QStringLiteral("move") << none << QPoint(-13, -9)
                                   << QList<int>{336 - 16, 8, 75, 25};
  QTest::newRow("move snaps to 10") << 10 << true << QStringLiteral("move") << none << QPoint(13, 5)
                                    << QList<int>{350, 20, 75, 25};
  QTest::newRow("move with Alt is free") << 8 << true << QStringLiteral("move") << alt << QPoint(13, 5)
                                         << QList<int>{349, 19, 75, 25};
  QTest::newRow("move, grid off") << 8 << false << QStringLiteral("move") << none << QPoint(13, 5)
                                  << QList<int>{349, 19, 75, 25};
  QTest::newRow("size snaps its edges") << 8 << true << QStringLiteral("size") << none << QPoint(10, 6)
                                        << QList<int>{336, 14, 88, 34};
  QTest::newRow("size with Alt is free") << 8 << true << QStringLiteral("size") << alt << QPoint(10, 6)
                                         << QList<int>{336, 14, 85, 31};
  QTest::newRow("size, grid off") << 8 << false << QStringLiteral("size") << none << QPoint(10, 6)
                                  << QList<int>{336, 14, 85, 31};
  QTest::newRow("Right: a pixel") << 8 << true << QStringLiteral("Right") << none << QPoint()
                                  << QList<int>{337, 14, 75, 25};
  QTest::newRow("Ctrl+Right: a step") << 8 << true << QStringLiteral("Right") << ctrl << QPoint()
                                      << QList<int>{344, 14, 75, 25};
  QTest::newRow("Ctrl+Up: a step of 10") << 10 << true << QStringLiteral("Up") << ctrl << QPoint()
                                         << QList<int>{336, 4, 75, 25};
  QTest::newRow("Ctrl+Down, grid off: a step")
      << 8 << false << QStringLiteral("Down") << ctrl << QPoint() << QList<int>{336, 22, 75, 25};
  QTest::newRow("Ctrl+Shift+Right: a step wider")
      << 8 << true << QStringLiteral("Right") << (ctrl | int(Qt::ShiftModifier)) << QPoint()
      << QList<int>{336, 14, 83, 25};
}

void tst_Layout::gridSnaps()
{
  QFETCH(int, size);
  QFETCH(bool, on);
  QFETCH(QString, action);
  QFETCH(int, mods);
  QFETCH(QPoint, by);
  QFETCH(QList<int>, bounds);
  LayoutFixture f(TDesignGrid{size, on});
  QCOMPARE(f.Window->Surface()->GetGrid(), (TDesignGrid{size, on}));
  f.Click("ButtonOK");
  const auto m = static_cast<Qt::KeyboardModifiers>(mods);
  if (action == QLatin1String("move")) {
    f.Drag(f.Handle("ButtonOK"), QPoint(30, 12), QPoint(336 + 30, 14 + 12) + by, m);
  } else if (action == QLatin1String("size")) {
    // The bottom-right handle: the control's last pixels.
    f.Drag(f.Form(), QPoint(336 + 75 - 2, 14 + 25 - 2), QPoint(336 + 75 - 2, 14 + 25 - 2) + by, m);
  } else {
    const Qt::Key key = action == QLatin1String("Right") ? Qt::Key_Right
                        : action == QLatin1String("Up")  ? Qt::Key_Up
                                                         : Qt::Key_Down;
    f.Key(key, m);
  }
  QCOMPARE(Bounds(f.Control("ButtonOK")), bounds);
  // One step, and only the bounds it changed are written anew.
  QStringList expected;
  const char* names[] = {"Left", "Top", "Width", "Height"};
  const QList<int> was{336, 14, 75, 25};
  for (int i = 0; i < 4; ++i)
    if (was[i] != bounds[i]) expected << QStringLiteral("-    %1 = %2").arg(names[i]).arg(was[i]);
  for (int i = 0; i < 4; ++i)
    if (was[i] != bounds[i]) expected << QStringLiteral("+    %1 = %2").arg(names[i]).arg(bounds[i]);
  QCOMPARE(f.SavedChanges(), expected);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Bounds(f.Control("ButtonOK")), was);
  QVERIFY(!f.Host.CanUndo());
}

void tst_Layout::gridSettingsKeptBetweenRuns()
{
  TDesignGrid kept;
  {
    LayoutFixture f;
    QCOMPARE(f.Window->Surface()->GetGrid(), TDesignGrid{});
    QCOMPARE(TDesignGrid{}.Size, 8);
    // Ctrl+G on the design form turns the grid off; the size field takes 12.
    f.Key(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(f.Window->Surface()->GetGrid().Enabled, false);
    TEdit* sizeEdit = nullptr;
    TPanel* bar = f.Window->Layout()->Bar();
    for (int i = 0; i < bar->ControlCount(); ++i)
      if (bar->Controls(i)->InheritsFrom(TEdit::StaticClassInfo())) sizeEdit = static_cast<TEdit*>(bar->Controls(i));
    QVERIFY(sizeEdit);
    QWidget* edit = TControlAccess::Handle(sizeEdit);
    edit->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(edit->window()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f.Window->Surface()->GetGrid(), (TDesignGrid{12, false}));
    // A size the grid cannot have is refused, and says what it takes.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f.Window->Surface()->GetGrid(), (TDesignGrid{12, false}));
    QCOMPARE(f.Messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(f.Messages.back()),
             QStringLiteral("The grid's size is a number of pixels from 2 to 64, not '1'"));
    QCOMPARE(QString::fromStdString(sizeEdit->GetText()), QStringLiteral("12"));
    // The next run of the host (another window over the same settings) has it.
    f.Window.reset();
    f.Window = std::make_unique<TDesignerWindow>(f.Host);
    kept = f.Window->Surface()->GetGrid();
    QCOMPARE(kept, (TDesignGrid{12, false}));
    // Settings that cannot be read are the default grid.
    std::ofstream(f.Path("designer.conf"), std::ios::trunc) << "[grid]\nsize=1000\nenabled=perhaps\n";
    QCOMPARE(LoadGridSettings(), TDesignGrid{});
  }
}

void tst_Layout::shiftClickAndBandsSelect()
{
  LayoutFixture f;
  // Shift+click adds and takes out, in the order clicked.
  f.Select({"ButtonAdd", "ButtonRemove", "ButtonClear"});
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonAdd", "ButtonRemove", "ButtonClear"}));
  f.Click("ButtonRemove", Qt::ShiftModifier);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonAdd", "ButtonClear"}));
  // The property list and the surface follow.
  QCOMPARE(f.Window->Properties()->GetInstances().size(), std::size_t(2));
  QCOMPARE(f.Window->Surface()->GetSelected().size(), std::size_t(2));
  // A component on another parent starts a new selection.
  f.Click("ButtonOK", Qt::ShiftModifier);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonOK"}));
  // A plain click on one selects it alone.
  f.Select({"ButtonOK", "ButtonCancel"});
  f.Click("ButtonCancel");
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonCancel"}));

  // A band on the empty form selects what it touches (the buttons, not the panel).
  f.Drag(f.Form(), QPoint(460, 120), QPoint(400, 30));
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonOK", "ButtonCancel"}));
  // With Ctrl, inside a panel: its controls the band touches.
  QWidget* panel = f.Handle("PanelLines");
  f.Drag(panel, QPoint(290, 4), QPoint(16 + 4, 48 + 50), Qt::ControlModifier);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonAdd", "ButtonRemove", "ButtonClear"}));
  // A band that touches nothing selects the form.
  f.Drag(f.Form(), QPoint(460, 120), QPoint(480, 140));
  QCOMPARE(f.Host.Selection(), static_cast<TComponent*>(f.Host.Form()));
  QCOMPARE(f.SelectedNames(), QStringList());
  QVERIFY(!f.Host.CanUndo());
}

void tst_Layout::severalMoveNudgeDeleteUndoRedo()
{
  LayoutFixture f;
  f.Select({"ButtonAdd", "ButtonRemove", "ButtonClear"});
  // Dragged by one of them: it goes to the grid (115, 46 -> 112, 48), the others by
  // as much.
  f.Drag(f.Handle("ButtonRemove"), QPoint(30, 10), QPoint(16 + 96 + 30 + 19, 48 + 16 + 10 + 30));
  QCOMPARE(Bounds(f.Control("ButtonRemove")), (QList<int>{112, 48, 81, 25}));
  const QStringList moved{"-      Left = 8",   "-      Top = 8",  "+      Left = 24",  "+      Top = 40",
                          "-      Left = 96",  "-      Top = 16", "+      Left = 112", "+      Top = 48",
                          "-      Left = 200", "-      Top = 12", "+      Left = 216", "+      Top = 44"};
  QCOMPARE(f.SavedChanges(), moved);
  // Right nudges all three a pixel, Ctrl+Up a grid step.
  f.Key(Qt::Key_Right);
  f.Key(Qt::Key_Up, Qt::ControlModifier);
  const QStringList nudged{"-      Left = 8",   "-      Top = 8",  "+      Left = 25",  "+      Top = 32",
                           "-      Left = 96",  "-      Top = 16", "+      Left = 113", "+      Top = 40",
                           "-      Left = 200", "-      Top = 12", "+      Left = 217", "+      Top = 36"};
  QCOMPARE(f.SavedChanges(), nudged);
  // Delete takes all three.
  f.Key(Qt::Key_Delete);
  for (const char* n : {"ButtonAdd", "ButtonRemove", "ButtonClear"}) QVERIFY(!f.Control(n));
  QVERIFY(f.Control("CheckExpress"));
  QCOMPARE(QString::fromStdString(f.Window->CountText()), QStringLiteral("10 components"));
  // Their lines go; the check box left is first in the panel's tab order now.
  const QStringList lines = LinesOf(f.Original);
  const auto first = lines.indexOf(QStringLiteral("    object ButtonAdd: TButton"));
  QStringList deleted;
  for (auto i = first; i < first + 3 * 9; ++i) deleted << QLatin1Char('-') + lines[i];
  deleted << QStringLiteral("-      TabOrder = 3") << QStringLiteral("+      TabOrder = 0");
  QCOMPARE(f.SavedChanges(), deleted);

  // Each step undone, the last first, with the three selected again; then made again.
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonAdd", "ButtonRemove", "ButtonClear"}));
  QCOMPARE(f.SavedChanges(), nudged);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.SavedChanges(), moved);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonAdd", "ButtonRemove", "ButtonClear"}));
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  QVERIFY(!f.Host.CanUndo());
  for (int i = 0; i < 3; ++i) f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(f.SavedChanges(), nudged);
  f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Changes(f.Original, f.Saved()), deleted);
  QVERIFY(!f.Host.CanRedo());
}

void tst_Layout::sharedPropertyEdit()
{
  LayoutFixture f;
  f.Select({"ButtonOK", "CheckExpress", "ButtonAdd"});
  // One of another parent starts a new selection.
  QCOMPARE(f.SelectedNames(), (QStringList{"CheckExpress", "ButtonAdd"}));
  f.Select({"ButtonAdd", "ButtonRemove", "CheckExpress"});
  TPropertyList* list = f.Window->Properties();
  // The rows they share, no Name; a value they differ in shows blank.
  const std::vector<String> rows = list->Rows();
  QVERIFY(std::find(rows.begin(), rows.end(), "Name") == rows.end());
  QVERIFY(std::find(rows.begin(), rows.end(), "Caption") != rows.end());
  QVERIFY(std::find(rows.begin(), rows.end(), "Checked") == rows.end()); // the check box's own
  QCOMPARE(QString::fromStdString(list->RowText("Height")), QString());
  QCOMPARE(QString::fromStdString(list->RowText("Left")), QString());
  QCOMPARE(QString::fromStdString(list->RowText("Font.Name")), QStringLiteral("Tahoma"));

  // Typed into the Top row: all three get it, as one step.
  QTreeWidget* tree = TPropertyListAccess::Tree(*list);
  QTreeWidgetItem* item = TPropertyListAccess::Item(*list, "Top");
  QVERIFY(item);
  tree->scrollToItem(item);
  const QPoint at(tree->header()->sectionViewportPosition(1) + 24, tree->visualItemRect(item).center().y());
  tree->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(tree->window()));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(editor);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, QStringLiteral("60"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QCOMPARE(QString::fromStdString(list->RowText("Top")), QStringLiteral("60"));
  const QStringList edited{"-      Top = 8",  "+      Top = 60",  "-      Top = 16",
                           "+      Top = 60", "-      Top = 104", "+      Top = 60"};
  QCOMPARE(f.SavedChanges(), edited);
  QCOMPARE(QString::fromStdString(f.Host.UndoName()), QStringLiteral("Change 3 components"));
  // A value one of them refuses changes none of them.
  QVERIFY(!list->EditRow("Top", "sixty"));
  QCOMPARE(f.Messages.size(), std::size_t(1));
  QCOMPARE(f.SavedChanges(), edited);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonAdd", "ButtonRemove", "CheckExpress"}));
  QCOMPARE(QString::fromStdString(list->RowText("Top")), QString());
  f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(f.SavedChanges(), edited);
}

void tst_Layout::sharedEditsByDialogAndSet()
{
  LayoutFixture f;
  TPropertyList* list = f.Window->Properties();
  f.Click("ButtonOK");
  QVERIFY(list->EditRow("Font.Style.fsBold", "True"));
  f.Select({"ButtonOK", "ButtonCancel"});
  // In the set of one only: blank, neither checked nor not.
  QCOMPARE(QString::fromStdString(list->RowText("Font.Style.fsBold")), QString());
  QCOMPARE(TPropertyListAccess::Item(*list, "Font.Style.fsBold")->checkState(1), Qt::PartiallyChecked);
  // A set's element checked for both puts it in both sets, each keeping the rest.
  QVERIFY(list->EditRow("Font.Style.fsItalic", "True"));
  QCOMPARE(QString::fromStdString(GetPropertyText(*f.Control("ButtonCancel"), "Font.Style")),
           QStringLiteral("[fsItalic]"));
  QCOMPARE(QString::fromStdString(GetPropertyText(*f.Control("ButtonOK"), "Font.Style")),
           QStringLiteral("[fsBold, fsItalic]"));
  // The font the dialog gives, whole (it opens at the first one's), goes to both, as
  // one step.
  TFontDialog::SetExecuteHook([](TFontDialog& d) {
    d.GetFont()->SetName("Verdana");
    return true;
  });
  QVERIFY(list->EditRowInDialog("Font"));
  TFontDialog::SetExecuteHook({});
  for (const char* n : {"ButtonOK", "ButtonCancel"}) {
    QCOMPARE(QString::fromStdString(f.Control(n)->GetFont()->GetName()), QStringLiteral("Verdana"));
    QCOMPARE(QString::fromStdString(GetPropertyText(*f.Control(n), "Font.Style")),
             QStringLiteral("[fsBold, fsItalic]"));
  }
  QCOMPARE(QString::fromStdString(f.Host.UndoName()), QStringLiteral("Change 2 components"));
  QCOMPARE(QString::fromStdString(list->RowText("Font.Name")), QStringLiteral("Verdana"));
  // Only the two buttons' fonts are written anew.
  for (const QString& line : f.SavedChanges())
    QVERIFY2(line.startsWith(QLatin1String("+    Font.")) || line.startsWith(QLatin1String("+    ParentFont")),
             qPrintable(line));
  for (int i = 0; i < 3; ++i) f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
}

void tst_Layout::alignments_data()
{
  QTest::addColumn<int>("how");
  QTest::addColumn<QString>("button"); // clicked; empty: its key instead
  QTest::addColumn<int>("key");
  QTest::addColumn<QStringList>("changes");
  // In PanelLines, selected first to last: ButtonAdd 8, 8, 75 x 25 (the one the others
  // go by), ButtonRemove 96, 16, 81 x 25, ButtonClear 200, 12, 69 x 29.
  auto row = [](const char* Name, TAlignment How, const char* Button, Qt::Key Key, QStringList Changes) {
    QTest::newRow(Name) << static_cast<int>(How) << QString::fromLatin1(Button) << static_cast<int>(Key) << Changes;
  };
  row("lefts", TAlignment::Lefts, "Lefts", Qt::Key_Left,
      {"-      Left = 96", "+      Left = 8", "-      Left = 200", "+      Left = 8"});
  row("rights", TAlignment::Rights, "", Qt::Key_Right,
      {"-      Left = 96", "+      Left = 2", "-      Left = 200", "+      Left = 14"});
  row("tops", TAlignment::Tops, "", Qt::Key_Up,
      {"-      Top = 16", "+      Top = 8", "-      Top = 12", "+      Top = 8"});
  row("bottoms", TAlignment::Bottoms, "Bottoms", Qt::Key_Down,
      {"-      Top = 16", "+      Top = 8", "-      Top = 12", "+      Top = 4"});
  row("centres", TAlignment::Centres, "", Qt::Key_C,
      {"-      Left = 96", "+      Left = 5", "-      Left = 200", "+      Left = 11"});
  row("middles", TAlignment::Middles, "Middles", Qt::Key_M,
      {"-      Top = 16", "+      Top = 8", "-      Top = 12", "+      Top = 6"});
  // The gaps between 8..83, 96..177 and 200..269 become 18 and 18.
  row("space across", TAlignment::SpaceAcross, "", Qt::Key_A, {"-      Left = 96", "+      Left = 101"});
  // By their tops, Add 8..33, Clear 12..41, Remove 16..41: gaps of -23.
  row("space down", TAlignment::SpaceDown, "Down", Qt::Key_D, {"-      Top = 12", "+      Top = 10"});
  row("same width", TAlignment::SameWidth, "", Qt::Key_W,
      {"-      Width = 81", "+      Width = 75", "-      Width = 69", "+      Width = 75"});
  row("same height", TAlignment::SameHeight, "Height", Qt::Key_H, {"-      Height = 29", "+      Height = 25"});
}

void tst_Layout::alignments()
{
  QFETCH(int, how);
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(QStringList, changes);
  LayoutFixture f;
  f.Select({"ButtonAdd", "ButtonRemove", "ButtonClear"});
  if (button.isEmpty()) {
    f.Key(static_cast<Qt::Key>(key), Qt::AltModifier | Qt::ShiftModifier);
  } else {
    TSpeedButton* b = f.ToolButton(button.toLatin1().constData());
    QVERIFY(b);
    QTest::mouseClick(TControlAccess::Handle(b), Qt::LeftButton);
  }
  QCOMPARE(f.SavedChanges(), changes);
  const String name = AlignmentName(static_cast<TAlignment>(how));
  QCOMPARE(QString::fromStdString(f.Host.UndoName()), QString::fromStdString(name));
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonAdd", "ButtonRemove", "ButtonClear"}));
  // One step.
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  QVERIFY(!f.Host.CanUndo());
  // Too few selected: nothing changes, and the status line says why.
  f.Click("ButtonAdd");
  f.Key(static_cast<Qt::Key>(Qt::Key_Left), Qt::AltModifier | Qt::ShiftModifier);
  QVERIFY(!f.Host.CanUndo());
}

void tst_Layout::copyCutPaste()
{
  LayoutFixture f;
  f.Select({"ButtonOK", "ButtonCancel"});
  f.Key(Qt::Key_C, Qt::ControlModifier);
  // The text of the two objects as the file holds them.
  const QString file = QString::fromStdString(f.Original);
  const int from = file.indexOf(QLatin1String("  object ButtonOK"));
  const int to = file.indexOf(QLatin1String("  object Herald1"));
  QStringList copied;
  for (const QString& line : file.mid(from, to - from).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    copied << line.mid(2);
  QCOMPARE(QString::fromStdString(ClipboardText()), copied.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  QVERIFY(!f.Host.CanUndo());

  // Pasted into the panel (a click on it selects it): after what it holds, with names
  // of their own and their handlers.
  QTest::mouseClick(f.Handle("PanelLines"), Qt::LeftButton, {}, QPoint(250, 80));
  QCOMPARE(f.SelectedNames(), QStringList{"PanelLines"});
  f.Key(Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonOK1", "ButtonCancel1"}));
  QCOMPARE(f.Control("ButtonOK1")->GetParent(), static_cast<TWinControl*>(f.Control("PanelLines")));
  QStringList pasted;
  for (QString line : copied) {
    line.replace(QLatin1String("object ButtonOK:"), QLatin1String("object ButtonOK1:"));
    line.replace(QLatin1String("object ButtonCancel:"), QLatin1String("object ButtonCancel1:"));
    pasted << QLatin1String("+    ") + line;
  }
  QStringList changes = f.SavedChanges();
  QCOMPARE(changes, pasted);
  QVERIFY(changes.contains(QStringLiteral("+      OnClick = ButtonOKClick")));
  QCOMPARE(QString::fromStdString(f.Host.UndoName()), QStringLiteral("Paste ButtonOK1, ButtonCancel1"));
  // Pasted again on the form: the next free names.
  f.Key(Qt::Key_Escape);
  f.Key(Qt::Key_Escape);
  QCOMPARE(f.Host.Selection(), static_cast<TComponent*>(f.Host.Form()));
  f.Key(Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(f.SelectedNames(), (QStringList{"ButtonOK2", "ButtonCancel2"}));
  QCOMPARE(f.Control("ButtonOK2")->GetParent(), static_cast<TWinControl*>(f.Host.Form()));

  // Cut: copied, and gone, in one step.
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  f.Click("CheckExpress");
  f.Key(Qt::Key_X, Qt::ControlModifier);
  QVERIFY(!f.Control("CheckExpress"));
  QVERIFY(QString::fromStdString(ClipboardText()).startsWith(QLatin1String("object CheckExpress: TCheckBox\n")));
  QCOMPARE(QString::fromStdString(f.Host.UndoName()), QStringLiteral("Cut CheckExpress"));
  // Pasted back where it was cut from, it keeps its name.
  QTest::mouseClick(f.Handle("PanelLines"), Qt::LeftButton, {}, QPoint(250, 80));
  f.Key(Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  QVERIFY(f.Control("CheckExpress"));
}

void tst_Layout::pasteOutsideTextOrRefuse()
{
  LayoutFixture f;
  // Written in a text editor: other indents, CRLF line ends, a name the form has.
  SetClipboardText("object ButtonOK: TButton\r\n Left = 336\r\n Top = 80\r\n Width = 75\r\n    Height = 25\r\n"
                   "  Caption = 'Print'\r\n TabOrder = 5\r\n OnClick = ButtonPrintClick\r\nend\r\n");
  f.Key(Qt::Key_V, Qt::ControlModifier);
  QVERIFY(f.Messages.empty());
  QCOMPARE(f.SelectedNames(), QStringList{"ButtonOK1"});
  const QStringList pasted{"+  object ButtonOK1: TButton",
                           "+    Left = 336",
                           "+    Top = 80",
                           "+    Width = 75",
                           "+    Height = 25",
                           "+    Caption = 'Print'",
                           "+    TabOrder = 5",
                           "+    OnClick = ButtonPrintClick",
                           "+  end"};
  // After the form's last control, before its timer.
  QCOMPARE(f.SavedChanges(), pasted);
  const QString saved = QString::fromStdString(f.Saved());
  QVERIFY(saved.indexOf(QLatin1String("object ButtonOK1")) > saved.indexOf(QLatin1String("object Herald1")));
  QVERIFY(saved.indexOf(QLatin1String("object ButtonOK1")) < saved.indexOf(QLatin1String("object TimerSave")));

  // Not a form's text: the reader's error, and nothing changes.
  const String before = f.Host.FormText();
  const QString undo = QString::fromStdString(f.Host.UndoName());
  const std::pair<const char*, const char*> refused[] = {
      {"hello world", "Clipboard line 1: Expected 'object' but found 'hello'"},
      {"object Button9: TButton\n  Left = 1x\nend\n", "Clipboard line 2: "},
      {"object Button9: TButton\n  Left = 1\n", "Clipboard line "},
      {"", "Clipboard line "},
      {"object Other: TForm\nend\n", "Cannot paste Other: a form does not go on a form"},
  };
  for (const auto& [text, message] : refused) {
    f.Messages.clear();
    SetClipboardText(text);
    f.Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.Messages.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(f.Messages.front()).startsWith(QLatin1String(message)), f.Messages.front().c_str());
    QCOMPARE(f.Host.FormText(), before);
    QCOMPARE(QString::fromStdString(f.Host.UndoName()), undo);
  }
}

void tst_Layout::tabOrderDialogWritesTabOrder()
{
  LayoutFixture f;
  // A control in the panel selected: the panel's controls, in tab order.
  f.Click("ButtonAdd");
  QStringList listed;
  WhenDialogShows("TabOrderDialog", [&](QDialog* dlg) {
    auto* list = dlg->findChild<QListWidget*>(QStringLiteral("Order"));
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    // ButtonAdd down two places by the keys; CheckExpress up one with the mouse.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Up")), Qt::LeftButton);
    QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  f.Key(Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(listed, (QStringList{"ButtonAdd", "ButtonRemove", "ButtonClear", "CheckExpress"}));
  QCOMPARE(f.SavedChanges(),
           (QStringList{"-      TabOrder = 0", "+      TabOrder = 3", "-      TabOrder = 1", "+      TabOrder = 0",
                        "-      TabOrder = 2", "+      TabOrder = 1", "-      TabOrder = 3", "+      TabOrder = 2"}));
  QCOMPARE(QString::fromStdString(f.Host.UndoName()), QStringLiteral("Tab order of PanelLines"));
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  // Cancel changes nothing.
  WhenDialogShows("TabOrderDialog", [&](QDialog* dlg) {
    QTest::keyClick(dlg->findChild<QListWidget*>(QStringLiteral("Order")), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(dlg->findChild<QListWidget*>(QStringLiteral("Order")), Qt::Key_Escape);
  });
  f.Key(Qt::Key_T, Qt::ControlModifier);
  QVERIFY(!f.Host.CanUndo());
  QCOMPARE(f.Saved(), f.Original);
}

void tst_Layout::bringToFrontSendToBack()
{
  LayoutFixture f;
  auto order = [&] {
    QStringList names;
    const QString saved = QString::fromStdString(f.Saved());
    for (const QString& line : saved.split(QLatin1Char('\n')))
      if (line.startsWith(QLatin1String("    object "))) names << line.mid(11).section(QLatin1Char(':'), 0, 0);
    return names;
  };
  f.Click("ButtonAdd");
  f.Key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(order(), (QStringList{"ButtonRemove", "ButtonClear", "CheckExpress", "ButtonAdd"}));
  // On top of the others on the screen too.
  QCOMPARE(f.Handle("PanelLines")->childAt(40, 20), f.Handle("ButtonAdd"));
  QCOMPARE(f.SelectedNames(), QStringList{"ButtonAdd"});
  // The block moved whole: nothing else changed.
  QStringList block;
  const QStringList lines = LinesOf(f.Original);
  const int start = static_cast<int>(lines.indexOf(QStringLiteral("    object ButtonAdd: TButton")));
  for (int i = start; i <= start + 8; ++i) block << lines[i];
  QStringList expected;
  for (const QString& l : block) expected << QLatin1Char('-') + l;
  for (const QString& l : block) expected << QLatin1Char('+') + l;
  QCOMPARE(f.SavedChanges(), expected);
  f.Select({"CheckExpress", "ButtonClear"});
  TSpeedButton* back = f.ToolButton("Back");
  QVERIFY(back);
  QTest::mouseClick(TControlAccess::Handle(back), Qt::LeftButton);
  QCOMPARE(order(), (QStringList{"ButtonClear", "CheckExpress", "ButtonRemove", "ButtonAdd"}));
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
}

void tst_Layout::drawnDrop()
{
  LayoutFixture f;
  const TClassInfo* strip = FindClass("THerald");
  QVERIFY(strip);
  f.Window->Palette()->SetSelected(strip);
  f.Host.SetDropClass(strip);
  // Drawn on the panel: on it, its height the rectangle's, on the grid (48 to 80).
  QWidget* panel = f.Handle("PanelLines");
  f.Drag(panel, QPoint(20, 45), QPoint(16 + 150, 48 + 78));
  auto* drawn = static_cast<TControl*>(f.Host.Form()->FindComponent("Herald2"));
  QVERIFY(drawn);
  QCOMPARE(drawn->GetParent(), static_cast<TWinControl*>(f.Control("PanelLines")));
  QCOMPARE(drawn->GetHeight(), 32);
  QCOMPARE(drawn->GetAlign(), alBottom);
  QCOMPARE(f.Host.Selection(), static_cast<TComponent*>(drawn));
  QCOMPARE(QString::fromStdString(f.Host.UndoName()), QStringLiteral("Drop Herald2"));
  // Only the new object's lines are new.
  for (const QString& line : f.SavedChanges()) QVERIFY2(line.startsWith(QLatin1Char('+')), qPrintable(line));
  // The tool is used up: the next drag on the form is a band again.
  QVERIFY(!f.Host.GetDropClass());
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(f.Saved(), f.Original);
  // A click drops at the default size, on the form.
  f.Host.SetDropClass(strip);
  QTest::mouseClick(f.Form(), Qt::LeftButton, {}, QPoint(440, 120));
  drawn = static_cast<TControl*>(f.Host.Form()->FindComponent("Herald2"));
  QVERIFY(drawn);
  QCOMPARE(drawn->GetParent(), static_cast<TWinControl*>(f.Host.Form()));
  const std::unique_ptr<TComponent> fresh(strip->Create(nullptr));
  QCOMPARE(drawn->GetHeight(), static_cast<TControl*>(fresh.get())->GetHeight());
}

QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
