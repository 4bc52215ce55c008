#pragma once
// The application's palette in a light, a dark or a high-contrast theme, set for one
// test; colours in Qt's terms, counted in a picture and printed by a failed comparison.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>

#include "graphics.h"

// The faces and window backgrounds of the light and the dark themes, RGB.
constexpr TColor kLightFace = 0xEFEFEF, kDarkFace = 0x353535, kDarkWindow = 0x2A2A2A;

inline QColor RgbColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// How many pixels of the picture are of that RGB colour.
inline int PixelsOf(const QImage& Picture, TColor Rgb)
{
  const QRgb wanted = RgbColor(Rgb).rgb();
  int n = 0;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x) n += Picture.pixel(x, y) == wanted;
  return n;
}

// As a failed comparison prints a pair.
inline char* toString(const TTextColors& c)
{
  return qstrdup(QString::asprintf("text %08X on %08X", unsigned(c.Font), unsigned(c.Back)).toLatin1().constData());
}

// "light": black text on light grey faces, white windows; "dark": white text on dark
// grey; "high contrast": white text on black, a bright highlight. Qt has no
// high-contrast style of its own on Linux: a desktop's high-contrast theme reaches a
// program as this palette.
inline QPalette ThemePalette(const QString& Theme)
{
  const bool light = Theme == "light", contrast = Theme == "high contrast";
  const QColor text = light ? Qt::black : Qt::white;
  const QColor face = contrast ? QColor(Qt::black) : RgbColor(light ? kLightFace : kDarkFace);
  const QColor window = contrast ? QColor(Qt::black) : light ? QColor(Qt::white) : RgbColor(kDarkWindow);
  QPalette p(text, face, face.lighter(150), face.darker(200), face.darker(150), text, text, window, face);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Highlight, contrast ? QColor(0x1A, 0xEB, 0xFF) : QColor(0x30, 0x8C, 0xC6));
  p.setColor(QPalette::HighlightedText, contrast ? Qt::black : Qt::white);
  return p;
}

// The application's palette for one test; the one before it comes back after.
struct PaletteScope {
  QPalette Before = QApplication::palette();
  explicit PaletteScope(const QPalette& Palette) { QApplication::setPalette(Palette); }
  ~PaletteScope() { QApplication::setPalette(Before); }
};
