/*
 * Builds a complete BMP file in memory from a size, an optional palette and a function that gives
 * each pixel. EncodeBmp works out the sizes first, because the headers state them ahead of the
 * data, then appends headers, palette and rows in file order. Put16 and Put32 write numbers low
 * byte first, whatever the machine's own byte order.
 */
#include "bmpformat_p.h"

const std::uint32_t kStandardPalette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                              0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                              0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const TBmpPixels& Image)
{
  const bool indexed = !Image.Palette.empty();
  const auto w = static_cast<std::uint32_t>(Image.Width), h = static_cast<std::uint32_t>(Image.Height);
  const std::uint32_t bpp = indexed ? 4 : 24;
  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, and 151 / 32 * 4
  // gives 16 bytes, 15 of them pixels.
  const std::uint32_t stride = (w * bpp + 31) / 32 * 4;
  const std::uint32_t paletteBytes = indexed ? 16 * 4 : 0;
  const std::uint32_t offset = 14 + 40 + paletteBytes;
  const std::uint32_t imageBytes = stride * h;
  std::vector<std::uint8_t> b;
  b.reserve(offset + imageBytes);
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + imageBytes);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40); // info header size
  Put32(b, w);
  Put32(b, h); // positive: bottom row first
  Put16(b, 1);
  Put16(b, bpp);
  Put32(b, 0); // no compression
  Put32(b, imageBytes);
  Put32(b, 0);                // pixels per metre, across
  Put32(b, 0);                // and down
  Put32(b, indexed ? 16 : 0); // colours in the palette
  Put32(b, 0);                // important colours: all
  if (indexed)
    for (std::size_t i = 0; i < 16; ++i) {
      // A shorter palette is filled up with black, since the offset and the colour count above
      // assume 16 entries.
      const std::uint32_t c = i < Image.Palette.size() ? Image.Palette[i] : 0;
      b.push_back(static_cast<std::uint8_t>(c));
      b.push_back(static_cast<std::uint8_t>(c >> 8));
      b.push_back(static_cast<std::uint8_t>(c >> 16));
      b.push_back(0);
    }
  for (int y = Image.Height - 1; y >= 0; --y) {
    // Starts at zero for the padding bytes and for the |= below.
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < Image.Width; ++x) {
      const std::uint32_t p = Image.Pixel(x, y);
      const auto ux = static_cast<std::size_t>(x);
      if (indexed) {
        // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
        row[ux / 2] |= (ux % 2 == 0) ? static_cast<std::uint8_t>(p << 4) : static_cast<std::uint8_t>(p & 0xF);
      } else {
        row[ux * 3] = static_cast<std::uint8_t>(p);
        row[ux * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
        row[ux * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}
