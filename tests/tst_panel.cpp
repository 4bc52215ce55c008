// Mouse events go through the window system, as a user's do, so that Qt itself tells
// the controls of the pointer coming and going.
#define QTEST_QPA_MOUSE_HANDLING
#include <QtTest>

#include <QToolTip>

#include <climits>
#include <memory>

#include "controls_p.h"
#include "forms.h"
#include "panel.h"
#include "showform.h"
#include "speedbutton.h"
#include "themepalette.h"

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

namespace {

struct PanelForm {
  std::unique_ptr<TForm> Form;
  TPanel* Panel = nullptr;
  int Clicks = 0, DblClicks = 0, Enters = 0, Leaves = 0;

  PanelForm()
  {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 400 + TForm::FrameWidth, 200 + TForm::FrameHeight);
    Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 160, 400, 40);
    Panel->OnClick = [this](TObject*) { ++Clicks; };
    Panel->OnDblClick = [this](TObject*) { ++DblClicks; };
    Panel->OnMouseEnter = [this](TObject*) { ++Enters; };
    Panel->OnMouseLeave = [this](TObject*) { ++Leaves; };
  }
  void Show()
  {
    QVERIFY(ShowActive(Form.get()));
  }
  QWidget* Handle() const { return TControlAccess::Handle(Panel); }
  QImage Picture() const { return Handle()->grab().toImage(); }
};

const String kLong = "A message far too long for a strip of four hundred pixels, so that some of it has "
                     "to go: the end of it never shows";

// Whether every pixel of the columns [From, To) of the picture, bevel rows aside, is
// the panel's background.
bool ColumnsClear(const QImage& Picture, int From, int To, QColor Background)
{
  for (int x = From; x < To; ++x)
    for (int y = 1; y < Picture.height() - 1; ++y)
      if (Picture.pixelColor(x, y) != Background) return false;
  return true;
}

} // namespace

class tst_Panel : public QObject {
  Q_OBJECT
private slots:
  void bevelsAndBorderPaint_data();
  void bevelsAndBorderPaint();
  void widthsOutOfRangeAreRefused();
  void hugeWidthsPaintTheFace();
  void captionThatFitsIsDrawnTheSameElidedOrNot();
  void longCaptionIsCutAtBothEdgesUnlessElided();
  void elidedCaptionKeepsClearOfTheMargin_data();
  void elidedCaptionKeepsClearOfTheMargin();
  void tooltipOfAnElidedCaptionIsTheWholeCaption();
  void clickAndDoubleClick();
  void pointerComingAndGoing();
  void contrastRatioOfKnownPairs();
  void readableColorsUnderATheme_data();
  void readableColorsUnderATheme();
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

void tst_Panel::captionThatFitsIsDrawnTheSameElidedOrNot()
{
  PanelForm f;
  f.Show();
  f.Panel->SetCaption("Disk almost full");
  const QImage plain = f.Picture();
  f.Panel->SetElideCaption(true);
  f.Panel->SetCaptionMargin(30);
  QCOMPARE(QString::fromStdString(f.Panel->ShownCaption()), QString("Disk almost full"));
  QCOMPARE(f.Picture(), plain);
}

void tst_Panel::longCaptionIsCutAtBothEdgesUnlessElided()
{
  PanelForm f;
  f.Show();
  f.Panel->SetCaption(kLong);
  QCOMPARE(f.Panel->ShownCaption(), kLong);
  const QColor face = f.Picture().pixelColor(200, 1 + (f.Panel->GetHeight() - 2) / 4);
  // Cut at both edges: text runs into the first and the last columns.
  QVERIFY(!ColumnsClear(f.Picture(), 1, 8, face));
  QVERIFY(!ColumnsClear(f.Picture(), 392, 399, face));

  f.Panel->SetElideCaption(true);
  const QString shown = QString::fromStdString(f.Panel->ShownCaption());
  QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
  QVERIFY(QString::fromStdString(kLong).startsWith(shown.chopped(1)));
  QVERIFY(shown.size() > 10);
  QCOMPARE(f.Panel->GetCaption(), kLong);
}

void tst_Panel::elidedCaptionKeepsClearOfTheMargin_data()
{
  QTest::addColumn<int>("margin");
  QTest::addColumn<int>("border");
  QTest::newRow("no margin") << 0 << 0;
  QTest::newRow("room of a padlock") << 22 << 0;
  QTest::newRow("wide margin") << 120 << 0;
  // The margin counts from the panel's edge: inside a wider border it takes nothing.
  QTest::newRow("border wider than the margin") << 5 << 12;
  QTest::newRow("margin wider than the border") << 30 << 12;
}

void tst_Panel::elidedCaptionKeepsClearOfTheMargin()
{
  QFETCH(int, margin);
  QFETCH(int, border);
  PanelForm f;
  f.Show();
  f.Panel->SetCaption(kLong);
  f.Panel->SetElideCaption(true);
  f.Panel->SetBorderWidth(border);
  f.Panel->SetCaptionMargin(margin);
  const QImage picture = f.Picture();
  const QColor face = picture.pixelColor(1, 1);
  // The bevel is one pixel wide.
  const int clear = std::max({1, margin, border + 1});
  QVERIFY(ColumnsClear(picture, 1, clear, face));
  QVERIFY(ColumnsClear(picture, 400 - clear, 399, face));
  // The caption uses the room it has: it is no shorter than needed.
  const int room = 400 - 2 * clear;
  const QFontMetrics fm(f.Handle()->font(), f.Handle());
  const QString shown = QString::fromStdString(f.Panel->ShownCaption());
  QVERIFY(fm.horizontalAdvance(shown) <= room);
  // One more character, not counting spaces, which the cut drops before the "…".
  const QString whole = QString::fromStdString(kLong);
  int n = static_cast<int>(shown.size());
  while (whole[n - 1].isSpace()) ++n;
  const QString longer = whole.left(n) + QChar(0x2026);
  // Qt's cut leaves out a character that would fill the room to the very pixel.
  QVERIFY(fm.horizontalAdvance(longer) >= room);
}

void tst_Panel::tooltipOfAnElidedCaptionIsTheWholeCaption()
{
  PanelForm f;
  f.Show();
  f.Panel->SetElideCaption(true);
  f.Panel->SetHint("Status");
  f.Panel->SetShowHint(true);
  const auto tipShown = [&]() -> QString {
    const QPoint at(200, 20);
    QHelpEvent help(QEvent::ToolTip, at, f.Handle()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.Handle(), &help);
    // A request that shows nothing is left unaccepted.
    return help.isAccepted() ? QToolTip::text() : QString();
  };
  f.Panel->SetCaption("Short");
  QCOMPARE(tipShown(), QString("Status"));
  f.Panel->SetCaption(kLong);
  QCOMPARE(tipShown(), QString::fromStdString(kLong));
  // A caption that fits again has the Hint back.
  f.Panel->SetCaption("Short again");
  QCOMPARE(tipShown(), QString("Status"));
  f.Panel->SetShowHint(false);
  QCOMPARE(tipShown(), QString());
  f.Panel->SetCaption(kLong);
  QCOMPARE(tipShown(), QString::fromStdString(kLong));
  QToolTip::hideText();
}

void tst_Panel::clickAndDoubleClick()
{
  PanelForm f;
  f.Show();
  QTest::mouseClick(f.Handle(), Qt::LeftButton, {}, QPoint(50, 20));
  QCOMPARE(f.Clicks, 1);
  QCOMPARE(f.DblClicks, 0);
  QTest::mouseClick(f.Handle(), Qt::RightButton, {}, QPoint(50, 20));
  QCOMPARE(f.Clicks, 1);
  // A double click: the click of its first press, then the double click.
  QTest::mouseDClick(f.Handle(), Qt::LeftButton, {}, QPoint(60, 20));
  QCOMPARE(f.Clicks, 2);
  QCOMPARE(f.DblClicks, 1);
  // Pressed on the panel, let go off it: no click.
  QTest::mousePress(f.Handle(), Qt::LeftButton, {}, QPoint(50, 20));
  QTest::mouseRelease(TControlAccess::Handle(f.Form.get()), Qt::LeftButton, {}, QPoint(50, 50));
  QCOMPARE(f.Clicks, 2);
}

void tst_Panel::pointerComingAndGoing()
{
  PanelForm f;
  auto* button = new TSpeedButton(f.Form.get());
  button->SetParent(f.Panel);
  button->SetBounds(2, 2, 18, 18);
  f.Show();
  QWidget* form = TControlAccess::Handle(f.Form.get());
  QTest::mouseMove(form, QPoint(200, 50));
  QCOMPARE(f.Enters, 0);
  QTest::mouseMove(f.Handle(), QPoint(200, 20));
  QCOMPARE(f.Enters, 1);
  QTest::mouseMove(f.Handle(), QPoint(220, 25));
  QCOMPARE(f.Enters, 1);
  // Onto a control on the panel: still on the panel.
  QTest::mouseMove(TControlAccess::Handle(button), QPoint(9, 9));
  QCOMPARE(f.Leaves, 0);
  QTest::mouseMove(f.Handle(), QPoint(100, 20));
  QCOMPARE(f.Enters, 1);
  QTest::mouseMove(form, QPoint(200, 50));
  QCOMPARE(f.Leaves, 1);
  QCOMPARE(f.Enters, 1);
}

void tst_Panel::contrastRatioOfKnownPairs()
{
  QCOMPARE(ContrastRatio(clBlack, clWhite), 21.0);
  QCOMPARE(ContrastRatio(clWhite, clBlack), 21.0);
  QCOMPARE(ContrastRatio(clYellow, clYellow), 1.0);
  // The darkest grey that reads on white, and the lightest that does not.
  QCOMPARE(qRound(ContrastRatio(0x767676, clWhite) * 100), 454);
  QCOMPARE(qRound(ContrastRatio(0x777777, clWhite) * 100), 448);
  QVERIFY(IsSystemColor(clWindowText) && IsSystemColor(clBtnFace) && IsSystemColor(clDefault));
  QVERIFY(!IsSystemColor(clYellow) && !IsSystemColor(clBlack) && !IsSystemColor(clNone));
}

void tst_Panel::readableColorsUnderATheme_data()
{
  QTest::addColumn<QString>("theme");
  QTest::addColumn<bool>("readable");
  QTest::addColumn<int>("font");
  QTest::addColumn<int>("back");
  // As drawn, RGB.
  QTest::addColumn<int>("paintedFont");
  QTest::addColumn<int>("paintedBack");
  for (const char* theme : {"light", "dark"}) {
    const bool light = QByteArray(theme) == "light";
    const TColor text = light ? clBlack : clWhite, face = light ? kLightFace : kDarkFace;
    const auto row = [&](const char* Name) -> QTestData& {
      return QTest::addRow("%s: %s", theme, Name) << QString(theme) << true;
    };
    row("system text on a fixed background") << clWindowText << clYellow << clBlack << clYellow;
    // Yellow on a light face is faint; on a dark one it reads.
    row("fixed text on a system background") << clYellow << clBtnFace << clYellow << (light ? clBlack : face);
    row("two fixed colours, faint") << clWhite << clYellow << clWhite << clYellow;
    row("two system colours, faint") << clBtnFace << clWindow << face << (light ? clWhite : kDarkWindow);
    // Black text reads on grey 0x75 (4.56:1), not on 0x74 (4.49:1); white text on 0x76
    // (4.54:1), not on 0x77 (4.48:1).
    const TColor above = light ? 0x757575 : 0x767676, below = light ? 0x747474 : 0x777777;
    row("contrast just above 4.5:1") << clWindowText << above << text << above;
    row("contrast just below 4.5:1") << clWindowText << below << (light ? clWhite : clBlack) << below;
  }
  QTest::newRow("dark, switched off: drawn as set")
      << "dark" << false << clWindowText << clYellow << clWhite << clYellow;
  const auto contrast = [](const char* Name) -> QTestData& {
    return QTest::addRow("high contrast: %s", Name) << "high contrast" << true;
  };
  contrast("two system colours") << clWindowText << clBtnFace << clWhite << clBlack;
  contrast("system text on a fixed background") << clWindowText << clYellow << clBlack << clYellow;
  contrast("fixed text on a system background") << clNavy << clBtnFace << clNavy << clWhite;
}

void tst_Panel::readableColorsUnderATheme()
{
  QFETCH(QString, theme);
  QFETCH(bool, readable);
  QFETCH(int, font);
  QFETCH(int, back);
  QFETCH(int, paintedFont);
  QFETCH(int, paintedBack);
  const PaletteScope palette(ThemePalette(theme));
  PanelForm f;
  f.Panel->SetBevelOuter(bvNone);
  // Stems wide enough for pixels wholly in the text colour.
  f.Panel->GetFont()->SetHeight(-24);
  f.Panel->GetFont()->SetStyle(1u << fsBold);
  f.Panel->SetCaption("HHHH");
  f.Panel->SetReadableColors(readable);
  f.Panel->SetColor(back);
  f.Panel->GetFont()->SetColor(font);
  f.Show();
  QCOMPARE(f.Panel->PaintedColors(), (TTextColors{paintedFont, paintedBack}));
  // Only the drawing changes.
  QCOMPARE(f.Panel->GetColor(), back);
  QCOMPARE(f.Panel->GetFont()->GetColor(), font);

  const QImage picture = f.Picture();
  QCOMPARE(picture.pixelColor(2, picture.height() / 2).rgb(), RgbColor(paintedBack).rgb());
  QVERIFY(PixelsOf(picture, paintedFont) > 100);
}

QTEST_MAIN(tst_Panel)
#include "tst_panel.moc"
