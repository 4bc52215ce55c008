/*
 * Drives a popup list of coloured rows against real windows and checks what a user would meet:
 * where it opens, how it looks, what closes it and where the focus goes. Each test builds its own
 * ListForm, and those that need a visible window call Show before Popup. The list is then observed
 * from two sides: through the component's own Showing, Count and Items, and through the Qt widget
 * that is the active popup. Focus and some clicks arrive through the event loop, so those checks
 * wait instead of comparing at once.
 */
#include <QtTest>

#include <QAccessible>
#include <QListWidget>
#include <QToolTip>

#include <memory>

#include "button.h"
#include "controls_p.h"
#include "edit.h"
#include "forms.h"
#include "panel.h"
#include "popuplist.h"
#include "showform.h"

namespace {

// The form is freed with the fixture. The controls and the list are created with it as their
// owner, so the raw pointers stay valid only while it lives.
struct ListForm {
  std::unique_ptr<TForm> Form;
  TPanel* Panel = nullptr;
  TEdit* Edit = nullptr;
  TPopupList* List = nullptr;

  // The default Top, with the panel at the bottom of the form, leaves room above the panel for the
  // list. A Top of 0 takes that room away.
  explicit ListForm(int Top = 200)
  {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(100, Top, 400 + TForm::FrameWidth, 200 + TForm::FrameHeight);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetHeight(20);
    Panel->SetAlign(alBottom);
    Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    List = new TPopupList(Form.get());
    List->SetAccessibleName("Recent");
  }
  void Show()
  {
    // The edit gets the focus before any list opens, so that a test can tell whether closing the
    // list gives it back.
    QVERIFY(ShowActive(Form.get()));
    Edit->SetFocus();
    QTRY_VERIFY(Edit->Focused());
  }
  // Null when no popup is up, or when the active one is not a QListWidget, so tests check the
  // result before using it.
  static QListWidget* Shown() { return qobject_cast<QListWidget*>(QApplication::activePopupWidget()); }
};

// An RGB colour (not a system colour) as Qt's.
QColor Rgb(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

class tst_PopupList : public QObject {
  Q_OBJECT
private slots:
  void rowsInTheirColoursFirstOneCurrent();
  void placedOverTheControl();
  void belowTheControlWhereNoRoomIsAbove();
  void escapeClosesAndTheFocusGoesBack();
  void clickElsewhereClosesItAndActsThere_data();
  void clickElsewhereClosesItAndActsThere();
  void changesShowWhileUp();
  void longRowHasItsWholeTextAsTooltip();
  void readAsAList();
  void nothingOverAHiddenControl();
  void freedWhileUp();
  void badValuesAreRefused();
};

void tst_PopupList::rowsInTheirColoursFirstOneCurrent()
{
  ListForm f;
  f.Show();
  f.List->Add("first", clRed, clWhite);
  f.List->Add("second", clYellow, clNavy);
  QCOMPARE(f.List->Count(), 2);
  QCOMPARE(QString::fromStdString(f.List->Items(1)), QString("second"));
  f.List->Popup(f.Panel);
  QVERIFY(f.List->Showing());
  QListWidget* list = ListForm::Shown();
  QVERIFY(list);
  QCOMPARE(list->count(), 2);
  QCOMPARE(list->item(0)->text(), QString("first"));
  QCOMPARE(list->item(0)->background().color(), Rgb(clRed));
  QCOMPARE(list->item(0)->foreground().color(), Rgb(clWhite));
  QCOMPARE(list->item(1)->background().color(), Rgb(clYellow));
  QCOMPARE(list->currentRow(), 0);
  QTRY_VERIFY(list->hasFocus());
  // The current row keeps its colours: nothing is selected.
  QVERIFY(list->selectedItems().isEmpty());
  // The sample is taken at mid-width, two pixels below the row's top, to miss the letters of the
  // short text and hit plain background.
  const QImage picture = list->grab().toImage();
  const QRect row = list->visualItemRect(list->item(0));
  QCOMPARE(picture.pixelColor(row.center().x(), row.top() + 2), Rgb(clRed));
  QCOMPARE(QFont(list->font()).family(), TControlAccess::Handle(f.Panel)->font().family());
  f.List->CloseUp();
  QVERIFY(!f.List->Showing());
}

void tst_PopupList::placedOverTheControl()
{
  ListForm f;
  f.Show();
  // Twenty rows are more than the list shows at once, so its height comes from the row limit and
  // not from the row count.
  for (int i = 0; i < 20; ++i) f.List->Add("row " + IntToStr(i), clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  QListWidget* list = ListForm::Shown();
  QVERIFY(list);
  QWidget* panel = TControlAccess::Handle(f.Panel);
  const QRect over(panel->mapToGlobal(QPoint(0, 0)), panel->size());
  // QRect::bottom() is the last row of pixels inside the rectangle. With the panel's top at 380
  // the list must end at 379: touching, with neither gap nor overlap.
  QCOMPARE(list->geometry().bottom(), over.top() - 1);
  QCOMPARE(list->geometry().left(), over.left());
  QCOMPARE(list->width(), over.width());
  // Eight rows at most show; the rest scroll.
  const int rowHeight = list->visualItemRect(list->item(0)).height();
  // Whole division ignores a remainder smaller than a row: with rows 20 high, a viewport of 160 to
  // 179 pixels counts as 8.
  QCOMPARE(list->viewport()->height() / rowHeight, 8);
  f.List->SetDropDownCount(3);
  // Popup is called while the list is still up. The pointer taken earlier is read again, so the
  // same widget has to be laid out anew for three rows.
  f.List->Popup(f.Panel);
  QCOMPARE(list->viewport()->height() / rowHeight, 3);
}

void tst_PopupList::belowTheControlWhereNoRoomIsAbove()
{
  // The form sits at the top of the screen and the panel at the top of the form, so five rows
  // cannot fit above it.
  ListForm f(0);
  f.Panel->SetAlign(alTop);
  f.Show();
  for (int i = 0; i < 5; ++i) f.List->Add("row", clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  QListWidget* list = ListForm::Shown();
  QVERIFY(list);
  QWidget* panel = TControlAccess::Handle(f.Panel);
  // A panel 20 high covers its own rows 0 to 19; y = 20 is the first one beneath it, where the
  // list has to begin.
  QCOMPARE(list->geometry().top(), panel->mapToGlobal(QPoint(0, panel->height())).y());
}

void tst_PopupList::escapeClosesAndTheFocusGoesBack()
{
  ListForm f;
  f.Show();
  f.List->Add("one", clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  QListWidget* list = ListForm::Shown();
  QVERIFY(list);
  // An ordinary navigation key must leave the list open; only then does Escape show that it is the
  // key that closes.
  QTest::keyClick(list, Qt::Key_Down);
  QVERIFY(f.List->Showing());
  QTest::keyClick(list, Qt::Key_Escape);
  QVERIFY(!f.List->Showing());
  QVERIFY(!QApplication::activePopupWidget());
  QTRY_VERIFY(f.Edit->Focused());
  // It opens again.
  f.List->Popup(f.Panel);
  QVERIFY(f.List->Showing());
}

void tst_PopupList::clickElsewhereClosesItAndActsThere_data()
{
  QTest::addColumn<bool>("onTheButton");
  QTest::newRow("on a button") << true;
  QTest::newRow("on the form") << false;
}

// The list stayed up and took every click: the window was dead to the mouse.
void tst_PopupList::clickElsewhereClosesItAndActsThere()
{
  QFETCH(bool, onTheButton);
  ListForm f;
  auto* button = new TButton(f.Form.get());
  button->SetParent(f.Form.get());
  button->SetBounds(200, 20, 80, 25);
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  f.Show();
  f.List->Add("one", clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  QVERIFY(ListForm::Shown());
  // Pressed through the window system, as a user's click is: Qt gives it to the popup.
  QWindow* window = TControlAccess::Handle(f.Form.get())->windowHandle();
  // The button spans x 200 to 279 and y 20 to 44, so (240, 32) is on it, while (150, 100) is on
  // bare form, clear of the panel too.
  const QPoint at = onTheButton ? QPoint(240, 32) : QPoint(150, 100);
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
  QTRY_VERIFY(!f.List->Showing());
  QVERIFY(!QApplication::activePopupWidget());
  // The click that closes the list must also reach what lies under it: one click counted on the
  // button, none on the form.
  QTRY_COMPARE(clicks, onTheButton ? 1 : 0);
  // The window takes the mouse again, and the list opens again.
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(240, 32));
  QTRY_COMPARE(clicks, onTheButton ? 2 : 1);
  f.List->Popup(f.Panel);
  QVERIFY(f.List->Showing());
}

void tst_PopupList::changesShowWhileUp()
{
  ListForm f;
  f.Show();
  f.List->Add("one", clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  // The widget is fetched once, so both changes have to reach the list already on screen. Emptying
  // it does not close it.
  QListWidget* list = ListForm::Shown();
  f.List->Add("two", clRed, clWindowText);
  QCOMPARE(list->count(), 2);
  f.List->Clear();
  QCOMPARE(list->count(), 0);
  QCOMPARE(f.List->Count(), 0);
  QVERIFY(f.List->Showing());
}

void tst_PopupList::longRowHasItsWholeTextAsTooltip()
{
  ListForm f;
  f.Show();
  const String longText = "A row far longer than the list is wide, so that its end cannot show in it at all, "
                          "however it is set";
  f.List->Add("short", clBtnFace, clWindowText);
  f.List->Add(longText, clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  QListWidget* list = ListForm::Shown();
  QVERIFY(list);
  const auto tipAt = [&](int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &help);
    // The tooltip text is read only if the request was accepted; otherwise a tip left from an
    // earlier row could be taken for this one's.
    return help.isAccepted() ? QToolTip::text() : QString();
  };
  QCOMPARE(tipAt(1), QString::fromStdString(longText));
  QCOMPARE(tipAt(0), QString());
  QToolTip::hideText();
}

void tst_PopupList::readAsAList()
{
  ListForm f;
  f.Show();
  f.List->Add("10:00:00  first", clBtnFace, clWindowText, "level 2");
  f.List->Add("10:00:05  second", clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  // The query gives null for a null widget, so the check below also covers a list that did not
  // open.
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ListForm::Shown());
  QVERIFY(a);
  QCOMPARE(a->role(), QAccessible::List);
  QCOMPARE(a->text(QAccessible::Name), QString("Recent"));
  QCOMPARE(a->childCount(), 2);
  QAccessibleInterface* row = a->child(0);
  QCOMPARE(row->role(), QAccessible::ListItem);
  QCOMPARE(row->text(QAccessible::Name), QString("10:00:00  first"));
  QCOMPARE(row->text(QAccessible::Description), QString("level 2"));
  // The first row is current as soon as the list opens, so a screen reader has a focused item
  // without any key being pressed.
  QVERIFY(row->state().focused);
}

void tst_PopupList::nothingOverAHiddenControl()
{
  ListForm f;
  f.List->Popup(f.Panel); // the form is not shown
  QVERIFY(!f.List->Showing());
  f.Show();
  f.Panel->Hide();
  f.List->Popup(f.Panel);
  QVERIFY(!f.List->Showing());
  // No control at all is treated like a hidden one: the call does nothing and raises no error.
  f.List->Popup(nullptr);
  QVERIFY(!f.List->Showing());
}

void tst_PopupList::freedWhileUp()
{
  ListForm f;
  f.Show();
  f.List->Add("one", clBtnFace, clWindowText);
  f.List->Popup(f.Panel);
  // Deleting the component must take its popup down at once. f.List dangles from here on and is
  // not used again.
  delete f.List;
  QVERIFY(!QApplication::activePopupWidget());
  // Freed from inside one of its own events: the focus going back as it closes.
  auto* list = new TPopupList(f.Form.get());
  list->Popup(f.Panel);
  // Set once the list is up, so the handler runs when Escape sends the focus back, with the list's
  // own closing still under way.
  f.Edit->OnEnter = [&](TObject*) { delete list; };
  QTest::keyClick(ListForm::Shown(), Qt::Key_Escape);
  QTRY_VERIFY(f.Edit->Focused());
  // Carries out deletions postponed with deleteLater now, so that any trouble from them shows
  // within this test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!QApplication::activePopupWidget());
}

void tst_PopupList::badValuesAreRefused()
{
  ListForm f;
  QVERIFY_THROWS_EXCEPTION(EListError, f.List->Items(0));
  QVERIFY_THROWS_EXCEPTION(EPropertyError, f.List->SetDropDownCount(0));
  // The refused value leaves the default of eight rows in place.
  QCOMPARE(f.List->GetDropDownCount(), 8);
}

QTEST_MAIN(tst_PopupList)
#include "tst_popuplist.moc"
