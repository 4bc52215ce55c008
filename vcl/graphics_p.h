#pragma once
// Conversions between the layer's graphics types and Qt's. Private to vcl/.

#include <QColor>
#include <QFont>

#include "graphics.h"

QColor ToQColor(TColor Color);
TColor FromQColor(const QColor& Color);
QFont ToQFont(const TFont& Font);
