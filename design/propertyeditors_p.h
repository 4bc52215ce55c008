#pragma once
// The dialogs and pictures of the property list's editors. Private to the design
// library; the tests drive the dialogs as a user does, by their object names:
// "StringsEditor" (a text edit "Lines", OK and Cancel) and "PictureEditor" (buttons
// "Load" and "Clear", a label "Preview", OK and Cancel).

#include <QIcon>

#include <vector>

#include "classes.h"
#include "graphics.h"

class TBitmap;
class QWidget;

// The multi-line editor of a string list's lines; true when the user confirmed
// (Lines then holds the lines edited).
bool EditStringsDialog(QWidget* Parent, const String& Title, std::vector<String>& Lines);
// The picture editor of a bitmap: loads a BMP file (through the file-open dialog),
// clears, previews. True when the user confirmed; Bitmap then holds the picture.
bool EditPictureDialog(QWidget* Parent, const String& Title, TBitmap& Bitmap);

// A small square of the colour, framed.
QIcon ColorSwatch(TColor Color);
// The bitmap scaled to fit Size x Size, its pixels kept sharp; a null icon for an
// empty bitmap.
QIcon PicturePreview(const TBitmap& Bitmap, int Size);
