/*
 * Tests the Showcase form in two ways. Most tests build TForm1 inside this process through
 * ShowcaseFixture, on a clock moved by the test, with beeps, message boxes and dialogs captured by
 * hooks; they click, advance the clock and compare the strip's state. The last two start the built
 * program on its own Xvfb server through XvfbShowcase and judge it from outside, by its window,
 * its pixels and its exit code, on the real clock. A click that locks the strip does not return
 * before the unlock, so keys meant for the lock are queued on the clock before the click.
 */
#include <QtTest>

#include <QAccessible>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <memory>
#include <set>
#include <vector>

#include "application.h"
#include "checkbox_p.h"
#include "clock.h"
#include "controls_p.h"
#include "formfile.h"
#include "herald_p.h"
#include "showform.h"
#include "sound.h"
#include "speedbutton.h"
#include "ticks.h"
#include "timer.h"
#include "unit1.h"

namespace {

QString Q(const String& s) { return QString::fromStdString(s); }

// The form as the program builds it, on the driven clock, with beeps, message boxes
// and dialogs recorded instead of sounded or shown.
struct ShowcaseFixture {
  std::unique_ptr<TForm1> Form;
  std::vector<unsigned> Beeps;
  QStringList Messages;

  ShowcaseFixture()
  {
    // The clock is switched before the form is built, so that the form lives on the driven clock
    // from its construction on. The destructor goes back to the real one only after the form is
    // gone.
    TClock::Drive();
    Application->ResetTerminated();
    SetBeepRecorder([this](unsigned type) { Beeps.push_back(type); });
    Application->SetMessageBoxHook([this](const String& text) { Messages << Q(text); });
    Form = std::make_unique<TForm1>(nullptr);
  }
  ~ShowcaseFixture()
  {
    // The form goes first, while the recorders and the driven clock are still in place for
    // whatever its destruction does. Left to the members' own order it would be destroyed last,
    // after Beeps and Messages. The hooks are global and two of them hold this fixture's address,
    // so they must be cleared before it ends.
    Form.reset();
    TOpenDialog::SetExecuteHook({});
    TColorDialog::SetExecuteHook({});
    Application->SetMessageBoxHook({});
    SetBeepRecorder({});
    TClock::Real();
    Application->ResetTerminated();
  }
  void Show()
  {
    QVERIFY(ShowActive(Form.get()));
  }
  THerald* Herald() const { return Form->Herald1; }
  QString Caption() const { return Q(Herald()->GetCaption()); }
  // Clicks as the user does; returns once the button's handler has returned.
  static void Click(TButton* Button) { QTest::mouseClick(TControlAccess::Handle(Button), Qt::LeftButton); }
  // A key press at a time on the driven clock, into whatever has the focus then.
  static void KeyAt(std::int64_t Time, Qt::Key Key)
  {
    // Queue this before a Click that locks: such a Click returns only after the unlock, so a key
    // sent on the line after it would come too late to end the lock.
    TClock::At(Time, [Key] { QTest::keyClick(QApplication::focusWidget(), Key); });
  }
  // A message file of three lines in Dir, loaded through Load from File.
  QString LoadThreeLines(const QTemporaryDir& Dir)
  {
    // Returns the full path, or an empty string if the file cannot be created, which callers check
    // or compare. The execute hook is replaced for this one click and then cleared, so a test with
    // a hook of its own has to install it again afterwards.
    const QString name = Dir.filePath("three.msg");
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly)) return {};
    // The last line ends in a line break too, and the tests expect a count of 3, so the break must
    // not yield a fourth, empty message.
    f.write("Serious Error\r\nWarning\r\nMessage\r\n");
    f.close();
    TOpenDialog::SetExecuteHook([name](TOpenDialog& d) {
      d.SetFileName(name.toStdString());
      return true;
    });
    Click(Form->Button4);
    TOpenDialog::SetExecuteHook({});
    return name;
  }
};

// Share of a strip grab's pixels in the given colour.
double ShareOf(const QImage& Image, QColor Color)
{
  // Pixels count only on an exact match, so blended edges of text are misses. For a 549 x 20 grab
  // there are 10980 pixels, and a share above 0.8 needs more than 8784 hits. The image must not be
  // empty, as 0 hits over 0 pixels is not a number.
  int hits = 0;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) hits += Image.pixelColor(x, y) == Color;
  return double(hits) / (Image.width() * Image.height());
}

struct XcbDeleter {
  // A connection from xcb_connect has to be given back through xcb_disconnect, not free, even when
  // it is in an error state.
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDeleter>;

xcb_atom_t Atom(xcb_connection_t* c, const char* Name)
{
  // xcb hands out replies allocated with malloc, which the caller releases with free; the other
  // replies here are held the same way. The 0 passed as only_if_exists makes the server create the
  // atom when it is not known yet.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(Name)), Name), nullptr), &free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The top-level window whose title is Title, or XCB_WINDOW_NONE.
xcb_window_t FindWindow(xcb_connection_t* c, const QByteArray& Title)
{
  // Only direct children of the first screen's root are looked at. That is enough on a server of
  // our own where no window manager puts the program's window inside a frame. On a desktop with a
  // reparenting manager the titled window would lie one or more levels deeper.
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &free);
  if (!tree) return XCB_WINDOW_NONE;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> name(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
        &free);
    // A window can be destroyed between the tree query and this request. The property request then
    // yields an error and no reply, and the search goes on with the next child.
    if (!name) continue;
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(name.get())),
                           xcb_get_property_value_length(name.get()));
    // A window without the property gives an empty value, which does not equal a title with text.
    // The length 256 in the request counts 32-bit units, so up to 1024 bytes of title are fetched.
    if (value == Title) return children[i];
  }
  return XCB_WINDOW_NONE;
}

// The real program on a virtual X server of its own: Start() returns why it cannot
// run (to skip), or empty with Window set, or Window unset and Failure said.
struct XvfbShowcase {
  QProcess Server;
  QProcess Program;
  QString Display;
  XcbConnection X;
  xcb_window_t Window = XCB_WINDOW_NONE;
  QString Failure;

  ~XvfbShowcase()
  {
    // Our connection is closed first, then the program is ended and the server last, so that the
    // program does not lose its display while it is still shutting down. Each process gets 10
    // seconds to end after terminate before it is killed; the second wait collects a killed one.
    X.reset();
    for (QProcess* p : {&Program, &Server})
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(10000)) p->kill();
        p->waitForFinished(10000);
      }
  }

  QString Start()
  {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return "Xvfb is not installed";
    // Xvfb picks a free display and writes its number once it takes connections.
    Server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!Server.waitForStarted(10000)) return "Xvfb could not start";
    QByteArray number;
    QDeadlineTimer ready(20000);
    // The output may arrive in pieces, so the loop reads on until the line break: a lone "1" could
    // be the start of "12". Each wait lasts 100 ms at most, so a server that ended or the 20
    // second limit is noticed soon. A result of "99" and a line break becomes display ":99".
    while (!number.contains('\n') && Server.state() == QProcess::Running && !ready.hasExpired()) {
      Server.waitForReadyRead(100);
      number += Server.readAllStandardOutput();
    }
    if (!number.contains('\n')) return "Xvfb could not start: " + Server.readAllStandardError();
    Display = ":" + QString::fromLatin1(number.trimmed());

    X.reset(xcb_connect(Display.toLatin1().constData(), nullptr));
    // From here on a problem goes into Failure with an empty return value. The tests skip on a
    // returned text but fail on an unset Window, so a missing Xvfb skips and a program that does
    // not start is a failure.
    if (!X || xcb_connection_has_error(X.get())) {
      Failure = "cannot connect to the X server Xvfb started";
      return {};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", Display);
    Program.setProcessEnvironment(env);
    // The program's own output appears in the test's output, which helps when it ends early.
    Program.setProcessChannelMode(QProcess::ForwardedChannels);
    Program.setWorkingDirectory(QFileInfo(SHOWCASE_PATH).absolutePath());
    Program.start(SHOWCASE_PATH, {});
    if (!Program.waitForStarted(10000)) {
      Failure = Program.errorString();
      return {};
    }
    QDeadlineTimer shown(60000);
    // waitForFinished serves as the 100 ms pause between searches and also updates the process
    // state, so a program that ends early stops the loop at once instead of after 60 seconds. The
    // tree query lists windows that are not mapped yet, so the window may be found shortly before
    // it can be seen.
    while (Window == XCB_WINDOW_NONE && Program.state() == QProcess::Running && !shown.hasExpired()) {
      Program.waitForFinished(100);
      Window = FindWindow(X.get(), "Form1");
    }
    if (Window == XCB_WINDOW_NONE) Failure = "Showcase opened no window titled Form1";
    return {};
  }

  // Runs xdotool on this display; true when it succeeded.
  bool Xdotool(const QStringList& Args) const
  {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", Display);
    p.setProcessEnvironment(env);
    p.start(QStandardPaths::findExecutable("xdotool"), Args);
    // True needs all three: an end within 30 seconds, no crash and exit code 0. If xdotool is not
    // installed the process cannot start and the result is false, so the caller looks for it first
    // when it wants to skip instead.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }

  // Share of the pixels of Rect (window coordinates) on the screen in Color.
  double ShareOf(QRect Rect, QColor Color) const
  {
    // The X server refuses the request while the window is not viewable. That gives no reply and
    // counts as a share of 0, so WaitForShare simply tries again. The mask ~0u asks for all colour
    // planes.
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
        xcb_get_image_reply(X.get(),
                            xcb_get_image(X.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, Window, int16_t(Rect.x()),
                                          int16_t(Rect.y()), uint16_t(Rect.width()), uint16_t(Rect.height()), ~0u),
                            nullptr),
        &free);
    if (!image) return 0;
    // The 24-bit screen keeps a pixel in 32 bits: blue, green, red, unused.
    const uint8_t* data = xcb_get_image_data(image.get());
    // The length is in bytes, 4 to a pixel: a strip of 549 x 20 gives 43920 bytes and so 10980
    // pixels.
    const int pixels = xcb_get_image_data_length(image.get()) / 4;
    int hits = 0;
    for (int i = 0; i < pixels; ++i)
      hits += data[4 * i + 2] == Color.red() && data[4 * i + 1] == Color.green() && data[4 * i] == Color.blue();
    return pixels ? double(hits) / pixels : 0;
  }

  // Waits (on the real clock; the program is another process) until at least Share of
  // Rect shows Color.
  bool WaitForShare(QRect Rect, QColor Color, double Share) const
  {
    // Every round takes a new picture, about 50 ms apart, so the colour has to stay on the screen
    // longer than that to be seen for sure. For the strip a Share of 0.5 means 5490 of its 10980
    // pixels.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
      if (ShareOf(Rect, Color) >= Share) return true;
      QTest::qWait(50);
    }
    return false;
  }

  // Closes the window as a window manager does; true when the program then ended well.
  bool Close()
  {
    // This is the WM_DELETE_WINDOW message of the X window manager conventions: type WM_PROTOCOLS,
    // format 32, with the protocol's atom in the first data word and a time in the second. It asks
    // the program to close by itself, so its normal way out is tested, which destroying the window
    // from here would bypass.
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = Window;
    close.type = Atom(X.get(), "WM_PROTOCOLS");
    close.data.data32[0] = Atom(X.get(), "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(X.get(), 0, Window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    // xcb only buffers the request. Without the flush the program might never get the message, as
    // nothing after it here talks to the server, and the wait below would run its full 60 seconds.
    xcb_flush(X.get());
    if (!Program.waitForFinished(60000)) {
      Failure = "Showcase did not end when its window was closed";
      return false;
    }
    if (Program.exitStatus() != QProcess::NormalExit || Program.exitCode() != 0) {
      Failure = QString("Showcase ended with status %1").arg(Program.exitCode());
      return false;
    }
    return true;
  }
};

} // namespace

class tst_Showcase : public QObject {
  Q_OBJECT
private slots:
  void startState();
  void controls_data();
  void controls();
  void tabKeyFollowsTheTabOrder();
  void rowsAndFieldsAreNamedForReaders();
  void checkBoxesShowTheirWholeCaption();
  void memoLinesFollowTheUserAndTheCode();
  void resizeKeepsTheStripDocked();
  void row1LocksBeepsAndEscapeUnlocks();
  void row2ShowsWarningOnYellowUnlocked();
  void stripGrabIsRedInTheColourPhase();
  void rowNumberWithAndWithoutFile_data();
  void rowNumberWithAndWithoutFile();
  void loadFromFile();
  void loadCancelOrFailureKeepsListAndLabel_data();
  void loadCancelOrFailureKeepsListAndLabel();
  void fieldValues_data();
  void fieldValues();
  void unlockKey13MakesEnterUnlock();
  void setColor_data();
  void setColor();
  void formFileWritesBackWhatItRead();
  void realProgramOnXvfb();
  void realProgramTakesAHeldClickDuringALock();
};

void tst_Showcase::startState()
{
  ShowcaseFixture f;
  TForm1* form = f.Form.get();
  QCOMPARE(Q(form->GetCaption()), QString("Form1"));
  QCOMPARE(form->ClientWidth(), 549);
  QCOMPARE(form->ClientHeight(), 377);
  QCOMPARE(form->GetPosition(), poScreenCenter);
  QVERIFY(form->GetShowHint());
  QCOMPARE(Q(form->GetFont()->GetName()), QString("Arial"));
  QCOMPARE(form->GetFont()->GetHeight(), -13);
  QCOMPARE(form->GetFont()->GetColor(), clBlack);
  QCOMPARE(form->GetFont()->GetStyle(), TFontStyles(0));
  // QFontInfo tells which font is really used, where QFont would only repeat the request. The
  // height of -13 has to come out as 13 pixels. Where Arial is not installed, Liberation Sans is
  // accepted in its place.
  const QFontInfo font(TControlAccess::Handle(form)->font());
  QCOMPARE(font.pixelSize(), 13);
  QVERIFY2(font.family() == "Arial" || font.family() == "Liberation Sans", qPrintable(font.family()));

  // What FormCreate filled in.
  QCOMPARE(Q(form->Edit4->GetText()), QString("5000"));
  QCOMPARE(Q(form->Edit5->GetText()), QString("1000"));
  QCOMPARE(Q(form->Edit6->GetText()), QString("27"));
  const std::vector<std::pair<TCheckBox*, bool>> boxes{{form->CheckBox1, true},  {form->CheckBox2, true},
                                                       {form->CheckBox3, false}, {form->CheckBox4, false},
                                                       {form->CheckBox5, false}, {form->CheckBox6, false}};
  // The state is read from the control and from the Qt widget behind it, so the two cannot drift
  // apart unnoticed.
  for (const auto& [box, checked] : boxes) {
    QCOMPARE(box->GetChecked(), checked);
    QCOMPARE(static_cast<QCheckBox*>(TControlAccess::Handle(box))->isChecked(), checked);
  }

  // The strip with its stored properties.
  THerald* h = f.Herald();
  // The stored caption is a single space. It differs from the empty caption left after a message
  // has run out, and fieldValues uses that to tell that nothing was shown.
  QCOMPARE(Q(h->GetCaption()), QString(" "));
  QCOMPARE(h->GetAlign(), alBottom);
  QCOMPARE(h->GetLockButtonHeight(), THeraldInt(18));
  QCOMPARE(h->GetLockButtonWidth(), THeraldInt(18));
  QCOMPARE(h->GetLockButtonTop(), THeraldInt(1));
  QCOMPARE(h->GetLockButtonLeft(), THeraldInt(2));
  QCOMPARE(h->GetLockButtonNumGlyphs(), 2);
  QCOMPARE(h->GetColorTime(), THeraldInt(1000));
  QCOMPARE(h->GetWarningTime(), THeraldInt(5000));
  QCOMPARE(h->GetWarningBGColor0(), clRed);
  QCOMPARE(h->GetWarningBGColor1(), clYellow);
  QCOMPARE(h->GetWarningBGColor2(), clLime);
  for (TColor c : {h->GetWarningFGColor0(), h->GetWarningFGColor1(), h->GetWarningFGColor2()})
    QCOMPARE(c, clWindowText);
  QVERIFY(h->GetDoBeep());
  QCOMPARE(h->GetUnlockKey(), Word(27));
  // What the form shows besides: the recent messages and the time to read.
  // ... and the levels' kinds, so that colour is not their only sign.
  QCOMPARE(h->GetWarningType0(), mtError);
  QCOMPARE(h->GetWarningType1(), mtWarning);
  QCOMPARE(h->GetWarningType2(), mtInformation);
  QVERIFY(h->GetPauseOnHover());
  QCOMPARE(h->GetHistorySize(), THeraldInt(10));
  QCOMPARE(Inside(h).SavedColor(), clBtnFace);
  QCOMPARE(h->GetMsgText()->Count(), 0);
  QVERIFY(!h->Locked());
  QCOMPARE(TControlAccess::Handle(Inside(h).LockButton())->geometry(), QRect(2, 1, 18, 18));

  // The padlock: two 16 x 16 images on olive, the left one with black in it, the
  // disabled one in grey and white only.
  const TBitmap* glyph = h->GetGlyph();
  QCOMPARE(glyph->Width(), 32);
  QCOMPARE(glyph->Height(), 16);
  QCOMPARE(glyph->TransparentColor(), RGB(128, 128, 0));
  // Offset 28 is the 14-byte file header plus 14 bytes into the info header, where the bit count
  // stands. Its low byte is enough for a value of 4.
  QCOMPARE(glyph->SaveToBMP()[28], std::uint8_t(4)); // bits per pixel: 16 colours
  std::set<TColor> left, right;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      left.insert(glyph->GetPixel(x, y));
      right.insert(glyph->GetPixel(16 + x, y));
    }
  QVERIFY(left.count(clBlack));
  // The right half is compared as a whole set, so one pixel of another colour fails, while the
  // left half only has to contain black somewhere.
  QCOMPARE(right, (std::set<TColor>{RGB(128, 128, 0), clGray, clWhite}));

  QCOMPARE(Q(form->OpenDialogMessages->GetTitle()), QString("Message Files"));
  QCOMPARE(Q(form->OpenDialogMessages->GetFilter()), QString("Message files|*.msg|Text Files|*.txt|All files|*.*"));
  QCOMPARE(form->OpenDialogMessages->GetFilterIndex(), 1);
  QCOMPARE(Q(form->OpenDialogMessages->GetDefaultExt()), QString("txt"));
  QCOMPARE(Q(form->OpenDialogMessages->GetInitialDir()), QString("c:\\workbench\\test"));

  const QStringList help{
      "This Demo program shows you most of the capabilities of the Herald component.",
      "You can experiment with your own messages, wether you type them in directly in the ",
      "editbox or load it from file.",
      "When loading from file you enter the the linenumber of your message in the box to display it.",
      "Locking is optional. When locked the message remains on screen until the user unlocks the ",
      "application. ",
      "Beeping is optional as are the color settings.",
      "The file with samples is named sample.msg and was located in c:\\workbench\\test, use your own ",
      "message file at your convienience",
      "when using this component all color combinations can be used",
      "Double-click the strip or press Ctrl+Shift+H to list the recent messages; rest the pointer on the strip to "
      "keep a message up."};
  QStringList lines;
  for (const String& l : form->Memo1->GetLines()->Lines()) lines << Q(l);
  QCOMPARE(lines, help);
  // The same text is checked twice, as the memo's list of lines and as the content of the Qt
  // editor.
  QCOMPARE(static_cast<QPlainTextEdit*>(TControlAccess::Handle(form->Memo1))->toPlainText(), help.join('\n'));

  // Shown centred on the screen.
  f.Show();
  // The centring counts a frame: 557 x 404 is 8 wider and 27 higher than the client area of 549 x
  // 377. On a free area of 1024 x 768 at 0,0 this gives x = 467 / 2 = 233 and y = 364 / 2 = 182,
  // both in whole pixels.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QCOMPARE(TControlAccess::Handle(form)->pos(),
           QPoint(area.x() + (area.width() - 557) / 2, area.y() + (area.height() - 404) / 2));
  QCOMPARE(TControlAccess::Handle(form)->size(), QSize(549, 377));
}

void tst_Showcase::controls_data()
{
  QTest::addColumn<QString>("cls");
  QTest::addColumn<QRect>("bounds");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<int>("tabOrder");
  const QString show = "show the message on the panel";
  const QString message = "Message to be shown either in plain text or the linenumber of your chosen messagefile ";
  const QString beep = "Set Beeping on or of while showing the message";
  const QString lock = "When checked the user must unlock the aplication with the unlock key";
  const QString color = "Set the background color in the panel at showtime  ";
  // The row's name is also the component's name, which controls() uses to find it, so it must
  // match the form exactly. A tab of -1 marks a control whose tab order is not compared, as with
  // the labels.
  auto row = [](const char* name, const char* cls, QRect r, const QString& text, const QString& hint, int tab) {
    QTest::newRow(name) << QString(cls) << r << text << hint << tab;
  };
  row("Label1", "TLabel", {13, 101, 85, 16}, "Message Time", "", -1);
  row("Label2", "TLabel", {13, 128, 62, 16}, "Color Time", "", -1);
  row("Label3", "TLabel", {13, 155, 67, 16}, "Unlock Key", "", -1);
  row("LabelFileName", "TLabel", {248, 128, 4, 16}, "", "", -1);
  row("LabelMessagefile", "TLabel", {248, 100, 77, 16}, "Message file:", "", -1);
  row("Button1", "TButton", {464, 1, 55, 27}, "Show", show, 1);
  row("Button2", "TButton", {464, 32, 55, 26}, "Show", show, 2);
  row("Button3", "TButton", {464, 62, 55, 26}, "Show", show, 3);
  row("Edit1", "TEdit", {6, 3, 238, 24}, "Serious Error", message, 4);
  row("Edit2", "TEdit", {6, 34, 238, 24}, "Warning", message, 5);
  row("Edit3", "TEdit", {6, 64, 238, 24}, "Message", message, 6);
  row("CheckBox1", "TCheckBox", {310, 7, 51, 14}, "Beep", beep, 7);
  row("Edit4", "TEdit", {168, 100, 71, 24}, "5000", "Time in milliseconds the message is displayed ", 8);
  row("Edit5", "TEdit", {168, 127, 71, 24}, "1000", "Time in milliseconds the panel is colored", 9);
  row("CheckBox2", "TCheckBox", {248, 6, 49, 17}, "Lock", lock, 10);
  row("CheckBox3", "TCheckBox", {248, 37, 49, 17}, "Lock", lock, 11);
  row("CheckBox4", "TCheckBox", {248, 67, 49, 17}, "Lock", lock, 12);
  row("Edit6", "TEdit", {168, 155, 71, 24}, "27", "Decimal value of the Unlock key (default 27 = Esc)", 13);
  row("Button4", "TButton", {368, 96, 153, 25}, "Load from File", "Load a file with your messages", 0);
  row("CheckBox5", "TCheckBox", {310, 37, 49, 17}, "Beep", "", 14);
  row("CheckBox6", "TCheckBox", {310, 67, 49, 17}, "Beep", "", 15);
  row("Button5", "TButton", {368, 2, 81, 25}, "Set Color", color, 16);
  row("Button6", "TButton", {368, 33, 81, 25}, "Set Color", color, 17);
  row("Button7", "TButton", {368, 63, 81, 25}, "Set color", color, 18);
  row("Memo1", "TMemo", {8, 184, 537, 169}, "", "", 19);
  // Docked at the bottom: the top of 357 and the height of 20 add up to the client height of 377.
  row("Herald1", "THerald", {0, 357, 549, 20}, " ", "", 20);
}

void tst_Showcase::controls()
{
  QFETCH(QString, cls);
  QFETCH(QRect, bounds);
  QFETCH(QString, text);
  QFETCH(QString, hint);
  QFETCH(int, tabOrder);
  ShowcaseFixture f;
  TComponent* c = f.Form->FindComponent(QTest::currentDataTag());
  QVERIFY(c);
  QCOMPARE(Q(c->ClassName()), cls);
  // This check has to pass before the cast below, because FindComponent returns a plain
  // TComponent, and the form also owns components that are not controls, such as the open dialog.
  QVERIFY(c->InheritsFrom(TControl::StaticClassInfo()));
  auto* control = static_cast<TControl*>(c);
  QCOMPARE(control->GetParent(), f.Form.get());
  QCOMPARE(TControlAccess::Handle(control)->geometry(), bounds);
  if (cls != "TMemo") QCOMPARE(Q(control->GetCaption()), text);
  // A widget without a "text" property gives an invalid QVariant and is passed over. That is the
  // case for the memo's QPlainTextEdit, whose text startState compares.
  const QVariant shown = TControlAccess::Handle(control)->property("text");
  if (shown.isValid()) QCOMPARE(shown.toString(), text);
  QCOMPARE(Q(control->GetHint()), hint);
  QCOMPARE(TControlAccess::Handle(control)->toolTip(), hint);
  // Only rows with a tab order are cast to TWinControl; the TLabel rows carry -1 and stop before
  // the cast.
  if (tabOrder >= 0) QCOMPARE(static_cast<TWinControl*>(control)->GetTabOrder(), tabOrder);
}

void tst_Showcase::tabKeyFollowsTheTabOrder()
{
  ShowcaseFixture f;
  f.Show();
  // Twenty controls take part, and Button4 stands at both ends to show that Tab wraps round.
  // Herald1 has tab order 20 but is not a stop. Memo1 being followed by Button4 also shows that
  // Tab leaves the memo instead of typing a tab into it.
  const QStringList expected{"Button4",   "Button1",   "Button2", "Button3",   "Edit1",     "Edit2",     "Edit3",
                             "CheckBox1", "Edit4",     "Edit5",   "CheckBox2", "CheckBox3", "CheckBox4", "Edit6",
                             "CheckBox5", "CheckBox6", "Button5", "Button6",   "Button7",   "Memo1",     "Button4"};
  f.Form->Button4->SetFocus();
  QStringList order;
  for (int i = 0; i < expected.size(); ++i) {
    QWidget* w = QApplication::focusWidget();
    TControl* c = nullptr;
    // The focus may sit on a widget inside a control, so the search climbs through the parents
    // until one is the widget of a control on the form. If none matches, "?" is noted and the
    // comparison of the whole order shows where.
    for (; w && !c; w = w->parentWidget())
      for (int k = 0; k < f.Form->ControlCount() && !c; ++k)
        if (TControlAccess::Handle(f.Form->Controls(k)) == w) c = f.Form->Controls(k);
    order << (c ? Q(c->GetName()) : QString("?"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QCOMPARE(order, expected);
}

// Three rows of alike controls read alike ("Show push button" three times), and the
// shared fields were read without their labels.
void tst_Showcase::rowsAndFieldsAreNamedForReaders()
{
  ShowcaseFixture f;
  TForm1* form = f.Form.get();
  const auto name = [](TControl* c) {
    // Reads the name through Qt's accessibility interface, the way a screen reader gets it, rather
    // than from the control's properties.
    return QAccessible::queryAccessibleInterface(TControlAccess::Handle(c))->text(QAccessible::Name);
  };
  const std::vector<std::pair<TControl*, QString>> named{
      {form->Button1, "Show, row 1"},      {form->Button2, "Show, row 2"},      {form->Button3, "Show, row 3"},
      {form->Edit1, "Message, row 1"},     {form->Edit2, "Message, row 2"},     {form->Edit3, "Message, row 3"},
      {form->CheckBox2, "Lock, row 1"},    {form->CheckBox3, "Lock, row 2"},    {form->CheckBox4, "Lock, row 3"},
      {form->CheckBox1, "Beep, row 1"},    {form->CheckBox5, "Beep, row 2"},    {form->CheckBox6, "Beep, row 3"},
      {form->Button5, "Set Color, row 1"}, {form->Button6, "Set Color, row 2"}, {form->Button7, "Set color, row 3"}};
  for (const auto& [control, expected] : named) QCOMPARE(name(control), expected);
  // What shows is unchanged.
  QCOMPARE(Q(form->Button1->GetCaption()), QString("Show"));
  const std::vector<std::pair<TEdit*, TLabel*>> labelled{
      {form->Edit4, form->Label1}, {form->Edit5, form->Label2}, {form->Edit6, form->Label3}};
  for (const auto& [edit, label] : labelled) {
    QCOMPARE(label->GetFocusControl(), static_cast<TWinControl*>(edit));
    // relations gives the objects that label the edit. Exactly one is expected, and its spoken
    // name has to be the caption of the label standing beside the field.
    const auto labels =
        QAccessible::queryAccessibleInterface(TControlAccess::Handle(edit))->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].first->text(QAccessible::Name), Q(label->GetCaption()));
  }
}

// The "Beep" boxes, 49 and 51 pixels wide, lost the "p" of their caption with the fonts
// and style Debian has (tst_hidpi checks the same at other scales).
void tst_Showcase::checkBoxesShowTheirWholeCaption()
{
  ShowcaseFixture f;
  f.Show();
  TForm1* form = f.Form.get();
  for (TCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4, form->CheckBox5,
                         form->CheckBox6}) {
    auto* h = static_cast<QCheckBox*>(TControlAccess::Handle(box));
    QStyleOptionButton option;
    option.initFrom(h);
    option.text = h->text();
    const QRect caption = CheckBoxCaptionRect(*h, option);
    // Both conditions are needed: the text must fit the caption's rectangle, and that rectangle
    // must end inside the box. Without the second, a rectangle reaching past the edge would pass
    // although the last letter is cut off. right() is the last pixel inside, so in a box 49 wide
    // it may be 48 at most.
    QVERIFY2(h->fontMetrics().horizontalAdvance(h->text()) <= caption.width(), box->GetName().c_str());
    QVERIFY2(caption.right() < h->width(), box->GetName().c_str());
  }
}

void tst_Showcase::memoLinesFollowTheUserAndTheCode()
{
  ShowcaseFixture f;
  f.Show();
  TMemo* memo = f.Form->Memo1;
  auto* editor = static_cast<QPlainTextEdit*>(TControlAccess::Handle(memo));
  memo->SetFocus();
  // The memo starts with 11 lines. Return at the end opens a twelfth, so "typed" is found at index
  // 11, and index 9 still holds the tenth help line. After that the other direction is tested:
  // changes made through the list have to show in the editor.
  editor->moveCursor(QTextCursor::End);
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "typed");
  QCOMPARE(memo->GetLines()->Count(), 12);
  QCOMPARE(Q(memo->GetLines()->Strings(11)), QString("typed"));
  QCOMPARE(Q(memo->GetLines()->Strings(9)), QString("when using this component all color combinations can be used"));
  memo->GetLines()->Clear();
  QCOMPARE(editor->toPlainText(), QString());
  memo->GetLines()->Add("one");
  memo->GetLines()->Add("two");
  QCOMPARE(editor->toPlainText(), QString("one\ntwo"));
}

void tst_Showcase::resizeKeepsTheStripDocked()
{
  ShowcaseFixture f;
  f.Show();
  TControlAccess::Handle(f.Form.get())->resize(700, 500);
  // The new size may arrive through the event loop, hence the retrying comparison. The strip's top
  // then follows from the height: 500 - 20 = 480 here and 300 - 20 = 280 below. Its own height and
  // the lock button's place do not change.
  QTRY_COMPARE(f.Form->ClientWidth(), 700);
  QCOMPARE(TControlAccess::Handle(f.Herald())->geometry(), QRect(0, 480, 700, 20));
  QCOMPARE(f.Herald()->GetLockButtonTop(), THeraldInt(1));
  TControlAccess::Handle(f.Form.get())->resize(420, 300);
  QTRY_COMPARE(f.Form->ClientWidth(), 420);
  QCOMPARE(TControlAccess::Handle(f.Herald())->geometry(), QRect(0, 280, 420, 20));
  QCOMPARE(TControlAccess::Handle(Inside(f.Herald()).LockButton())->geometry(), QRect(2, 1, 18, 18));
}

void tst_Showcase::row1LocksBeepsAndEscapeUnlocks()
{
  ShowcaseFixture f;
  f.Show();
  // Starts as false so that the test also fails if the queued step never runs. The step runs while
  // Click is still waiting in the lock, and its Escape is what lets Click return. The clock
  // standing at exactly 300 afterwards shows that the wait ended with that key and not with a
  // timeout.
  bool lockedAtWait = false;
  TClock::At(300, [&] {
    lockedAtWait = f.Herald()->Locked() && Inside(f.Herald()).KeyEdit()->Focused();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  f.Click(f.Form->Button1); // returns at the unlock
  QVERIFY(lockedAtWait);
  QCOMPARE(TClock::Now(), std::int64_t(300));
  QVERIFY(!f.Herald()->Locked());
  QVERIFY(f.Form->Button1->Focused());
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_ICONEXCLAMATION});
  QCOMPARE(f.Caption(), QString("Serious Error"));
  QCOMPARE(f.Herald()->GetColor(), clRed);
  // The times, the form's, count from the Escape press.
  const std::int64_t colourEnds = FirstTickAfter(f.Herald()->GetColorTime());
  const std::int64_t displayEnds = FirstTickAfter(f.Herald()->GetWarningTime());
  // Stops one tick before the colour should end and then takes that tick, so ending too early and
  // ending too late both fail. The next step is shortened by the time already spent, which puts
  // the clock at displayEnds - kTick after the unlock, again one tick before the change.
  TClock::Advance(colourEnds - kTick);
  QCOMPARE(f.Herald()->GetColor(), clRed);
  TClock::Advance(kTick);
  QCOMPARE(f.Herald()->GetColor(), clBtnFace);
  TClock::Advance(displayEnds - kTick - colourEnds);
  QCOMPARE(f.Caption(), QString("Serious Error"));
  TClock::Advance(kTick);
  QCOMPARE(f.Caption(), QString());
  QVERIFY(f.Messages.isEmpty());
}

void tst_Showcase::row2ShowsWarningOnYellowUnlocked()
{
  ShowcaseFixture f;
  f.Show();
  f.Click(f.Form->Button2);
  // Row 2's Lock box is clear, so Click returned without waiting and the clock has not moved. Its
  // Beep box is clear too, which is why no beep is recorded below.
  QCOMPARE(TClock::Now(), std::int64_t(0));
  QCOMPARE(f.Caption(), QString("Warning"));
  QCOMPARE(f.Herald()->GetColor(), clYellow);
  QCOMPARE(f.Herald()->GetFont()->GetColor(), clWindowText);
  QVERIFY(!f.Herald()->Locked());
  QVERIFY(f.Beeps.empty());
  const std::int64_t colourEnds = FirstTickAfter(f.Herald()->GetColorTime());
  TClock::Advance(colourEnds);
  QCOMPARE(f.Herald()->GetColor(), clBtnFace);
  TClock::Advance(FirstTickAfter(f.Herald()->GetWarningTime()) - colourEnds);
  QCOMPARE(f.Caption(), QString());
}

void tst_Showcase::stripGrabIsRedInTheColourPhase()
{
  ShowcaseFixture f;
  f.Show();
  QImage during;
  // The Escape at 100 ends the lock, and the colour time of 1000 ms counts from there. The grab at
  // 600 therefore falls in the middle of the colour phase.
  ShowcaseFixture::KeyAt(100, Qt::Key_Escape);
  TClock::At(600, [&] { during = TControlAccess::Handle(f.Herald())->grab().toImage(); });
  f.Click(f.Form->Button1);
  // Click returned at 100, so this moves the clock to 700 and runs the grab queued for 600. The
  // second step of 600 reaches 1300, which is 1200 after the unlock and past the colour phase.
  TClock::Advance(600);
  QVERIFY(!during.isNull());
  QVERIFY2(ShareOf(during, Qt::red) > 0.8, "the strip is not red while coloured");
  TClock::Advance(600);
  // Beside the error's icon, red itself, which stays while the message shows.
  QCOMPARE(f.Herald()->GetIcon(), mtError);
  const QImage after = TControlAccess::Handle(f.Herald())->grab().toImage();
  // The margin is in logical pixels and the grab in device pixels. Rounding up keeps the last,
  // partly covered column of the icon out of the copy: a margin of 21 at a ratio of 1.5 gives
  // 31.5, so the copy starts at column 32.
  const int iconEnd = qCeil(f.Herald()->GetCaptionMargin() * after.devicePixelRatio());
  QCOMPARE(ShareOf(after.copy(iconEnd, 0, after.width() - iconEnd, after.height()), Qt::red), 0.0);
}

void tst_Showcase::rowNumberWithAndWithoutFile_data()
{
  QTest::addColumn<bool>("loadFile");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  // With no list loaded a number is shown as the text it is. With a list it selects a line counted
  // from 1, so 3 gives "Message", and a number past the end gives the "not found" text. Text that
  // is not a number is shown as typed even when a list is loaded.
  QTest::newRow("no file, 3") << false << "3"
                              << "3";
  QTest::newRow("three lines, 3") << true << "3"
                                  << "Message";
  QTest::newRow("three lines, 9") << true << "9"
                                  << "Message 9 not found";
  QTest::newRow("three lines, text") << true << "Message"
                                     << "Message";
}

void tst_Showcase::rowNumberWithAndWithoutFile()
{
  QFETCH(bool, loadFile);
  QFETCH(QString, text);
  QFETCH(QString, caption);
  ShowcaseFixture f;
  f.Show();
  QTemporaryDir dir;
  if (loadFile) QVERIFY(!f.LoadThreeLines(dir).isEmpty());
  QCOMPARE(f.Herald()->GetMsgText()->Count(), loadFile ? 3 : 0);
  f.Form->Edit3->SetText(text.toStdString());
  f.Click(f.Form->Button3);
  QCOMPARE(f.Caption(), caption);
  QCOMPARE(f.Herald()->GetColor(), clLime);
  QVERIFY(f.Messages.isEmpty());
}

void tst_Showcase::loadFromFile()
{
  ShowcaseFixture f;
  f.Show();
  QTemporaryDir dir;
  String offered;
  // Returning false cancels the dialog. This round only looks at the file name the dialog offers
  // before anything was chosen.
  TOpenDialog::SetExecuteHook([&](TOpenDialog& d) {
    offered = d.GetFileName();
    return false;
  });
  f.Click(f.Form->Button4);
  QCOMPARE(Q(offered), QString("Sample.msg"));
  // Puts its own hook in place of the one above, so this second click on Button4 does load a file.
  const QString name = f.LoadThreeLines(dir);
  QCOMPARE(Q(f.Form->LabelFileName->GetCaption()), name);
  QCOMPARE(TControlAccess::Handle(f.Form->LabelFileName)->property("text").toString(), name);
  // The label grows to show the whole name.
  const QFontMetrics metrics(TControlAccess::Handle(f.Form->LabelFileName)->font());
  QVERIFY(TControlAccess::Handle(f.Form->LabelFileName)->width() >= metrics.horizontalAdvance(name));
  QCOMPARE(f.Herald()->GetMsgText()->Lines(), (std::vector<String>{"Serious Error", "Warning", "Message"}));
  QVERIFY(f.Messages.isEmpty());
}

void tst_Showcase::loadCancelOrFailureKeepsListAndLabel_data()
{
  QTest::addColumn<bool>("chooses");
  QTest::addColumn<bool>("fails");
  // The hook below sets a file name in this case as well and only then returns false, so a
  // cancelled dialog must not have its name taken over. The file does not exist in either case,
  // which means that an attempt to load it would show up as a message.
  QTest::newRow("cancelled") << false << false;
  QTest::newRow("file cannot be opened") << true << true;
}

void tst_Showcase::loadCancelOrFailureKeepsListAndLabel()
{
  QFETCH(bool, chooses);
  QFETCH(bool, fails);
  ShowcaseFixture f;
  f.Show();
  QTemporaryDir dir;
  const QString loaded = f.LoadThreeLines(dir);
  // Only the path is made up here and no file is created, so opening it fails. The list and label
  // from the successful load before must still be there afterwards.
  const QString missing = dir.filePath("gone.msg");
  TOpenDialog::SetExecuteHook([&](TOpenDialog& d) {
    d.SetFileName(missing.toStdString());
    return chooses;
  });
  f.Click(f.Form->Button4);
  QCOMPARE(f.Messages, fails ? QStringList{"Cannot open file " + missing} : QStringList());
  QCOMPARE(Q(f.Form->LabelFileName->GetCaption()), loaded);
  QCOMPARE(f.Herald()->GetMsgText()->Count(), 3);
}

void tst_Showcase::fieldValues_data()
{
  // Row 2 is shown with Edit6 at 13 and its Beep box clear, so that the steps before a
  // failing field leave visible traces: UnlockKey 13 and DoBeep false.
  QTest::addColumn<int>("field"); // 4, 5 or 6
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("error");
  QTest::newRow("Edit4 abc") << 4 << "abc"
                             << "'abc' is not a valid integer value";
  QTest::newRow("Edit5 abc") << 5 << "abc"
                             << "'abc' is not a valid integer value";
  QTest::newRow("Edit6 empty") << 6 << ""
                               << "'' is not a valid integer value";
  // The times are held in 16 bits with a sign, so 32767 is the largest accepted and 40000 is
  // refused. The unlock key runs from 0 to 65535. In both cases the message quotes the text as it
  // was typed.
  QTest::newRow("Edit4 past 16 bits") << 4 << "40000"
                                      << "'40000' is not within the range -32768 to 32767";
  QTest::newRow("Edit5 below 16 bits") << 5 << "-32769"
                                       << "'-32769' is not within the range -32768 to 32767";
  QTest::newRow("Edit6 past a key code") << 6 << "65536"
                                         << "'65536' is not within the range 0 to 65535";
  QTest::newRow("Edit6 negative") << 6 << "-1"
                                  << "'-1' is not within the range 0 to 65535";
  QTest::newRow("Edit4 largest") << 4 << "32767"
                                 << "";
  QTest::newRow("Edit5 negative time") << 5 << "-5"
                                       << "";
  QTest::newRow("Edit6 outside the keyboard") << 6 << "300"
                                              << "";
  // A dollar sign introduces a hexadecimal number: $1B is 1 * 16 + 11 = 27.
  QTest::newRow("Edit6 hexadecimal") << 6 << "$1B"
                                     << "";
}

void tst_Showcase::fieldValues()
{
  QFETCH(int, field);
  QFETCH(QString, text);
  QFETCH(QString, error);
  ShowcaseFixture f;
  f.Show();
  TForm1* form = f.Form.get();
  THerald* h = f.Herald();
  if (field != 6) form->Edit6->SetText("13");
  TEdit* edit = field == 4 ? form->Edit4 : field == 5 ? form->Edit5 : form->Edit6;
  edit->SetText(text.toStdString());
  f.Click(form->Button2);

  // The expected number is worked out only for the accepted texts, as StrToInt would throw on one
  // such as 'abc'.
  const int value = error.isEmpty() ? StrToInt(text.toStdString()) : 0;
  if (!error.isEmpty()) {
    QCOMPARE(f.Messages, QStringList{error});
    // Nothing was shown, and the failing field and those after it changed nothing.
    QCOMPARE(f.Caption(), QString(" "));
    QCOMPARE(h->State(), THeraldInt(THerald::stIdle));
    QVERIFY(f.Beeps.empty());
    // The key field is applied before the two times. If it fails itself, the key stays 27 and
    // DoBeep stays true; if a time field fails, the key is already 13 and DoBeep already false.
    // The stored times hold in each failing case, since the time field that is not under test
    // contains the stored value anyway.
    QCOMPARE(h->GetUnlockKey(), Word(field == 6 ? 27 : 13));
    QCOMPARE(h->GetDoBeep(), field == 6);
    QCOMPARE(h->GetWarningTime(), THeraldInt(5000));
    QCOMPARE(h->GetColorTime(), THeraldInt(1000));
  } else {
    QVERIFY(f.Messages.isEmpty());
    QCOMPARE(f.Caption(), QString("Warning"));
    if (field == 4) QCOMPARE(int(h->GetWarningTime()), value);
    if (field == 5) QCOMPARE(int(h->GetColorTime()), value);
    if (field == 6) QCOMPARE(int(h->GetUnlockKey()), value);
  }
}

void tst_Showcase::unlockKey13MakesEnterUnlock()
{
  ShowcaseFixture f;
  f.Show();
  f.Form->Edit6->SetText("13");
  bool lockedAfterEscape = false;
  // With 13 as the unlock key this Escape must change nothing. The step at 200 notes that the
  // strip is still locked before it sends the Return that ends the lock, and the clock at 200
  // confirms which key did it.
  ShowcaseFixture::KeyAt(100, Qt::Key_Escape);
  TClock::At(200, [&] {
    lockedAfterEscape = f.Herald()->Locked();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  f.Click(f.Form->Button1);
  QVERIFY(lockedAfterEscape);
  QCOMPARE(TClock::Now(), std::int64_t(200));
  QVERIFY(!f.Herald()->Locked());
  // One beep more than in row1LocksBeepsAndEscapeUnlocks, where the right key came first: the
  // MB_OK follows the message's own beep when a wrong key is pressed during the lock.
  QCOMPARE(f.Beeps, (std::vector<unsigned>{MB_ICONEXCLAMATION, MB_OK}));
}

void tst_Showcase::setColor_data()
{
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("confirm");
  for (int row = 1; row <= 3; ++row) {
    QTest::newRow(qPrintable(QString("row %1 confirmed").arg(row))) << row << true;
    QTest::newRow(qPrintable(QString("row %1 cancelled").arg(row))) << row << false;
  }
}

void tst_Showcase::setColor()
{
  QFETCH(int, row);
  QFETCH(bool, confirm);
  ShowcaseFixture f;
  f.Show();
  TForm1* form = f.Form.get();
  THerald* h = f.Herald();
  TButton* button = row == 1 ? form->Button5 : row == 2 ? form->Button6 : form->Button7;
  // Reads the strip afresh at each call, so the same lambda gives the colour before and after the
  // click.
  auto background = [&] {
    return row == 1 ? h->GetWarningBGColor0() : row == 2 ? h->GetWarningBGColor1() : h->GetWarningBGColor2();
  };
  const TColor before = background();
  TColor offered = clNone;
  TColorDialog::SetExecuteHook([&](TColorDialog& d) {
    offered = d.GetColor();
    // The colour is set in the dialog in both cases, so the cancelled rows show that the answer
    // decides and not the dialog's content.
    d.SetColor(RGB(10, 20, 30));
    return confirm;
  });
  f.Click(button);
  QCOMPARE(offered, before);
  QCOMPARE(background(), confirm ? RGB(10, 20, 30) : before);
  // The other rows and every font colour stay as they were.
  const std::vector<TColor> others{h->GetWarningBGColor0(), h->GetWarningBGColor1(), h->GetWarningBGColor2()};
  const std::vector<TColor> stored{clRed, clYellow, clLime};
  // row counts from 1 and the vectors from 0, so row 2 leaves out index 1 and compares indexes 0
  // and 2 with the stored colours.
  for (int i = 0; i < 3; ++i)
    if (i != row - 1) QCOMPARE(others[std::size_t(i)], stored[std::size_t(i)]);
  for (TColor c : {h->GetWarningFGColor0(), h->GetWarningFGColor1(), h->GetWarningFGColor2()})
    QCOMPARE(c, clWindowText);
}

void tst_Showcase::formFileWritesBackWhatItRead()
{
  ShowcaseFixture f;
  TForm1* form = f.Form.get();
  // The running form's text, with the user's changes, reads back into a form that
  // writes the same text again.
  form->CheckBox5->SetChecked(true);
  form->Edit1->SetText("Disk full");
  const String running = WriteComponentText(*form);
  {
    // The second form is built from the written text instead of the program's own form text, and
    // it lives only inside this block.
    TForm1 again(nullptr, running);
    QCOMPARE(Q(WriteComponentText(again)), Q(running));
    QCOMPARE(Q(again.Edit1->GetText()), QString("Disk full"));
    QVERIFY(again.CheckBox5->GetChecked());
  }

  // Take back those changes and what FormCreate did: then every property read from
  // the file is written back as it stands there (an application keeps nothing of the
  // file beside the values, so the writer adds what it always stores).
  form->CheckBox5->SetChecked(false);
  form->Edit1->SetText("Serious Error");
  for (TCheckBox* box : {form->CheckBox1, form->CheckBox2}) box->SetChecked(false);
  form->Edit4->SetText("Edit4");
  form->Edit5->SetText("Edit5");
  form->Edit6->SetText("");
  // Walks both trees together, and is a std::function because it calls itself. The comparison goes
  // one way: each property read must be found among those written with the same value, while extra
  // written ones are allowed. A failing check returns from the current call only, but the test is
  // still marked as failed.
  std::function<void(const TFormObject&, const TFormObject&)> holds = [&](const TFormObject& Read,
                                                                          const TFormObject& Written) {
    // FindComponent looks among the components the form owns, so the form itself has to be matched
    // by name.
    TComponent* c = Read.Name == form->GetName() ? form : form->FindComponent(Read.Name);
    for (const TFormProperty& p : Read.Properties) {
      // What a class keeps without a property (OldCreateOrder) only a keeping read keeps.
      if (c && c->ClassInfo().FindKept(p.Name)) continue;
      const auto w = std::find_if(Written.Properties.begin(), Written.Properties.end(),
                                  [&](const TFormProperty& q) { return q.Name == p.Name; });
      QVERIFY2(w != Written.Properties.end(), (Read.Name + "." + p.Name).c_str());
      QCOMPARE(Q(FormValueText(w->Value)), Q(FormValueText(p.Value)));
    }
    // When the counts differ this returns before the loop, which keeps the index into
    // Written.Children in range. Children are paired by position, so their order must survive the
    // round trip too.
    QCOMPARE(Written.Children.size(), Read.Children.size());
    for (std::size_t i = 0; i < Read.Children.size(); ++i) holds(Read.Children[i], Written.Children[i]);
  };
  holds(ParseForm(Unit1FormText()), ParseForm(WriteComponentText(*form)));
}

void tst_Showcase::realProgramOnXvfb()
{
  XvfbShowcase s;
  if (const QString why = s.Start(); !why.isEmpty()) QSKIP(qPrintable(why));
  QVERIFY2(s.Window != XCB_WINDOW_NONE, qPrintable(s.Failure));
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
      xcb_get_geometry_reply(s.X.get(), xcb_get_geometry(s.X.get(), s.Window), nullptr), &free);
  QVERIFY(geometry);
  // X reports the window's size without a border or frame, so it has to equal the form's client
  // size exactly.
  QCOMPARE(int(geometry->width), 549);
  QCOMPARE(int(geometry->height), 377);
  QVERIFY2(s.Close(), qPrintable(s.Failure));
}

// A press held as a person holds it, through the X server, on row 2's Show during the
// lock of row 1: once Escape has unlocked and row 1's colour phase is over, row 2's
// warning paints the strip yellow. A click lost to the lock leaves it grey.
void tst_Showcase::realProgramTakesAHeldClickDuringALock()
{
  XvfbShowcase s;
  if (const QString why = s.Start(); !why.isEmpty()) QSKIP(qPrintable(why));
  QVERIFY2(s.Window != XCB_WINDOW_NONE, qPrintable(s.Failure));
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  // The program is already running here; the destructor of s ends it and the server when the test
  // is skipped.
  if (xdotool.isEmpty()) QSKIP("xdotool is not installed");
  const QRect strip(0, 357, 549, 20);
  const QString window = QString::number(s.Window);
  // The first click only makes the window active: it lands on the label "Message Time".
  QVERIFY(s.Xdotool({"mousemove", "--sync", "--window", window, "20", "108", "click", "1"}));
  QTest::qWait(500);
  // The point is the middle of Button1, which lies at 464,1 and measures 55 x 27: 464 + 27 = 491
  // and 1 + 13 = 14. The strip then stays red for as long as the lock lasts, so waiting for red
  // also tells that row 1 is being shown.
  QVERIFY(s.Xdotool({"mousemove", "--sync", "--window", window, "491", "14", "click", "1"})); // Button1
  QVERIFY2(s.WaitForShare(strip, Qt::red, 0.5), "row 1 did not turn the strip red");
  // Button2 starts at 32 and is 26 high, so its middle is at 32 + 13 = 45. Press and release are
  // sent apart, so both reach the program while row 1 still holds the lock.
  QVERIFY(s.Xdotool({"mousemove", "--sync", "--window", window, "491", "45", "mousedown", "1", "sleep", "0.15",
                     "mouseup", "1"})); // Button2, held 150 ms
  // Gives the program time to take in the press and the release before Escape ends the lock.
  // Without the pause the click might be handled after the unlock and would then prove nothing.
  QTest::qWait(300);
  QVERIFY(s.Xdotool({"key", "Escape"}));
  QVERIFY2(s.WaitForShare(strip, Qt::yellow, 0.5), "the held click on row 2's Show was lost");
  QVERIFY2(s.Close(), qPrintable(s.Failure));
}

// The test class is declared in a .cpp, so moc's output has to be included after it; without that
// the Q_OBJECT members have no definitions.
QTEST_MAIN(tst_Showcase)
#include "tst_showcase.moc"
