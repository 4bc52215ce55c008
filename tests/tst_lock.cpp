/*
 * Tests a strip's locked warnings on a simulated clock. A test queues actions with TClock::At and
 * then calls Warning with true as the last argument; that call blocks and runs the queued actions
 * until something ends the lock. Whatever must be seen during the lock is therefore copied into
 * locals by the actions, and the checks after Warning see the state at the moment it returned.
 * LockFixture supplies the shown form and a focused text box for the focus to return to, and
 * Inside reaches the strip's key edit, padlock button, timer and saved focus. The last tests use
 * forms of their own for design mode and for the key codes that reach OnKeyDown.
 */
#include <QtTest>

#include <QLineEdit>

#include "button.h"
#include "checkbox.h"
#include "controls_p.h"
#include "edit.h"
#include "heraldfixture.h"
#include "showform.h"
#include "speedbutton.h"
#include "timer.h"
#include "vkeys.h"

namespace {

// Sends a key through the window system's path: to whatever has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  // The target is looked up at the moment of the press, so a key lands wherever the lock has left
  // the focus by then. A failed QVERIFY leaves this function only; the calling test runs on.
  QWidget* target = QApplication::focusWidget();
  QVERIFY(target);
  QTest::keyClick(target, key, modifiers);
}

QString CaptionOf(const THerald* h) { return QString::fromStdString(h->GetCaption()); }

} // namespace

// A strip on a shown form, with a text box that has the focus before each lock.
struct LockFixture : HeraldFixture {
  // Owned by the form, so the tests need not free it; one of them deletes it early on purpose.
  TEdit* Other = nullptr;
  LockFixture()
  {
    Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(10, 10, 100, 24);
    // Red is the colour for warnings of kind 0, and it differs from clBtnFace, which the strip
    // shows after the colour phase. The colour checks rest on that difference.
    Herald->SetWarningBGColor0(clRed);
    // The form has to be on screen before a control in it can take the focus, so Show comes before
    // SetFocus. The wait then lets the event loop deliver the focus, because the lock saves
    // whichever control has it when Warning is called.
    Show();
    Other->SetFocus();
    QTRY_VERIFY(Other->Focused());
  }
  // The Qt widget behind the key edit, for tests that read the text Qt itself holds.
  QWidget* KeyEditHandle() const { return TControlAccess::Handle(Inside(Herald).KeyEdit()); }
};

// QtTest runs the private slots as tests in the order declared here, and a slot named with _data
// supplies the rows for its namesake. A test slot builds its own fixture or form.
class tst_Lock : public QObject {
  Q_OBJECT
private slots:
  void escapeUnlocks();
  void wrongKeyBeepsAndStaysLocked();
  void padlockClickUnlocks();
  void clickElsewhereHasItsEffectButFocusComesBack();
  void heldClickElsewhereHasItsEffect_data();
  void heldClickElsewhereHasItsEffect();
  void keysTypedDuringAHeldClickGoToTheLock();
  void tabCannotMoveTheFocusAway_data();
  void tabCannotMoveTheFocusAway();
  void enterAsUnlockKey();
  void keyWithoutACodeIsAWrongKey_data();
  void keyWithoutACodeIsAWrongKey();
  void mediaKeyAsUnlockKey();
  void withoutPreviousFocusTheFocusStaysInTheKeyEdit();
  void warningDuringALockWaitsForItsUnlock();
  void lockKeepsItsMessageAfterAnEarlierDisplay();
  void keysTypedDuringTheLockLeaveNoText();
  void secondWarningWaitsForUnlockAndColourPhase();
  void hidingTheButtonOtherwiseEndsTheWait();
  void quitEndsTheLock();
  void closingTheMainWindowEndsTheLock();
  void destroyingThePanelEndsTheLock();
  void destroyedPreviousFocusIsNotTouched();
  void stripFreedByOnEnterOfThePreviousFocus_data();
  void stripFreedByOnEnterOfThePreviousFocus();
  void warningFromOnEnterOfThePreviousFocus();
  void windowDeactivationIsNoExit();
  void designModeHasNoKeyEdit();
  void virtualKeyCodes_data();
  void virtualKeyCodes();
  void zeroedKeyGoesNoFurther();
};

// Follows one locked warning through its whole life: lock, unlock by the default key, end of the
// colour, end of the text.
void tst_Lock::escapeUnlocks()
{
  LockFixture f;
  bool lockedDuringWait = false;
  TClock::At(700, [&] {
    lockedDuringWait = f.Herald->Locked() && Inside(f.Herald).KeyEdit()->Focused() && f.Herald->GetColor() == clRed;
    Press(Qt::Key_Escape);
  });
  f.Herald->Warning("Serious Error", 0, true);
  // At(700) is an absolute time on a clock that starts at 0, so this shows that Warning returned
  // at the key press without letting any more time pass.
  QCOMPARE(TClock::Now(), std::int64_t(700));
  QVERIFY(lockedDuringWait);
  QVERIFY(!f.Herald->Locked());
  QVERIFY(!Inside(f.Herald).LockButton()->GetVisible());
  QTRY_VERIFY(f.Other->Focused());
  QCOMPARE(f.UnlockEvents, 1);
  // The one beep belongs to the warning itself, as DoBeep is on here. The unlock key adds none.
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_ICONEXCLAMATION});
  // The saved focus is dropped at the unlock, so the strip keeps no pointer to a control that may
  // be freed later.
  QVERIFY(Inside(f.Herald).PrevFocus() == nullptr);
  // The times count from the key press, not from the call.
  TClock::Advance(kColourEnds - kTick);
  QCOMPARE(f.Herald->GetColor(), clRed);
  TClock::Advance(kTick);
  QCOMPARE(f.Herald->GetColor(), clBtnFace);
  // The three steps so far add up to kDisplayEnds - kTick since the unlock, the last tick at which
  // the text must still be there. One tick more ends the display.
  TClock::Advance(kDisplayEnds - kTick - kColourEnds);
  QCOMPARE(CaptionOf(f.Herald), QString("Serious Error"));
  TClock::Advance(kTick);
  QCOMPARE(CaptionOf(f.Herald), QString());
  QCOMPARE(f.TimerEvents, 1);
  // The end of the display raises the timer event and must not raise a second unlock event.
  QCOMPARE(f.UnlockEvents, 1);
}

void tst_Lock::wrongKeyBeepsAndStaysLocked()
{
  LockFixture f;
  // With the warning's own beep off, Beeps holds just what the wrong keys cause.
  f.Herald->SetDoBeep(false);
  bool stillLocked = false;
  TClock::At(100, [] { Press(Qt::Key_Return); });
  // Sampled between the wrong key at 100 and the Escape at 300, since after the call the strip is
  // unlocked either way.
  TClock::At(200, [&] { stillLocked = f.Herald->Locked() && Inside(f.Herald).KeyEdit()->Focused(); });
  TClock::At(300, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("x", 0, true);
  QCOMPARE(TClock::Now(), std::int64_t(300));
  QVERIFY(stillLocked);
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_OK});
  QCOMPARE(f.UnlockEvents, 1);
}

void tst_Lock::padlockClickUnlocks()
{
  LockFixture f;
  TClock::At(100, [&] { QTest::mouseClick(TControlAccess::Handle(Inside(f.Herald).LockButton()), Qt::LeftButton); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(!f.Herald->Locked());
  QTRY_VERIFY(f.Other->Focused());
  QCOMPARE(f.UnlockEvents, 1);
  // A click on the padlock is a full unlock: it raises the event, gives the focus back and starts
  // the display's timer. Compare hidingTheButtonOtherwiseEndsTheWait, where the button goes away
  // without these.
  QVERIFY(Inside(f.Herald).Timer()->GetEnabled());
}

void tst_Lock::clickElsewhereHasItsEffectButFocusComesBack()
{
  LockFixture f;
  auto* second = new TEdit(f.Form.get());
  second->SetParent(f.Form.get());
  second->SetBounds(10, 50, 100, 24);
  auto* button = new TSpeedButton(f.Form.get());
  button->SetParent(f.Form.get());
  button->SetBounds(150, 10, 60, 24);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  bool focusBack = false;
  // Both clicks happen in one action, so the second one reaches the button before the clock moves
  // on. The count of 1 shows that fetching the focus back does not swallow it.
  TClock::At(100, [&] {
    QTest::mouseClick(TControlAccess::Handle(second), Qt::LeftButton);
    QTest::mouseClick(TControlAccess::Handle(button), Qt::LeftButton);
  });
  // Read in a later action than the clicks, which gives the event loop a chance to bring the focus
  // back first.
  TClock::At(200, [&] { focusBack = Inside(f.Herald).KeyEdit()->Focused(); });
  TClock::At(300, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(focusBack);
  QCOMPARE(clicks, 1);
  QTRY_VERIFY(f.Other->Focused());
}

void tst_Lock::heldClickElsewhereHasItsEffect_data()
{
  // Three controls with four hold times give twelve rows. A hold of 0 puts press and release at
  // the same clock time.
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("held");
  for (const char* control : {"button", "check box", "edit"})
    for (int held : {0, 20, 150, 1000})
      QTest::newRow(qPrintable(QString("%1 held %2 ms").arg(control).arg(held))) << QString(control) << held;
}

// A human click holds the button down for a while; the click must count however long
// that is, and the focus still ends in the key edit.
void tst_Lock::heldClickElsewhereHasItsEffect()
{
  QFETCH(QString, control);
  QFETCH(int, held);
  LockFixture f;
  f.Herald->SetDoBeep(false);
  auto* button = new TButton(f.Form.get());
  button->SetParent(f.Form.get());
  button->SetBounds(150, 10, 75, 25);
  auto* box = new TCheckBox(f.Form.get());
  box->SetParent(f.Form.get());
  box->SetBounds(150, 50, 97, 17);
  box->SetCaption("Beep");
  auto* edit = new TEdit(f.Form.get());
  edit->SetParent(f.Form.get());
  edit->SetBounds(10, 50, 100, 24);
  edit->SetText("Serious Error");
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  box->OnClick = [&](TObject*) { ++clicks; };
  auto* line = static_cast<QLineEdit*>(TControlAccess::Handle(edit));
  // The cursor starts behind the 13 characters of the text, so finding it at 0 later proves that
  // the click was carried out in the edit.
  QCOMPARE(line->cursorPosition(), 13);

  // The casts give the branches one common type, which the conditional operator needs for pointers
  // to three different classes.
  TWinControl* target = control == "button"      ? static_cast<TWinControl*>(button)
                        : control == "check box" ? static_cast<TWinControl*>(box)
                                                 : static_cast<TWinControl*>(edit);
  QWidget* h = TControlAccess::Handle(target);
  // On the check box's square, and before the first letter of the edit's text.
  const QPoint at = control == "button" ? h->rect().center() : QPoint(3, h->height() / 2);
  bool focusBack = false, stillLocked = false;
  TClock::At(100, [&] { QTest::mousePress(h, Qt::LeftButton, Qt::NoModifier, at); });
  // With held at 0 this falls at 100 together with the press, so it is queued after it to keep the
  // order.
  TClock::At(100 + held, [&] { QTest::mouseRelease(h, Qt::LeftButton, Qt::NoModifier, at); });
  // 50 ms after the release: a hold of 150 releases at 250 and is checked at 300. The focus is
  // read before the Escape, which would send it back to Other.
  TClock::At(150 + held, [&] {
    focusBack = Inside(f.Herald).KeyEdit()->Focused();
    stillLocked = f.Herald->Locked();
    Press(Qt::Key_Escape);
  });
  f.Herald->Warning("x", 0, true);
  QVERIFY(focusBack);
  QVERIFY(stillLocked);
  // The edit has no click counter, so its cursor position is the evidence. The unchanged text
  // shows that the Escape did not alter it.
  if (control == "edit") {
    QCOMPARE(line->cursorPosition(), 0);
    QCOMPARE(QString::fromStdString(edit->GetText()), QString("Serious Error"));
  } else {
    QCOMPARE(clicks, 1);
  }
  // Ticked exactly in the check box rows; in the others the click must have left it alone.
  QCOMPARE(box->GetChecked(), control == "check box");
  QVERIFY(f.Beeps.empty());
  QTRY_VERIFY(f.Other->Focused());
}

// Keys typed while the mouse button is still down wait for the click to end, then go
// to the key edit: they never reach the control clicked on.
void tst_Lock::keysTypedDuringAHeldClickGoToTheLock()
{
  LockFixture f;
  f.Herald->SetDoBeep(false);
  auto* edit = new TEdit(f.Form.get());
  edit->SetParent(f.Form.get());
  edit->SetBounds(10, 50, 100, 24);
  edit->SetText("Serious Error");
  QWidget* h = TControlAccess::Handle(edit);
  const QPoint at(3, h->height() / 2);
  TClock::At(100, [&] { QTest::mousePress(h, Qt::LeftButton, Qt::NoModifier, at); });
  // These two presses fall between the mouse press at 100 and the release at 300. Handled at once,
  // the Escape would have ended the lock at 200.
  TClock::At(150, [] { Press(Qt::Key_A); });
  TClock::At(200, [] { Press(Qt::Key_Escape); });
  TClock::At(300, [&] { QTest::mouseRelease(h, Qt::LeftButton, Qt::NoModifier, at); });
  f.Herald->Warning("x", 0, true);
  QCOMPARE(TClock::Now(), std::int64_t(300)); // unlocked by the Escape, once the click was over
  QCOMPARE(QString::fromStdString(edit->GetText()), QString("Serious Error"));
  // The click put the cursor at 0. An A typed into this edit would have moved it to 1 and changed
  // the text.
  QCOMPARE(static_cast<QLineEdit*>(h)->cursorPosition(), 0);
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_OK}); // the A, a wrong key
  QCOMPARE(f.UnlockEvents, 1);
  QTRY_VERIFY(f.Other->Focused());
}

void tst_Lock::tabCannotMoveTheFocusAway_data()
{
  QTest::addColumn<bool>("backwards");
  QTest::newRow("Tab") << false;
  QTest::newRow("Shift+Tab") << true;
}

void tst_Lock::tabCannotMoveTheFocusAway()
{
  QFETCH(bool, backwards);
  LockFixture f;
  f.Herald->SetDoBeep(false);
  bool focusBack = false;
  // Qt reports Shift+Tab as a key of its own, Key_Backtab with the Shift modifier, so the
  // backwards row sends that and not Key_Tab.
  TClock::At(100,
             [&] { Press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier); });
  TClock::At(200, [&] { focusBack = Inside(f.Herald).KeyEdit()->Focused(); });
  TClock::At(300, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(focusBack);
  // Tab is a wrong key like any other; so is the Shift key pressed with it.
  QCOMPARE(f.Beeps, std::vector<unsigned>(backwards ? 2 : 1, MB_OK));
}

void tst_Lock::enterAsUnlockKey()
{
  LockFixture f;
  f.Herald->SetDoBeep(false);
  // Replaces Escape as the unlock key. Escape then counts as a wrong key: it beeps at 100 and the
  // lock lasts until Return at 200.
  f.Herald->SetUnlockKey(VK_RETURN);
  bool lockedAfterEscape = false;
  TClock::At(100, [] { Press(Qt::Key_Escape); });
  TClock::At(200, [&] {
    lockedAfterEscape = f.Herald->Locked();
    Press(Qt::Key_Return);
  });
  f.Herald->Warning("x", 0, true);
  QVERIFY(lockedAfterEscape);
  QCOMPARE(TClock::Now(), std::int64_t(200));
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_OK});
}

// Keys without a virtual-key code of their own went nowhere: pressed while locked,
// they neither beeped nor unlocked.
void tst_Lock::keyWithoutACodeIsAWrongKey_data()
{
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << QString();
  QTest::newRow("play") << int(Qt::Key_MediaPlay) << QString();
  QTest::newRow("letter of another layout") << int(Qt::Key_Adiaeresis) << QString::fromUtf8("\u00e4");
  // Qt uses a letter's upper-case Unicode value as its key code, and the text holds the lower-case
  // letter that the key types.
  QTest::newRow("Cyrillic letter") << 0x416 << QString::fromUtf8("\u0436");
  QTest::newRow("key Qt does not know") << int(Qt::Key_unknown) << QString();
}

void tst_Lock::keyWithoutACodeIsAWrongKey()
{
  QFETCH(int, key);
  QFETCH(QString, text);
  LockFixture f;
  f.Herald->SetDoBeep(false);
  bool stillLocked = false;
  TClock::At(100, [&] {
    // sendKeyEvent is used because it takes the text along with the key; keyClick has no argument
    // for it.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), static_cast<Qt::Key>(key), text, Qt::NoModifier);
  });
  TClock::At(200, [&] { stillLocked = f.Herald->Locked() && Inside(f.Herald).KeyEdit()->Focused(); });
  TClock::At(300, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(stillLocked);
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_OK});
  QCOMPARE(TClock::Now(), std::int64_t(300));
}

void tst_Lock::mediaKeyAsUnlockKey()
{
  LockFixture f;
  f.Herald->SetDoBeep(false);
  // A media key that has a virtual-key code can unlock like any other, and Escape, no longer the
  // unlock key, earns the single beep.
  f.Herald->SetUnlockKey(VK_VOLUME_MUTE);
  TClock::At(100, [] { Press(Qt::Key_Escape); });
  TClock::At(200, [] { Press(Qt::Key_VolumeMute); });
  f.Herald->Warning("x", 0, true);
  QCOMPARE(TClock::Now(), std::int64_t(200));
  QCOMPARE(f.Beeps, std::vector<unsigned>{MB_OK});
  QCOMPARE(f.UnlockEvents, 1);
}

void tst_Lock::withoutPreviousFocusTheFocusStaysInTheKeyEdit()
{
  LockFixture f;
  TControlAccess::Handle(f.Other)->clearFocus();
  // Makes sure there is nothing to save when the lock begins. The unlock then has no control to
  // give the focus to, and it stays where it is.
  QVERIFY(Screen->ActiveControl() == nullptr);
  TClock::At(100, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(!f.Herald->Locked());
  QVERIFY(Inside(f.Herald).KeyEdit()->Focused());
}

// A display still timed from before stops at the lock: nothing lets a nested locked
// warning in before the unlock and the end of the first one's colour phase, and it then
// locks with the focus the first unlock gave back.
void tst_Lock::warningDuringALockWaitsForItsUnlock()
{
  LockFixture f;
  // Nine ticks past the colour phase of "earlier", so the first locked warning can start without
  // waiting.
  const std::int64_t locked = kColourEnds + 9 * kTick;
  // More than a whole colour phase into the lock. If the earlier display's timer still ran, the
  // nested warning would be let in here.
  const std::int64_t nested = locked + kColourEnds + 4 * kTick;
  const std::int64_t unlocked = nested + 3 * kTick;
  f.Herald->Warning("earlier", 1, false);
  TClock::Advance(locked);
  TWinControl* prevDuringNested = nullptr;
  std::int64_t nestedReturned = -1;
  // This action runs inside the wait of the outer Warning and blocks there in turn, so two calls
  // are on the stack until the second Escape.
  TClock::At(nested, [&] {
    f.Herald->Warning("nested", 2, true);
    nestedReturned = TClock::Now();
  });
  TClock::At(unlocked, [&] {
    QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("first"));
    Press(Qt::Key_Escape);
  });
  // The first message's colour phase ends at unlocked + kColourEnds and the nested warning locks
  // then. One tick later its saved focus can be read and its own Escape sent.
  TClock::At(unlocked + kColourEnds + kTick, [&] {
    prevDuringNested = Inside(f.Herald).PrevFocus();
    Press(Qt::Key_Escape);
  });
  f.Herald->Warning("first", 0, true);
  QCOMPARE(nestedReturned, unlocked + kColourEnds + kTick);
  // The nested lock saved Other, not the key edit, which shows that the first unlock had already
  // handed the focus back.
  QCOMPARE(prevDuringNested, static_cast<TWinControl*>(f.Other));
  QTRY_VERIFY(f.Other->Focused());
  QCOMPARE(CaptionOf(f.Herald), QString("nested"));
  QCOMPARE(f.UnlockEvents, 2);
}

// The earlier display's timer ran on through the lock: the red went about 1 s into it,
// the text about 5 s into it, and after the unlock nothing was shown.
void tst_Lock::lockKeepsItsMessageAfterAnEarlierDisplay()
{
  LockFixture f;
  const std::int64_t locked = 2000;
  const std::int64_t unlocked = locked + 3 * kDisplayEnds;
  f.Herald->Warning("Warning", 1, false);
  TClock::Advance(locked);
  // Confirms that the earlier display is still under way; otherwise there would be no old timer
  // for the lock to stop.
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stShowing));
  bool keptDuringLock = true;
  // Looks at every tick of the lock. The &= makes one wrong sample stick, so a later good one
  // cannot hide it.
  for (std::int64_t t = locked + kTick; t < unlocked; t += kTick)
    TClock::At(t, [&] { keptDuringLock &= f.Herald->GetColor() == clRed && CaptionOf(f.Herald) == "Serious Error"; });
  TClock::At(unlocked, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("Serious Error", 0, true);
  QVERIFY(keptDuringLock);
  // The lock lasted three whole display times, yet no display ended during it.
  QCOMPARE(f.TimerEvents, 0);
  // Its times count from the unlock.
  TClock::Advance(kColourEnds - kTick);
  QCOMPARE(f.Herald->GetColor(), clRed);
  TClock::Advance(kTick);
  QCOMPARE(f.Herald->GetColor(), clBtnFace);
  TClock::Advance(kDisplayEnds - kColourEnds - kTick);
  QCOMPARE(CaptionOf(f.Herald), QString("Serious Error"));
  TClock::Advance(kTick);
  QCOMPARE(CaptionOf(f.Herald), QString());
  // The replaced display never ended: one OnTimer, the locked one's.
  QCOMPARE(f.TimerEvents, 1);
}

// They stayed in the hidden edit, and readers read them with the strip after the unlock.
void tst_Lock::keysTypedDuringTheLockLeaveNoText()
{
  LockFixture f;
  f.Herald->SetDoBeep(false);
  // Starts as something other than empty, so the check fails if the action that reads the text
  // never runs.
  QString textDuringLock = "unread";
  TClock::At(100, [] {
    QTest::keyClicks(QApplication::focusWidget(), "xyz");
    // Ctrl+V is a paste and not typed text, a second way for text to get into the edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
  });
  TClock::At(200, [&] { textDuringLock = qobject_cast<QLineEdit*>(f.KeyEditHandle())->text(); });
  TClock::At(300, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("x", 0, true);
  QCOMPARE(textDuringLock, QString());
  QCOMPARE(qobject_cast<QLineEdit*>(f.KeyEditHandle())->text(), QString());
  QVERIFY(Inside(f.Herald).KeyEdit()->GetText().empty());
}

void tst_Lock::secondWarningWaitsForUnlockAndColourPhase()
{
  LockFixture f;
  constexpr std::int64_t unlocked = 500;
  std::int64_t returnedAt = -1;
  // Called at 100, this warning has to wait for the unlock at 500 and then for the first message's
  // colour phase, but not for the rest of its display. It returns at 500 + kColourEnds. It does
  // not lock, so the unlock events stay at 1.
  TClock::At(100, [&] {
    f.Herald->Warning("second", 1, false);
    returnedAt = TClock::Now();
  });
  TClock::At(unlocked, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("first", 0, true);
  QCOMPARE(returnedAt, unlocked + kColourEnds);
  QCOMPARE(CaptionOf(f.Herald), QString("second"));
  QCOMPARE(f.UnlockEvents, 1);
}

void tst_Lock::hidingTheButtonOtherwiseEndsTheWait()
{
  LockFixture f;
  // Hiding the padlock ends the wait without being an unlock: there is no event, the timer is not
  // started and the focus stays in the key edit.
  TClock::At(100, [&] { Inside(f.Herald).LockButton()->Hide(); });
  f.Herald->Warning("x", 0, true);
  QCOMPARE(f.UnlockEvents, 0);
  QVERIFY(!Inside(f.Herald).Timer()->GetEnabled());
  QVERIFY(Inside(f.Herald).KeyEdit()->Focused());
}

void tst_Lock::quitEndsTheLock()
{
  LockFixture f;
  TClock::At(300, [] { Application->Terminate(); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(Application->Terminated());
  QCOMPARE(TClock::Now(), std::int64_t(300));
}

void tst_Lock::closingTheMainWindowEndsTheLock()
{
  LockFixture f;
  Application->SetMainForm(f.Form.get());
  TClock::At(300, [&] { f.Form->Close(); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(Application->Terminated());
  QVERIFY(!f.Form->GetVisible());
  // Application outlives the fixture, so it must let go of the form before the form is destroyed.
  Application->SetMainForm(nullptr);
}

void tst_Lock::destroyingThePanelEndsTheLock()
{
  LockFixture f;
  // Frees the strip while its own Warning is still on the stack. The call has to notice this and
  // return at once, at 300, and f.Herald must not be used afterwards.
  TClock::At(300, [&] { delete f.Herald; });
  f.Herald->Warning("x", 0, true);
  QCOMPARE(TClock::Now(), std::int64_t(300));
  QCOMPARE(f.Form->ComponentCount(), 1); // the other text box
}

void tst_Lock::destroyedPreviousFocusIsNotTouched()
{
  LockFixture f;
  // The strip's saved focus is this very control. It has to be forgotten when the control goes, so
  // that the unlock still completes and leaves the focus in the key edit.
  TClock::At(200, [&] { delete f.Other; });
  TClock::At(300, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("x", 0, true);
  QVERIFY(!f.Herald->Locked());
  QVERIFY(Inside(f.Herald).KeyEdit()->Focused());
  QCOMPARE(f.UnlockEvents, 1);
}

// Giving the focus back runs the previous control's OnEnter at once; the unlock
// touched the strip after that, though the handler may have freed it.
void tst_Lock::stripFreedByOnEnterOfThePreviousFocus_data()
{
  QTest::addColumn<bool>("click");
  QTest::newRow("unlock key") << false;
  QTest::newRow("padlock click") << true;
}

void tst_Lock::stripFreedByOnEnterOfThePreviousFocus()
{
  QFETCH(bool, click);
  LockFixture f;
  // Set after the fixture has focused Other, so the first time it runs is when the unlock gives
  // the focus back. The pointer is cleared to show that the handler ran.
  f.Other->OnEnter = [&](TObject*) {
    delete f.Herald;
    f.Herald = nullptr;
  };
  TClock::At(100, [&] {
    if (click)
      QTest::mouseClick(TControlAccess::Handle(Inside(f.Herald).LockButton()), Qt::LeftButton);
    else
      Press(Qt::Key_Escape);
  });
  // The handler clears f.Herald during the call. This copy dangles once Warning returns and serves
  // for the call alone.
  THerald* strip = f.Herald;
  strip->Warning("x", 0, true);
  QVERIFY(f.Herald == nullptr);
  // The focus goes back before the unlock event is raised, so a strip freed in between raises
  // none. Nor does a timer event follow in a full display time.
  QCOMPARE(f.UnlockEvents, 0);
  QVERIFY(f.Other->Focused());
  TClock::Advance(kDisplayEnds);
  QCOMPARE(f.TimerEvents, 0);
}

// The strip was still busy and its timer not yet started when the focus went back,
// so a warning started by OnEnter waited for a colour phase that never ended.
void tst_Lock::warningFromOnEnterOfThePreviousFocus()
{
  LockFixture f;
  f.Herald->SetDoBeep(false);
  bool nestedReturned = false;
  // Runs inside the unlock, while the outer Warning has not yet returned. The nested call must get
  // through from there, and its message is the one left showing.
  f.Other->OnEnter = [&](TObject*) {
    f.Herald->Warning("from OnEnter", 1, false);
    nestedReturned = true;
  };
  TClock::At(100, [] { Press(Qt::Key_Escape); });
  f.Herald->Warning("locked", 0, true);
  QVERIFY(nestedReturned);
  QCOMPARE(f.UnlockEvents, 1);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("from OnEnter"));
  QVERIFY(Inside(f.Herald).Timer()->GetEnabled());
}

void tst_Lock::windowDeactivationIsNoExit()
{
  LockFixture f;
  TForm other(nullptr);
  bool focusStayedAway = false;
  bool focusCameBack = false;
  // Switching windows, checking and switching back, and checking again are separate actions, so
  // that the focus changes can settle in between.
  TClock::At(100, [&] {
    QVERIFY(ShowActive(&other));
  });
  TClock::At(200, [&] {
    // The key edit fetches the focus back from another control, but not from another window: as
    // long as the other form is active, it stays without it.
    focusStayedAway =
        QApplication::activeWindow() == TControlAccess::Handle(&other) && !Inside(f.Herald).KeyEdit()->Focused();
    QVERIFY(ShowActive(f.Form.get()));
  });
  TClock::At(300, [&] {
    focusCameBack = Inside(f.Herald).KeyEdit()->Focused();
    Press(Qt::Key_Escape);
  });
  f.Herald->Warning("x", 0, true);
  QVERIFY(focusStayedAway);
  QVERIFY(focusCameBack);
  QTRY_VERIFY(f.Other->Focused());
}

void tst_Lock::designModeHasNoKeyEdit()
{
  TForm form(nullptr);
  // Set before the strip is created, because the strip decides while it is being built whether to
  // make a key edit.
  form.SetDesigning(true);
  auto* h = new THerald(&form);
  QVERIFY(h->IsDesigning());
  QVERIFY(Inside(h).KeyEdit() == nullptr);
  QVERIFY(Inside(h).LockButton() != nullptr);
  QVERIFY(!Inside(h).LockButton()->GetVisible());
  // The hidden padlock button is the strip's one child control.
  QCOMPARE(h->ControlCount(), 1);
}

void tst_Lock::virtualKeyCodes_data()
{
  // Each row gives a Qt key and its modifiers, then the virtual-key code and shift state that
  // OnKeyDown must receive. The numbers are plain ints so that rows can hold them without
  // registering types.
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("code");
  QTest::addColumn<unsigned>("shift");
  QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << int(VK_ESCAPE) << 0u;
  QTest::newRow("Return") << int(Qt::Key_Return) << 0 << 13 << 0u;
  // Both Enter keys give 13, so either one can serve as the unlock key.
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13 << 0u;
  QTest::newRow("letter a") << int(Qt::Key_A) << 0 << 65 << 0u;
  // Letters use the upper-case ASCII code with or without Shift: A is 65 and Z is 90, and Shift
  // shows up just in the state.
  QTest::newRow("letter Z with Shift") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << 90 << unsigned(ssShift);
  QTest::newRow("digit 0") << int(Qt::Key_0) << 0 << 48 << 0u;
  // With Shift held Qt reports the character, an exclamation mark, but the code has to name the
  // key itself: 49, the digit 1.
  QTest::newRow("Shift+1") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 49 << unsigned(ssShift);
  // The keypad has codes of its own, so its 5 gives 101, not the 53 of the digit row.
  QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 101 << 0u;
  QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112 << 0u;
  // The function keys follow on from F1 at 112, so F12 is 112 + 11 = 123.
  QTest::newRow("F12 with Ctrl") << int(Qt::Key_F12) << int(Qt::ControlModifier) << 123 << unsigned(ssCtrl);
  QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 37 << 0u;
  QTest::newRow("Down with Alt") << int(Qt::Key_Down) << int(Qt::AltModifier) << 40 << unsigned(ssAlt);
  QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << 46 << 0u;
  QTest::newRow("Space") << int(Qt::Key_Space) << 0 << 32 << 0u;
  QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << 9 << 0u;
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 8 << 0u;
  QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << 0 << 175 << 0u;
  QTest::newRow("play") << int(Qt::Key_MediaPlay) << 0 << 179 << 0u;
  QTest::newRow("next track") << int(Qt::Key_MediaNext) << 0 << 176 << 0u;
  QTest::newRow("browser back") << int(Qt::Key_Back) << 0 << 166 << 0u;
  QTest::newRow("letter of another layout") << int(Qt::Key_Adiaeresis) << 0 << int(VK_UNMAPPED) << 0u;
}

void tst_Lock::virtualKeyCodes()
{
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, code);
  QFETCH(unsigned, shift);
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  std::vector<std::pair<int, unsigned>> seen;
  // Records every key-down in order and leaves k unchanged, so the key goes on as usual.
  edit->OnKeyDown = [&](TObject*, Word& k, TShiftState s) { seen.emplace_back(k, s); };
  QVERIFY(ShowActive(&form));
  edit->SetFocus();
  // With a modifier, keyClick presses that key first: Z with Shift records VK_SHIFT and then 90
  // with ssShift, two entries. The keypad flag is masked out of the count below because it tells
  // where a key sits and is not itself pressed.
  QTest::keyClick(TControlAccess::Handle(edit), static_cast<Qt::Key>(key),
                  static_cast<Qt::KeyboardModifiers>(modifiers));
  // A modifier is a key of its own and comes first.
  QCOMPARE(seen.size(), std::size_t(modifiers & ~int(Qt::KeypadModifier) ? 2 : 1));
  if (seen.size() == 2) QVERIFY(seen[0].first == VK_SHIFT || seen[0].first == VK_CONTROL || seen[0].first == VK_MENU);
  QCOMPARE(seen.back().first, code);
  QCOMPARE(seen.back().second, shift);
}

void tst_Lock::zeroedKeyGoesNoFurther()
{
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  // k holds a virtual-key code, so 'X' matches the x key though the test types it in lower case.
  // Setting it to 0 uses up the key, and its character must not reach the text: "axb" becomes
  // "ab".
  edit->OnKeyDown = [](TObject*, Word& k, TShiftState) {
    if (k == 'X') k = 0;
  };
  QVERIFY(ShowActive(&form));
  edit->SetFocus();
  QTest::keyClicks(TControlAccess::Handle(edit), "axb");
  QCOMPARE(QString::fromStdString(edit->GetText()), QString("ab"));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_Lock)
#include "tst_lock.moc"
