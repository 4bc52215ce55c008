#pragma once
// Private part of TBitmap. Private to vcl/, the design library and the Qt library (qt/).

#include <QImage>

#include "bitmap.h"

class TBitmapPrivate {
public:
  QImage Image;                     // Format_RGB32; null when empty
  std::vector<std::uint8_t> Source; // the BMP bytes last loaded, while unchanged
  // The form file's length of Source counted its own four bytes (see the Data property).
  bool LengthCountsItself = false;
};

// The colour glyphs show as transparent (0xRRGGBB): their bottom-left pixel's. The
// image is not empty.
inline QRgb TransparentRgb(const QImage& Image) { return Image.pixel(0, Image.height() - 1) & 0xFFFFFF; }
