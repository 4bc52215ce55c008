#pragma once
// The property list's widgets, for tests that drive its editors as a user does.
// Private to the design library and the tree's tests.

#include "propertylist.h"

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class VCL_AUTOTEST_EXPORT TPropertyListAccess {
public:
  static QTreeWidget* Tree(const TPropertyList& List);
  // The item of the row Path, or nullptr; its column 1 is the value.
  static QTreeWidgetItem* Item(const TPropertyList& List, const String& Path);
  // The "..." button of the row Path, or nullptr.
  static QToolButton* DialogButton(const TPropertyList& List, const String& Path);
};
