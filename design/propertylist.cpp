/*
 * Shows a component's properties as a two-column tree and applies what the user edits. A row is
 * known by its dotted path, such as Font.Size, which is resolved from the component again for each
 * read or write, so no pointer to a nested object is kept between edits. Rebuild creates the rows
 * and Refresh fills in their values, both with Updating set so that their own writes are not taken
 * for edits. A user's edit is queued until the editor has closed, then runs through EditRow or
 * EditRowInDialog; a change that succeeds ends in Modified, which refreshes the values and fires
 * OnModified. Below the control, GetPropertyText and SetPropertyText convert between values and
 * text and need no list.
 */
#include "propertylist.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>
#include <utility>

#include "application.h"
#include "bitmap.h"
#include "controls_p.h"
#include "dialogs.h"
#include "propertyeditors_p.h"
#include "propertylist_p.h"
#include "stringlist.h"
#include "treeview_p.h"

namespace {

constexpr int kMaxDepth = 8; // nested objects shown; deeper ones would only be cycles
constexpr const char* kNameRow = "Name";
constexpr const char* kCustomColor = "Custom...";

String Trim(const String& s)
{
  // The range kept is [a, b): for " 12 " a stops at 1 and b at 3, giving "12". Text of blanks only
  // ends with a == b and gives an empty string. The casts matter because isspace is undefined for
  // negative char values.
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// The object that holds the last part of Path, and that part's property.
std::pair<TPersistent*, const TPropInfo*> Resolve(TPersistent& Instance, const String& Path)
{
  TPersistent* target = &Instance;
  const std::vector<String> parts = SplitString(Path, '.');
  // For Font.Size the first pass finds Font and steps into its object; the second finds Size, the
  // last part, and returns the font with that property. An unknown name, or a part before the last
  // that yields no object, throws EPropertyError.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const TPropInfo* p = target->ClassInfo().FindProperty(parts[i]);
    if (!p) throw EPropertyError(target->ClassName() + " has no property " + parts[i] + " (in " + Path + ")");
    if (i + 1 == parts.size()) return {target, p};
    TPersistent* sub = p->Kind == TPropKind::Object && p->GetObject ? p->GetObject(*target) : nullptr;
    if (!sub) throw EPropertyError("Property " + parts[i] + " of " + target->ClassName() + " has no sub-properties");
    target = sub;
  }
  return {nullptr, nullptr}; // not reached: SplitString gives at least one part
}

// The nested object a row of kind Object stands for.
TPersistent* ObjectAt(TPersistent& Instance, const String& Path)
{
  // A path that does not resolve throws; nullptr means that the property exists but has no object
  // to give.
  const auto [target, prop] = Resolve(Instance, Path);
  if (prop->Kind != TPropKind::Object || !prop->GetObject) return nullptr;
  return prop->GetObject(*target);
}

// Name gets special treatment only for a component whose class has no property called Name; if it
// has one, that property is used. Nested paths such as Font.Name never match, as the whole path is
// compared.
bool IsNameRow(const TPersistent& Instance, const String& Path)
{
  return Path == kNameRow && Instance.InheritsFrom(TComponent::StaticClassInfo()) &&
         !Instance.ClassInfo().FindProperty(kNameRow);
}

// Quotes inside the text are doubled, so it's becomes 'it''s'. ParseQuotedList undoes exactly
// this, and the two have to stay in step.
String Quoted(const String& s)
{
  String out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// Gives eight digits, highest first, from the low 32 bits: 255 becomes $000000FF. EditRowInDialog
// passes this text back through SetPropertyText.
String HexColor(std::int64_t v)
{
  static const char digits[] = "0123456789ABCDEF";
  String out = "$";
  for (int shift = 28; shift >= 0; shift -= 4) out += digits[(static_cast<std::uint32_t>(v) >> shift) & 0xF];
  return out;
}

String ValueText(const TPropInfo& Prop, const TPersistent& Instance)
{
  switch (Prop.Kind) {
  case TPropKind::Object: {
    // GetObject wants a non-const instance; the object is only read here, so the cast changes
    // nothing.
    TPersistent* sub = Prop.GetObject ? Prop.GetObject(const_cast<TPersistent&>(Instance)) : nullptr;
    if (sub && sub->InheritsFrom(TStrings::StaticClassInfo())) {
      const int n = static_cast<const TStrings*>(sub)->Count();
      return n == 1 ? String("(1 line)") : "(" + IntToStr(n) + " lines)";
    }
    if (sub && sub->InheritsFrom(TBitmap::StaticClassInfo())) {
      const auto* b = static_cast<const TBitmap*>(sub);
      return b->Empty() ? String("(none)") : "(" + IntToStr(b->Width()) + " x " + IntToStr(b->Height()) + ")";
    }
    return "(" + (sub ? sub->ClassName() : String("none")) + ")";
  }
  case TPropKind::Event: return Prop.GetEvent ? Prop.GetEvent(Instance).MethodName() : String();
  default: break;
  }
  // A property that cannot be read shows as blank rather than failing.
  if (!Prop.Get) return String();
  const TValue v = Prop.Get(Instance);
  switch (v.Type) {
  case TValue::Kind::Integer: return Prop.Kind == TPropKind::Color ? HexColor(v.Int) : IntToStr(v.Int);
  case TValue::Kind::Ident:
  case TValue::Kind::String: return v.Str;
  // Writes the [a, b] form that ParseValue reads back; the empty set becomes [].
  case TValue::Kind::Set: {
    String out = "[";
    for (std::size_t i = 0; i < v.Items.size(); ++i) out += (i ? ", " : "") + v.Items[i];
    return out + "]";
  }
  case TValue::Kind::List: {
    // Only a list made up of strings has the quoted one-line form; other lists fall back to the
    // form-file text.
    if (!v.IsStringList()) return FormValueText(v);
    String out;
    for (std::size_t i = 0; i < v.Elements.size(); ++i) out += (i ? " " : "") + Quoted(v.Elements[i].Str);
    return out;
  }
  case TValue::Kind::Binary:
    return v.Bytes.empty() ? "(empty)" : "(" + IntToStr(static_cast<std::int64_t>(v.Bytes.size())) + " bytes)";
  default: return FormValueText(v);
  }
}

// Checks the text against the 64-bit range only; no narrower limit of the property is applied
// here. Blanks around the number are dropped, but the messages quote the text as typed.
std::int64_t IntegerOf(const TPropInfo& Prop, const String& Text)
{
  std::int64_t v = 0;
  switch (
      ParseInteger(Trim(Text), std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), v)) {
  case TIntParse::Ok: return v;
  case TIntParse::OutOfRange: throw EPropertyError("'" + Text + "' is too large for property " + String(Prop.Name));
  case TIntParse::NotANumber: break;
  }
  throw EPropertyError("'" + Text + "' is not a valid integer value for property " + String(Prop.Name));
}

// Reads items in single quotes separated by optional blanks: 'a' 'it''s' gives a and it's. Blank
// text gives an empty list. Two items need a blank between them, since 'a''b' is one item, a'b.
std::vector<String> ParseQuotedList(const TPropInfo& Prop, const String& Text)
{
  std::vector<String> items;
  std::size_t i = 0;
  // Only builds the exception; the places that find the fault throw it.
  auto bad = [&] {
    return EPropertyError("Property " + String(Prop.Name) + " takes its lines in quotes, as 'first' 'second'; not " +
                          Text);
  };
  for (;;) {
    while (i < Text.size() && std::isspace(static_cast<unsigned char>(Text[i]))) ++i;
    if (i >= Text.size()) break;
    if (Text[i] != '\'') throw bad();
    String item;
    // Starts just past the opening quote. Reaching the end of the text in this loop means that the
    // closing quote is missing.
    for (++i;; ++i) {
      if (i >= Text.size()) throw bad();
      if (Text[i] == '\'') {
        // A doubled quote stands for one quote in the item. The index moves on once here and once
        // more in the loop header, which skips both characters.
        if (i + 1 < Text.size() && Text[i + 1] == '\'') {
          item += '\'';
          ++i;
          continue;
        }
        ++i;
        break;
      }
      item += Text[i];
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Turns typed text into the kind of value the property takes. Names of enumerations, sets and
// colours are passed on unchecked, so it is up to the property's setter to accept them.
TValue ParseValue(const TPropInfo& Prop, const String& Text)
{
  switch (Prop.Kind) {
  case TPropKind::Integer: {
    // Some integers go by names as well (a font's DEFAULT_CHARSET): the property takes
    // or refuses the name.
    const String t = Trim(Text);
    if (IsValidIdent(t)) return TValue::Ident(t);
    return TValue::Integer(IntegerOf(Prop, Text));
  }
  case TPropKind::Bool: {
    const String t = Trim(Text);
    if (SameText(t, "True")) return TValue::Ident("True");
    if (SameText(t, "False")) return TValue::Ident("False");
    throw EPropertyError("Property " + String(Prop.Name) + " is True or False, not " + Text);
  }
  // Not trimmed, unlike the other kinds: leading and trailing blanks belong to a string's value.
  case TPropKind::String: return TValue::Text(Text);
  case TPropKind::Enum: return TValue::Ident(Trim(Text));
  case TPropKind::Color: {
    const String t = Trim(Text);
    // A leading letter or underscore marks a colour name such as clRed; anything else has to parse
    // as a number.
    if (!t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return TValue::Ident(t);
    return TValue::Integer(IntegerOf(Prop, t));
  }
  case TPropKind::Set: {
    String t = Trim(Text);
    // Each bracket is optional, so "a, b" and "[a, b]" give the same set.
    if (!t.empty() && t.front() == '[') t.erase(0, 1);
    if (!t.empty() && t.back() == ']') t.pop_back();
    std::vector<String> items;
    // Without this test, [] would yield one empty item and be refused below instead of giving the
    // empty set. An empty item between commas, as in [a,,b], is still an error.
    if (!Trim(t).empty()) {
      std::size_t start = 0;
      for (std::size_t comma; (comma = t.find(',', start)) != String::npos; start = comma + 1)
        items.push_back(Trim(t.substr(start, comma - start)));
      items.push_back(Trim(t.substr(start)));
    }
    for (const String& item : items)
      if (item.empty()) throw EPropertyError("Property " + String(Prop.Name) + " takes a set as [a, b]; not " + Text);
    return TValue::SetOf(std::move(items));
  }
  case TPropKind::StringList: return TValue::List(ParseQuotedList(Prop, Text));
  case TPropKind::Object:
  case TPropKind::Binary:
  case TPropKind::Event: break;
  }
  throw EPropertyError("Property " + String(Prop.Name) + " cannot be edited as text");
}

// The form (or other root) whose published methods an event of Instance may name.
TPersistent* RootOf(TPersistent& Instance)
{
  // Climbs the owners and stops just below Application, so a component on a form leads to that
  // form. Something that is not a component has no owner to climb and gives nullptr.
  if (!Instance.InheritsFrom(TComponent::StaticClassInfo())) return nullptr;
  auto* c = static_cast<TComponent*>(&Instance);
  while (c->GetOwner() && c->GetOwner() != static_cast<TComponent*>(Application)) c = c->GetOwner();
  return c;
}

// The method is looked up on the root of Instance, not of Target, because Target may be a nested
// object without an owner.
void SetEventText(TPersistent& Instance, TPersistent& Target, const TPropInfo& Prop, const String& Text)
{
  const String name = Trim(Text);
  if (!name.empty() && !IsValidIdent(name))
    throw EPropertyError("'" + Text + "' is not a valid method name for event " + String(Prop.Name));
  // Stays empty when the text is blank, which clears the event.
  TNotifyEvent event;
  if (!name.empty()) {
    TPersistent* root = RootOf(Instance);
    const TMethodInfo* method = root ? root->ClassInfo().FindMethod(name) : nullptr;
    // A name the root has no method for is kept in an event with an empty handler, so the name is
    // not lost.
    event = method ? method->Bind(*root) : TNotifyEvent(name, {});
  }
  Prop.SetEvent(Target, std::move(event));
}

} // namespace

bool IsEditableProperty(const TPropInfo& Prop)
{
  // Events are written through SetEvent and other kinds through Set, so each needs its own test.
  // Objects and binary data are never edited as text, even with a setter.
  if (Prop.Kind == TPropKind::Event) return static_cast<bool>(Prop.SetEvent);
  return Prop.Set && Prop.Kind != TPropKind::Object && Prop.Kind != TPropKind::Binary;
}

String GetPropertyText(TPersistent& Instance, const String& Path)
{
  if (IsNameRow(Instance, Path)) return static_cast<const TComponent&>(Instance).GetName();
  const auto [target, prop] = Resolve(Instance, Path);
  return ValueText(*prop, *target);
}

// Throws when the path does not resolve, the property cannot be edited or the text does not fit
// it; nothing is set in those cases. EditRow turns the exception into a message.
void SetPropertyText(TPersistent& Instance, const String& Path, const String& Text)
{
  if (IsNameRow(Instance, Path)) {
    static_cast<TComponent&>(Instance).SetName(Trim(Text));
    return;
  }
  const auto [target, prop] = Resolve(Instance, Path);
  if (!IsEditableProperty(*prop)) throw EPropertyError("Property " + Path + " cannot be edited as text");
  if (prop->Kind == TPropKind::Event) {
    SetEventText(Instance, *target, *prop, Text);
    return;
  }
  prop->Set(*target, ParseValue(*prop, Text));
}

// ---- TPropertyList ----------------------------------------------------------------

namespace {

// These roles are stored on column 0 of a row, so code that starts from the value column has to go
// through the sibling in column 0.
constexpr int kPathRole = Qt::UserRole;
constexpr int kChoicesRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 2;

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

QStringList ColorNames()
{
  QStringList names;
  GetColorValues([&](const String& Name) { names << QString::fromStdString(Name); });
  return names;
}

// The editors of the value column, by the kind of row. A choice from a list is taken
// at once; a typed value when the editor closes.
class ValueDelegate : public QStyledItemDelegate {
public:
  // CustomColor gets the row's path after the combo box has closed; the list passes
  // EditRowInDialog here.
  ValueDelegate(QObject* Parent, std::function<void(const String& Path)> CustomColor)
      : QStyledItemDelegate(Parent), FCustomColor(std::move(CustomColor))
  {}

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    // Qt's editable flag covers a whole tree item, so this test is what keeps the name column from
    // being edited.
    if (Index.column() != 1) return nullptr;
    const auto kind = static_cast<TRowKind>(Index.sibling(Index.row(), 0).data(kKindRole).toInt());
    if (kind == TRowKind::Choice || kind == TRowKind::Color) {
      auto* combo = new QComboBox(Parent);
      if (kind == TRowKind::Choice) {
        combo->addItems(Index.sibling(Index.row(), 0).data(kChoicesRole).toStringList());
      } else {
        // A colour may also be typed, for instance as $000000FF. NoInsert keeps such text from
        // being added to the drop-down list.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const QString& name : ColorNames()) {
          const auto color = IdentToColor(name.toStdString());
          combo->addItem(ColorSwatch(color ? *color : clNone), name);
        }
        combo->addItem(QString::fromLatin1(kCustomColor));
      }
      combo->setMaxVisibleItems(16);
      // Picking an entry takes it at once, as typing and Enter do.
      connect(combo, &QComboBox::activated, this, [this, combo] {
        // createEditor is const but the signals are not. The commit has to come before the close,
        // while the editor still holds the choice.
        auto* self = const_cast<ValueDelegate*>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
      });
      return combo;
    }
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
  }

  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
  {
    if (auto* combo = qobject_cast<QComboBox*>(Editor)) {
      const QString value = Index.data(Qt::EditRole).toString();
      const int at = combo->findText(value);
      if (at >= 0) combo->setCurrentIndex(at);
      // Comes after setCurrentIndex, which changes the edit text as well. A colour that is not in
      // the list, such as $00123456, thus still shows as it is.
      if (combo->isEditable()) combo->setEditText(value);
      return;
    }
    QStyledItemDelegate::setEditorData(Editor, Index);
  }

  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
  {
    if (auto* combo = qobject_cast<QComboBox*>(Editor)) {
      const QString text = combo->currentText();
      // Custom... is a command and not a value, so it must not reach the model, where it would be
      // applied as a colour name. The path and the callback are copied, since the index may no
      // longer hold when the queued call runs.
      if (combo->isEditable() && text == QString::fromLatin1(kCustomColor)) {
        const String path = Index.sibling(Index.row(), 0).data(kPathRole).toString().toStdString();
        // Once the editor has closed: the dialog is modal.
        QMetaObject::invokeMethod(
            const_cast<ValueDelegate*>(this), [f = FCustomColor, path] { f(path); }, Qt::QueuedConnection);
        return;
      }
      // Changing the item makes the tree emit itemChanged, which queues EditRow with this text.
      Model->setData(Index, text, Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(Editor, Model, Index);
  }

private:
  std::function<void(const String& Path)> FCustomColor;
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
  // Set while the code itself changes the tree; the tree's signal handlers do nothing then.
  // Without it, each value written by Refresh would be queued as an edit.
  bool Updating = false;
  std::vector<TRow> Rows;
  // Paths of the rows the user opened, kept for the next component shown.
  std::set<String> Expanded;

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
  tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree->setRootIsDecorated(true);
  tree->setItemDelegate(new ValueDelegate(tree, [this](const String& Path) { EditRowInDialog(Path); }));
  tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::SelectedClicked);
  QObject::connect(tree, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int column) {
    if (p->Updating || column != 1) return;
    const String path = item->data(0, kPathRole).toString().toStdString();
    const auto kind = static_cast<TRowKind>(item->data(0, kKindRole).toInt());
    // The check box of a set element is turned into the same True or False that can be passed to
    // EditRow as text.
    const String text = kind == TRowKind::SetElement ? String(item->checkState(1) == Qt::Checked ? "True" : "False")
                                                     : item->text(1).toStdString();
    // The edit is applied once the editor has closed: the rows are rewritten then.
    QMetaObject::invokeMethod(
        p->Tree, [this, path, text] { EditRow(path, text); }, Qt::QueuedConnection);
  });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
    const auto kind = static_cast<TRowKind>(item->data(0, kKindRole).toInt());
    // Rows without a dialog button are left to the in-place editors. A double click on the name
    // column works too, as the column is ignored.
    if (!HasDialogKind(kind)) return;
    const String path = item->data(0, kPathRole).toString().toStdString();
    QMetaObject::invokeMethod(
        p->Tree, [this, path] { EditRowInDialog(path); }, Qt::QueuedConnection);
  });
  QObject::connect(tree, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
    // Only what the user opens is recorded; Rebuild opens rows itself with Updating set.
    if (!p->Updating) p->Expanded.insert(item->data(0, kPathRole).toString().toStdString());
  });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem* item) {
    if (!p->Updating) p->Expanded.erase(item->data(0, kPathRole).toString().toStdString());
  });
  p->Tree = tree;
  SetBounds(0, 0, 240, 320);
  SetAcceptsClickFocus(true);
  SetTabStop(true);
}

TPropertyList::~TPropertyList() { Destroying(); }

// With nullptr the list is emptied.
void TPropertyList::SetInstance(TComponent* Value)
{
  FInstance = Value;
  Rebuild();
}

void TPropertyList::Rebuild()
{
  // The row the user was on stays current where the new component has it.
  String current;
  // Has to be read before clear(), which deletes the item.
  if (QTreeWidgetItem* item = p->Tree->currentItem()) current = item->data(0, kPathRole).toString().toStdString();
  p->Updating = true;
  p->Tree->clear();
  p->Rows.clear();
  if (TComponent* instance = FInstance.Get()) {
    auto addRow = [&](QTreeWidgetItem* Parent, const String& Path, const String& Name, TRowKind Kind) {
      auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(p->Tree);
      item->setText(0, QString::fromStdString(Name));
      item->setData(0, kPathRole, QString::fromStdString(Path));
      item->setData(0, kKindRole, static_cast<int>(Kind));
      // Set here for the element's check box; the kinds edited as text or from a list get the
      // editable flag instead, and dialog kinds get neither.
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
        // The tree takes ownership of the cell, and through it of the button, so clearing the tree
        // removes both.
        p->Tree->setItemWidget(item, 1, cell);
        // Queued, so that a rebuild following from the edit cannot delete this button while its
        // own clicked signal is still being delivered.
        QObject::connect(button, &QToolButton::clicked, button, [this, Path] {
          QMetaObject::invokeMethod(
              p->Tree, [this, Path] { EditRowInDialog(Path); }, Qt::QueuedConnection);
        });
      }
      p->Rows.push_back(TRow{Path, item, Kind, button});
      return item;
    };
    addRow(nullptr, kNameRow, kNameRow, TRowKind::Text);
    // A std::function, because the lambda calls itself. It goes depth first, so Rows follows the
    // order of the tree, and each level lengthens the prefix: "Font." plus Size gives Font.Size.
    std::function<void(TPersistent&, QTreeWidgetItem*, const String&, int)> addProps =
        [&](TPersistent& Obj, QTreeWidgetItem* Parent, const String& Prefix, int Depth) {
          for (const TPropInfo& prop : Obj.ClassInfo().Properties()) {
            const TRowKind kind = KindOf(prop, Obj);
            const String path = Prefix + String(prop.Name);
            QTreeWidgetItem* item = addRow(Parent, path, String(prop.Name), kind);
            if (kind == TRowKind::Choice) {
              QStringList choices;
              if (prop.Kind == TPropKind::Bool) choices = {QStringLiteral("True"), QStringLiteral("False")};
              if (prop.Kind == TPropKind::Enum && prop.Enum)
                for (const auto& [value, name] : prop.Enum->Names) choices << QString::fromUtf8(name);
              // createEditor reads these from column 0 to fill the combo box.
              item->setData(0, kChoicesRole, choices);
            }
            // An element's path is the set's path plus its own name, such as Font.Style.fsBold.
            // Refresh and EditRow split it again at the last dot.
            if (kind == TRowKind::Set && prop.Enum)
              for (const auto& [bit, name] : prop.Enum->Names)
                addRow(item, path + "." + name, name, TRowKind::SetElement);
            // The component's own properties are at depth 0 and the last descent starts at depth
            // 7, so rows reach depth 8 and an object that refers back to itself cannot recurse
            // without end. Strings and pictures are not opened up, since their dialogs edit them
            // whole.
            if ((kind == TRowKind::Object || kind == TRowKind::Font) && Depth < kMaxDepth)
              if (TPersistent* sub = prop.GetObject(Obj)) addProps(*sub, item, path + ".", Depth + 1);
          }
        };
    addProps(*instance, nullptr, String(), 0);
  }
  // Opened paths that this component lacks match no row but stay in Expanded, so they apply again
  // to a later component that has them.
  for (const TRow& r : p->Rows) {
    if (p->Expanded.count(r.Path)) r.Item->setExpanded(true);
    if (r.Path == current) p->Tree->setCurrentItem(r.Item);
  }
  p->Updating = false;
  Refresh();
}

// Rewrites the values and check boxes of the rows there are; it neither adds nor removes rows.
// Once the component is gone, texts become blank and elements unchecked.
void TPropertyList::Refresh()
{
  TComponent* instance = FInstance.Get();
  p->Updating = true;
  for (const TRow& r : p->Rows) {
    if (r.Kind == TRowKind::SetElement) {
      // The element's name ends the path; the set is the rest.
      const auto dot = r.Path.rfind('.');
      bool in = false;
      // A failure leaves this element unchecked and lets the remaining rows be refreshed; a nested
      // object may have gone since the rows were made.
      if (instance) try {
          const auto [target, prop] = Resolve(*instance, r.Path.substr(0, dot));
          const TValue v = prop->Get(*target);
          in = std::find(v.Items.begin(), v.Items.end(), r.Path.substr(dot + 1)) != v.Items.end();
        } catch (const Exception&) {
        }
      r.Item->setCheckState(1, in ? Qt::Checked : Qt::Unchecked);
      r.Item->setText(1, in ? QStringLiteral("True") : QStringLiteral("False"));
      continue;
    }
    String text;
    QIcon icon;
    if (instance) {
      try {
        text = GetPropertyText(*instance, r.Path);
        if (r.Kind == TRowKind::Color) {
          const auto [target, prop] = Resolve(*instance, r.Path);
          const TValue v = prop->Get(*target);
          // The swatch needs a number, but the property may give a name such as clRed, which
          // IdentToColor translates. An integer value is used directly.
          const auto named = v.Type == TValue::Kind::Ident ? IdentToColor(v.Str) : std::nullopt;
          icon = ColorSwatch(named ? *named : static_cast<TColor>(v.Int));
        } else if (r.Kind == TRowKind::Picture) {
          if (auto* b = static_cast<TBitmap*>(ObjectAt(*instance, r.Path))) icon = PicturePreview(*b, 16);
        }
      } catch (const Exception& e) {
        // The message takes the place of the value, so one property that cannot be read does not
        // stop the others.
        text = "(" + e.Message() + ")";
      }
    }
    r.Item->setText(1, QString::fromStdString(text));
    r.Item->setIcon(1, icon);
  }
  // Clears the flag instead of restoring its earlier state, so code that still needs it set must
  // not call Refresh in between.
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

// Returns false without a component or when the value is refused, in which case the error has
// already been reported. The path needs no row: without one it is handled as a plain property
// path.
bool TPropertyList::EditRow(const String& Path, const String& Text)
{
  TComponent* instance = FInstance.Get();
  if (!instance) return false;
  const TRow* row = p->Find(Path);
  try {
    if (row && row->Kind == TRowKind::SetElement) {
      // Font.Style.fsBold splits into the set Font.Style and the element fsBold. The whole set is
      // read, changed by that one element and written back.
      const auto dot = Path.rfind('.');
      const String element = Path.substr(dot + 1);
      const auto [target, prop] = Resolve(*instance, Path.substr(0, dot));
      TValue v = prop->Get(*target);
      const bool in = std::find(v.Items.begin(), v.Items.end(), element) != v.Items.end();
      const String t = Trim(Text);
      const bool on = SameText(t, "True");
      if (!on && !SameText(t, "False"))
        throw EPropertyError("Element " + element + " of " + String(prop->Name) + " is True or False, not " + Text);
      // The element already has this state, so nothing is set and OnModified does not fire.
      // Refresh still replaces the typed text, so "true" shows as True again.
      if (on == in) {
        Refresh();
        return true;
      }
      if (on)
        v.Items.push_back(element);
      else
        v.Items.erase(std::remove(v.Items.begin(), v.Items.end(), element), v.Items.end());
      prop->Set(*target, v);
    } else {
      SetPropertyText(*instance, Path, Text);
    }
  } catch (const std::exception& e) {
    // Puts the stored value back in place of the refused text before the error is reported.
    Refresh();
    Application->HandleException(e);
    return false;
  }
  Modified();
  return true;
}

// Returns true when a change was applied and false when the user cancelled, an error was reported
// or the row has no dialog. For fonts and strings, confirming without a difference also gives
// false and does not fire OnModified.
bool TPropertyList::EditRowInDialog(const String& Path)
{
  TComponent* instance = FInstance.Get();
  const TRow* row = p->Find(Path);
  if (!instance || !row) return false;
  // Copied because row points into Rows, which a Rebuild during the dialog would clear.
  const TRowKind kind = row->Kind;
  QWidget* parent = TControlAccess::Handle(this)->window();
  // The dialogs run their own event loop, in which the component or this list may be destroyed.
  // After a dialog returns, both references are tested before either object is used.
  const TWeakRef<TComponent> target(instance);
  const TWeakRef<TPropertyList> self(this);
  const String title = instance->GetName() + "." + Path;
  try {
    switch (kind) {
    case TRowKind::Color: {
      const auto [owner, prop] = Resolve(*instance, Path);
      const TValue v = prop->Get(*owner);
      const auto named = v.Type == TValue::Kind::Ident ? IdentToColor(v.Str) : std::nullopt;
      TColorDialog dialog(nullptr);
      dialog.SetColor(ColorToRGB(named ? *named : static_cast<TColor>(v.Int)));
      // Execute has to come first: the two tests mean something only once the dialog's event loop
      // has ended.
      if (!dialog.Execute() || !self.Get() || !target.Get()) return false;
      // Goes through the text form, so setting the colour follows the same checks as typing it.
      SetPropertyText(*target.Get(), Path, HexColor(dialog.GetColor()));
      break;
    }
    case TRowKind::Font: {
      auto* font = static_cast<TFont*>(ObjectAt(*instance, Path));
      TFontDialog dialog(nullptr);
      dialog.SetFont(font);
      if (!dialog.Execute() || !self.Get() || !target.Get()) return false;
      // The component may have been changed meanwhile: find the font again.
      font = static_cast<TFont*>(ObjectAt(*target.Get(), Path));
      if (!font || *font == *dialog.GetFont()) return false;
      // A control's own font is no longer its parent's: the font's change says so.
      font->Assign(*dialog.GetFont());
      break;
    }
    case TRowKind::Strings: {
      // A copy of the lines is edited; the list itself is looked up again afterwards, as the
      // component may now hold another one.
      std::vector<String> lines = static_cast<TStrings*>(ObjectAt(*instance, Path))->Lines();
      if (!EditStringsDialog(parent, title, lines) || !self.Get() || !target.Get()) return false;
      auto* strings = static_cast<TStrings*>(ObjectAt(*target.Get(), Path));
      // Unchanged lines are not assigned, so confirming without an edit does not count as a
      // modification.
      if (!strings || strings->Lines() == lines) return false;
      strings->Assign(lines);
      break;
    }
    case TRowKind::Picture: {
      TBitmap picture;
      picture.Assign(*static_cast<TBitmap*>(ObjectAt(*instance, Path)));
      if (!EditPictureDialog(parent, title, picture) || !self.Get() || !target.Get()) return false;
      auto* bitmap = static_cast<TBitmap*>(ObjectAt(*target.Get(), Path));
      if (!bitmap) return false;
      if (picture.Empty())
        bitmap->Clear();
      else
        bitmap->Assign(picture);
      break;
    }
    // The other kinds are edited in place or not at all.
    default: return false;
    }
  } catch (const std::exception& e) {
    // The list may be gone by the time something throws, so Refresh needs the test; the report
    // goes through Application and does not use the list.
    if (self.Get()) Refresh();
    Application->HandleException(e);
    return false;
  }
  // Setting the value can itself lead to this list being destroyed. The change was made, hence
  // true, but there is no list left to refresh or to fire OnModified.
  if (!self.Get()) return true;
  Modified();
  return true;
}
