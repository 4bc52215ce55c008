/*
 * Shows a 200 by 100 form under each tested position and compares where it lands with a rectangle
 * taken from Qt's screen geometry or from the main or owner form. The rows name that reference in
 * words, and the test turns it into coordinates. Both reference forms are shown first, since a
 * hidden one is not used for centring.
 */
#include <QtTest>

#include <memory>

#include "application.h"
#include "forms.h"

// Where a form shows for each Position.

class tst_Forms : public QObject {
  Q_OBJECT
private slots:
  void position_data();
  void position();
};

void tst_Forms::position_data()
{
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("over"); // what the form is centred on; "stored": Left and Top

  QTest::newRow("poDesigned") << int(poDesigned) << "stored";
  QTest::newRow("poScreenCenter") << int(poScreenCenter) << "screen";
  QTest::newRow("poDesktopCenter") << int(poDesktopCenter) << "desktop";
  QTest::newRow("poMainFormCenter") << int(poMainFormCenter) << "main";
  QTest::newRow("poOwnerFormCenter") << int(poOwnerFormCenter) << "owner";
}

void tst_Forms::position()
{
  QFETCH(int, position);
  QFETCH(QString, over);
  TForm main(nullptr);
  main.SetBounds(40, 30, 600, 400);
  Application->SetMainForm(&main);
  main.Show();
  TForm owner(nullptr);
  owner.SetBounds(100, 120, 300, 250);
  owner.Show();

  auto* form = new TForm(&owner);
  form->SetBounds(7, 9, 200, 100);
  form->SetPosition(TPosition(position));
  form->Show();

  QRect area;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (over == "screen") area = screen->availableGeometry();
  if (over == "desktop") area = screen->availableVirtualGeometry();
  if (over == "main") area = QRect(main.GetLeft(), main.GetTop(), main.GetWidth(), main.GetHeight());
  if (over == "owner") area = QRect(owner.GetLeft(), owner.GetTop(), owner.GetWidth(), owner.GetHeight());
  // For "main" this gives x = 40 + (600 - 200) / 2 = 240 and y = 30 + (400 - 100) / 2 = 180; for
  // "owner", 150 and 195.
  const QPoint expected = over == "stored"
                              ? QPoint(7, 9)
                              : QPoint(area.x() + (area.width() - 200) / 2, area.y() + (area.height() - 100) / 2);
  QCOMPARE(QPoint(form->GetLeft(), form->GetTop()), expected);

  // Without the form to centre on, the screen.
  if (over == "main" || over == "owner") {
    // Hiding the form too makes the second Show a fresh one, which has to choose the place again.
    form->Hide();
    main.Hide();
    owner.Hide();
    form->Show();
    const QRect s = screen->availableGeometry();
    QCOMPARE(QPoint(form->GetLeft(), form->GetTop()),
             QPoint(s.x() + (s.width() - 200) / 2, s.y() + (s.height() - 100) / 2));
  }
  // main is a local, so Application must let go of it before it is destroyed.
  Application->SetMainForm(nullptr);
}

QTEST_MAIN(tst_Forms)
#include "tst_forms.moc"
