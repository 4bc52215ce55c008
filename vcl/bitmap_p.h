#pragma once
// Private part of TBitmap. Private to vcl/.

#include <QIcon>
#include <QImage>

#include "bitmap.h"

class TBitmapPrivate {
public:
  QImage Image;                      // Format_RGB32; null when empty
  std::vector<std::uint8_t> Source;  // the BMP bytes last loaded, while unchanged
};

// The colour glyphs show as transparent (0xRRGGBB): their bottom-left pixel's. The
// image is not empty.
inline QRgb TransparentRgb(const QImage& Image) { return Image.pixel(0, Image.height() - 1) & 0xFFFFFF; }

// An icon of pixel art that stays crisp on dense screens: the image at the common
// device pixel ratios (1 to 3), scaled nearest-neighbour, so whole ratios double or
// triple each pixel and Qt never has to smooth one of them.
QIcon PixelArtIcon(const QImage& Image);
