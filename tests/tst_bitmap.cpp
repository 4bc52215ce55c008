// Bitmaps and their BMP data. The layer reads the common uncompressed forms itself and
// leaves the rest to Qt's reader; either way a bitmap shows what Qt's reader sees.
#include <QBuffer>
#include <QImageReader>
#include <QtTest>

#include <cstdint>
#include <vector>

#include "bitmap.h"
#include "bitmap_p.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v)
{
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v)
{
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

struct TBmpShape {
  int Bits = 4;
  int Width = 5;
  int Height = 3;      // negative: rows stored top first
  int Colors = 0;      // entries of the palette written; 0 for the whole of it
  int Header = 40;     // size of the info header
  int Compression = 0; // 1: RLE8
};

// A BMP file of the given shape whose pixels run through the colours (or, for 24 and
// 32 bits, through a pattern of their own), with an odd palette so that a colour
// taken from the wrong entry shows.
Bytes MakeBmp(const TBmpShape& S)
{
  const int rows = S.Height < 0 ? -S.Height : S.Height;
  const int entries = S.Bits <= 8 ? (S.Colors ? S.Colors : 1 << S.Bits) : 0;
  const std::uint32_t stride = (static_cast<std::uint32_t>(S.Width * S.Bits) + 31) / 32 * 4;
  Bytes pixels;
  if (S.Compression == 1) {
    // One run of each row's first colour, then the end of the line; the end of the image.
    for (int y = 0; y < rows; ++y) {
      pixels.push_back(static_cast<std::uint8_t>(S.Width));
      pixels.push_back(static_cast<std::uint8_t>(y % entries));
      pixels.push_back(0);
      pixels.push_back(0);
    }
    pixels.push_back(0);
    pixels.push_back(1);
  } else {
    for (int y = 0; y < rows; ++y) {
      Bytes row(stride, 0);
      for (int x = 0; x < S.Width; ++x) {
        const int v = (x * 7 + y * 3) % (entries ? entries : 251);
        switch (S.Bits) {
        case 1: row[x / 8] |= static_cast<std::uint8_t>(v << (7 - x % 8)); break;
        case 4: row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? v : v << 4); break;
        case 8: row[x] = static_cast<std::uint8_t>(v); break;
        default:
          for (int k = 0; k < S.Bits / 8; ++k) row[x * (S.Bits / 8) + k] = static_cast<std::uint8_t>(v * (k + 3) + k);
        }
      }
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
  }
  const auto offset = static_cast<std::uint32_t>(14 + S.Header + 4 * entries);
  Bytes b{'B', 'M'};
  Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, static_cast<std::uint32_t>(S.Header));
  Put32(b, static_cast<std::uint32_t>(S.Width));
  Put32(b, static_cast<std::uint32_t>(S.Height));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(S.Bits));
  Put32(b, static_cast<std::uint32_t>(S.Compression));
  Put32(b, static_cast<std::uint32_t>(pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, static_cast<std::uint32_t>(S.Colors));
  Put32(b, 0);
  b.resize(14 + static_cast<std::size_t>(S.Header), 0);
  for (int i = 0; i < entries; ++i) {
    b.push_back(static_cast<std::uint8_t>(i * 37 + 5));   // blue
    b.push_back(static_cast<std::uint8_t>(i * 91 + 17));  // green
    b.push_back(static_cast<std::uint8_t>(255 - i * 13)); // red
    b.push_back(static_cast<std::uint8_t>(i));            // not used
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// What Qt's own reader makes of the bytes, as a bitmap keeps its pixels.
QImage QtReads(const Bytes& B)
{
  QByteArray data(reinterpret_cast<const char*>(B.data()), static_cast<qsizetype>(B.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  QImage image;
  if (!reader.read(&image)) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

Q_DECLARE_METATYPE(TBmpShape)

class tst_Bitmap : public QObject {
  Q_OBJECT
private slots:
  void writesWhatItReads_data();
  void writesWhatItReads();
  void transparentColourIsTheBottomLeftPixels();
  void readsWhatQtReads_data();
  void readsWhatQtReads();
  void invalidDataIsRefused_data();
  void invalidDataIsRefused();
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

void tst_Bitmap::readsWhatQtReads_data()
{
  QTest::addColumn<TBmpShape>("shape");
  auto row = [](const char* Name, TBmpShape S) { QTest::newRow(Name) << S; };
  row("4 bits, the glyph's form", {4, 32, 16, 16});
  row("4 bits, odd width", {4, 5, 3});
  row("4 bits, top row first", {4, 7, -4});
  row("4 bits, short palette", {4, 9, 2, 5});
  row("1 bit", {1, 13, 3});
  row("1 bit, top row first", {1, 9, -2});
  row("8 bits", {8, 6, 4});
  row("8 bits, short palette", {8, 3, 5, 20});
  row("24 bits", {24, 5, 3});
  row("24 bits, top row first", {24, 2, -3});
  row("32 bits", {32, 3, 2});
  row("24 bits, version 5 header", {24, 4, 2, 0, 124});
  row("4 bits, version 4 header", {4, 6, 3, 0, 108});
  // Left to Qt's reader.
  row("32 bits, version 5 header", {32, 3, 2, 0, 124});
  row("8 bits, RLE", {8, 6, 3, 4, 40, 1});
}

void tst_Bitmap::readsWhatQtReads()
{
  QFETCH(TBmpShape, shape);
  const Bytes bmp = MakeBmp(shape);
  const QImage want = QtReads(bmp);
  QVERIFY(!want.isNull());
  TBitmap bitmap;
  bitmap.LoadFromBMP(bmp);
  QCOMPARE(bitmap.Private()->Image.format(), QImage::Format_RGB32);
  QCOMPARE(bitmap.Private()->Image, want);
  // The bytes read are the bytes written back.
  QVERIFY(bitmap.SaveToBMP() == bmp);
}

void tst_Bitmap::invalidDataIsRefused_data()
{
  QTest::addColumn<QByteArray>("bytes");
  const Bytes good = MakeBmp({4, 5, 3});
  const QByteArray whole(reinterpret_cast<const char*>(good.data()), static_cast<qsizetype>(good.size()));
  QTest::newRow("not a BMP") << QByteArray("GIF89a and then some more bytes than a header");
  QTest::newRow("header only") << whole.left(20);
  QTest::newRow("no width") << QByteArray(whole).replace(18, 4, QByteArray(4, '\0'));
}

void tst_Bitmap::invalidDataIsRefused()
{
  QFETCH(QByteArray, bytes);
  TBitmap bitmap;
  bitmap.SetSize(2, 2, clRed);
  QVERIFY_THROWS_EXCEPTION(EReadError, bitmap.LoadFromBMP(Bytes(bytes.begin(), bytes.end())));
  QCOMPARE(bitmap.GetPixel(1, 1), clRed);
}

QTEST_MAIN(tst_Bitmap)
#include "tst_bitmap.moc"
