#include <QtTest>

#include "bitmap.h"

class tst_Bitmap : public QObject {
  Q_OBJECT
private slots:
  void writesWhatItReads_data();
  void writesWhatItReads();
  void transparentColourIsTheBottomLeftPixels();
};

// A bitmap made in code is written in the smallest form that holds it, and reads back
// pixel for pixel.
void tst_Bitmap::writesWhatItReads_data()
{
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("colours");
  QTest::addColumn<bool>("standard");
  QTest::addColumn<int>("bitsPerPixel");
  QTest::newRow("standard colours") << 8 << 4 << true << 4;
  QTest::newRow("odd width, row padding") << 5 << 3 << true << 4;
  QTest::newRow("16 colours of its own") << 16 << 16 << false << 4;
  QTest::newRow("17 colours") << 17 << 17 << false << 24;
}

void tst_Bitmap::writesWhatItReads()
{
  QFETCH(int, width);
  QFETCH(int, colours);
  QFETCH(bool, standard);
  QFETCH(int, bitsPerPixel);
  const TColor palette[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver};
  auto colourOf = [&](int i) { return standard ? palette[i % 8] : TColor(RGB(10 * i, 255 - 7 * i, 3 * i + 1)); };
  TBitmap b;
  b.SetSize(width, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, colourOf((x + y) % colours));
  const std::vector<std::uint8_t> bytes = b.SaveToBMP();
  QCOMPARE(int(bytes[28]), bitsPerPixel);
  TBitmap again;
  again.LoadFromBMP(bytes);
  QCOMPARE(again.Width(), width);
  QCOMPARE(again.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < width; ++x) QCOMPARE(again.GetPixel(x, y), colourOf((x + y) % colours));
}

void tst_Bitmap::transparentColourIsTheBottomLeftPixels()
{
  TBitmap b;
  QCOMPARE(b.TransparentColor(), clNone);
  b.SetSize(4, 3, clWhite);
  b.SetPixel(0, 2, clTeal);
  QCOMPARE(b.TransparentColor(), clTeal);
}

QTEST_MAIN(tst_Bitmap)
#include "tst_bitmap.moc"
