#include "propertylist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>

#include <set>

#include "application.h"
#include "bitmap.h"
#include "controls_p.h"
#include "dialogs.h"
#include "propertyeditors_p.h"
#include "propertylist_p.h"
#include "propertytext_p.h"
#include "stringlist.h"
#include "treeview_p.h"
#include "valuedelegate_p.h"

namespace {

constexpr int kMaxDepth = 8; // nested objects shown; deeper ones would only be cycles
constexpr const char* kNameRow = "Name";
constexpr int kNameWidth = 160; // the names column, until the user moves the divider

bool HasDialogKind(TRowKind K) { return K == TRowKind::Font || K == TRowKind::Strings || K == TRowKind::Picture; }

// The answer depends on the object the property holds at this moment, not just on its declaration:
// without an object the row is read-only. The kind is fixed when the row is made, so such a change
// shows only after Rebuild.
TRowKind KindOf(const TPropInfo& Prop, TPersistent& Owner)
{
  switch (Prop.Kind) {
  case TPropKind::Bool:
  case TPropKind::Enum: return Prop.Set ? TRowKind::Choice : TRowKind::ReadOnly;
  case TPropKind::Color: return Prop.Set ? TRowKind::Color : TRowKind::ReadOnly;
  case TPropKind::Set: return Prop.Set ? TRowKind::Set : TRowKind::ReadOnly;
  case TPropKind::Object: {
    TPersistent* sub = Prop.GetObject ? Prop.GetObject(Owner) : nullptr;
    if (!sub) return TRowKind::ReadOnly;
    if (sub->InheritsFrom(TFont::StaticClassInfo())) return TRowKind::Font;
    if (sub->InheritsFrom(TStrings::StaticClassInfo())) return TRowKind::Strings;
    if (sub->InheritsFrom(TBitmap::StaticClassInfo())) return TRowKind::Picture;
    return TRowKind::Object;
  }
  case TPropKind::Binary: return TRowKind::ReadOnly;
  // Covers integers, strings, quoted lists and events.
  default: return IsEditableProperty(Prop) ? TRowKind::Text : TRowKind::ReadOnly;
  }
}

// The keys of the list itself (not of an open editor): F2, Enter and Return run Edit
// on the current row, which says whether it took the key.
class TRowKeys : public QObject {
public:
  TRowKeys(QTreeWidget* Tree, std::function<bool(QTreeWidgetItem*)> Edit)
      : QObject(Tree), FTree(Tree), FEdit(std::move(Edit))
  {
    Tree->installEventFilter(this);
    Tree->viewport()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* Object, QEvent* Event) override
  {
    if (Event->type() != QEvent::KeyPress) return false;
    // A key an editor left (the Enter that closed it) comes up through the viewport:
    // it opens no editor again.
    if (Object == FTree->viewport()) {
      FPassed = Event;
      return false;
    }
    if (Object != FTree) return false;
    const bool passed = Event == FPassed;
    FPassed = nullptr;
    if (passed) return false;
    const auto* key = static_cast<QKeyEvent*>(Event);
    const bool edits = key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!edits || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    return FEdit(FTree->currentItem());
  }

private:
  QTreeWidget* FTree;
  std::function<bool(QTreeWidgetItem*)> FEdit;
  const QEvent* FPassed = nullptr;
};

// A row of the list. A type of this file only: a list of pairs with a Qt type in them
// would be a template instance the library exports.
struct TRow {
  String Path;
  // Owned by the tree. Rebuild clears the tree and the rows together, so no row is left pointing
  // at a deleted item.
  QTreeWidgetItem* Item;
  TRowKind Kind;
  QToolButton* Button; // the "..." button of a row with a dialog
};

} // namespace

class TPropertyListPrivate {
public:
  QTreeWidget* Tree = nullptr;
  bool Updating = false;
  std::vector<TRow> Rows;
  // Paths of the rows the user opened, kept for the next component shown.
  std::set<String> Expanded;
  // The components shown beside the list's instance, when several are.
  std::vector<TWeakRef<TComponent>> Others;

  // The instance and the others that still live.
  std::vector<TComponent*> Targets(TComponent* Instance) const
  {
    std::vector<TComponent*> out;
    if (!Instance) return out;
    out.push_back(Instance);
    for (const auto& o : Others)
      if (o && o.Get() != Instance) out.push_back(o.Get());
    return out;
  }
  // The row the user is on, kept for the next component shown (and for the same one
  // read again after an undo).
  String Current;
  // The row of the value the user changed last.
  String ModifiedPath;

  // The pointer returned leads into Rows and holds only until the next Rebuild.
  const TRow* Find(const String& Path) const
  {
    for (const TRow& r : Rows)
      if (r.Path == Path) return &r;
    return nullptr;
  }
};

QTreeWidget* TPropertyListAccess::Tree(const TPropertyList& List) { return List.p->Tree; }

QTreeWidgetItem* TPropertyListAccess::Item(const TPropertyList& List, const String& Path)
{
  const TRow* r = List.p->Find(Path);
  return r ? r->Item : nullptr;
}

// Also nullptr for colour rows: they have a dialog, reached through Custom..., but no button.
QToolButton* TPropertyListAccess::DialogButton(const TPropertyList& List, const String& Path)
{
  const TRow* r = List.p->Find(Path);
  return r ? r->Button : nullptr;
}

const TClassInfo& TPropertyList::StaticClassInfo()
{
  static const TClassInfo info("TPropertyList", &TWinControl::StaticClassInfo());
  return info;
}

TPropertyList::TPropertyList(TComponent* AOwner) : TWinControl(AOwner), p(std::make_unique<TPropertyListPrivate>())
{
  // The list fills a plain window of its own, which hands the focus on to it.
  CreatePlainHandle();
  QTreeWidget* tree = FillWithTree(TControlAccess::Handle(this));
  tree->setColumnCount(2);
  tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  // The divider stays where it is, whatever the names of the next component's rows.
  tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  tree->header()->resizeSection(0, kNameWidth);
  tree->setRootIsDecorated(true);
  tree->setItemDelegate(new ValueDelegate(tree, [this](const String& Path) { EditRowInDialog(Path); }));
  tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::SelectedClicked);
  QObject::connect(tree, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int column) {
    if (p->Updating || column != 1) return;
    const String path = item->data(0, kPathRole).toString().toStdString();
    const auto kind = static_cast<TRowKind>(item->data(0, kKindRole).toInt());
    const String text = kind == TRowKind::SetElement ? String(item->checkState(1) == Qt::Checked ? "True" : "False")
                                                     : item->text(1).toStdString();
    // The edit is applied once the editor has closed: the rows are rewritten then.
    QMetaObject::invokeMethod(
        p->Tree, [this, path, text] { EditRow(path, text); }, Qt::QueuedConnection);
  });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
    const auto kind = static_cast<TRowKind>(item->data(0, kKindRole).toInt());
    if (!HasDialogKind(kind)) return;
    const String path = item->data(0, kPathRole).toString().toStdString();
    QMetaObject::invokeMethod(
        p->Tree, [this, path] { EditRowInDialog(path); }, Qt::QueuedConnection);
  });
  QObject::connect(tree, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
    if (!p->Updating) p->Expanded.insert(item->data(0, kPathRole).toString().toStdString());
  });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
    if (!p->Updating) p->Expanded.erase(item->data(0, kPathRole).toString().toStdString());
  });
  QObject::connect(tree, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    if (!p->Updating && item) p->Current = item->data(0, kPathRole).toString().toStdString();
  });
  // F2 and Enter edit the value of the row the keyboard is on, as a click does: its
  // editor, its dialog, or its check box.
  new TRowKeys(tree, [this](QTreeWidgetItem* Item) {
    if (!Item) return false;
    const auto kind = static_cast<TRowKind>(Item->data(0, kKindRole).toInt());
    const String path = Item->data(0, kPathRole).toString().toStdString();
    switch (kind) {
    case TRowKind::Text:
    case TRowKind::Choice:
    case TRowKind::Color:
    case TRowKind::Set: p->Tree->editItem(Item, 1); return true;
    case TRowKind::SetElement:
      Item->setCheckState(1, Item->checkState(1) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      return true;
    case TRowKind::Font:
    case TRowKind::Strings:
    case TRowKind::Picture:
      QMetaObject::invokeMethod(
          p->Tree, [this, path] { EditRowInDialog(path); }, Qt::QueuedConnection);
      return true;
    default: return false;
    }
  });
  p->Tree = tree;
  SetBounds(0, 0, 240, 320);
  SetAcceptsClickFocus(true);
  SetTabStop(true);
}

TPropertyList::~TPropertyList() { Destroying(); }

void TPropertyList::SetInstance(TComponent* Value)
{
  FInstance = Value;
  p->Others.clear();
  Rebuild();
}

std::vector<TComponent*> TPropertyList::GetInstances() const { return p->Targets(FInstance.Get()); }

void TPropertyList::SetInstances(const std::vector<TComponent*>& Value)
{
  FInstance = Value.empty() ? nullptr : Value.front();
  p->Others.assign(Value.begin() + (Value.empty() ? 0 : 1), Value.end());
  Rebuild();
}

namespace {

// The paths of the rows of Obj's properties, with their kinds, as Rebuild lists them.
void CollectRows(TPersistent& Obj, const String& Prefix, int Depth, std::set<std::pair<String, int>>& Rows)
{
  for (const TPropInfo& prop : Obj.ClassInfo().Properties()) {
    const TRowKind kind = KindOf(prop, Obj);
    const String path = Prefix + String(prop.Name);
    Rows.emplace(path, static_cast<int>(kind));
    if ((kind == TRowKind::Object || kind == TRowKind::Font) && Depth < kMaxDepth)
      if (TPersistent* sub = prop.GetObject(Obj)) CollectRows(*sub, path + ".", Depth + 1, Rows);
  }
}

} // namespace

void TPropertyList::Rebuild()
{
  // The row the user was on stays current where the new component has it.
  const String current = p->Current;
  p->Updating = true;
  p->Tree->clear();
  p->Rows.clear();
  if (TComponent* instance = FInstance.Get()) {
    // With several components, the rows all of them have.
    std::vector<std::set<std::pair<String, int>>> others;
    for (TComponent* other : p->Targets(instance))
      if (other != instance) CollectRows(*other, String(), 0, others.emplace_back());
    auto shared = [&](const String& Path, TRowKind Kind) {
      for (const auto& rows : others)
        if (!rows.count({Path, static_cast<int>(Kind)})) return false;
      return true;
    };
    auto addRow = [&](QTreeWidgetItem* Parent, const String& Path, const String& Name, TRowKind Kind) {
      auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(p->Tree);
      item->setText(0, QString::fromStdString(Name));
      item->setData(0, kPathRole, QString::fromStdString(Path));
      item->setData(0, kKindRole, static_cast<int>(Kind));
      if (Kind == TRowKind::SetElement)
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      else if (Kind == TRowKind::Text || Kind == TRowKind::Choice || Kind == TRowKind::Color || Kind == TRowKind::Set)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
      QToolButton* button = nullptr;
      if (HasDialogKind(Kind)) {
        // The button sits at the right of the value, which shows beside it.
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        button = new QToolButton(cell);
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Edit ") + QString::fromStdString(Path));
        button->setAutoRaise(true);
        row->addWidget(button);
        p->Tree->setItemWidget(item, 1, cell);
        QObject::connect(button, &QToolButton::clicked, button, [this, Path] {
          QMetaObject::invokeMethod(
              p->Tree, [this, Path] { EditRowInDialog(Path); }, Qt::QueuedConnection);
        });
      }
      p->Rows.push_back(TRow{Path, item, Kind, button});
      return item;
    };
    // Names are each component's own.
    if (others.empty()) addRow(nullptr, kNameRow, kNameRow, TRowKind::Text);
    std::function<void(TPersistent&, QTreeWidgetItem*, const String&, int)> addProps =
        [&](TPersistent& Obj, QTreeWidgetItem* Parent, const String& Prefix, int Depth) {
          for (const TPropInfo& prop : Obj.ClassInfo().Properties()) {
            const TRowKind kind = KindOf(prop, Obj);
            const String path = Prefix + String(prop.Name);
            if (!shared(path, kind)) continue;
            QTreeWidgetItem* item = addRow(Parent, path, String(prop.Name), kind);
            if (kind == TRowKind::Choice) {
              QStringList choices;
              if (prop.Kind == TPropKind::Bool) choices = {QStringLiteral("True"), QStringLiteral("False")};
              if (prop.Kind == TPropKind::Enum && prop.Enum)
                for (const auto& [value, name] : prop.Enum->Names) choices << QString::fromUtf8(name);
              item->setData(0, kChoicesRole, choices);
            }
            if (kind == TRowKind::Set && prop.Enum)
              for (const auto& [bit, name] : prop.Enum->Names)
                addRow(item, path + "." + name, name, TRowKind::SetElement);
            if ((kind == TRowKind::Object || kind == TRowKind::Font) && Depth < kMaxDepth)
              if (TPersistent* sub = prop.GetObject(Obj)) addProps(*sub, item, path + ".", Depth + 1);
          }
        };
    addProps(*instance, nullptr, String(), 0);
  }
  for (const TRow& r : p->Rows) {
    if (p->Expanded.count(r.Path)) r.Item->setExpanded(true);
    if (r.Path == current) p->Tree->setCurrentItem(r.Item);
  }
  p->Updating = false;
  Refresh();
}

void TPropertyList::Refresh()
{
  TComponent* instance = FInstance.Get();
  const std::vector<TComponent*> targets = p->Targets(instance);
  // A value the components do not all share shows blank.
  auto mixed = [&](const String& Path) {
    try {
      for (std::size_t i = 1; i < targets.size(); ++i)
        if (GetPropertyText(*targets[i], Path) != GetPropertyText(*instance, Path)) return true;
    } catch (const Exception&) {
      return true;
    }
    return false;
  };
  p->Updating = true;
  for (const TRow& r : p->Rows) {
    const bool blank = targets.size() > 1 && mixed(r.Path);
    if (r.Kind == TRowKind::SetElement) {
      bool in = false;
      if (instance) try {
          in = InPropertySet(*instance, r.Path);
        } catch (const Exception&) {
        }
      r.Item->setCheckState(1, blank ? Qt::PartiallyChecked : in ? Qt::Checked : Qt::Unchecked);
      r.Item->setText(1, blank ? QString() : in ? QStringLiteral("True") : QStringLiteral("False"));
      continue;
    }
    String text;
    QIcon icon;
    if (instance && !blank) {
      try {
        text = GetPropertyText(*instance, r.Path);
        if (r.Kind == TRowKind::Color)
          icon = ColorSwatch(PropertyColor(*instance, r.Path));
        else if (r.Kind == TRowKind::Picture)
          if (auto* b = static_cast<TBitmap*>(PropertyObject(*instance, r.Path))) icon = PicturePreview(*b, 16);
      } catch (const Exception& e) {
        text = "(" + e.Message() + ")";
      }
    }
    r.Item->setText(1, QString::fromStdString(text));
    r.Item->setIcon(1, icon);
  }
  p->Updating = false;
}

// Includes the rows under closed parents and the elements of sets, in the order of the tree.
std::vector<String> TPropertyList::Rows() const
{
  std::vector<String> rows;
  for (const auto& row : p->Rows) rows.push_back(row.Path);
  return rows;
}

// Returns what the tree shows, which is as old as the last Refresh. An unknown path gives an empty
// string.
String TPropertyList::RowText(const String& Path) const
{
  const TRow* r = p->Find(Path);
  return r ? r->Item->text(1).toStdString() : String();
}

bool TPropertyList::HasDialog(const String& Path) const
{
  const TRow* r = p->Find(Path);
  return r && (HasDialogKind(r->Kind) || r->Kind == TRowKind::Color);
}

void TPropertyList::Modified()
{
  // The value may have changed others (Align moves the control).
  Refresh();
  // The handler is copied first, so it may replace OnModified while it runs. It is called after
  // the refresh and finds the new values in the list.
  const TNotifyEvent handler = OnModified;
  if (handler) CallHandler([&] { handler(this); });
}

String TPropertyList::ModifiedPath() const { return p->ModifiedPath; }

bool TPropertyList::EditRow(const String& Path, const String& Text)
{
  TComponent* instance = FInstance.Get();
  if (!instance) return false;
  p->ModifiedPath = Path;
  const TRow* row = p->Find(Path);
  const bool element = row && row->Kind == TRowKind::SetElement;
  // Each component's value before, to give back should a later one refuse the new.
  std::vector<std::pair<TComponent*, String>> before;
  std::size_t applied = 0;
  bool changed = false;
  try {
    for (TComponent* target : p->Targets(instance)) {
      before.emplace_back(target, element ? String(InPropertySet(*target, Path) ? "True" : "False")
                                          : GetPropertyText(*target, Path));
      if (element) {
        changed |= SetPropertySetElement(*target, Path, Text);
      } else {
        SetPropertyText(*target, Path, Text);
        changed = true;
      }
      ++applied;
    }
  } catch (const std::exception& e) {
    // The one that refused is as it was; those before it get their values back.
    for (std::size_t i = 0; i < applied; ++i) try {
        if (element)
          SetPropertySetElement(*before[i].first, Path, before[i].second);
        else
          SetPropertyText(*before[i].first, Path, before[i].second);
      } catch (const std::exception&) {
      }
    Refresh();
    Application->HandleException(e);
    return false;
  }
  if (!changed) {
    Refresh();
    return true;
  }
  Modified();
  return true;
}

bool TPropertyList::EditRowInDialog(const String& Path)
{
  TComponent* instance = FInstance.Get();
  const TRow* row = p->Find(Path);
  if (!instance || !row) return false;
  p->ModifiedPath = Path;
  const TRowKind kind = row->Kind;
  QWidget* parent = TControlAccess::Handle(this)->window();
  const TWeakRef<TComponent> target(instance);
  const TWeakRef<TPropertyList> self(this);
  const String title = instance->GetName() + "." + Path;
  try {
    switch (kind) {
    case TRowKind::Color: {
      TColorDialog dialog(nullptr);
      dialog.SetColor(ColorToRGB(PropertyColor(*instance, Path)));
      if (!dialog.Execute() || !self.Get() || !target.Get()) return false;
      for (TComponent* t : p->Targets(target.Get())) SetPropertyText(*t, Path, ColorNumberText(dialog.GetColor()));
      break;
    }
    case TRowKind::Font: {
      auto* font = static_cast<TFont*>(PropertyObject(*instance, Path));
      TFontDialog dialog(nullptr);
      dialog.SetFont(font);
      if (!dialog.Execute() || !self.Get() || !target.Get()) return false;
      // The components may have been changed meanwhile: find the fonts again.
      bool changed = false;
      for (TComponent* t : p->Targets(target.Get())) {
        font = static_cast<TFont*>(PropertyObject(*t, Path));
        if (!font || *font == *dialog.GetFont()) continue;
        // A control's own font is no longer its parent's: the font's change says so.
        font->Assign(*dialog.GetFont());
        changed = true;
      }
      if (!changed) return false;
      break;
    }
    case TRowKind::Strings: {
      std::vector<String> lines = static_cast<TStrings*>(PropertyObject(*instance, Path))->Lines();
      if (!EditStringsDialog(parent, title, lines) || !self.Get() || !target.Get()) return false;
      bool changed = false;
      for (TComponent* t : p->Targets(target.Get()))
        if (auto* strings = static_cast<TStrings*>(PropertyObject(*t, Path)); strings && strings->Lines() != lines) {
          strings->Assign(lines);
          changed = true;
        }
      if (!changed) return false;
      break;
    }
    case TRowKind::Picture: {
      TBitmap picture;
      picture.Assign(*static_cast<TBitmap*>(PropertyObject(*instance, Path)));
      if (!EditPictureDialog(parent, title, picture) || !self.Get() || !target.Get()) return false;
      for (TComponent* t : p->Targets(target.Get())) {
        auto* bitmap = static_cast<TBitmap*>(PropertyObject(*t, Path));
        if (!bitmap) continue;
        if (picture.Empty())
          bitmap->Clear();
        else
          bitmap->Assign(picture);
      }
      break;
    }
    default: return false;
    }
  } catch (const std::exception& e) {
    if (self.Get()) Refresh();
    Application->HandleException(e);
    return false;
  }
  if (!self.Get()) return true;
  Modified();
  return true;
}
