// Runs with QT_SCALE_FACTOR set by CTest (2 and 1.5; the strip's icon at 1 too).
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <set>

#include "checkbox.h"
#include "checkbox_p.h"
#include "controls_p.h"
#include "heraldfixture.h"
#include "package.h"
#include "palette.h"
#include "paletteview.h"
#include "speedbutton.h"
#include "typinfo.h"

namespace {

// A class on the palette, as a package registers one.
class TProbe : public TComponent {
  VCL_CLASS_INFO
public:
  using TComponent::TComponent;
};

const TClassInfo& TProbe::StaticClassInfo()
{
  // A function-local static gives one object for the whole run, so the address handed to
  // RegisterComponents and the reference given to SetGlyph mean the same class.
  static const TClassInfo info("TProbe", &TComponent::StaticClassInfo(), FactoryOf<TProbe>());
  return info;
}

} // namespace

// Qt Test runs the private slots in this order, and the one ending in _data supplies rows to its
// namesake. Checks at fixed pixel positions are made only at a ratio of 2, because at 1.5 one
// logical pixel does not cover a whole number of device pixels.
class tst_HiDpi : public QObject {
  Q_OBJECT
private slots:
  void glyphPixelsStayWhole();
  void stripStaysDockedAndCentred();
  void checkBoxShowsItsWholeCaption_data();
  void checkBoxShowsItsWholeCaption();
  void paletteIconStaysCrisp();
  void stripIconIsDrawnFromDevicePixels();
};

void tst_HiDpi::paletteIconStaysCrisp()
{
  auto art = std::make_shared<TBitmap>();
  art->SetSize(32, 32, clSilver);
  // A line one pixel wide is what smoothing would spoil first: any blending with the silver gives
  // a third colour.
  for (int y = 10; y <= 18; ++y) art->SetPixel(15, y, clLime);
  TComponentPalette& palette = TComponentPalette::Instance();
  palette.BeginRegistration("HiDpiProbes");
  RegisterComponents("Probes", {&TProbe::StaticClassInfo()});
  palette.EndRegistration();
  palette.SetGlyph(TProbe::StaticClassInfo(), art);
  // The palette is shared by the whole process, so the probe is removed in a destructor, which
  // also runs when a failed QVERIFY returns early. Declared before the view, it is destroyed after
  // it.
  struct Unregister {
    ~Unregister() { TComponentPalette::Instance().RemovePackage("HiDpiProbes"); }
  } unregister;

  TPaletteView view(nullptr);
  QToolButton* entry = nullptr;
  for (auto* b : TControlAccess::Handle(&view)->findChildren<QToolButton*>())
    if (b->toolTip() == QStringLiteral("TProbe")) entry = b;
  QVERIFY(entry);
  const qreal dpr = qApp->devicePixelRatio();
  const QImage shown = entry->icon().pixmap(QSize(32, 32), dpr).toImage().convertToFormat(QImage::Format_RGB32);
  // The picture must come in device pixels: 48 wide at 1.5, 64 at 2.
  QCOMPARE(shown.width(), qRound(32 * dpr));
  // Only the two colours of the art: nothing smoothed in between.
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb c = shown.pixel(x, y) & 0xFFFFFF;
      QVERIFY2(c == 0xC0C0C0 || c == 0x00FF00, qPrintable(QString::number(c, 16)));
    }
  if (dpr == 2.0) {
    // Column 15 doubles to 30 and 31, and rows 10 to 18 become 20 to 37. These are the line's
    // first and last pixels; the columns beside it, 29 and 32, must not be lime.
    QCOMPARE(shown.pixel(30, 20) & 0xFFFFFF, 0x00FF00u);
    QCOMPARE(shown.pixel(31, 37) & 0xFFFFFF, 0x00FF00u);
    QVERIFY((shown.pixel(29, 20) & 0xFFFFFF) != 0x00FF00u);
    QVERIFY((shown.pixel(32, 20) & 0xFFFFFF) != 0x00FF00u);
  }
}

void tst_HiDpi::glyphPixelsStayWhole()
{
  HeraldFixture f;
  TBitmap glyph;
  glyph.SetSize(32, 16, clOlive);
  for (int y = 3; y <= 10; ++y) glyph.SetPixel(5, y, clBlack); // an upright edge
  f.Herald->SetGlyph(&glyph);
  f.Herald->SetLockButtonNumGlyphs(2);
  f.Show();
  Inside(f.Herald).LockButton()->Show();
  QWidget* button = TControlAccess::Handle(Inside(f.Herald).LockButton());
  const qreal dpr = button->devicePixelRatioF();
  // The test means nothing without scaling, so it fails at a ratio of 1.
  QVERIFY(dpr > 1.0);
  const QImage img = button->grab().toImage();
  QCOMPARE(img.width(), qRound(18 * dpr));
  // The glyph is centred in the 18 x 18 button: its pixel (5, y) lands at 1 + 5.
  const QColor face = img.pixelColor(qRound(2 * dpr), qRound(2 * dpr));
  std::set<QRgb> colours;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y) & 0xFFFFFF);
  // Nothing blurred: no colour in between the face, the frame and the black edge.
  for (QRgb c : colours)
    QVERIFY2(qGray(c) == 0 || c == (face.rgb() & 0xFFFFFF) || qRed(c) == qGreen(c), qPrintable(QString::number(c, 16)));
  if (dpr == 2.0) {
    // Glyph row 6 lies within the edge's rows 3 to 10; with the margin of 1 and the ratio of 2 it
    // is device row 14. Column 5 likewise becomes 12 and 13, with 11 and 14 as its neighbours.
    const int row = 2 * (1 + 6);
    QCOMPARE(img.pixel(2 * 6, row) & 0xFFFFFF, 0u);
    QCOMPARE(img.pixel(2 * 6 + 1, row) & 0xFFFFFF, 0u);
    QVERIFY((img.pixel(2 * 6 - 1, row) & 0xFFFFFF) != 0u);
    QVERIFY((img.pixel(2 * 6 + 2, row) & 0xFFFFFF) != 0u);
  }
}

void tst_HiDpi::stripStaysDockedAndCentred()
{
  HeraldFixture f;
  f.Show();
  TControlAccess::Handle(f.Form.get())->resize(451, 301);
  // Waits with the event loop running until the form has taken the new size; the checks below
  // depend on it.
  QTRY_COMPARE(f.Form->ClientWidth(), 451);
  QCOMPARE(f.Herald->GetWidth(), 451);
  // 301 less the strip's height of 20.
  QCOMPARE(f.Herald->GetTop(), 281);
  QCOMPARE(TControlAccess::Handle(f.Herald)->geometry(), QRect(0, 281, 451, 20));
  // An 18 pixel button in a 20 pixel strip leaves 1 above it, in the control's own value and in
  // the widget's.
  QCOMPARE(Inside(f.Herald).LockButton()->GetTop(), 1);
  QCOMPARE(TControlAccess::Handle(Inside(f.Herald).LockButton())->y(), 1);
}

void tst_HiDpi::checkBoxShowsItsWholeCaption_data()
{
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<QString>("caption");
  // Showcase's boxes, in its font.
  QTest::newRow("Beep 51 x 14") << 51 << 14 << "Beep";
  QTest::newRow("Beep 49 x 17") << 49 << 17 << "Beep";
  QTest::newRow("Lock 49 x 17") << 49 << 17 << "Lock";
}

void tst_HiDpi::checkBoxShowsItsWholeCaption()
{
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(QString, caption);
  TForm form(nullptr);
  form.GetFont()->SetName("Arial");
  form.GetFont()->SetHeight(-13);
  auto* box = new TCheckBox(&form);
  box->SetParent(&form);
  box->SetBounds(10, 10, width, height);
  box->SetCaption(caption.toStdString());
  form.Show();
  auto* h = static_cast<QCheckBox*>(TControlAccess::Handle(box));
  QStyleOptionButton option;
  option.initFrom(h);
  // initFrom takes state, rectangle and font from the widget but not its text, so that is set by
  // hand.
  option.text = h->text();
  const QRect room = CheckBoxCaptionRect(*h, option);
  QVERIFY2(h->fontMetrics().horizontalAdvance(caption) <= room.width(), qPrintable(QString::number(room.width())));
  // right() is the last column inside the rectangle, so at a width of 51 it may be 50 at most.
  QVERIFY(room.right() < h->width());
  // It draws: the caption's pixels change the picture from that of the box alone.
  const QImage with = h->grab().toImage();
  box->SetCaption("");
  QVERIFY(with != h->grab().toImage());
}

// The icon of a level's kind is the style's picture made for the screen's pixels, at
// the strip's left, put on the strip pixel for pixel: nothing scaled up from the logical
// size, which blurs.
void tst_HiDpi::stripIconIsDrawnFromDevicePixels()
{
  HeraldFixture f;
  f.Herald->SetWarningType0(mtError);
  // White matches the fill of the expected picture below, so every pixel there that is not white
  // belongs to the icon.
  f.Herald->SetWarningBGColor0(clWhite);
  f.Show();
  QWidget* strip = TControlAccess::Handle(f.Herald);
  const QImage before = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
  f.Herald->Warning("Serious Error", 0, false);
  const qreal dpr = strip->devicePixelRatioF();
  const int side = f.Herald->IconSize();
  QVERIFY(side > 0 && side <= f.Herald->GetHeight());
  QImage icon = strip->style()
                    ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, strip)
                    .pixmap(QSize(side, side), dpr)
                    .toImage();
  QCOMPARE(icon.width(), qRound(side * dpr));
  // With a ratio of 2 left on it, drawImage would also paint the icon at half its size.
  icon.setDevicePixelRatio(1); // compared pixel for pixel
  QImage expected(icon.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read.
    QPainter p(&expected);
    p.drawImage(0, 0, icon);
  }
  // The halving is done in whole logical pixels before scaling: a side of 16 in a height of 20
  // gives 2, which is device row 3 at 1.5.
  const QRect at(qRound(2 * dpr), qRound((f.Herald->GetHeight() - side) / 2 * dpr), icon.width(), icon.height());
  QImage shown = strip->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(at);
  shown.setDevicePixelRatio(1);
  QCOMPARE(shown, expected);
  int drawn = 0;
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x) drawn += (expected.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  // Two blank pictures would compare equal as well, so the icon must have more coloured pixels
  // than one row holds.
  QVERIFY(drawn > expected.width());

  // Gone with the message.
  TClock::Advance(kDisplayEnds);
  QCOMPARE(strip->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
