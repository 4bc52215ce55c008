#include <QtTest>

#include <QAccessible>
#include <QLabel>

#include "button.h"
#include "checkbox.h"
#include "controls_p.h"
#include "edit.h"
#include "forms.h"
#include "label.h"
#include "memo.h"
#include "panel.h"
#include "showform.h"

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
    QVERIFY(ShowActive(Form.get()));
    First->SetFocus();
    QTRY_VERIFY(First->Focused());
  }
};

class tst_Controls : public QObject {
  Q_OBJECT
private slots:
  void handlerFreesItsControl_data();
  void handlerFreesItsControl();
  void ownedControlsPlace_data();
  void ownedControlsPlace();
  void fontColourPalette_data();
  void fontColourPalette();
  void labelFitsEveryLine_data();
  void labelFitsEveryLine();
  void labelNamesItsFocusControl();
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
    QVERIFY(ShowActive(&other));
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

// Notes whether its handle was still there when it was destroyed.
class TWatchedEdit : public TEdit {
public:
  bool* HadHandle;
  TWatchedEdit(TComponent* AOwner, bool* Had) : TEdit(AOwner), HadHandle(Had) {}
  ~TWatchedEdit() override { *HadHandle = TControlAccess::Handle(this) != nullptr; }
};

void tst_Controls::ownedControlsPlace_data()
{
  QTest::addColumn<QString>("owner");
  QTest::addColumn<QString>("parent");
  for (const char* owner : {"form", "panel"})
    for (const char* parent : {"none", "owner", "other"})
      QTest::addRow("%s, parent %s", owner, parent) << owner << parent;
}

// A control's handle is made inside its owner's: until it has a parent nothing of it
// shows there, given one elsewhere it shows there alone, and it keeps its handle until
// it is destroyed, whichever goes first.
void tst_Controls::ownedControlsPlace()
{
  QFETCH(QString, owner);
  QFETCH(QString, parent);
  auto form = std::make_unique<TForm>(nullptr);
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  auto* other = new TPanel(form.get());
  other->SetParent(form.get());
  other->SetLeft(200);
  TWinControl* ownerControl = owner == "form" ? static_cast<TWinControl*>(form.get()) : panel;
  bool hadHandle = false;
  auto* edit = new TWatchedEdit(ownerControl, &hadHandle);
  if (parent == "owner") edit->SetParent(ownerControl);
  if (parent == "other") edit->SetParent(other);
  form->Show();
  QVERIFY(QTest::qWaitForWindowExposed(TControlAccess::Handle(form.get())));
  QWidget* h = TControlAccess::Handle(edit);
  QCOMPARE(h->isVisible(), parent != "none");
  QCOMPARE(h->parentWidget(), TControlAccess::Handle(parent == "other" ? other : ownerControl));
  // The owner goes first: with the form everything goes, a panel takes the edit it owns.
  QPointer<QWidget> handle = h;
  if (owner == "panel") {
    delete panel;
    QVERIFY(hadHandle);
    QVERIFY(!handle);
    QCOMPARE(form->ControlCount(), 1);
  } else {
    form.reset();
    QVERIFY(hadHandle);
  }
}

void tst_Controls::fontColourPalette_data()
{
  QTest::addColumn<QString>("kind");
  for (const char* kind : {"button", "check box", "memo"}) QTest::newRow(kind) << kind;
}

// A control whose font colour is the one its handle shows anyway keeps no palette of
// its own, so that the style draws it as it draws its siblings (and keeps its disabled
// look); another colour is shown, and going back to the first shows that again.
void tst_Controls::fontColourPalette()
{
  QFETCH(QString, kind);
  TForm form(nullptr);
  TWinControl* c = nullptr;
  QPalette::ColorRole role = QPalette::ButtonText;
  if (kind == "button") c = new TButton(&form);
  if (kind == "check box") {
    c = new TCheckBox(&form);
    role = QPalette::WindowText;
  }
  if (kind == "memo") {
    c = new TMemo(&form);
    role = QPalette::Text;
  }
  c->SetParent(&form);
  QWidget* h = TControlAccess::Handle(c);
  const QColor standard = h->palette().color(QPalette::Active, role);
  c->GetFont()->SetColor(RGB(standard.red(), standard.green(), standard.blue()));
  QVERIFY(!h->testAttribute(Qt::WA_SetPalette));
  c->GetFont()->SetColor(clRed);
  QCOMPARE(h->palette().color(QPalette::Active, role), QColor(Qt::red));
  QCOMPARE(h->palette().color(QPalette::Inactive, role), QColor(Qt::red));
  c->GetFont()->SetColor(RGB(standard.red(), standard.green(), standard.blue()));
  QCOMPARE(h->palette().color(QPalette::Active, role), standard);
}

void tst_Controls::labelFitsEveryLine_data()
{
  QTest::addColumn<QString>("caption");
  QTest::newRow("one line") << "Rest the pointer on the strip";
  QTest::newRow("two lines") << "Rest the pointer on the strip.\nOr double-click it for the recent ones.";
  QTest::newRow("three, the middle longest") << "a\nthe longest line of the three\nc";
  QTest::newRow("empty last line") << "first\n";
}

// A caption with line breaks sized the label to one line: the lines below were cut off.
void tst_Controls::labelFitsEveryLine()
{
  QFETCH(QString, caption);
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetCaption(caption.toStdString());
  auto* h = static_cast<QLabel*>(TControlAccess::Handle(label));
  const QFontMetrics metrics = h->fontMetrics();
  const QStringList lines = caption.split('\n');
  QCOMPARE(label->GetHeight(), metrics.height() + int(lines.size() - 1) * metrics.lineSpacing());
  QVERIFY2(label->GetHeight() >= h->sizeHint().height(), qPrintable(QString::number(h->sizeHint().height())));
  for (const QString& line : lines) QVERIFY(label->GetWidth() >= metrics.horizontalAdvance(line));
}

// Readers read an edit by the label that names it.
void tst_Controls::labelNamesItsFocusControl()
{
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetCaption("Message Time");
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  QCOMPARE(label->GetFocusControl(), static_cast<TWinControl*>(nullptr));
  label->SetFocusControl(edit);
  QCOMPARE(label->GetFocusControl(), static_cast<TWinControl*>(edit));
  QAccessibleInterface* e = QAccessible::queryAccessibleInterface(TControlAccess::Handle(edit));
  const auto labels = e->relations(QAccessible::Label);
  QCOMPARE(labels.size(), 1);
  QCOMPARE(labels[0].first->text(QAccessible::Name), QString("Message Time"));
  delete edit;
  QCOMPARE(label->GetFocusControl(), static_cast<TWinControl*>(nullptr));
  label->SetFocusControl(nullptr);
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
