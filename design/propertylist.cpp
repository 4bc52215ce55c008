#include "propertylist.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "application.h"
#include "controls_p.h"

namespace {

constexpr int kMaxDepth = 8; // nested objects shown; deeper ones would only be cycles
constexpr const char* kNameRow = "Name";

String Trim(const String& s)
{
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

bool IsNameRow(const TPersistent& Instance, const String& Path)
{
  return Path == kNameRow && Instance.InheritsFrom(TComponent::StaticClassInfo()) &&
         !Instance.ClassInfo().FindProperty(kNameRow);
}

String Quoted(const String& s)
{
  String out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

String ValueText(const TPropInfo& Prop, const TPersistent& Instance)
{
  switch (Prop.Kind) {
  case TPropKind::Object: {
    TPersistent* sub = Prop.GetObject ? Prop.GetObject(const_cast<TPersistent&>(Instance)) : nullptr;
    return "(" + (sub ? sub->ClassName() : String("none")) + ")";
  }
  case TPropKind::Event: return Prop.GetEvent ? Prop.GetEvent(Instance).MethodName() : String();
  default: break;
  }
  if (!Prop.Get) return String();
  const TValue v = Prop.Get(Instance);
  switch (v.Type) {
  case TValue::Kind::Integer: return IntToStr(v.Int);
  case TValue::Kind::Ident:
  case TValue::Kind::String: return v.Str;
  case TValue::Kind::Set: {
    String out = "[";
    for (std::size_t i = 0; i < v.Items.size(); ++i) out += (i ? ", " : "") + v.Items[i];
    return out + "]";
  }
  case TValue::Kind::List: {
    if (!v.IsStringList()) return FormValueText(v);
    String out;
    for (std::size_t i = 0; i < v.Elements.size(); ++i) out += (i ? " " : "") + Quoted(v.Elements[i].Str);
    return out;
  }
  case TValue::Kind::Binary: return v.Bytes.empty() ? "(empty)" : "(" + IntToStr(static_cast<std::int64_t>(v.Bytes.size())) + " bytes)";
  default: return FormValueText(v);
  }
}

std::int64_t IntegerOf(const TPropInfo& Prop, const String& Text)
{
  std::int64_t v = 0;
  switch (ParseInteger(Trim(Text), std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), v)) {
  case TIntParse::Ok: return v;
  case TIntParse::OutOfRange: throw EPropertyError("'" + Text + "' is too large for property " + Prop.Name);
  case TIntParse::NotANumber: break;
  }
  throw EPropertyError("'" + Text + "' is not a valid integer value for property " + Prop.Name);
}

std::vector<String> ParseQuotedList(const TPropInfo& Prop, const String& Text)
{
  std::vector<String> items;
  std::size_t i = 0;
  auto bad = [&] {
    return EPropertyError("Property " + Prop.Name + " takes its lines in quotes, as 'first' 'second'; not " + Text);
  };
  for (;;) {
    while (i < Text.size() && std::isspace(static_cast<unsigned char>(Text[i]))) ++i;
    if (i >= Text.size()) break;
    if (Text[i] != '\'') throw bad();
    String item;
    for (++i;; ++i) {
      if (i >= Text.size()) throw bad();
      if (Text[i] == '\'') {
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

TValue ParseValue(const TPropInfo& Prop, const String& Text)
{
  switch (Prop.Kind) {
  case TPropKind::Integer: return TValue::Integer(IntegerOf(Prop, Text));
  case TPropKind::Bool: {
    const String t = Trim(Text);
    if (SameText(t, "True")) return TValue::Ident("True");
    if (SameText(t, "False")) return TValue::Ident("False");
    throw EPropertyError("Property " + Prop.Name + " is True or False, not " + Text);
  }
  case TPropKind::String: return TValue::Text(Text);
  case TPropKind::Enum: return TValue::Ident(Trim(Text));
  case TPropKind::Color: {
    const String t = Trim(Text);
    if (!t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return TValue::Ident(t);
    return TValue::Integer(IntegerOf(Prop, t));
  }
  case TPropKind::Set: {
    String t = Trim(Text);
    if (!t.empty() && t.front() == '[') t.erase(0, 1);
    if (!t.empty() && t.back() == ']') t.pop_back();
    std::vector<String> items;
    if (!Trim(t).empty()) {
      std::size_t start = 0;
      for (std::size_t comma; (comma = t.find(',', start)) != String::npos; start = comma + 1)
        items.push_back(Trim(t.substr(start, comma - start)));
      items.push_back(Trim(t.substr(start)));
    }
    for (const String& item : items)
      if (item.empty()) throw EPropertyError("Property " + Prop.Name + " takes a set as [a, b]; not " + Text);
    return TValue::SetOf(std::move(items));
  }
  case TPropKind::StringList: return TValue::List(ParseQuotedList(Prop, Text));
  case TPropKind::Object:
  case TPropKind::Binary:
  case TPropKind::Event: break;
  }
  throw EPropertyError("Property " + Prop.Name + " cannot be edited as text");
}

} // namespace

bool IsEditableProperty(const TPropInfo& Prop)
{
  return Prop.Set && Prop.Kind != TPropKind::Object && Prop.Kind != TPropKind::Binary &&
         Prop.Kind != TPropKind::Event;
}

String GetPropertyText(TPersistent& Instance, const String& Path)
{
  if (IsNameRow(Instance, Path)) return static_cast<const TComponent&>(Instance).GetName();
  const auto [target, prop] = Resolve(Instance, Path);
  return ValueText(*prop, *target);
}

void SetPropertyText(TPersistent& Instance, const String& Path, const String& Text)
{
  if (IsNameRow(Instance, Path)) {
    static_cast<TComponent&>(Instance).SetName(Trim(Text));
    return;
  }
  const auto [target, prop] = Resolve(Instance, Path);
  if (!IsEditableProperty(*prop)) throw EPropertyError("Property " + Path + " cannot be edited as text");
  prop->Set(*target, ParseValue(*prop, Text));
}

// ---- TPropertyList ----------------------------------------------------------------

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kChoicesRole = Qt::UserRole + 1;

// Edits the value column only; names of an enumeration or a Boolean come as a list.
class ValueDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    if (Index.column() != 1) return nullptr;
    const QStringList choices = Index.sibling(Index.row(), 0).data(kChoicesRole).toStringList();
    if (choices.isEmpty()) return QStyledItemDelegate::createEditor(Parent, Option, Index);
    auto* combo = new QComboBox(Parent);
    combo->addItems(choices);
    return combo;
  }
};

// A row of the list. A type of this file only: a list of pairs with a Qt type in them
// would be a template instance the library exports.
struct TRow {
  String Path;
  QTreeWidgetItem* Item;
};

} // namespace

class TPropertyListPrivate {
public:
  QTreeWidget* Tree = nullptr;
  bool Updating = false;
  std::vector<TRow> Rows;
};

const TClassInfo& TPropertyList::StaticClassInfo()
{
  static const TClassInfo info("TPropertyList", &TWinControl::StaticClassInfo());
  return info;
}

TPropertyList::TPropertyList(TComponent* AOwner) : TWinControl(AOwner), p(std::make_unique<TPropertyListPrivate>())
{
  // The list fills a plain window of its own, which hands the focus on to it.
  CreatePlainHandle();
  QWidget* h = TControlAccess::Handle(this);
  auto* tree = new QTreeWidget(h);
  auto* fill = new QVBoxLayout(h);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(tree);
  h->setFocusProxy(tree);
  tree->setColumnCount(2);
  tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree->setRootIsDecorated(true);
  tree->setItemDelegate(new ValueDelegate(tree));
  tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::SelectedClicked);
  QObject::connect(tree, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int column) {
    if (p->Updating || column != 1) return;
    const String path = item->data(0, kPathRole).toString().toStdString();
    const String text = item->text(1).toStdString();
    // The edit is applied once the editor has closed: the rows are rewritten then.
    QMetaObject::invokeMethod(
        p->Tree, [this, path, text] { EditRow(path, text); }, Qt::QueuedConnection);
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
  Rebuild();
}

void TPropertyList::Rebuild()
{
  p->Updating = true;
  p->Tree->clear();
  p->Rows.clear();
  if (TComponent* instance = FInstance.Get()) {
    auto addRow = [&](QTreeWidgetItem* Parent, const String& Path, const String& Name, const TPropInfo* Prop) {
      auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(p->Tree);
      item->setText(0, QString::fromStdString(Name));
      item->setData(0, kPathRole, QString::fromStdString(Path));
      const bool editable = !Prop || IsEditableProperty(*Prop);
      if (editable) item->setFlags(item->flags() | Qt::ItemIsEditable);
      QStringList choices;
      if (Prop && Prop->Kind == TPropKind::Bool) choices = {QStringLiteral("True"), QStringLiteral("False")};
      if (Prop && Prop->Kind == TPropKind::Enum && Prop->Enum)
        for (const auto& [value, name] : Prop->Enum->Names) choices << QString::fromUtf8(name);
      item->setData(0, kChoicesRole, choices);
      p->Rows.push_back(TRow{Path, item});
      return item;
    };
    addRow(nullptr, kNameRow, kNameRow, nullptr);
    std::function<void(TPersistent&, QTreeWidgetItem*, const String&, int)> addProps =
        [&](TPersistent& Obj, QTreeWidgetItem* Parent, const String& Prefix, int Depth) {
          for (const TPropInfo& prop : Obj.ClassInfo().Properties()) {
            QTreeWidgetItem* item = addRow(Parent, Prefix + prop.Name, prop.Name, &prop);
            if (prop.Kind == TPropKind::Object && prop.GetObject && Depth < kMaxDepth)
              if (TPersistent* sub = prop.GetObject(Obj)) addProps(*sub, item, Prefix + prop.Name + ".", Depth + 1);
          }
        };
    addProps(*instance, nullptr, String(), 0);
  }
  p->Updating = false;
  Refresh();
}

void TPropertyList::Refresh()
{
  TComponent* instance = FInstance.Get();
  p->Updating = true;
  for (auto& [path, item] : p->Rows) {
    String text;
    if (instance) {
      try {
        text = GetPropertyText(*instance, path);
      } catch (const Exception& e) {
        text = "(" + e.Message() + ")";
      }
    }
    item->setText(1, QString::fromStdString(text));
  }
  p->Updating = false;
}

std::vector<String> TPropertyList::Rows() const
{
  std::vector<String> rows;
  for (const auto& row : p->Rows) rows.push_back(row.Path);
  return rows;
}

String TPropertyList::RowText(const String& Path) const
{
  for (const auto& [path, item] : p->Rows)
    if (path == Path) return item->text(1).toStdString();
  return String();
}

bool TPropertyList::EditRow(const String& Path, const String& Text)
{
  TComponent* instance = FInstance.Get();
  if (!instance) return false;
  try {
    SetPropertyText(*instance, Path, Text);
  } catch (const std::exception& e) {
    Refresh();
    Application->HandleException(e);
    return false;
  }
  // The value may have changed others (Align moves the control).
  Refresh();
  const TNotifyEvent handler = OnModified;
  if (handler) CallHandler([&] { handler(this); });
  return true;
}
