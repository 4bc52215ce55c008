/*
 * Holds a picture as a 32-bit QImage together with the BMP bytes it was loaded from. While the
 * picture is unchanged, saving returns exactly those bytes; an edit drops them, and saving then
 * encodes the pixels afresh. The Data property wraps the same load and save in a length prefix for
 * form files. Methods that alter the picture end in Changed, which calls OnChange once image and
 * bytes agree again.
 */
#include "bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <set>

#include "bitmap_p.h"
#include "bmpformat_p.h"
#include "graphics_p.h"

namespace {

TPropInfo DataProp()
{
  // A 4-byte little-endian length, then the BMP file. One design environment counts the
  // length's own four bytes in it; such data is written back so while unchanged.
  TPropInfo p;
  p.Name = "Data";
  p.Kind = TPropKind::Binary;
  p.Get = [](const TPersistent& o) {
    const auto& bitmap = static_cast<const TBitmap&>(o);
    const auto bmp = bitmap.SaveToBMP();
    std::vector<std::uint8_t> out(4);
    // The flag counts only while the loaded bytes are kept. A BMP of 118 bytes is normally written
    // with the length 118, and with 122 if its loaded data counted the prefix.
    const bool countsItself = bitmap.Private()->LengthCountsItself && !bitmap.Private()->Source.empty();
    const auto n = static_cast<std::uint32_t>(bmp.size() + (countsItself ? 4 : 0));
    // Shifting the number writes the lowest byte first on any machine: 118 becomes 76 00 00 00 in
    // hexadecimal.
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    out.insert(out.end(), bmp.begin(), bmp.end());
    return TValue::Binary(std::move(out));
  };
  p.Set = [](TPersistent& o, const TValue& v) {
    if (v.Type != TValue::Kind::Binary) throw EPropertyError("Invalid property value: Data expects binary data");
    if (v.Bytes.size() < 4) throw EPropertyError("Bitmap data is too short");
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(v.Bytes[static_cast<std::size_t>(i)]) << (8 * i);
    // With 122 bytes in all, a length of 118 is the plain form and 122 the one that counts itself;
    // any other number is refused.
    const bool countsItself = n == v.Bytes.size();
    if (n != v.Bytes.size() - 4 && !countsItself)
      throw EPropertyError("Bitmap data length " + IntToStr(n) + " does not match its " +
                           IntToStr(static_cast<std::int64_t>(v.Bytes.size()) - 4) + " bytes");
    auto& bitmap = static_cast<TBitmap&>(o);
    bitmap.LoadFromBMP(std::vector<std::uint8_t>(v.Bytes.begin() + 4, v.Bytes.end()));
    // Set after the load, because LoadFromBMP resets the flag.
    bitmap.Private()->LengthCountsItself = countsItself;
  };
  // An empty bitmap has no BMP to write, so the property is left out.
  p.Stored = [](const TPersistent& o) { return !static_cast<const TBitmap&>(o).Empty(); };
  return p;
}

} // namespace

const TClassInfo& TBitmap::StaticClassInfo()
{
  static const TClassInfo info("TBitmap", &TPersistent::StaticClassInfo(), {}, {DataProp()});
  return info;
}

TBitmap::TBitmap() : d(std::make_unique<TBitmapPrivate>()) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return d->Image.width(); }
int TBitmap::Height() const { return d->Image.height(); }
bool TBitmap::Empty() const { return d->Image.isNull() || d->Image.width() == 0 || d->Image.height() == 0; }

void TBitmap::SetSize(int AWidth, int AHeight, TColor Fill)
{
  // A zero or negative size empties the bitmap instead of failing.
  if (AWidth <= 0 || AHeight <= 0) {
    Clear();
    return;
  }
  d->Image = QImage(AWidth, AHeight, QImage::Format_RGB32);
  d->Image.fill(ToQColor(Fill));
  // The loaded bytes no longer match the pixels; if they stayed, SaveToBMP would return the old
  // picture.
  d->Source.clear();
  Changed();
}

TColor TBitmap::GetPixel(int X, int Y) const
{
  // Coordinates outside the picture give clNone, and SetPixel ignores them likewise.
  if (Empty() || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return clNone;
  return FromQColor(QColor(d->Image.pixel(X, Y)));
}

void TBitmap::SetPixel(int X, int Y, TColor Color)
{
  if (Empty() || X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
  d->Image.setPixel(X, Y, ToQColor(Color).rgb());
  d->Source.clear();
  Changed();
}

TColor TBitmap::TransparentColor() const { return Empty() ? clNone : FromQColor(QColor(TransparentRgb(d->Image))); }

void TBitmap::LoadFromBMP(const std::vector<std::uint8_t>& Bytes)
{
  QImage img;
  if (Bytes.size() < 14 || Bytes[0] != 'B' || Bytes[1] != 'M' || Bytes.size() > INT32_MAX)
    throw EReadError("Bitmap image is not valid");
  // fromRawData does not copy, so Bytes must outlive the reader; both end with this call.
  const QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  // Naming the format is not enough: while it may detect formats, the reader loads
  // every image-format plugin to ask whether it reads BMP, which made reading the
  // first glyph of a form cost as much as building several of its controls.
  reader.setAutoDetectImageFormat(false);
  if (!reader.read(&img)) throw EReadError("Bitmap image is not valid");
  // Reached only after a successful read, so a failed load leaves the earlier picture in place.
  // The fixed format lets the other methods rely on 32-bit pixels.
  d->Image = img.convertToFormat(QImage::Format_RGB32);
  d->Source = Bytes;
  d->LengthCountsItself = false;
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToBMP() const
{
  if (Empty()) return {};
  if (!d->Source.empty()) return d->Source;
  const int w = Width(), h = Height();
  // Counting stops at the 17th colour, which already rules out a palette of 16. The mask drops the
  // alpha byte, leaving 0xRRGGBB to compare with the standard palette.
  std::set<QRgb> seen;
  for (int y = 0; y < h && seen.size() <= 16; ++y)
    for (int x = 0; x < w && seen.size() <= 16; ++x) seen.insert(d->Image.pixel(x, y) & 0xFFFFFF);
  TBmpPixels bmp;
  bmp.Width = w;
  bmp.Height = h;
  const QImage& image = d->Image;
  if (seen.size() <= 16) {
    const auto standard = std::begin(kStandardPalette16), end = std::end(kStandardPalette16);
    const bool inStandard =
        std::all_of(seen.begin(), seen.end(), [&](QRgb c) { return std::find(standard, end, c) != end; });
    // If the standard palette covers every colour used, it is taken whole and in its own order.
    // Otherwise the palette is the colours found, in ascending order as the set keeps them.
    if (inStandard)
      bmp.Palette.assign(standard, end);
    else
      bmp.Palette.assign(seen.begin(), seen.end());
    const std::vector<std::uint32_t>& palette = bmp.Palette;
    // The result is the colour's position in the palette. The search always succeeds, since with
    // at most 16 colours the loop above has visited every pixel. The function refers to
    // bmp.Palette and the image, so it must be used while both exist.
    bmp.Pixel = [&image, &palette](int x, int y) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      return static_cast<std::uint32_t>(std::find(palette.begin(), palette.end(), c) - palette.begin());
    };
  } else {
    bmp.Pixel = [&image](int x, int y) { return static_cast<std::uint32_t>(image.pixel(x, y) & 0xFFFFFF); };
  }
  return EncodeBmp(bmp);
}

void TBitmap::LoadFromFile(const String& FileName)
{
  QFile f(QString::fromStdString(FileName));
  if (!f.open(QIODevice::ReadOnly)) throw EFOpenError(FormatStr("Cannot open file %s", FileName));
  const QByteArray data = f.readAll();
  LoadFromBMP(std::vector<std::uint8_t>(data.begin(), data.end()));
}

void TBitmap::Assign(const TPersistent& Source)
{
  // A source of another class goes to the base method, which throws.
  if (!Source.InheritsFrom(TBitmap::StaticClassInfo())) {
    TPersistent::Assign(Source);
    return;
  }
  if (&Source == this) return;
  const auto& src = static_cast<const TBitmap&>(Source);
  d->Image = src.d->Image.copy();
  // The loaded bytes are copied too, so the copy saves exactly as its source does.
  d->Source = src.d->Source;
  d->LengthCountsItself = src.d->LengthCountsItself;
  Changed();
}

void TBitmap::Clear()
{
  // Clearing a bitmap that is already empty does not call OnChange.
  if (Empty() && d->Source.empty()) return;
  d->Image = QImage();
  d->Source.clear();
  Changed();
}

void TBitmap::Changed()
{
  if (OnChange) OnChange(this);
}
