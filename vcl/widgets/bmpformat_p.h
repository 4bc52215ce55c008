#pragma once
// Writing BMP file images: the bitmaps of form files, glyphs and palette icons.
// Private to vcl/; plain C++, so that the build tool that makes the palette bitmap
// compiles it in too.

#include <cstdint>
#include <functional>
#include <vector>

// The standard 16-colour palette as 0xRRGGBB, in the order 4-bit bitmaps index it.
extern const std::uint32_t kStandardPalette16[16];

struct TBmpPixels {
  int Width = 0;
  int Height = 0;
  // With a palette (at most 16 colours, 0xRRGGBB) the image has 4 bits a pixel and
  // Pixel gives each pixel's index into it; without one, 24 bits and Pixel gives
  // 0xRRGGBB.
  std::vector<std::uint32_t> Palette;
  std::function<std::uint32_t(int X, int Y)> Pixel;
};

// A BMP file image (BITMAPINFOHEADER, uncompressed, bottom row first, no resolution,
// every colour of the palette important).
std::vector<std::uint8_t> EncodeBmp(const TBmpPixels& Image);
