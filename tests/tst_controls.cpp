#include <QtTest>

#include "button.h"
#include "controls_p.h"
#include "edit.h"
#include "forms.h"

// A shown form with a text box that has the focus and a second one to move it to.
struct ControlsFixture {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  TEdit* First = nullptr;
  TEdit* Second = nullptr;
  ControlsFixture()
  {
    First = new TEdit(Form.get());
    First->SetParent(Form.get());
    Second = new TEdit(Form.get());
    Second->SetParent(Form.get());
    Second->SetTop(40);
    Form->Show();
    TControlAccess::Handle(Form.get())->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(TControlAccess::Handle(Form.get())));
    First->SetFocus();
    QTRY_VERIFY(First->Focused());
  }
};

class tst_Controls : public QObject {
  Q_OBJECT
private slots:
  void handlerFreesItsControl_data();
  void handlerFreesItsControl();
};

// Qt goes on with the widget it gave an event to once the handler has returned: an
// OnEnter that freed its control, or its form, made it read freed memory.
void tst_Controls::handlerFreesItsControl_data()
{
  QTest::addColumn<QString>("event");
  QTest::addColumn<bool>("wholeForm");
  QTest::newRow("OnEnter") << "enter" << false;
  QTest::newRow("OnEnter, the form") << "enter" << true;
  QTest::newRow("OnEnter at activation") << "activate" << false;
  QTest::newRow("OnKeyDown") << "key" << false;
  QTest::newRow("OnKeyDown, the form") << "key" << true;
  QTest::newRow("OnClick") << "click" << false;
}

void tst_Controls::handlerFreesItsControl()
{
  QFETCH(QString, event);
  QFETCH(bool, wholeForm);
  ControlsFixture f;
  bool ran = false;
  TWinControl* victim = f.Second;
  auto free = [&] {
    ran = true;
    if (wholeForm)
      f.Form.reset();
    else
      delete victim;
  };
  if (event == "enter") {
    f.Second->OnEnter = [&](TObject*) { free(); };
    f.Second->SetFocus();
  } else if (event == "activate") {
    // The window gives the focus back to the control that last had it.
    TForm other(nullptr);
    other.Show();
    TControlAccess::Handle(&other)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(TControlAccess::Handle(&other)));
    victim = f.First;
    f.First->OnEnter = [&](TObject*) { free(); };
    TControlAccess::Handle(f.Form.get())->activateWindow();
    QTRY_VERIFY(ran);
  } else if (event == "key") {
    f.Second->SetFocus();
    f.Second->OnKeyDown = [&](TObject*, Word&, TShiftState) { free(); };
    QTest::keyClicks(QApplication::focusWidget(), "ab");
  } else {
    auto* button = new TButton(f.Form.get());
    button->SetParent(f.Form.get());
    button->SetTop(80);
    victim = button;
    button->OnClick = [&](TObject*) { free(); };
    QTest::mouseClick(TControlAccess::Handle(button), Qt::LeftButton);
  }
  QVERIFY(ran);
  QCoreApplication::processEvents();
  if (f.Form) QCOMPARE(f.Form->ControlCount(), 1 + (event == "click" ? 1 : 0));
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
