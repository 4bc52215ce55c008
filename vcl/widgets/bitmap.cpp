/*
 * Holds a picture as 32-bit pixels beside the BMP bytes it was loaded from, and moves it in and
 * out of form files through the binary Data property. Loading decodes plain files directly, falls
 * back to Qt's reader for the others, and keeps the bytes. Saving returns those bytes while they
 * are held and encodes the pixels otherwise, so code that alters the pixels must also drop Source.
 * Loads and edits end in Changed, which fires OnChange.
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

TValue DataGet(const TPersistent& o)
{
  const auto& bitmap = static_cast<const TBitmap&>(o);
  const auto bmp = bitmap.SaveToBMP();
  std::vector<std::uint8_t> out(4);
  const bool countsItself = bitmap.Private()->LengthCountsItself && !bitmap.Private()->Source.empty();
  // For a BMP of 100 bytes the prefix is 100, or 104 when the length counts itself. The flag
  // matters only while Source is held, so an edited bitmap goes back to the plain length.
  const auto n = static_cast<std::uint32_t>(bmp.size() + (countsItself ? 4 : 0));
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
  out.insert(out.end(), bmp.begin(), bmp.end());
  return TValue::Binary(std::move(out));
}

void DataSet(std::string_view, TPersistent& o, const TValue& v)
{
  if (v.Type != TValue::Kind::Binary) throw EPropertyError("Invalid property value: Data expects binary data");
  if (v.Bytes().size() < 4) throw EPropertyError("Bitmap data is too short");
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(v.Bytes()[static_cast<std::size_t>(i)]) << (8 * i);
  // With 104 bytes in all, a prefix of 100 is the plain form and 104 the one that counts itself;
  // any other number is refused before the bitmap is touched.
  const bool countsItself = n == v.Bytes().size();
  if (n != v.Bytes().size() - 4 && !countsItself)
    throw EPropertyError("Bitmap data length " + IntToStr(n) + " does not match its " +
                         IntToStr(static_cast<std::int64_t>(v.Bytes().size()) - 4) + " bytes");
  auto& bitmap = static_cast<TBitmap&>(o);
  bitmap.LoadFromBMP(std::vector<std::uint8_t>(v.Bytes().begin() + 4, v.Bytes().end()));
  // Must follow LoadFromBMP, which resets the flag to false.
  bitmap.Private()->LengthCountsItself = countsItself;
}

bool DataStored(const TPropInfo&, const TPersistent& o) { return !static_cast<const TBitmap&>(o).Empty(); }

// A 4-byte little-endian length, then the BMP file. One design environment counts the
// length's own four bytes in it; such data is written back so while unchanged.
constexpr TPropInfo DataProp()
{
  TPropInfo p;
  p.Name = "Data";
  p.Kind = TPropKind::Binary;
  p.Get = &DataGet;
  p.Set = {&DataSet, "Data"};
  p.Stored = &DataStored;
  return p;
}

// Reads the BMP files the layer writes, and most others: an info header of 40 bytes
// or more, no compression, 1, 4, 8, 24 or 32 bits per pixel. False for anything else,
// which Qt's reader then reads. Qt's reader looks up every image-format plugin before
// its first image, whatever the format: that loaded three plugin files on the way to
// a form's first paint. The image is the one Qt's reader gives.
bool ReadPlainBmp(const std::vector<std::uint8_t>& B, QImage& Out)
{
  // Neither reader checks bounds. The size test of 54 bytes below has to come before their first
  // use; the furthest header field read ends at byte 49.
  const auto u16 = [&](std::size_t At) { return static_cast<std::uint32_t>(B[At] | B[At + 1] << 8); };
  const auto u32 = [&](std::size_t At) { return u16(At) | u16(At + 2) << 16; };
  if (B.size() < 54 || B[0] != 'B' || B[1] != 'M') return false;
  const std::uint64_t offset = u32(10), header = u32(14);
  const auto width = static_cast<std::int32_t>(u32(18)), height = static_cast<std::int32_t>(u32(22));
  const std::uint32_t planes = u16(26), bpp = u16(28), compression = u32(30), used = u32(46);
  // Qt's reader takes the fourth byte of a 32-bit pixel for alpha from the later
  // headers on.
  if (header < 40 || (bpp == 32 && header != 40) || planes != 1 || compression != 0) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  constexpr std::int32_t kMaxSide = 16384;
  if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return false;
  const int rows = height < 0 ? -height : height;
  // A used count of 0 means the full palette, 256 entries at 8 bits per pixel. Above 8 bits there
  // is no palette, and colors stays 0.
  const std::uint64_t colors = bpp <= 8 ? (used ? used : 1u << bpp) : 0;
  const std::uint64_t paletteAt = 14 + header;
  // The palette has to end at or before the pixels: with a 40-byte header and 16 colours it runs
  // from 54 to 118, so offset must be at least 118. The 64-bit sums cannot wrap on a huge header
  // or colour count.
  if (colors > 256 || paletteAt + 4 * colors > offset || offset > B.size()) return false;
  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits take 15 bytes, and (120 + 31) / 32
  // * 4 gives 16.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bpp + 31) / 32 * 4;
  // The subtraction cannot wrap, because offset was checked against the size above.
  if (stride * static_cast<std::uint64_t>(rows) > B.size() - offset) return false;
  QRgb palette[256];
  for (std::uint64_t i = 0; i < colors; ++i) {
    const std::uint8_t* c = B.data() + paletteAt + 4 * i;
    palette[i] = qRgb(c[2], c[1], c[0]);
  }
  QImage image(width, rows, QImage::Format_RGB32);
  if (image.isNull()) return false;
  for (int row = 0; row < rows; ++row) {
    const std::uint8_t* src = B.data() + offset + stride * static_cast<std::uint64_t>(row);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(height > 0 ? rows - 1 - row : row));
    for (int x = 0; x < width; ++x) {
      std::uint32_t index = 0;
      switch (bpp) {
      // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 is bit 5 of byte 1; at 4
      // bits, x = 3 is the low half of byte 1.
      case 1: index = src[x / 8] >> (7 - x % 8) & 1; break;
      case 4: index = src[x / 2] >> (x % 2 ? 0 : 4) & 15; break;
      case 8: index = src[x]; break;
      // Direct colours leave by continue, past the palette check, which would reject them since
      // colors is 0.
      case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); continue;
      default: dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]); continue;
      }
      // A pixel with no colour in the palette is Qt's reader's to judge.
      if (index >= colors) return false;
      dst[x] = palette[index];
    }
  }
  // Set only on success, so a false return leaves the caller's image as it was.
  Out = image;
  return true;
}

} // namespace

const TClassInfo& TBitmap::StaticClassInfo()
{
  static constexpr TPropInfo props[] = {DataProp()};
  static const TClassInfo info("TBitmap", &TPersistent::StaticClassInfo(), {}, props);
  return info;
}

TBitmap::TBitmap() : d(std::make_unique<TBitmapPrivate>()) {}
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return d->Image.width(); }
int TBitmap::Height() const { return d->Image.height(); }
bool TBitmap::Empty() const { return d->Image.isNull() || d->Image.width() == 0 || d->Image.height() == 0; }

void TBitmap::SetSize(int AWidth, int AHeight, TColor Fill)
{
  if (AWidth <= 0 || AHeight <= 0) {
    Clear();
    return;
  }
  d->Image = QImage(AWidth, AHeight, QImage::Format_RGB32);
  d->Image.fill(ToQColor(Fill));
  // Without this, SaveToBMP would go on returning the old file.
  d->Source.clear();
  Changed();
}

TColor TBitmap::GetPixel(int X, int Y) const
{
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
  if (!ReadPlainBmp(Bytes, img)) {
    // Wraps Bytes without copying, which holds because the reader is done before this function
    // returns.
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()), static_cast<qsizetype>(Bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // Naming the format is not enough: while it may detect formats, the reader loads
    // every image-format plugin to ask whether it reads BMP.
    reader.setAutoDetectImageFormat(false);
    // Thrown before any member is set, so a failed load keeps the previous picture.
    if (!reader.read(&img)) throw EReadError("Bitmap image is not valid");
  }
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
  std::set<QRgb> seen;
  // Stops at the 17th colour, which already rules out a palette; 16 or fewer means that every
  // pixel was seen. The mask drops the alpha byte, so black counts as 0 and not 0xFF000000.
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
    if (inStandard)
      bmp.Palette.assign(standard, end);
    else
      bmp.Palette.assign(seen.begin(), seen.end());
    const std::vector<std::uint32_t>& palette = bmp.Palette;
    // The search always finds its colour, since the palette covers all of seen. Both captures are
    // references, so image and bmp must live until EncodeBmp returns.
    bmp.Pixel = [&image, &palette](int x, int y) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      return static_cast<std::uint32_t>(std::find(palette.begin(), palette.end(), c) - palette.begin());
    };
  } else {
    // With Palette left empty, Pixel gives the colour itself instead of an index.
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
  if (!Source.InheritsFrom(TBitmap::StaticClassInfo())) {
    TPersistent::Assign(Source);
    return;
  }
  if (&Source == this) return;
  const auto& src = static_cast<const TBitmap&>(Source);
  // Source and its length flag travel with the pixels, so the copy saves the same bytes as the
  // original.
  d->Image = src.d->Image.copy();
  d->Source = src.d->Source;
  d->LengthCountsItself = src.d->LengthCountsItself;
  Changed();
}

void TBitmap::Clear()
{
  // Clearing a bitmap that is already clear does not fire OnChange.
  if (Empty() && d->Source.empty()) return;
  d->Image = QImage();
  d->Source.clear();
  Changed();
}

void TBitmap::Changed()
{
  if (OnChange) OnChange(this);
}
