/*
 * Checks that a TWindowShortCut answers its key combination in the window it belongs to, that it
 * stays silent when it should, and that the packed key value and its text form are right. The
 * behaviour tests build a fresh ShortCutForm, show it and send Ctrl+Shift+H to the edit. They then
 * compare two records: Executed, raised by the shortcut's handler, and EditKeys, filled by the
 * keys that got through to the edit. Show has to come before Press, because it gives the edit the
 * focus.
 */
#include <QtTest>

#include <memory>

#include "controls_p.h"
#include "edit.h"
#include "forms.h"
#include "panel.h"
#include "shortcut.h"
#include "showform.h"
#include "vkeys.h"

namespace {

constexpr TShortCut kKey = ShortCut('H', ssCtrl | ssShift);

struct ShortCutForm {
  std::unique_ptr<TForm> Form;
  TPanel* Panel = nullptr;
  TEdit* Edit = nullptr;
  TWindowShortCut* Key = nullptr;
  int Executed = 0;
  std::vector<Word> EditKeys;

  ShortCutForm()
  {
    Form = std::make_unique<TForm>(nullptr);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Edit = new TEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 60, 120, 21);
    // keyClick with modifiers also sends presses of Ctrl and Shift themselves. They are left out
    // here, so one combination that gets through leaves exactly 'H'.
    Edit->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
      if (Key != VK_SHIFT && Key != VK_CONTROL) EditKeys.push_back(Key);
    };
    Key = new TWindowShortCut(Form.get());
    Key->SetControl(Panel);
    Key->SetShortCut(kKey);
    // A failing QCOMPARE returns from this lambda alone, so a wrong Sender also leaves Executed
    // unchanged.
    Key->OnExecute = [this](TObject* Sender) {
      QCOMPARE(Sender, static_cast<TObject*>(Key));
      ++Executed;
    };
  }
  void Show()
  {
    QVERIFY(ShowActive(Form.get()));
    Edit->SetFocus();
    QTRY_VERIFY(Edit->Focused());
  }
  void Press()
  {
    // The key goes to the edit, while the shortcut is tied to the panel, so the two are never the
    // same control.
    QTest::keyClick(TControlAccess::Handle(Edit), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
  }
};

} // namespace

class tst_ShortCut : public QObject {
  Q_OBJECT
private slots:
  void shortCut();
  void shortCutToText_data();
  void shortCutToText();
  void firesWhereverTheFocusIsInTheWindow();
  void disabledKeyGoesToTheFocusedControl();
  void noKeyWhileTheControlIsHidden();
  void notInAnotherWindow();
  void handlerMayFreeTheShortCut();
  void keyThatCannotBeAShortCutIsRefused();
};

void tst_ShortCut::shortCut()
{
  QCOMPARE(ShortCut('A', 0), TShortCut('A'));
  QCOMPARE(ShortCut((VK_F1 + 4), ssShift | ssAlt), TShortCut((VK_F1 + 4) | scShift | scAlt));
  // The mouse states ssLeft and ssDouble leave no trace in the packed value.
  QCOMPARE(ShortCut('H', ssCtrl | ssLeft | ssDouble), TShortCut('H' | scCtrl));
}

void tst_ShortCut::shortCutToText_data()
{
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("none") << int(scNone) << "";
  QTest::newRow("F5") << int((VK_F1 + 4)) << "F5";
  QTest::newRow("Ctrl+Shift+H") << int(kKey) << "Ctrl+Shift+H";
  QTest::newRow("Alt+Enter") << int(VK_RETURN | scAlt) << "Alt+Enter";
}

void tst_ShortCut::shortCutToText()
{
  QFETCH(int, value);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(ShortCutToText(static_cast<TShortCut>(value))), text);
}

void tst_ShortCut::firesWhereverTheFocusIsInTheWindow()
{
  ShortCutForm f;
  f.Show();
  f.Press();
  QCOMPARE(f.Executed, 1);
  // The key went to the shortcut, not on to the edit.
  QVERIFY(f.EditKeys.empty());
  QCOMPARE(QString::fromStdString(f.Edit->GetText()), QString());
  // Other keys still reach the edit.
  QTest::keyClick(TControlAccess::Handle(f.Edit), Qt::Key_X);
  QCOMPARE(f.EditKeys, std::vector<Word>{'X'});
  QCOMPARE(f.Executed, 1);
}

void tst_ShortCut::disabledKeyGoesToTheFocusedControl()
{
  ShortCutForm f;
  f.Show();
  f.Key->SetEnabled(false);
  f.Press();
  QCOMPARE(f.Executed, 0);
  QCOMPARE(f.EditKeys, std::vector<Word>{'H'});
  f.Key->SetEnabled(true);
  f.Press();
  QCOMPARE(f.Executed, 1);
  // With scNone set the same press runs nothing, so the count stays at the 1 reached above.
  f.Key->SetShortCut(scNone);
  f.Press();
  QCOMPARE(f.Executed, 1);
}

void tst_ShortCut::noKeyWhileTheControlIsHidden()
{
  ShortCutForm f;
  f.Show();
  f.Panel->Hide();
  f.Press();
  QCOMPARE(f.Executed, 0);
  f.Panel->Show();
  f.Press();
  QCOMPARE(f.Executed, 1);
}

void tst_ShortCut::notInAnotherWindow()
{
  ShortCutForm f;
  f.Show();
  TForm other(nullptr);
  auto* edit = new TEdit(&other);
  edit->SetParent(&other);
  QVERIFY(ShowActive(&other));
  edit->SetFocus();
  QTest::keyClick(TControlAccess::Handle(edit), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  QCoreApplication::processEvents();
  QCOMPARE(f.Executed, 0);
}

void tst_ShortCut::handlerMayFreeTheShortCut()
{
  ShortCutForm f;
  f.Show();
  f.Key->OnExecute = [&](TObject*) {
    ++f.Executed;
    delete f.Key;
  };
  f.Press();
  QCOMPARE(f.Executed, 1);
  // The shortcut is gone by now, so this second press reaches the edit as a plain 'H'. The first
  // press added nothing to EditKeys, which is why a single entry is expected.
  f.Press();
  QCOMPARE(f.Executed, 1);
  QCOMPARE(f.EditKeys, std::vector<Word>{'H'});
}

void tst_ShortCut::keyThatCannotBeAShortCutIsRefused()
{
  ShortCutForm f;
  QVERIFY_THROWS_EXCEPTION(EPropertyError, f.Key->SetShortCut(ShortCut(VK_SHIFT, ssCtrl)));
  QVERIFY_THROWS_EXCEPTION(EPropertyError, f.Key->SetShortCut(ShortCut(VK_NUMLOCK, 0)));
  // Both refusals leave the earlier value in place.
  QCOMPARE(f.Key->GetShortCut(), kKey);
}

QTEST_MAIN(tst_ShortCut)
#include "tst_shortcut.moc"
