#include <QtTest>

#include <climits>

#include "controls_p.h"
#include "forms.h"
#include "panel.h"

// A shown panel on a form, in a colour no bevel has.
struct PanelFixture {
  TForm Form{nullptr};
  TPanel* Panel = nullptr;
  PanelFixture()
  {
    Form.SetBounds(0, 0, 200 + TForm::FrameWidth, 100 + TForm::FrameHeight);
    Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, 60, 30);
    Panel->SetColor(clYellow);
    Form.Show();
  }
  // One letter a pixel along the middle row, from the left edge inwards: L the light
  // bevel colour, D the dark one, F the panel's own.
  QString LeftEdge(int Pixels) const
  {
    const QImage img = TControlAccess::Handle(Panel)->grab().toImage();
    auto rgb = [](TColor c) {
      const TColor v = ColorToRGB(c);
      return qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF) & 0xFFFFFF;
    };
    QString row;
    for (int x = 0; x < Pixels; ++x) {
      const QRgb c = img.pixel(x, img.height() / 2) & 0xFFFFFF;
      row += c == rgb(clBtnHighlight) ? 'L' : c == rgb(clBtnShadow) ? 'D' : c == rgb(clYellow) ? 'F' : '?';
    }
    return row;
  }
};

class tst_Panel : public QObject {
  Q_OBJECT
private slots:
  void bevelsAndBorderPaint_data();
  void bevelsAndBorderPaint();
  void widthsOutOfRangeAreRefused();
  void hugeWidthsPaintTheFace();
};

void tst_Panel::bevelsAndBorderPaint_data()
{
  QTest::addColumn<int>("outer");
  QTest::addColumn<int>("inner");
  QTest::addColumn<int>("bevelWidth");
  QTest::addColumn<int>("borderWidth");
  QTest::addColumn<QString>("edge");
  QTest::newRow("creation values") << int(bvRaised) << int(bvNone) << 1 << 0 << "LFFFFFFF";
  QTest::newRow("no bevel") << int(bvNone) << int(bvNone) << 1 << 0 << "FFFFFFFF";
  QTest::newRow("lowered, 2 wide") << int(bvLowered) << int(bvNone) << 2 << 0 << "DDFFFFFF";
  QTest::newRow("both bevels, a border between") << int(bvRaised) << int(bvLowered) << 2 << 2 << "LLFFDDFF";
  QTest::newRow("inner only, 3 wide") << int(bvNone) << int(bvRaised) << 3 << 1 << "FLLLFFFF";
}

void tst_Panel::bevelsAndBorderPaint()
{
  QFETCH(int, outer);
  QFETCH(int, inner);
  QFETCH(int, bevelWidth);
  QFETCH(int, borderWidth);
  QFETCH(QString, edge);
  PanelFixture f;
  f.Panel->SetBevelOuter(static_cast<TBevelCut>(outer));
  f.Panel->SetBevelInner(static_cast<TBevelCut>(inner));
  f.Panel->SetBevelWidth(bevelWidth);
  f.Panel->SetBorderWidth(borderWidth);
  QCOMPARE(f.LeftEdge(edge.size()), edge);
}

void tst_Panel::widthsOutOfRangeAreRefused()
{
  PanelFixture f;
  QVERIFY_THROWS_EXCEPTION(EPropertyError, f.Panel->SetBevelWidth(0));
  QVERIFY_THROWS_EXCEPTION(EPropertyError, f.Panel->SetBorderWidth(-1));
  QCOMPARE(f.Panel->GetBevelWidth(), 1);
  QCOMPARE(f.Panel->GetBorderWidth(), 0);
}

void tst_Panel::hugeWidthsPaintTheFace()
{
  PanelFixture f;
  f.Panel->SetBevelOuter(bvNone);
  f.Panel->SetBevelInner(bvRaised);
  f.Panel->SetBorderWidth(INT_MAX);
  f.Panel->SetBevelWidth(INT_MAX);
  f.Panel->SetCaption("Hidden");
  QCOMPARE(f.LeftEdge(30), QString(30, 'F'));
}

QTEST_MAIN(tst_Panel)
#include "tst_panel.moc"
