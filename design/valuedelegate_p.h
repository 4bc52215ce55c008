#pragma once
// The editors of the property list's value column, and what a row tells them: its
// path, its kind and the names it offers. Private to the design library.

#include <QStyledItemDelegate>

#include <functional>

#include "classes.h"

// Item data of a row, in its column 0.
constexpr int kPathRole = Qt::UserRole;        // the property's path, "Font.Color"
constexpr int kChoicesRole = Qt::UserRole + 1; // the names a Choice row offers
constexpr int kKindRole = Qt::UserRole + 2;    // its TRowKind

// What a row edits, and so which editor it has.
enum class TRowKind {
  Text,       // typed in place: integers, strings, events, the name
  Choice,     // chosen from the names of an enumeration, or True / False
  Color,      // chosen from the colours, or typed, or Custom... through the dialog
  Set,        // typed as [a, b]; its elements are rows of their own
  SetElement, // a check box: the element is in the set or not
  Font,       // the font dialog; its sub-properties are rows of their own
  Strings,    // the lines, in the multi-line editor
  Picture,    // the picture editor
  Object,     // its sub-properties are rows of their own
  ReadOnly,
};

// The editors, by the kind of row: a line for Text and Set rows, a list of the names
// for Choice rows, the named colours with their swatches (typed too, and "Custom...",
// which runs CustomColor with the row's path once the editor has closed) for Color
// rows. A choice from a list is taken at once; a typed value when the editor closes.
class ValueDelegate : public QStyledItemDelegate {
public:
  ValueDelegate(QObject* Parent, std::function<void(const String& Path)> CustomColor);

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

protected:
  bool eventFilter(QObject* Editor, QEvent* Event) override;

private:
  std::function<void(const String& Path)> FCustomColor;
};
