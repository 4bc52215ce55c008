#pragma once
// Conversions between the layer's graphics types and Qt's. Private to vcl/.

#include <QColor>
#include <QFont>
#include <QPalette>

#include "graphics.h"

class QWidget;

QColor ToQColor(TColor Color);
TColor FromQColor(const QColor& Color);
QFont ToQFont(const TFont& Font);

// Gives Role the colour Color in Widget's palette, unless the widget has no palette of
// its own and shows that colour there already. A palette of its own costs more than
// setting it: the style tells what it drew apart by palette, so each button, check box
// and text box with one was drawn afresh where siblings of the same look share one
// drawing. For roles that only controls holding no others set: what such a control
// inherits is then the application's.
void SetRoleColor(QWidget* Widget, QPalette::ColorRole Role, const QColor& Color);
