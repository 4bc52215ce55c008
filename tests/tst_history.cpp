// Mouse events go through the window system, as a user's do: a double click is then
// the presses and releases Qt makes one of.
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>

#include <QAccessible>
#include <QListWidget>

#include "controls_p.h"
#include "edit.h"
#include "heraldfixture.h"
#include "vkeys.h"

namespace {

// A strip on a shown form with a text box that has the focus.
struct HistoryFixture : HeraldFixture {
  TEdit* Other = nullptr;
  int Clicks = 0, DblClicks = 0;
  std::vector<Word> OtherKeys;
  HistoryFixture()
  {
    Other = new TEdit(Form.get());
    Other->SetParent(Form.get());
    Other->SetBounds(10, 10, 100, 24);
    Other->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
      if (Key != VK_SHIFT && Key != VK_CONTROL) OtherKeys.push_back(Key);
    };
    Herald->SetOnClick([this](TObject*) { ++Clicks; });
    Herald->OnDblClick = [this](TObject*) { ++DblClicks; };
    Herald->SetWarningBGColor0(clRed);
    Herald->SetWarningFGColor0(clWhite);
    Herald->SetWarningBGColor2(clYellow);
    Show();
    Other->SetFocus();
    QTRY_VERIFY(Other->Focused());
  }
  // Each shown 300 ms after the one before, its display over or not.
  void Show3(const QStringList& Texts, const QList<int>& Levels)
  {
    for (int i = 0; i < Texts.size(); ++i) {
      Herald->Warning(Texts[i].toStdString(), static_cast<THeraldInt>(Levels[i]), false);
      TClock::Advance(1200);
    }
  }
  void DoubleClick() { QTest::mouseDClick(TControlAccess::Handle(Herald), Qt::LeftButton, {}, QPoint(150, 10)); }
  void PressKey()
  {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
  }
  static QListWidget* List() { return qobject_cast<QListWidget*>(QApplication::activePopupWidget()); }
  QStringList Texts() const
  {
    QStringList texts;
    for (int i = 0; i < Herald->HistoryCount(); ++i) texts << QString::fromStdString(Herald->HistoryItem(i).Text);
    return texts;
  }
};

QColor Rgb(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

class tst_History : public QObject {
  Q_OBJECT
private slots:
  void keepsNothingByDefault();
  void keepsTheNewestFirst();
  void keepsWhatWasShown();
  void sizeChangedWhileHoldingItems();
  void negativeSizeIsRefused();
  void clearHistory();
  void listByDoubleClickLeavesTheClickAlone();
  void listByKeyFromAnywhereInTheWindow();
  void escapeClosesAndTheFocusGoesBack();
  void newMessageShowsInTheOpenList();
  void noListDuringALock();
  void lockClosesTheList();
  void screenReadersReadAList();
  void rowsNameTheKindTheMessageWasShownAs();
};

void tst_History::keepsNothingByDefault()
{
  HistoryFixture f;
  QCOMPARE(f.Herald->GetHistorySize(), THeraldInt(0));
  f.Show3({"one", "two"}, {0, 1});
  QCOMPARE(f.Herald->HistoryCount(), 0);
  QVERIFY_THROWS_EXCEPTION(EListError, f.Herald->HistoryItem(0));
  // Neither the user nor the program opens anything.
  f.DoubleClick();
  QCOMPARE(f.DblClicks, 1);
  f.Herald->ShowHistory();
  QVERIFY(!f.Herald->HistoryShowing());
  QVERIFY(!QApplication::activePopupWidget());
  // The key is no shortcut then: it goes to the focused control as before.
  f.PressKey();
  QVERIFY(!QApplication::activePopupWidget());
  QCOMPARE(f.OtherKeys, std::vector<Word>{'H'});
}

void tst_History::keepsTheNewestFirst()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(3);
  const TDateTime start = Now();
  f.Show3({"one", "two", "three", "four"}, {0, 1, 2, 1});
  QCOMPARE(f.Texts(), (QStringList{"four", "three", "two"}));
  QCOMPARE(f.Herald->HistoryItem(0).Level, THeraldInt(1));
  QCOMPARE(f.Herald->HistoryItem(1).Level, THeraldInt(2));
  // Shown at 3600, 2400 and 1200 ms of the driven clock.
  for (int i = 0; i < 3; ++i)
    QCOMPARE(qRound64((f.Herald->HistoryItem(i).Time - start) * 86400000.0), qint64(3600 - 1200 * i));
  QVERIFY_THROWS_EXCEPTION(EListError, f.Herald->HistoryItem(3));
  QVERIFY_THROWS_EXCEPTION(EListError, f.Herald->HistoryItem(-1));
}

void tst_History::keepsWhatWasShown()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(10);
  f.Herald->GetMsgText()->Add("Paper out");
  f.Herald->GetMsgText()->Add("Toner low");
  f.Herald->Warning("2", 7, false);
  TClock::Advance(1200);
  f.Herald->Warning("9", -3, false);
  TClock::Advance(1200);
  // A locked message is kept when it is shown, not when it is unlocked.
  TClock::At(TClock::Now() + 500, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  f.Herald->Warning("", 1, true);
  QCOMPARE(f.Texts(), (QStringList{"", "Message 9 not found", "Toner low"}));
  QCOMPARE(f.Herald->HistoryItem(0).Level, THeraldInt(1));
  QCOMPARE(f.Herald->HistoryItem(1).Level, THeraldInt(0));
  QCOMPARE(f.Herald->HistoryItem(2).Level, THeraldInt(2));
  QCOMPARE(qRound64((f.Herald->HistoryItem(0).Time - f.Herald->HistoryItem(1).Time) * 86400000.0), qint64(1200));
}

void tst_History::sizeChangedWhileHoldingItems()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Show3({"a", "b", "c", "d", "e"}, {0, 0, 0, 0, 0});
  QCOMPARE(f.Herald->HistoryCount(), 5);
  f.Herald->SetHistorySize(2);
  QCOMPARE(f.Texts(), (QStringList{"e", "d"}));
  // Larger again: nothing comes back, and room is made for more.
  f.Herald->SetHistorySize(4);
  QCOMPARE(f.Texts(), (QStringList{"e", "d"}));
  f.Show3({"f", "g", "h"}, {0, 0, 0});
  QCOMPARE(f.Texts(), (QStringList{"h", "g", "f", "e"}));
  f.Herald->SetHistorySize(0);
  QCOMPARE(f.Herald->HistoryCount(), 0);
  f.Show3({"i"}, {0});
  QCOMPARE(f.Herald->HistoryCount(), 0);
}

void tst_History::negativeSizeIsRefused()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(3);
  f.Show3({"a"}, {0});
  try {
    f.Herald->SetHistorySize(-1);
    QFAIL("no error");
  } catch (const EPropertyError& e) {
    QCOMPARE(QString::fromStdString(e.Message()), QString("HistorySize must be at least 0, not -1"));
  }
  QCOMPARE(f.Herald->GetHistorySize(), THeraldInt(3));
  QCOMPARE(f.Texts(), QStringList{"a"});
}

void tst_History::clearHistory()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(3);
  f.Show3({"a", "b"}, {0, 0});
  f.Herald->ClearHistory();
  QCOMPARE(f.Herald->HistoryCount(), 0);
  QCOMPARE(f.Herald->GetHistorySize(), THeraldInt(3));
  f.Show3({"c"}, {0});
  QCOMPARE(f.Texts(), QStringList{"c"});
}

void tst_History::listByDoubleClickLeavesTheClickAlone()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Show3({"Paper out", "Toner low"}, {0, 2});
  // A single click is the strip's own: no list.
  QTest::mouseClick(TControlAccess::Handle(f.Herald), Qt::LeftButton, {}, QPoint(150, 10));
  QCOMPARE(f.Clicks, 1);
  QVERIFY(!QApplication::activePopupWidget());
  f.DoubleClick();
  QCOMPARE(f.Clicks, 2);
  QCOMPARE(f.DblClicks, 1);
  QVERIFY(f.Herald->HistoryShowing());
  QListWidget* list = HistoryFixture::List();
  QVERIFY(list);
  QCOMPARE(list->count(), 2);
  const String time = TimeToStr(f.Herald->HistoryItem(0).Time);
  QCOMPARE(list->item(0)->text(), QString::fromStdString(time + "  Toner low"));
  QVERIFY(list->item(1)->text().endsWith("  Paper out"));
  // Each row in its level's colours.
  QCOMPARE(list->item(0)->background().color(), Rgb(clYellow));
  QCOMPARE(list->item(1)->background().color(), Rgb(clRed));
  QCOMPARE(list->item(1)->foreground().color(), Rgb(clWhite));
  // It lies over the strip.
  QWidget* strip = TControlAccess::Handle(f.Herald);
  QCOMPARE(list->geometry().bottom() + 1, strip->mapToGlobal(QPoint(0, 0)).y());
}

void tst_History::listByKeyFromAnywhereInTheWindow()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Show3({"Paper out"}, {0});
  QCOMPARE(THeraldDefaults::HistoryKey, ShortCut('H', ssCtrl | ssShift));
  f.PressKey();
  QVERIFY(f.Herald->HistoryShowing());
  QVERIFY(HistoryFixture::List());
  QCOMPARE(HistoryFixture::List()->count(), 1);
  // The key opened the list and went no further.
  QVERIFY(f.OtherKeys.empty());
  QCOMPARE(f.Clicks, 0);
}

void tst_History::escapeClosesAndTheFocusGoesBack()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Show3({"Paper out"}, {0});
  f.PressKey();
  QListWidget* list = HistoryFixture::List();
  QVERIFY(list);
  QTRY_VERIFY(list->hasFocus());
  QTest::keyClick(list, Qt::Key_Escape);
  QVERIFY(!f.Herald->HistoryShowing());
  QVERIFY(!QApplication::activePopupWidget());
  QTRY_VERIFY(f.Other->Focused());
  QVERIFY(f.OtherKeys.empty());
  // The strip's cycle saw nothing of it.
  QCOMPARE(f.Beeps.size(), std::size_t(1));
}

void tst_History::newMessageShowsInTheOpenList()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(2);
  f.Show3({"a", "b"}, {0, 0});
  f.Herald->ShowHistory();
  f.Show3({"c"}, {2});
  QListWidget* list = HistoryFixture::List();
  QVERIFY(list);
  QCOMPARE(list->count(), 2);
  QVERIFY(list->item(0)->text().endsWith("  c"));
  QVERIFY(list->item(1)->text().endsWith("  b"));
  f.Herald->ClearHistory();
  QCOMPARE(list->count(), 0);
  f.Herald->SetHistorySize(0);
  QVERIFY(!f.Herald->HistoryShowing());
}

void tst_History::noListDuringALock()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Show3({"Paper out"}, {0});
  bool shownByClick = true, shownByKey = true, shownInCode = true;
  TClock::At(TClock::Now() + 300, [&] {
    f.DoubleClick();
    shownByClick = QApplication::activePopupWidget() != nullptr;
    // The key is a wrong key to the lock, as any other.
    f.PressKey();
    shownByKey = QApplication::activePopupWidget() != nullptr;
    f.Herald->ShowHistory();
    shownInCode = f.Herald->HistoryShowing();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  f.Herald->Warning("Locked", 0, true);
  QVERIFY(!shownByClick);
  QVERIFY(!shownByKey);
  QVERIFY(!shownInCode);
  // Shift, Ctrl and H each reached the lock as a wrong key.
  QCOMPARE(f.Beeps, (std::vector<unsigned>{MB_ICONEXCLAMATION, MB_ICONEXCLAMATION, MB_OK, MB_OK, MB_OK}));
  QCOMPARE(f.UnlockEvents, 1);
  // Unlocked, the key opens the list again.
  QTRY_VERIFY(f.Other->Focused());
  f.PressKey();
  QVERIFY(f.Herald->HistoryShowing());
  QCOMPARE(HistoryFixture::List()->count(), 2);
}

void tst_History::lockClosesTheList()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Show3({"Paper out"}, {0});
  f.PressKey();
  QVERIFY(f.Herald->HistoryShowing());
  bool listDuringLock = true, keyEditHasFocus = false;
  TClock::At(TClock::Now() + 300, [&] {
    listDuringLock = QApplication::activePopupWidget() != nullptr;
    keyEditHasFocus = Inside(f.Herald).KeyEdit()->Focused();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  f.Herald->Warning("Locked", 0, true);
  QVERIFY(!listDuringLock);
  QVERIFY(keyEditHasFocus);
  // The focus goes back where it was before the list opened.
  QTRY_VERIFY(f.Other->Focused());
}

void tst_History::screenReadersReadAList()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Show3({"Paper out", "Toner low"}, {0, 2});
  f.PressKey();
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(HistoryFixture::List());
  QVERIFY(a);
  QCOMPARE(a->role(), QAccessible::List);
  QCOMPARE(a->text(QAccessible::Name), QString("Recent messages"));
  QCOMPARE(a->childCount(), 2);
  QAccessibleInterface* newest = a->child(0);
  QCOMPARE(newest->role(), QAccessible::ListItem);
  QVERIFY(newest->text(QAccessible::Name).endsWith("  Toner low"));
  QCOMPARE(newest->text(QAccessible::Description), QString("Level 2"));
  QTRY_VERIFY(newest->state().focused);

  // Readers reach it from the application, through the strip: a popup alone is in no
  // window list, and Orca took the focus in it for a stale object and said nothing.
  QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(TControlAccess::Handle(f.Herald));
  QCOMPARE(a->parent()->object(), strip->object());
  const int at = strip->indexOfChild(a);
  QVERIFY(at >= 0);
  QCOMPARE(strip->child(at)->object(), a->object());
  const int withList = strip->childCount();
  QTest::keyClick(HistoryFixture::List(), Qt::Key_Escape);
  QCOMPARE(strip->childCount(), withList - 1);
}

void tst_History::rowsNameTheKindTheMessageWasShownAs()
{
  HistoryFixture f;
  f.Herald->SetHistorySize(5);
  f.Herald->SetWarningType0(mtError);
  f.Show3({"Serious Error", "Toner low"}, {0, 2});
  // A later change of the level's kind leaves what was shown as it was.
  f.Herald->SetWarningType0(mtWarning);
  QCOMPARE(f.Herald->HistoryItem(1).Type, mtError);
  QCOMPARE(f.Texts(), QStringList({"Toner low", "Serious Error"}));
  QCOMPARE(f.Herald->HistoryItem(0).Type, mtCustom);
  f.PressKey();
  QListWidget* list = HistoryFixture::List();
  QVERIFY(list);
  QCOMPARE(list->count(), 2);
  QVERIFY2(list->item(0)->text().endsWith("  Toner low"), qPrintable(list->item(0)->text()));
  QVERIFY2(list->item(1)->text().endsWith("  Error: Serious Error"), qPrintable(list->item(1)->text()));
  // Readers hear the kind after the row, where the level has one; its number otherwise.
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
  QVERIFY(a);
  QCOMPARE(a->child(0)->text(QAccessible::Description), QString("Level 2"));
  QCOMPARE(a->child(1)->text(QAccessible::Description), QString("Error"));
}

QTEST_MAIN(tst_History)
#include "tst_history.moc"
