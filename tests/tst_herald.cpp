// Mouse events go through the window system, as a user's do: Qt itself then tells
// the strip of the pointer coming and going.
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>

#include <QAccessible>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include "button.h"
#include "controls_p.h"
#include "edit.h"
#include "heraldfixture.h"
#include "speedbutton.h"
#include "themepalette.h"
#include "timer.h"
#include "typinfo.h"

using D = THeraldDefaults;

class tst_Herald : public QObject {
  Q_OBJECT
private slots:
  void creationValues();
  void defaultsAreTheDocumentedOnes();
  void ownedPartsAreItsComponents();
  void resizeCentresLockButton_data();
  void resizeCentresLockButton();
  void gettersReturnTheField();
  void docksAlongTheBottom();
  void alignSetThroughTheControlIsTheStrips();
  void stripShowsItsFontOncePutOnAForm_data();
  void stripShowsItsFontOncePutOnAForm();
  void caption_data();
  void caption();
  void cycleOnDrivenClock();
  void clearedInTheSameTickWhenWarningTimeIsShorter();
  void secondWarningWaitsForTheColourPhase();
  void waitingWarningsComeOutInTheOrderOfTheirCalls_data();
  void waitingWarningsComeOutInTheOrderOfTheirCalls();
  void warningWhileShowingReplacesIt();
  void warningTimeChangeTakesEffectNextTick();
  void beeps();
  void levelOutsideRangeIsClamped_data();
  void levelOutsideRangeIsClamped();
  void codeMadePanelKeepsItsColours();
  void warningFromOnTimerRunsItsWholeCycle();
  void destroyingThePanelEndsTheWait();
  void terminateEndsTheWait();
  void idleTickStopsTheTimer();
  void longestTimesEnd_data();
  void longestTimesEnd();
  void realClockAndEventLoop();
  void warningPaintsOnceWithoutWakingTheLoop();
  void longCaption_data();
  void longCaption();
  void kindIconHasItsRoom_data();
  void kindIconHasItsRoom();
  void captionKeepsClearOfTheButtons_data();
  void captionKeepsClearOfTheButtons();
  void pauseOnHover_data();
  void pauseOnHover();
  void pauseOnHoverTurnedOnAndOffWhileHovered();
  void closeButtonEndsTheDisplay_data();
  void closeButtonEndsTheDisplay();
  void closeButtonNeverShowsWhileLocked();
  void withoutShowCloseThereIsNoCloseButton();
  void actionButtonFiresOnActionAndEndsTheDisplay_data();
  void actionButtonFiresOnActionAndEndsTheDisplay();
  void actionHandlerOutlastingTheDisplay();
  void levelColoursReadableInEveryTheme_data();
  void levelColoursReadableInEveryTheme();
  void paletteChangeRepaintsTheNormalColoursReadable();
  void buttonsTakeTheStripsTextColour_data();
  void buttonsTakeTheStripsTextColour();
};

namespace {

// Counts the events of one type that reach a widget.
class TEventCounter : public QObject {
public:
  // Installs itself on the widget at once, so counting starts with construction: where a counter
  // is declared in a test decides which events it sees.
  TEventCounter(QWidget* Widget, QEvent::Type Type) : FType(Type) { Widget->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* e) override
  {
    // Counted before the widget handles the event, since a filter runs first.
    if (e->type() == FType) ++Count;
    // False lets the event go on to the widget; true would swallow it, and the paint being counted
    // would never take place.
    return false;
  }

private:
  QEvent::Type FType;
};

// The strip's button of that caption (its close or action button), or nullptr.
TButton* ButtonOf(const THerald* Herald, const String& Caption)
{
  for (int i = 0; i < Herald->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(Herald->Components(i)); b && b->GetCaption() == Caption) return b;
  return nullptr;
}

// What the window system has of the strip: the pixels last painted into its window,
// not a picture drawn afresh.
QImage OnScreen(const THerald* Herald)
{
  const QWidget* strip = TControlAccess::Handle(Herald);
  const QWidget* window = strip->window();
  const QPoint at = strip->mapTo(window, QPoint(0, 0));
  return window->screen()->grabWindow(window->winId(), at.x(), at.y(), strip->width(), strip->height()).toImage();
}

// A strip with a caption large and bold enough for pixels wholly in its colour.
void UseLargeCaption(THerald* Herald)
{
  Herald->SetHeight(32);
  Herald->GetFont()->SetHeight(-22);
  Herald->GetFont()->SetStyle(1u << fsBold);
}

} // namespace

void tst_Herald::creationValues()
{
  HeraldFixture f;
  THerald* h = f.Herald;
  QCOMPARE(QString::fromStdString(h->GetCaption()), QString());
  QCOMPARE(h->GetAlign(), D::Align);
  QCOMPARE(h->TControl::GetAlign(), D::Align);
  QVERIFY(!Inside(h).Timer()->GetEnabled());
  QCOMPARE(Inside(h).Timer()->GetInterval(), D::TickInterval);
  QVERIFY(!Inside(h).LockButton()->GetVisible());
  QVERIFY(Inside(h).KeyEdit() != nullptr);
  QCOMPARE(Inside(h).KeyEdit()->GetWidth(), 0);
  QVERIFY(!Inside(h).KeyEdit()->GetTabStop());
  QCOMPARE(h->GetColorTime(), D::ColorTime);
  QCOMPARE(h->GetWarningTime(), D::WarningTime);
  QCOMPARE(h->GetUnlockKey(), D::UnlockKey);
  QCOMPARE(h->GetDoBeep(), D::DoBeep);
  for (TColor c : {h->GetWarningBGColor0(), h->GetWarningBGColor1(), h->GetWarningBGColor2()})
    QCOMPARE(c, D::WarningBGColor);
  for (TColor c : {h->GetWarningFGColor0(), h->GetWarningFGColor1(), h->GetWarningFGColor2()})
    QCOMPARE(c, D::WarningFGColor);
  QCOMPARE(h->GetLockButtonHeight(), D::LockButtonHeight);
  QCOMPARE(h->GetLockButtonWidth(), D::LockButtonWidth);
  QCOMPARE(h->GetLockButtonLeft(), D::LockButtonLeft);
  QCOMPARE(h->GetLockButtonNumGlyphs(), 1);
  QVERIFY(h->GetGlyph()->Empty());
  QCOMPARE(h->GetMsgText()->Count(), 0);
  QCOMPARE(h->GetPauseOnHover(), D::PauseOnHover);
  QCOMPARE(h->GetHistorySize(), D::HistorySize);
  QCOMPARE(h->GetNotifyInactive(), D::NotifyInactive);
  for (TMsgDlgType t : {h->GetWarningType0(), h->GetWarningType1(), h->GetWarningType2()}) QCOMPARE(t, D::WarningType);
  QCOMPARE(h->GetIcon(), mtCustom);
  QCOMPARE(h->HistoryCount(), 0);
  QCOMPARE(h->State(), THeraldInt(THerald::stIdle));
  QVERIFY(!h->Busy());

  // Made without a parent, nothing is centred yet: the stored top stands.
  THerald loose(nullptr);
  QCOMPARE(loose.GetLockButtonTop(), D::LockButtonTop);
  QCOMPARE(Inside(&loose).LockButton()->GetTop(), int(D::LockButtonTop));
  QCOMPARE(Inside(&loose).LockButton()->GetWidth(), int(D::LockButtonWidth));
}

// The one place the creation values are written out: everything else, the strip
// and the tests, takes them from THeraldDefaults.
void tst_Herald::defaultsAreTheDocumentedOnes()
{
  QCOMPARE(D::Align, alBottom);
  QCOMPARE(D::DoBeep, true);
  QCOMPARE(D::ColorTime, THeraldInt(1000));
  QCOMPARE(D::WarningTime, THeraldInt(5000));
  QCOMPARE(D::WarningBGColor, clBtnFace);
  QCOMPARE(D::WarningFGColor, clWindowText);
  QCOMPARE(D::UnlockKey, Word(27));
  QCOMPARE(D::PauseOnHover, false);
  QCOMPARE(D::HistorySize, THeraldInt(0));
  QCOMPARE(D::WarningType, mtCustom);
  QCOMPARE(D::LockButtonHeight, THeraldInt(18));
  QCOMPARE(D::LockButtonWidth, THeraldInt(18));
  QCOMPARE(D::LockButtonTop, THeraldInt(2));
  QCOMPARE(D::LockButtonLeft, THeraldInt(2));
  QCOMPARE(D::TickInterval, Cardinal(100));
  QCOMPARE(kColourEnds, std::int64_t(1100));
  QCOMPARE(kDisplayEnds, std::int64_t(5100));
}

// An application reaches the strip's parts the way it reaches any component's.
void tst_Herald::ownedPartsAreItsComponents()
{
  HeraldFixture f;
  std::vector<TComponent*> owned;
  for (int i = 0; i < f.Herald->ComponentCount(); ++i) owned.push_back(f.Herald->Components(i));
  const auto in = Inside(f.Herald);
  // Compares the order too: timer, key edit, lock button. Code that walks Components by index
  // would notice a change in the order of creation.
  QCOMPARE(owned, (std::vector<TComponent*>{in.Timer(), in.KeyEdit(), in.LockButton()}));
  QVERIFY(in.Timer()->InheritsFrom(TTimer::StaticClassInfo()));
  QVERIFY(in.KeyEdit()->InheritsFrom(TEdit::StaticClassInfo()));
  QVERIFY(in.LockButton()->InheritsFrom(TSpeedButton::StaticClassInfo()));
}

// The expected tops follow height / 2 - buttonHeight / 2, each half rounded down by itself. For 30
// and 11 that is 15 - 5 = 10, where (30 - 11) / 2 would give 9; for 15 and 18 it is 7 - 9 = -2, so
// a button taller than the strip sticks out at the top.
void tst_Herald::resizeCentresLockButton_data()
{
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("buttonHeight");
  QTest::addColumn<int>("top");
  QTest::newRow("20 high") << 20 << 18 << 1;
  QTest::newRow("21 high") << 21 << 18 << 1;
  QTest::newRow("15 high") << 15 << 18 << -2;
  QTest::newRow("odd button") << 30 << 11 << 10;
}

void tst_Herald::resizeCentresLockButton()
{
  QFETCH(int, height);
  QFETCH(int, buttonHeight);
  QFETCH(int, top);
  HeraldFixture f;
  f.Herald->SetLockButtonHeight(static_cast<THeraldInt>(buttonHeight));
  // Goes through another height first, so that the next call is a real change of size even when
  // the strip already has the wanted height.
  f.Herald->SetHeight(height + 7);
  f.Herald->SetHeight(height);
  QCOMPARE(int(f.Herald->GetLockButtonTop()), top);
  QCOMPARE(Inside(f.Herald).LockButton()->GetTop(), top);
  QCOMPARE(Inside(f.Herald).LockButton()->GetHeight(), buttonHeight);
}

// The getters must report what was set, not where the button happens to be.
void tst_Herald::gettersReturnTheField()
{
  HeraldFixture f;
  f.Herald->SetLockButtonHeight(14);
  f.Herald->SetLockButtonWidth(15);
  f.Herald->SetLockButtonLeft(5);
  // Moves the button behind the strip's back, with values that differ from those set above. A
  // getter that read the button would now return 9, 9 and 40.
  Inside(f.Herald).LockButton()->SetBounds(40, 3, 9, 9);
  QCOMPARE(f.Herald->GetLockButtonHeight(), THeraldInt(14));
  QCOMPARE(f.Herald->GetLockButtonWidth(), THeraldInt(15));
  QCOMPARE(f.Herald->GetLockButtonLeft(), THeraldInt(5));
}

void tst_Herald::docksAlongTheBottom()
{
  HeraldFixture f;
  f.Show();
  QCOMPARE(f.Herald->GetLeft(), 0);
  QCOMPARE(f.Herald->GetWidth(), 400);
  // The form's client area is 200 high and the strip 20, so the docked top is 180.
  QCOMPARE(f.Herald->GetTop(), 180);
  // The user makes the window larger.
  TControlAccess::Handle(f.Form.get())->resize(500, 300);
  // The new size reaches the form through Qt's events, so this retries for a while; once the width
  // is right, the strip's position can be checked directly.
  QTRY_COMPARE(f.Form->ClientWidth(), 500);
  QCOMPARE(f.Herald->GetWidth(), 500);
  QCOMPARE(f.Herald->GetTop(), 280);
  QCOMPARE(TControlAccess::Handle(f.Herald)->geometry(), QRect(0, 280, 500, 20));
  // A taller strip stays docked and keeps its button centred.
  f.Herald->SetHeight(30);
  QCOMPARE(f.Herald->GetTop(), 270);
  // Half of 30 less half of 18: 15 - 9 = 6.
  QCOMPARE(f.Herald->GetLockButtonTop(), THeraldInt(6));
}

// The strip kept an alignment of its own beside the control's: set through a
// TControl*, it docked at the top while it reported and stored alBottom.
void tst_Herald::alignSetThroughTheControlIsTheStrips()
{
  HeraldFixture f;
  f.Show();
  TControl* control = f.Herald;
  control->SetAlign(alTop);
  QCOMPARE(f.Herald->GetAlign(), alTop);
  QCOMPARE(control->GetAlign(), alTop);
  QCOMPARE(f.Herald->GetTop(), 0);
  const TPropInfo* align = THerald::StaticClassInfo().FindProperty("Align");
  QVERIFY(align);
  QCOMPARE(QString::fromStdString(align->Get(*f.Herald).Str()), QString("alTop"));
  align->Set(*f.Herald, TValue::Ident("alBottom"));
  QCOMPARE(control->GetAlign(), alBottom);
  QCOMPARE(f.Herald->GetTop(), 180);
}

// A control off any window gets its font when it is put on one; whatever was set
// before must show then, on the strip and on its own key edit.
void tst_Herald::stripShowsItsFontOncePutOnAForm_data()
{
  QTest::addColumn<QString>("step");
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::newRow("the form's font") << ""
                                   << "Liberation Sans" << 15;
  QTest::newRow("its own font, set before") << "own"
                                            << "Liberation Serif" << 17;
  QTest::newRow("its own default font") << "not parent's"
                                        << "MS Sans Serif" << 11;
}

void tst_Herald::stripShowsItsFontOncePutOnAForm()
{
  QFETCH(QString, step);
  QFETCH(QString, family);
  QFETCH(int, pixels);
  TForm form(nullptr);
  form.GetFont()->SetName("Liberation Sans");
  // A negative height is the character height in pixels, so -15 here corresponds to the pixelSize
  // of 15 in the first row.
  form.GetFont()->SetHeight(-15);
  auto* strip = new THerald(&form);
  if (step == "own") {
    strip->GetFont()->SetName("Liberation Serif");
    strip->GetFont()->SetHeight(-17);
  } else if (step == "not parent's") {
    // Sets no font, only stops following the form's, so the strip must show its own default: MS
    // Sans Serif, 11 pixels.
    strip->SetParentFont(false);
  }
  // Parented only now: the test is about font settings made while the strip was on no window yet.
  // Moving this line up would test something else.
  strip->SetParent(&form);
  for (QWidget* h : {TControlAccess::Handle(strip), TControlAccess::Handle(Inside(strip).KeyEdit())}) {
    QCOMPARE(h->font().family(), family);
    QCOMPARE(h->font().pixelSize(), pixels);
  }
  // Later changes show at once.
  form.GetFont()->SetHeight(-19);
  // Only the strip that still follows its form takes the new 19 pixels; the other two keep the
  // size they had.
  QCOMPARE(TControlAccess::Handle(strip)->font().pixelSize(), step.isEmpty() ? 19 : pixels);
}

// The message is either a 1-based line number into MsgText or plain text. It is looked up only if
// the list has lines and the message reads as an integer; a number without a line gives the "not
// found" text.
void tst_Herald::caption_data()
{
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("msg");
  QTest::addColumn<QString>("caption");
  const QStringList three{"Serious Error", "Warning", "Message"};
  QTest::newRow("empty list shows the text") << QStringList() << "Serious Error"
                                             << "Serious Error";
  QTest::newRow("empty list, number") << QStringList() << "3"
                                      << "3";
  QTest::newRow("empty message") << QStringList() << ""
                                 << "";
  QTest::newRow("line 2") << three << "2"
                          << "Warning";
  QTest::newRow("line 3") << three << "3"
                          << "Message";
  QTest::newRow("zero") << three << "0"
                        << "Message 0 not found";
  QTest::newRow("past the end") << three << "4"
                                << "Message 4 not found";
  QTest::newRow("negative") << three << "-1"
                            << "Message -1 not found";
  QTest::newRow("not a number") << three << "abc"
                                << "abc";
  // Seven is past the five lines, and the message quotes the number as it was written, 07, rather
  // than as it was parsed.
  QTest::newRow("leading zero keeps the text") << QStringList{"a", "b", "c", "d", "e"} << "07"
                                               << "Message 07 not found";
  QTest::newRow("hex") << three << "$2"
                       << "Warning";
  // A number that does not fit an integer counts as text and is shown unchanged, not reported as a
  // missing line.
  QTest::newRow("too large for an integer") << three << "99999999999"
                                            << "99999999999";
  QTest::newRow("empty text with a list") << three << ""
                                          << "";
}

void tst_Herald::caption()
{
  QFETCH(QStringList, lines);
  QFETCH(QString, msg);
  QFETCH(QString, caption);
  HeraldFixture f;
  for (const QString& l : lines) f.Herald->GetMsgText()->Add(l.toStdString());
  f.Herald->Warning(msg.toStdString(), 0, false);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), caption);
  // Even an empty caption starts a full cycle with its colour phase.
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stColored));
}

// Follows one warning from start to end, looking at the last tick before each change and at the
// tick that makes it.
void tst_Herald::cycleOnDrivenClock()
{
  HeraldFixture f;
  f.Herald->SetWarningBGColor1(clYellow);
  f.Herald->SetWarningFGColor1(clNavy);
  f.Herald->Warning("Serious Error", 1, false);
  QCOMPARE(f.Herald->GetColor(), clYellow);
  QCOMPARE(f.Herald->GetFont()->GetColor(), clNavy);
  QVERIFY(f.Herald->Busy());
  QVERIFY(Inside(f.Herald).Timer()->GetEnabled());

  // Now at 1000 ms, equal to ColorTime but not past it.
  TClock::Advance(kColourEnds - kTick); // still coloured
  QCOMPARE(Inside(f.Herald).Elapsed(), THeraldInt(kColourEnds - kTick));
  QCOMPARE(f.Herald->GetColor(), clYellow);
  TClock::Advance(kTick); // the first tick past ColorTime
  QCOMPARE(f.Herald->GetColor(), clBtnFace);
  QCOMPARE(f.Herald->GetFont()->GetColor(), clWindowText);
  QVERIFY(!f.Herald->Busy());
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stShowing));
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("Serious Error"));

  // Advances 5100 - 100 - 1100 = 3900 ms, which brings the clock to 5000: equal to WarningTime, so
  // the text still stands.
  TClock::Advance(kDisplayEnds - kTick - kColourEnds);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("Serious Error"));
  QCOMPARE(f.TimerEvents, 0);
  TClock::Advance(kTick); // the first tick past WarningTime
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString());
  QCOMPARE(f.TimerEvents, 1);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
  QVERIFY(!Inside(f.Herald).Timer()->GetEnabled());
  // Well over another full display time later the count is still one: the stopped timer does not
  // fire the event again.
  TClock::Advance(2 * kDisplayEnds);
  QCOMPARE(f.TimerEvents, 1);
}

// The colour phase is never cut short. At 300 ms the WarningTime of 200 has long passed, yet text
// and colour stay; at 400, the first tick past 300, both end together and the event comes once.
void tst_Herald::clearedInTheSameTickWhenWarningTimeIsShorter()
{
  HeraldFixture f;
  f.Herald->SetColorTime(300);
  f.Herald->SetWarningTime(200);
  f.Herald->SetWarningBGColor0(clRed);
  f.Herald->Warning("x", 0, false);
  TClock::Advance(FirstTickAfter(300) - kTick);
  QCOMPARE(f.Herald->GetColor(), clRed);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("x"));
  TClock::Advance(kTick);
  QCOMPARE(f.Herald->GetColor(), clBtnFace);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString());
  QCOMPARE(f.TimerEvents, 1);
  QVERIFY(!f.Herald->Busy());
}

// Warning does not return while an earlier one is in its colour phase: it keeps the clock running
// until that phase is over and only then shows its own text.
void tst_Herald::secondWarningWaitsForTheColourPhase()
{
  HeraldFixture f;
  f.Herald->Warning("first", 0, false);
  TClock::Advance(3 * kTick);
  // Called at 300 ms, it returns at 1100, when the first warning's colours have ended.
  f.Herald->Warning("second", 2, false);
  // It waited for the end of the first one's colour phase.
  QCOMPARE(TClock::Now(), kColourEnds);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("second"));
  QCOMPARE(Inside(f.Herald).Elapsed(), THeraldInt(0));
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stColored));
  TClock::Advance(kDisplayEnds);
  // One event for two warnings: the second took over the strip before the first display ended, so
  // the first has no end of its own.
  QCOMPARE(f.TimerEvents, 1);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString());
}

void tst_Herald::waitingWarningsComeOutInTheOrderOfTheirCalls_data()
{
  QTest::addColumn<bool>("secondLocked");
  QTest::addColumn<std::int64_t>("thirdShownAt");
  // The second waits for the first's colour phase, the third for the second's; the
  // locked second counts from its unlock, 400 ms after it was shown.
  QTest::newRow("none locked") << false << 2 * kColourEnds;
  QTest::newRow("the second locked") << true << kColourEnds + 400 + kColourEnds;
}

// Each waiting call pumped the messages inside the one before it, and the newest left
// first: First, Third, Second, and the strip ended on Second.
void tst_Herald::waitingWarningsComeOutInTheOrderOfTheirCalls()
{
  QFETCH(bool, secondLocked);
  QFETCH(std::int64_t, thirdShownAt);
  HeraldFixture f;
  f.Show();
  f.Herald->SetHistorySize(5);
  struct Return {
    QString Call;
    std::int64_t At;
    QString Newest; // the newest message shown when the call returned
  };
  std::vector<Return> returns;
  const auto call = [&](const char* Msg, int Level, bool Lock) {
    f.Herald->Warning(Msg, Level, Lock);
    returns.push_back({Msg, TClock::Now(), QString::fromStdString(f.Herald->HistoryItem(0).Text)});
  };
  TClock::At(200, [&] { call("Second", 1, secondLocked); });
  TClock::At(400, [&] { call("Third", 2, false); });
  if (secondLocked)
    TClock::At(kColourEnds + 400, [&] {
      QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("Second"));
      QVERIFY(f.Herald->Locked());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
  call("First", 0, false);
  TClock::Advance(thirdShownAt + kTick);

  QCOMPARE(f.Herald->HistoryCount(), 3);
  QCOMPARE(QString::fromStdString(f.Herald->HistoryItem(2).Text), QString("First"));
  QCOMPARE(QString::fromStdString(f.Herald->HistoryItem(1).Text), QString("Second"));
  QCOMPARE(QString::fromStdString(f.Herald->HistoryItem(0).Text), QString("Third"));
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("Third"));
  // Each call returned once its own message was on the strip (and unlocked): the
  // inner one first, as calls inside one another must.
  QCOMPARE(int(returns.size()), 3);
  QCOMPARE(returns[0].Call, QString("First"));
  QCOMPARE(returns[0].At, std::int64_t(0));
  QCOMPARE(returns[1].Call, QString("Third"));
  QCOMPARE(returns[1].At, thirdShownAt);
  QCOMPARE(returns[1].Newest, QString("Third"));
  QCOMPARE(returns[2].Call, QString("Second"));
  QCOMPARE(returns[2].At, thirdShownAt);
  QVERIFY(!f.Herald->Locked());
  TClock::Advance(kDisplayEnds);
  QCOMPARE(f.TimerEvents, 1);
}

void tst_Herald::warningWhileShowingReplacesIt()
{
  HeraldFixture f;
  // 1100 + 900 = 2000 ms, well inside the display and past the colour phase, so the next warning
  // need not wait.
  const std::int64_t showing = kColourEnds + 9 * kTick;
  f.Herald->Warning("first", 0, false);
  TClock::Advance(showing);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stShowing));
  f.Herald->Warning("second", 1, false);
  QCOMPARE(TClock::Now(), showing);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("second"));
  QCOMPARE(Inside(f.Herald).Elapsed(), THeraldInt(0));
  QVERIFY(Inside(f.Herald).Timer()->GetEnabled());
  // Only the second display's end counts, not the first one's.
  TClock::Advance(kDisplayEnds - showing + kTick);
  QCOMPARE(f.TimerEvents, 0);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("second"));
  // The check above was at 2000 + 3200 = 5200, one tick after the first display would have ended.
  // These 1900 ms more lead to 7100, which is 5100 after the second warning began.
  TClock::Advance(showing - kTick);
  QCOMPARE(f.TimerEvents, 1);
}

void tst_Herald::warningTimeChangeTakesEffectNextTick()
{
  HeraldFixture f;
  const std::int64_t showing = kColourEnds + 9 * kTick;
  f.Herald->Warning("x", 0, false);
  TClock::Advance(showing);
  // Sets the limit to exactly the time already counted, 2000 ms. The setter itself clears nothing;
  // the tick at 2100 is the first past the new limit.
  f.Herald->SetWarningTime(THeraldInt(showing));
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("x"));
  TClock::Advance(kTick);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString());
  QCOMPARE(f.TimerEvents, 1);
}

void tst_Herald::beeps()
{
  HeraldFixture f;
  f.Herald->SetDoBeep(false);
  f.Herald->Warning("quiet", 0, false);
  QVERIFY(f.Beeps.empty());
  // Lets the colour phase run out first, so that the next warning is shown without waiting.
  TClock::Advance(kColourEnds);
  f.Herald->SetDoBeep(true);
  f.Herald->Warning("loud", 0, false);
  TClock::Advance(kColourEnds);
  f.Herald->Warning("louder", 0, false);
  // Two entries for three warnings: the one made with DoBeep off left nothing.
  QCOMPARE(f.Beeps, (std::vector<unsigned>{MB_ICONEXCLAMATION, MB_ICONEXCLAMATION}));
}

// Levels below 0 act as 0 and those above 2 as 2. The smallest value of the type is included
// because it is the farthest below the range.
void tst_Herald::levelOutsideRangeIsClamped_data()
{
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("shown");
  QTest::newRow("-1") << -1 << 0;
  QTest::newRow("3") << 3 << 2;
  QTest::newRow("large") << 30000 << 2;
  QTest::newRow("most negative") << int(std::numeric_limits<THeraldInt>::min()) << 0;
}

void tst_Herald::levelOutsideRangeIsClamped()
{
  QFETCH(int, level);
  QFETCH(int, shown);
  HeraldFixture f;
  // Only levels 0 and 2 get colours of their own; level 1 keeps the default, so a wrong clamp to
  // the middle would show as well.
  f.Herald->SetWarningBGColor0(clRed);
  f.Herald->SetWarningBGColor2(clLime);
  f.Herald->Warning("x", static_cast<THeraldInt>(level), false);
  QCOMPARE(f.Herald->GetColor(), shown == 0 ? clRed : clLime);
}

void tst_Herald::codeMadePanelKeepsItsColours()
{
  HeraldFixture f;
  f.Herald->SetWarningBGColor0(clRed);
  f.Herald->Warning("x", 0, false);
  // With no colours set on the strip beforehand, it must go back to the button face and window
  // text, not stay red.
  TClock::Advance(kColourEnds);
  QCOMPARE(f.Herald->GetColor(), clBtnFace);
  QCOMPARE(f.Herald->GetFont()->GetColor(), clWindowText);
}

// The end-of-display handler may start a new warning. The tick that called it must leave the new
// text, colours and running timer alone when it carries on after the handler.
void tst_Herald::warningFromOnTimerRunsItsWholeCycle()
{
  HeraldFixture f;
  int chained = 0;
  f.Herald->SetOnTimer([&](TObject* sender) {
    QCOMPARE(sender, static_cast<TObject*>(f.Herald));
    // Only the first call starts another warning; without this condition the chain would go on for
    // ever.
    if (chained++ == 0) f.Herald->Warning("next", 1, false);
  });
  f.Herald->Warning("first", 0, false);
  TClock::Advance(kDisplayEnds);
  QCOMPARE(chained, 1);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("next"));
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stColored));
  // Time for the new warning counts from the handler's call at 5100, so its colours end at 6200
  // and its display at 10200.
  TClock::Advance(kColourEnds);
  QVERIFY(!f.Herald->Busy());
  TClock::Advance(kDisplayEnds - kColourEnds);
  QCOMPARE(chained, 2);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString());
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
}

// Deleting the strip while a Warning call is waiting on it must make that call return without
// touching the strip again.
void tst_Herald::destroyingThePanelEndsTheWait()
{
  HeraldFixture f;
  const std::int64_t during = kColourEnds / 2;
  f.Herald->Warning("first", 0, false);
  // Has to be scheduled beforehand, since the next Warning blocks this function. 1100 / 2 = 550 ms
  // falls between two ticks and inside the first colour phase.
  TClock::At(during, [&] { delete f.Herald; });
  f.Herald->Warning("second", 0, false); // returns once the panel is gone
  QCOMPARE(TClock::Now(), during);
  QCOMPARE(f.Form->ComponentCount(), 0);
  // Runs the clock past the time the display would have ended: a tick still pending for the
  // deleted strip would show up here. f.Herald must not be used after the deletion.
  TClock::Advance(kDisplayEnds);
}

void tst_Herald::terminateEndsTheWait()
{
  HeraldFixture f;
  f.Herald->Warning("first", 0, false);
  TClock::At(kColourEnds / 2, [] { Application->Terminate(); });
  f.Herald->Warning("second", 0, false);
  QVERIFY(Application->Terminated());
  // The waiting call gives up without showing its text, so the first caption remains.
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("first"));
}

void tst_Herald::idleTickStopsTheTimer()
{
  HeraldFixture f;
  // Turns the timer on without a warning. The tick finds the strip idle, switches the timer off
  // and adds nothing to the elapsed time.
  Inside(f.Herald).Timer()->SetEnabled(true);
  TClock::Advance(kTick);
  QVERIFY(!Inside(f.Herald).Timer()->GetEnabled());
  QCOMPARE(Inside(f.Herald).Elapsed(), THeraldInt(0));
}

// The count stops at the largest value the compact build's integers hold, so it
// never passed a time of that value: the display, or the colour phase and with it
// every later warning, never ended.
void tst_Herald::longestTimesEnd_data()
{
  QTest::addColumn<bool>("colourPhase");
  QTest::newRow("WarningTime") << false;
  QTest::newRow("ColorTime") << true;
}

void tst_Herald::longestTimesEnd()
{
  QFETCH(bool, colourPhase);
#ifndef HERALD_COMPACT
  QSKIP("the standard build's count saturates after 24 days");
#endif
  constexpr THeraldInt longest = std::numeric_limits<THeraldInt>::max();
  HeraldFixture f;
  f.Herald->SetWarningTime(longest);
  // In this row both limits are the longest, so colours and text must end in the same tick. In the
  // other row the colour phase ends after the default time and only the text stays.
  if (colourPhase) f.Herald->SetColorTime(longest);
  f.Herald->Warning("long", 0, false);
  // The first tick past the longest time ends it.
  const std::int64_t ending = FirstTickAfter(longest);
  TClock::Advance(ending - kTick);
  // One tick before the end the strip is busy only if it is the colour phase that has been
  // stretched.
  QCOMPARE(f.Herald->Busy(), colourPhase);
  QCOMPARE(f.TimerEvents, 0);
  TClock::Advance(kTick);
  QVERIFY(!f.Herald->Busy());
  QCOMPARE(f.TimerEvents, 1);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
}

// Runs the cycle once on real time, without the fixture, to check that the strip also works with a
// live event loop.
void tst_Herald::realClockAndEventLoop()
{
  TClock::Real();
  std::vector<unsigned> beeps;
  SetBeepRecorder([&](unsigned t) { beeps.push_back(t); });
  TForm form(nullptr);
  auto* h = new THerald(&form);
  h->SetParent(&form);
  int ended = 0;
  h->SetOnTimer([&](TObject*) { ++ended; });
  h->SetWarningBGColor0(clRed);
  h->SetColorTime(150);
  h->SetWarningTime(300);
  form.Show();
  QElapsedTimer clock;
  clock.start();
  h->Warning("real", 0, false);
  QCOMPARE(h->GetColor(), clRed);
  QTRY_COMPARE(h->GetColor(), clBtnFace);
  QTRY_COMPARE(ended, 1);
  // Ticks come every 100 ms and 300 is not past 300, so the display ends on the fourth tick at the
  // earliest. Delays can only make this longer, hence a lower bound and no upper one.
  QVERIFY(clock.elapsed() >= 400);
  QCOMPARE(QString::fromStdString(h->GetCaption()), QString());
  QCOMPARE(beeps.size(), std::size_t(1));
  // The recorder refers to the local vector, so it must not outlive this function.
  SetBeepRecorder({});
}

// Caption, colour and font colour each asked the event loop for a repaint of their own
// (every asking wakes the loop), though the warning paints the strip at once anyway.
void tst_Herald::warningPaintsOnceWithoutWakingTheLoop()
{
  HeraldFixture f;
  f.Show();
  f.Herald->SetWarningBGColor1(clYellow);
  f.Herald->SetWarningFGColor1(clNavy);
  f.Herald->Warning("first", 0, false);
  // Ends the first colour phase, so that the second warning neither waits nor runs the clock while
  // paints are counted.
  TClock::Advance(1100);
  // Deals with the repaints still outstanding from showing the form and the first warning; they
  // would be counted otherwise.
  QApplication::processEvents();

  TEventCounter paints(TControlAccess::Handle(f.Herald), QEvent::Paint);
  f.Herald->Warning("second", 1, false);
  // Checked before any events are processed, so this one paint happened inside Warning itself.
  QCOMPARE(paints.Count, 1);
  // Update requests go to the top-level window, hence the form's widget. One posted by the warning
  // would still be in the queue and be counted in the next line.
  TEventCounter requests(TControlAccess::Handle(f.Form.get()), QEvent::UpdateRequest);
  QApplication::processEvents();
  QCOMPARE(requests.Count, 0);
  QCOMPARE(paints.Count, 1);
  // The strip's children follow its font as before.
  QCOMPARE(Inside(f.Herald).KeyEdit()->GetFont()->GetColor(), clNavy);

  // A change outside a warning is painted by the event loop.
  f.Herald->SetCaption("later");
  QApplication::processEvents();
  QCOMPARE(requests.Count, 1);
  QCOMPARE(paints.Count, 2);
}

namespace {

// A text just wider than the room of a caption beside the padlock, yet narrower than
// the strip: it fits only while the strip is not locked.
String FitsOnlyUnlocked(const THerald* h)
{
  const QFontMetrics fm(TControlAccess::Handle(h)->font(), TControlAccess::Handle(h));
  // The padlock's room is its left edge, its width and a gap of 2, taken off both sides to keep
  // the caption centred. On a strip 400 wide with the default button that is 400 - 2 * 22 = 356.
  const int room = h->GetWidth() - 2 * (h->GetLockButtonLeft() + h->GetLockButtonWidth() + 2);
  QString text = "Fits";
  while (fm.horizontalAdvance(text) <= room + 4) text += 'x';
  // QVERIFY returns without a value when it fails, which a function returning a String cannot do;
  // the lambda gives it a void function to leave. A failure is recorded, but the text is still
  // returned.
  [&] { QVERIFY(fm.horizontalAdvance(text) < h->GetWidth() - 2); }();
  return text.toStdString();
}

const String kTooLong = "The printer in room 4 has run out of paper and the three jobs waiting for it "
                        "will print once it has been filled again";

// The strip's tooltip where the pointer is now: shown on a tooltip request.
QString TooltipOf(const THerald* h)
{
  // Asks at the middle of the strip, in both local and screen coordinates, as the event needs
  // both. Sending it directly avoids the delay before a tooltip appears.
  QWidget* w = TControlAccess::Handle(h);
  const QPoint at(w->width() / 2, w->height() / 2);
  QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
  QCoreApplication::sendEvent(w, &help);
  // A request that shows nothing is left unaccepted.
  return help.isAccepted() ? QToolTip::text() : QString();
}

struct TCaptionSeen {
  QString Shown, Tooltip, Name;
};

// Reads caption, tooltip and accessible name in one go, because for a locked strip they must be
// taken while the lock lasts.
TCaptionSeen SeenOn(const THerald* h)
{
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(TControlAccess::Handle(h));
  return {QString::fromStdString(h->ShownCaption()), TooltipOf(h), a ? a->text(QAccessible::Name) : QString()};
}

} // namespace

// A caption wider than its room shows where it ends; the whole text stays the
// tooltip and the name screen readers read. Locked, the room is what the padlock
// leaves.
void tst_Herald::longCaption_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("lock");
  QTest::addColumn<bool>("elided");
  QTest::newRow("fits") << "Disk almost full" << false << false;
  QTest::newRow("fits beside the padlock") << "Disk almost full" << true << false;
  QTest::newRow("too long") << QString::fromStdString(kTooLong) << false << true;
  QTest::newRow("too long beside the padlock") << QString::fromStdString(kTooLong) << true << true;
  // An empty text stands for one made by FitsOnlyUnlocked. It depends on the width and font of the
  // shown strip, which do not exist yet when the table is built.
  QTest::newRow("fits, but not beside the padlock") << "" << false << false;
  QTest::newRow("does not fit beside the padlock") << "" << true << true;
}

void tst_Herald::longCaption()
{
  QFETCH(QString, text);
  QFETCH(bool, lock);
  QFETCH(bool, elided);
  HeraldFixture f;
  f.Show();
  const String msg = text.isEmpty() ? FitsOnlyUnlocked(f.Herald) : text.toStdString();
  const QString whole = QString::fromStdString(msg);
  TCaptionSeen seen;
  // Not a possible margin, so a scheduled look that never took place fails the comparison below.
  int margin = -1;
  if (lock) {
    // A locked Warning returns only after the unlock key, so both the look and the key press are
    // scheduled before the call. Escape is key 27, the default UnlockKey; without it the call
    // would go on waiting.
    TClock::At(100, [&] {
      seen = SeenOn(f.Herald);
      margin = f.Herald->GetCaptionMargin();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
  }
  f.Herald->Warning(msg, 0, lock);
  if (!lock) seen = SeenOn(f.Herald);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), whole);
  QCOMPARE(seen.Name, whole);
  if (elided) {
    QVERIFY2(seen.Shown.endsWith(QChar(0x2026)), qPrintable(seen.Shown));
    // Without the ellipsis, what is shown must be the beginning of the whole text: it is cut at
    // the end, not in the middle.
    QVERIFY(whole.startsWith(seen.Shown.chopped(1)));
    QCOMPARE(seen.Tooltip, whole);
  } else {
    QCOMPARE(seen.Shown, whole);
    QCOMPARE(seen.Tooltip, QString());
  }
  if (lock) {
    // The padlock's room, at both sides so that the caption stays centred.
    QCOMPARE(margin, 2 + 18 + 2);
    // Unlocked, the strip has the whole width again.
    QCOMPARE(f.Herald->GetCaptionMargin(), 0);
    if (text.isEmpty()) QCOMPARE(QString::fromStdString(f.Herald->ShownCaption()), whole);
  }
  // Once the display has ended the tooltip goes with the text.
  TClock::Advance(5100);
  QCOMPARE(TooltipOf(f.Herald), QString());
}

void tst_Herald::kindIconHasItsRoom_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("lock");
  QTest::addColumn<int>("iconLeft"); // while locked, if locked; -1: no icon
  QTest::newRow("custom: no icon, the whole width") << int(mtCustom) << false << -1;
  QTest::newRow("custom beside the padlock") << int(mtCustom) << true << -1;
  QTest::newRow("warning at the left") << int(mtWarning) << false << 2;
  QTest::newRow("error beside the padlock") << int(mtError) << true << 2 + 18 + 2;
}

// The icon of a level's kind stands at the strip's left, beside the padlock while locked,
// and an elided caption keeps clear of it; it goes with the message.
void tst_Herald::kindIconHasItsRoom()
{
  QFETCH(int, type);
  QFETCH(bool, lock);
  QFETCH(int, iconLeft);
  HeraldFixture f;
  f.Herald->SetWarningType2(static_cast<TMsgDlgType>(type));
  f.Show();
  const int side = f.Herald->IconSize();
  const int padlockEnd = lock ? 2 + 18 + 2 : 0;
  const auto room = [&](int left) { return left < 0 ? padlockEnd : left + side + 2; };
  TMsgDlgType iconWhileLocked = mtCustom;
  int leftWhileLocked = -1, marginWhileLocked = -1;
  if (lock) {
    TClock::At(100, [&] {
      iconWhileLocked = f.Herald->GetIcon();
      leftWhileLocked = f.Herald->GetIconLeft();
      marginWhileLocked = f.Herald->GetCaptionMargin();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
  }
  f.Herald->Warning(kTooLong, 2, lock);
  if (lock) {
    QCOMPARE(iconWhileLocked, static_cast<TMsgDlgType>(type));
    if (iconLeft >= 0) QCOMPARE(leftWhileLocked, iconLeft);
    QCOMPARE(marginWhileLocked, room(iconLeft));
  }
  // Shown (after the unlock, back at the left edge).
  QCOMPARE(f.Herald->GetIcon(), static_cast<TMsgDlgType>(type));
  const int shownLeft = iconLeft < 0 ? -1 : 2;
  if (shownLeft >= 0) QCOMPARE(f.Herald->GetIconLeft(), shownLeft);
  QCOMPARE(f.Herald->GetCaptionMargin(), shownLeft < 0 ? 0 : shownLeft + side + 2);
  QVERIFY(QString::fromStdString(f.Herald->ShownCaption()).endsWith(QChar(0x2026)));
  TClock::Advance(kDisplayEnds);
  QCOMPARE(f.Herald->GetIcon(), mtCustom);
  QCOMPARE(f.Herald->GetCaptionMargin(), 0);
}

void tst_Herald::captionKeepsClearOfTheButtons_data()
{
  QTest::addColumn<bool>("close");
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("lock");
  QTest::addColumn<QSize>("sizeAfter"); // the strip's size once shown, or empty: as it is
  const QSize asItIs;
  QTest::newRow("close button") << true << "" << int(mtCustom) << false << asItIs;
  QTest::newRow("action button") << false << "Details" << int(mtCustom) << false << asItIs;
  QTest::newRow("both") << true << "Undo" << int(mtCustom) << false << asItIs;
  QTest::newRow("both, and an icon at the left") << true << "Undo" << int(mtError) << false << asItIs;
  QTest::newRow("both, once unlocked") << true << "Undo" << int(mtCustom) << true << asItIs;
  QTest::newRow("both, the strip made narrower") << true << "Undo" << int(mtCustom) << false << QSize(250, 20);
  QTest::newRow("both, the strip made taller") << true << "Undo" << int(mtWarning) << false << QSize(400, 40);
}

// An elided caption, centred, ends before the buttons at the strip's right and starts
// after the icon at its left; once they are gone it has the whole width again.
void tst_Herald::captionKeepsClearOfTheButtons()
{
  QFETCH(bool, close);
  QFETCH(QString, action);
  QFETCH(int, type);
  QFETCH(bool, lock);
  QFETCH(QSize, sizeAfter);
  HeraldFixture f;
  f.Herald->SetShowClose(close);
  f.Herald->SetActionCaption(action.toStdString());
  f.Herald->SetWarningType0(static_cast<TMsgDlgType>(type));
  f.Show();
  if (lock) TClock::At(100, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  f.Herald->Warning(kTooLong, 0, lock);
  if (!sizeAfter.isEmpty()) {
    f.Form->SetWidth(sizeAfter.width() + TForm::FrameWidth);
    f.Herald->SetHeight(sizeAfter.height());
    QCOMPARE(QSize(f.Herald->GetWidth(), f.Herald->GetHeight()), sizeAfter);
  }
  std::vector<String> buttons;
  if (close) buttons.push_back("\u00D7");
  if (!action.isEmpty()) buttons.push_back(action.toStdString());
  int buttonsLeft = f.Herald->GetWidth();
  for (const String& caption : buttons) {
    TButton* b = ButtonOf(f.Herald, caption);
    QVERIFY(b && b->GetVisible());
    buttonsLeft = std::min(buttonsLeft, b->GetLeft());
  }
  QVERIFY(buttonsLeft < f.Herald->GetWidth() - 2);
  const QString shown = QString::fromStdString(f.Herald->ShownCaption());
  QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
  QWidget* h = TControlAccess::Handle(f.Herald);
  const int width = QFontMetrics(h->font(), h).horizontalAdvance(shown);
  const int textLeft = (f.Herald->GetWidth() - width) / 2;
  QVERIFY2(textLeft + width <= buttonsLeft,
           qPrintable(QString("%1 + %2 > %3").arg(textLeft).arg(width).arg(buttonsLeft)));
  if (type != mtCustom) QVERIFY(textLeft >= f.Herald->GetIconLeft() + f.Herald->IconSize());
  TClock::Advance(kDisplayEnds);
  QCOMPARE(f.Herald->GetCaptionMargin(), 0);
}

// Hovering from a time to another, on the driven clock (-1: from before the warning),
// between ticks; when the normal colours return and when the caption is cleared.
void tst_Herald::pauseOnHover_data()
{
  QTest::addColumn<bool>("pause");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  QTest::addColumn<int>("coloursBack");
  QTest::addColumn<int>("cleared");
  QTest::newRow("off, never hovered") << false << 0 << 0 << 1100 << 5100;
  QTest::newRow("off, hovered throughout") << false << -1 << 20000 << 1100 << 5100;
  QTest::newRow("on, never hovered") << true << 0 << 0 << 1100 << 5100;
  // 500 ms counted before, 600 after the pointer left at 3550.
  QTest::newRow("hovered in the colour phase") << true << 550 << 3550 << 4100 << 8100;
  // 2000 ms are counted before the pointer comes. The next tick counted is at 12100, and 3100 ms
  // are still to go, so the text is cleared at 15100. The colours had already ended at 1100.
  QTest::newRow("hovered in the display") << true << 2050 << 12050 << 1100 << 15100;
  // Nothing is counted until the tick at 800, which counts as the first 100 ms: 1100 is reached at
  // 1800 and 5100 at 5800.
  QTest::newRow("hovered from before the warning") << true << -1 << 750 << 1800 << 5800;
  // 900 ms are counted before, then 3000 and 3100 bring it to 1100. The pause holds back the end
  // of the colours although the pointer left before they ended.
  QTest::newRow("from the colour phase into the display") << true << 950 << 2950 << 3100 << 7100;
}

void tst_Herald::pauseOnHover()
{
  QFETCH(bool, pause);
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(int, coloursBack);
  QFETCH(int, cleared);
  HeraldFixture f;
  f.Herald->SetPauseOnHover(pause);
  f.Herald->SetWarningBGColor1(clYellow);
  f.Show();
  QWidget* form = TControlAccess::Handle(f.Form.get());
  QWidget* strip = TControlAccess::Handle(f.Herald);
  // The pointer moves are captured by value, as the clock keeps them for later.
  const auto onTheStrip = [=] { QTest::mouseMove(strip, QPoint(150, 10)); };
  const auto offTheStrip = [=] { QTest::mouseMove(form, QPoint(150, 60)); };
  // Starts from a known place off the strip, so that a later move onto it really enters it.
  offTheStrip();
  if (from < 0) onTheStrip();
  // Zero means no move at all. The times are absolute on the driven clock, which the warning
  // starts from 0.
  if (from > 0) TClock::At(from, onTheStrip);
  if (to > 0) TClock::At(to, offTheStrip);
  f.Herald->Warning("Read me", 1, false);
  int back = -1, gone = -1;
  // Steps tick by tick and notes the first time of each change. The limit of 30000, beyond the
  // latest expected 15100, ends the loop with gone still -1 if the text is never cleared.
  while (gone < 0 && TClock::Now() < 30000) {
    TClock::Advance(100);
    if (back < 0 && f.Herald->GetColor() == clBtnFace) back = static_cast<int>(TClock::Now());
    if (f.Herald->GetCaption().empty()) gone = static_cast<int>(TClock::Now());
  }
  QCOMPARE(back, coloursBack);
  QCOMPARE(gone, cleared);
  QCOMPARE(f.TimerEvents, 1);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
  // Nothing else of the cycle changed: the timer stopped with the display.
  QVERIFY(!Inside(f.Herald).Timer()->GetEnabled());
}

void tst_Herald::pauseOnHoverTurnedOnAndOffWhileHovered()
{
  HeraldFixture f;
  f.Show();
  QTest::mouseMove(TControlAccess::Handle(f.Herald), QPoint(150, 10));
  f.Herald->Warning("Read me", 0, false);
  TClock::Advance(2000);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stShowing));
  // Turned on with the pointer already resting on the strip: the time stands.
  f.Herald->SetPauseOnHover(true);
  // 2000 ms have been counted so far. These 10000 add nothing, although they alone would be twice
  // the display time.
  TClock::Advance(10000);
  QVERIFY(!f.Herald->GetCaption().empty());
  f.Herald->SetPauseOnHover(false);
  // Counting resumes with the pointer still on the strip: 2000 + 3000 = 5000 is not yet past
  // WarningTime, and the next tick, 5100, clears the text.
  TClock::Advance(3000);
  QVERIFY(!f.Herald->GetCaption().empty());
  TClock::Advance(100);
  QVERIFY(f.Herald->GetCaption().empty());
  QCOMPARE(f.TimerEvents, 1);
}

void tst_Herald::closeButtonEndsTheDisplay_data()
{
  QTest::addColumn<std::int64_t>("closedAt");
  QTest::addColumn<QString>("how"); // a click, or Escape on the close or the action button
  QTest::newRow("clicked in the colour phase") << std::int64_t(500) << "click";
  QTest::newRow("clicked while showing") << std::int64_t(3000) << "click";
  QTest::newRow("Escape in the colour phase") << std::int64_t(500) << "Escape";
  QTest::newRow("Escape while showing") << std::int64_t(3000) << "Escape";
  QTest::newRow("Escape on the action button") << std::int64_t(3000) << "Escape on the action";
}

// The close button ends the display as its time running out does: caption cleared,
// normal colours, OnTimer once; a warning waiting for the colour phase goes on then.
void tst_Herald::closeButtonEndsTheDisplay()
{
  QFETCH(std::int64_t, closedAt);
  QFETCH(QString, how);
  HeraldFixture f;
  f.Herald->SetShowClose(true);
  f.Herald->SetWarningBGColor0(clRed);
  int actions = 0;
  if (how == "Escape on the action") {
    f.Herald->SetActionCaption("Undo");
    f.Herald->SetOnAction([&](TObject*) { ++actions; });
  }
  f.Show();
  TButton* close = ButtonOf(f.Herald, "\u00D7");
  QVERIFY(close);
  QVERIFY(!close->GetVisible());
  f.Herald->Warning("Disk full", 0, false);
  QVERIFY(close->GetVisible());
  QWidget* h = TControlAccess::Handle(close);
  QCOMPARE(h->accessibleName(), QString("Close"));
  // At the strip's right.
  QCOMPARE(close->GetLeft() + close->GetWidth() + 2, f.Herald->GetWidth());
  std::int64_t waitingReturned = -1;
  const bool waiting = closedAt < kColourEnds;
  if (waiting)
    TClock::At(closedAt - 100, [&] {
      f.Herald->Warning("next", 1, false);
      waitingReturned = TClock::Now();
    });
  TClock::At(closedAt, [&] {
    QCOMPARE(f.TimerEvents, 0);
    if (how == "Escape on the action") {
      TButton* action = ButtonOf(f.Herald, "Undo");
      action->SetFocus();
      QTest::keyClick(TControlAccess::Handle(action), Qt::Key_Escape);
      QCOMPARE(actions, 0);
    } else if (how == "Escape") {
      close->SetFocus();
      QTest::keyClick(h, Qt::Key_Escape);
    } else {
      QTest::mouseClick(h, Qt::LeftButton);
    }
    QCOMPARE(f.TimerEvents, 1);
  });
  TClock::Advance(closedAt + kTick / 2);
  QCOMPARE(f.TimerEvents, 1);
  if (waiting) {
    QCOMPARE(waitingReturned, closedAt);
    QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("next"));
    QVERIFY(close->GetVisible());
  } else {
    QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString());
    QCOMPARE(f.Herald->GetColor(), clBtnFace);
    QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
    QVERIFY(!f.Herald->Busy());
    QVERIFY(!close->GetVisible());
    QVERIFY(!Inside(f.Herald).Timer()->GetEnabled());
  }
  TClock::Advance(2 * kDisplayEnds);
  QCOMPARE(f.TimerEvents, waiting ? 2 : 1);
}

// A lock has its own way out: no close button while locked; after the unlock it shows.
void tst_Herald::closeButtonNeverShowsWhileLocked()
{
  HeraldFixture f;
  f.Herald->SetShowClose(true);
  f.Show();
  TButton* close = ButtonOf(f.Herald, "\u00D7");
  QVERIFY(close);
  bool shownDuringLock = true;
  TClock::At(200, [&] {
    shownDuringLock = close->GetVisible();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  f.Herald->Warning("Serious Error", 0, true);
  QVERIFY(!shownDuringLock);
  QCOMPARE(f.UnlockEvents, 1);
  QCOMPARE(f.TimerEvents, 0);
  QVERIFY(close->GetVisible());
  TClock::Advance(kDisplayEnds);
  QCOMPARE(f.TimerEvents, 1);
  QVERIFY(!close->GetVisible());
}

// A strip that does not use it has the parts it always had.
void tst_Herald::withoutShowCloseThereIsNoCloseButton()
{
  HeraldFixture f;
  QCOMPARE(f.Herald->GetShowClose(), D::ShowClose);
  QVERIFY(!D::ShowClose);
  const int parts = f.Herald->ComponentCount();
  f.Herald->Warning("Disk full", 0, false);
  QCOMPARE(f.Herald->ComponentCount(), parts);
  QVERIFY(!ButtonOf(f.Herald, "\u00D7"));
  f.Herald->SetShowClose(true);
  QCOMPARE(f.Herald->ComponentCount(), parts + 1);
  f.Herald->SetShowClose(false);
  TClock::Advance(kDisplayEnds);
  QCOMPARE(f.TimerEvents, 1);
}

void tst_Herald::actionButtonFiresOnActionAndEndsTheDisplay_data()
{
  QTest::addColumn<std::int64_t>("clickedAt");
  QTest::addColumn<bool>("locked");
  QTest::addColumn<bool>("withClose");
  QTest::newRow("in the colour phase") << std::int64_t(500) << false << false;
  QTest::newRow("while showing") << std::int64_t(3000) << false << false;
  QTest::newRow("beside the close button") << std::int64_t(3000) << false << true;
  QTest::newRow("after a lock") << std::int64_t(3000) << true << false;
}

// A click on the action fires OnAction with the strip as sender, then ends the display
// as its time running out does (OnTimer once). Never shown while locked.
void tst_Herald::actionButtonFiresOnActionAndEndsTheDisplay()
{
  QFETCH(std::int64_t, clickedAt);
  QFETCH(bool, locked);
  QFETCH(bool, withClose);
  HeraldFixture f;
  QVERIFY(f.Herald->GetActionCaption().empty());
  const int parts = f.Herald->ComponentCount();
  f.Herald->SetActionCaption("Undo");
  f.Herald->SetShowClose(withClose);
  f.Show();
  TButton* action = ButtonOf(f.Herald, "Undo");
  TButton* close = ButtonOf(f.Herald, "\u00D7");
  QCOMPARE(f.Herald->ComponentCount(), parts + (withClose ? 2 : 1));
  QVERIFY(action);
  QCOMPARE(close != nullptr, withClose);
  std::vector<std::pair<TObject*, int>> actions; // sender, OnTimer events by then
  f.Herald->SetOnAction([&](TObject* Sender) { actions.push_back({Sender, f.TimerEvents}); });
  bool shownDuringLock = true;
  if (locked)
    TClock::At(100, [&] {
      shownDuringLock = action->GetVisible();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
  f.Herald->Warning("Deleted 3 files", 0, locked);
  if (locked) QVERIFY(!shownDuringLock);
  const std::int64_t start = TClock::Now();
  QVERIFY(action->GetVisible());
  QWidget* h = TControlAccess::Handle(action);
  QCOMPARE(QAccessible::queryAccessibleInterface(h)->text(QAccessible::Name), QString("Undo"));
  QVERIFY(static_cast<QPushButton*>(h)->isFlat());
  QVERIFY(h->focusPolicy() & Qt::TabFocus);
  const int right = withClose ? close->GetLeft() - 2 : f.Herald->GetWidth() - 2;
  QCOMPARE(action->GetLeft() + action->GetWidth(), right);
  TClock::At(start + clickedAt, [&] { QTest::mouseClick(h, Qt::LeftButton); });
  TClock::Advance(clickedAt + kTick / 2);
  QCOMPARE(int(actions.size()), 1);
  QCOMPARE(actions[0].first, static_cast<TObject*>(f.Herald));
  QCOMPARE(actions[0].second, 0); // before the display ended
  QCOMPARE(f.TimerEvents, 1);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString());
  QCOMPARE(f.Herald->GetColor(), clBtnFace);
  QVERIFY(!f.Herald->Busy());
  QVERIFY(!action->GetVisible());
  TClock::Advance(2 * kDisplayEnds);
  QCOMPARE(f.TimerEvents, 1);
  QCOMPARE(int(actions.size()), 1);
}

// A handler that keeps the event loop running (a message box, say) past the display's
// time: the display ended by its time, once, and the click ends nothing more.
void tst_Herald::actionHandlerOutlastingTheDisplay()
{
  HeraldFixture f;
  f.Herald->SetActionCaption("Details");
  f.Show();
  TButton* action = ButtonOf(f.Herald, "Details");
  QVERIFY(action);
  int timersInHandler = -1;
  f.Herald->SetOnAction([&](TObject*) {
    TClock::Advance(kDisplayEnds);
    timersInHandler = f.TimerEvents;
  });
  f.Herald->Warning("Deleted 3 files", 0, false);
  TClock::Advance(3000);
  QTest::mouseClick(TControlAccess::Handle(action), Qt::LeftButton);
  QCOMPARE(timersInHandler, 1);
  QCOMPARE(f.TimerEvents, 1);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stIdle));
}

void tst_Herald::levelColoursReadableInEveryTheme_data()
{
  QTest::addColumn<QString>("theme");
  QTest::addColumn<int>("back");
  QTest::addColumn<int>("font");
  // As drawn, RGB.
  QTest::addColumn<int>("paintedBack");
  QTest::addColumn<int>("paintedFont");
  QTest::newRow("light: system text on yellow") << "light" << clYellow << clWindowText << clYellow << clBlack;
  QTest::newRow("dark: system text on yellow") << "dark" << clYellow << clWindowText << clYellow << clBlack;
  QTest::newRow("dark: two fixed colours") << "dark" << clYellow << clWhite << clYellow << clWhite;
  QTest::newRow("high contrast: two system colours")
      << "high contrast" << clBtnFace << clWindowText << clBlack << clWhite;
  QTest::newRow("high contrast: fixed text on the system face")
      << "high contrast" << clBtnFace << clNavy << clWhite << clNavy;
}

void tst_Herald::levelColoursReadableInEveryTheme()
{
  QFETCH(QString, theme);
  QFETCH(int, back);
  QFETCH(int, font);
  QFETCH(int, paintedBack);
  QFETCH(int, paintedFont);
  const PaletteScope palette(ThemePalette(theme));
  HeraldFixture f;
  UseLargeCaption(f.Herald);
  f.Herald->SetWarningBGColor1(back);
  f.Herald->SetWarningFGColor1(font);
  f.Herald->SetHistorySize(1);
  f.Show();
  f.Herald->Warning("Disk almost full", 1, false);
  QCOMPARE(f.Herald->PaintedColors(), (TTextColors{paintedFont, paintedBack}));
  QCOMPARE(f.Herald->GetColor(), back);
  QCOMPARE(f.Herald->GetFont()->GetColor(), font);
  const QImage shown = OnScreen(f.Herald);
  QCOMPARE(shown.pixelColor(shown.width() - 4, shown.height() / 2).rgb(), RgbColor(paintedBack).rgb());
  QVERIFY(PixelsOf(shown, paintedFont) > 50);

  // The recent messages list the row as the strip drew it.
  TClock::Advance(kColourEnds);
  f.Herald->ShowHistory();
  auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
  QVERIFY(list);
  QCOMPARE(list->item(0)->background().color(), RgbColor(paintedBack));
  QCOMPARE(list->item(0)->foreground().color(), RgbColor(paintedFont));
  list->close();
}

void tst_Herald::paletteChangeRepaintsTheNormalColoursReadable()
{
  const PaletteScope palette(ThemePalette("light"));
  HeraldFixture f;
  UseLargeCaption(f.Herald);
  f.Herald->SetColor(clCream);
  f.Herald->Loaded(); // as a form read with these normal colours
  f.Show();
  f.Herald->Warning("Saved", 0, false);
  TClock::Advance(kColourEnds);
  QApplication::processEvents();
  const auto bevel = [&] { return OnScreen(f.Herald).pixelColor(0, 0).rgb(); };
  QCOMPARE(bevel(), ThemePalette("light").color(QPalette::Light).rgb());
  QVERIFY(PixelsOf(OnScreen(f.Herald), clBlack) > 50);

  // The theme turns dark while the message shows; the strip itself does nothing.
  QApplication::setPalette(ThemePalette("dark"));
  // Qt repaints it from the event loop.
  QTRY_COMPARE(bevel(), ThemePalette("dark").color(QPalette::Light).rgb());
  // The dark theme's text colour would be light on cream: black instead.
  QCOMPARE(f.Herald->PaintedColors(), (TTextColors{clBlack, clCream}));
  QCOMPARE(f.Herald->GetFont()->GetColor(), clWindowText);
  QVERIFY(PixelsOf(OnScreen(f.Herald), clBlack) > 50);
  QCOMPARE(PixelsOf(OnScreen(f.Herald), clWhite), 0);
}

void tst_Herald::buttonsTakeTheStripsTextColour_data()
{
  QTest::addColumn<QString>("theme");
  QTest::addColumn<int>("back");
  QTest::addColumn<int>("font");
  QTest::addColumn<int>("shown"); // the buttons' text while the level's colours show, RGB
  QTest::newRow("light: white on red") << "light" << clRed << clWhite << clWhite;
  QTest::newRow("light: system text on red") << "light" << clRed << clWindowText << clBlack;
  QTest::newRow("dark: system text on yellow, made readable") << "dark" << clYellow << clWindowText << clBlack;
}

// Flat, the close and action buttons show on the strip's own colours; their captions
// are drawn in its text colour as painted, through the level's colours, the normal ones
// and a change of theme.
void tst_Herald::buttonsTakeTheStripsTextColour()
{
  QFETCH(QString, theme);
  QFETCH(int, back);
  QFETCH(int, font);
  QFETCH(int, shown);
  const PaletteScope palette(ThemePalette(theme));
  HeraldFixture f;
  f.Herald->SetWidth(400);
  UseLargeCaption(f.Herald);
  f.Herald->SetShowClose(true);
  f.Herald->SetActionCaption("Details");
  f.Herald->SetWarningBGColor0(back);
  f.Herald->SetWarningFGColor0(font);
  f.Show();
  TButton* close = ButtonOf(f.Herald, "\u00D7");
  TButton* action = ButtonOf(f.Herald, "Details");
  QVERIFY(close && action);
  // The button's font is Rgb, and its caption is drawn in it on the strip as shown:
  // a pixel inside the button close to Rgb, antialiasing aside.
  const auto drawnIn = [&f](TButton* b, TColor Rgb) {
    if (ColorToRGB(b->GetFont()->GetColor()) != Rgb) return false;
    const QImage strip = OnScreen(f.Herald);
    const QRect r(b->GetLeft(), b->GetTop(), b->GetWidth(), b->GetHeight());
    const QColor want = RgbColor(Rgb);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = strip.pixelColor(x, y);
        if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) < 60)
          return true;
      }
    return false;
  };

  f.Herald->Warning("Saved", 0, false);
  QTRY_VERIFY(drawnIn(close, shown));
  QTRY_VERIFY(drawnIn(action, shown));
  // No face of their own: the strip's colour shows inside them.
  for (TButton* b : {close, action})
    QCOMPARE(OnScreen(f.Herald).pixelColor(b->GetLeft() + 2, b->GetTop() + 2), RgbColor(ColorToRGB(back)));

  TClock::Advance(kColourEnds);
  const TColor normal = ColorToRGB(clWindowText); // on clBtnFace: the theme's own pair
  QTRY_VERIFY(drawnIn(close, normal));
  QTRY_VERIFY(drawnIn(action, normal));

  // The theme changes while the message shows in the normal colours.
  const QString other = theme == "light" ? "dark" : "light";
  QApplication::setPalette(ThemePalette(other));
  QTRY_COMPARE(ColorToRGB(close->GetFont()->GetColor()), ColorToRGB(clWindowText));
  QVERIFY(ColorToRGB(clWindowText) != normal);
  QTRY_VERIFY(drawnIn(close, ColorToRGB(clWindowText)));
  QTRY_VERIFY(drawnIn(action, ColorToRGB(clWindowText)));
}

// Supplies main with an application object for the widgets. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(tst_Herald)
#include "tst_herald.moc"
