#pragma once
// The tree view that the property list and the component tree are made of. Private to
// the design library.

#include <QTreeWidget>
#include <QVBoxLayout>

// A tree view filling Window (a control's plain window), which hands the focus on to it.
inline QTreeWidget* FillWithTree(QWidget* Window)
{
  auto* tree = new QTreeWidget(Window);
  auto* fill = new QVBoxLayout(Window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(tree);
  Window->setFocusProxy(tree);
  return tree;
}
