#pragma once
// Bitmaps: glyphs and palette icons, stored in form files as BMP data.

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics.h"
#include "vclexport.h"

class TBitmapPrivate;

class VCL_API TBitmap : public TPersistent {
  VCL_CLASS_INFO
public:
  TBitmap();
  ~TBitmap() override;

  int Width() const;
  int Height() const;
  bool Empty() const;
  // A bitmap of the given size, filled with Fill.
  void SetSize(int AWidth, int AHeight, TColor Fill = clWhite);
  // RGB value of a pixel; clNone outside the bitmap.
  TColor GetPixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor Color);
  // The colour of the bottom-left pixel, which glyphs treat as transparent.
  TColor TransparentColor() const;

  // Reads a BMP file image; raises EReadError when the bytes are not one.
  void LoadFromBMP(const std::vector<std::uint8_t>& Bytes);
  // The BMP file image: the bytes last loaded when unchanged since, otherwise 4 bits
  // per pixel when the bitmap has at most 16 colours, 24 bits otherwise.
  std::vector<std::uint8_t> SaveToBMP() const;
  // BMP file read from disk; raises EFOpenError or EReadError.
  void LoadFromFile(const String& FileName);

  void Assign(const TPersistent& Source) override;
  void Clear();

  TNotifyEvent OnChange;

  TBitmapPrivate* Private() const { return d.get(); }

private:
  void Changed();
  std::unique_ptr<TBitmapPrivate> d;
};
