/*
 * Shows a hierarchy of components in a QTreeWidget and reports which one the user chooses. SetRoot
 * plans the entries as a flat list, parents before children, and rebuilds the widget only when the
 * plan differs from what is shown. The private Entries list ties each item to a weak reference,
 * and lookups in both directions go through it. Updating is set while SetRoot or SetSelection
 * changes the tree, which keeps OnSelect quiet; Choose leaves it clear, so OnSelect fires.
 */
#include "componenttree.h"

#include <QHeaderView>

#include "controls_p.h"
#include "formfile.h"
#include "treeview_p.h"

namespace {

// An entry's component. A type of this file only, so that the list of them is no
// template instance the library exports.
struct TEntry {
  // Owned by the tree widget, whose clear() deletes it: Entries has to be emptied along with the
  // widget.
  QTreeWidgetItem* Item;
  TWeakRef<TComponent> Component; // empty for a placeholder
};

QString Caption(const TComponent& C)
{
  const String name = C.GetName().empty() ? String("(unnamed)") : C.GetName();
  // A form of a class of its own (TForm1) is designed as a form but keeps its class.
  const TKeptFormData* kept = C.KeptFormData();
  return QString::fromStdString(name + ": " + (kept && !kept->ClassName.empty() ? kept->ClassName : C.ClassName()));
}

} // namespace

class TComponentTreePrivate {
public:
  QTreeWidget* Tree = nullptr;
  bool Updating = false;
  std::vector<TEntry> Entries;

  TComponent* ComponentOf(const QTreeWidgetItem* Item) const
  {
    for (const TEntry& e : Entries)
      if (e.Item == Item) return e.Component.Get();
    return nullptr;
  }
  QTreeWidgetItem* ItemOf(const TComponent* C) const
  {
    // Placeholders and freed components read as nullptr too, so without the test on C a null
    // argument would match the first of them.
    for (const TEntry& e : Entries)
      if (C && e.Component.Get() == C) return e.Item;
    return nullptr;
  }
};

const TClassInfo& TComponentTree::StaticClassInfo()
{
  static const TClassInfo info("TComponentTree", &TWinControl::StaticClassInfo());
  return info;
}

TComponentTree::TComponentTree(TComponent* AOwner) : TWinControl(AOwner), p(std::make_unique<TComponentTreePrivate>())
{
  CreatePlainHandle();
  QTreeWidget* tree = FillWithTree(TControlAccess::Handle(this));
  tree->setColumnCount(1);
  tree->setHeaderLabels({QStringLiteral("Components")});
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(tree, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    if (p->Updating || !item) return;
    if (!p->ComponentOf(item)) return;
    const TNotifyEvent handler = OnSelect;
    if (handler) CallHandler([&] { handler(this); });
  });
  p->Tree = tree;
  SetBounds(0, 0, 200, 240);
  SetAcceptsClickFocus(true);
  SetTabStop(true);
}

TComponentTree::~TComponentTree() { Destroying(); }

void TComponentTree::SetRoot(TComponent* Root, const std::vector<TDesignPlaceholder>& Placeholders)
{
  // The entries as they would be: when nothing came, went or was renamed, the tree
  // stays as it is (and so does what the user opened or scrolled to).
  struct TPlanned {
    TComponent* Component; // nullptr for a placeholder
    QString Caption;
    int Depth;
  };
  std::vector<TPlanned> plan;
  if (Root) {
    std::function<void(TComponent&, int)> walk = [&](TComponent& Of, int Depth) {
      if (Depth > 128) return;
      plan.push_back(TPlanned{&Of, Caption(Of), Depth});
      Of.GetChildren([&](TComponent* Child) { walk(*Child, Depth + 1); }, Root);
      // A placeholder without a parent goes under the root; one whose parent the walk does not
      // reach is not shown.
      for (const TDesignPlaceholder& ph : Placeholders)
        if (ph.Parent == &Of || (!ph.Parent && &Of == Root))
          plan.push_back(
              TPlanned{nullptr, QString::fromStdString(ph.Caption) + QStringLiteral(" (not loaded)"), Depth + 1});
    };
    walk(*Root, 0);
  }
  // The sizes are compared first because the loop uses the plan's positions to index Entries. A
  // component freed since the last call reads as nullptr there, so another one in its place counts
  // as a change even under the same caption.
  bool same = Root == FRoot.Get() && plan.size() == p->Entries.size();
  for (std::size_t i = 0; same && i < plan.size(); ++i)
    same = plan[i].Component == p->Entries[i].Component.Get() && plan[i].Caption == p->Entries[i].Item->text(0);
  if (same) return;

  TComponent* selected = GetSelection();
  FRoot = Root;
  p->Updating = true;
  p->Tree->clear();
  p->Entries.clear();
  std::vector<QTreeWidgetItem*> levels;
  for (const TPlanned& e : plan) {
    // Cutting levels to Depth leaves the parent's item at the back. For depths 0, 1, 2, 1 the last
    // entry cuts three items to one and so goes under the root's item.
    levels.resize(static_cast<std::size_t>(e.Depth));
    auto* item = levels.empty() ? new QTreeWidgetItem(p->Tree) : new QTreeWidgetItem(levels.back());
    item->setText(0, e.Caption);
    if (!e.Component) {
      // Leaves out the selectable flag. Should a placeholder become the current item all the same,
      // ComponentOf finds nothing for it and OnSelect does not fire.
      item->setFlags(Qt::ItemIsEnabled);
      item->setForeground(0, QColor(0x80, 0x80, 0x80));
    }
    p->Entries.push_back(TEntry{item, TWeakRef<TComponent>(e.Component)});
    levels.push_back(item);
  }
  p->Tree->expandAll();
  if (QTreeWidgetItem* item = p->ItemOf(selected)) p->Tree->setCurrentItem(item);
  p->Updating = false;
}

TComponent* TComponentTree::GetSelection() const { return p->ComponentOf(p->Tree->currentItem()); }

void TComponentTree::SetSelection(TComponent* Value)
{
  p->Updating = true;
  if (QTreeWidgetItem* item = p->ItemOf(Value))
    p->Tree->setCurrentItem(item);
  else
    p->Tree->setCurrentItem(nullptr);
  p->Updating = false;
}

std::vector<String> TComponentTree::Entries() const
{
  std::vector<String> out;
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* Item, int Depth) {
    out.push_back(String(static_cast<std::size_t>(Depth) * 2, ' ') + Item->text(0).toStdString());
    for (int i = 0; i < Item->childCount(); ++i) walk(Item->child(i), Depth + 1);
  };
  for (int i = 0; i < p->Tree->topLevelItemCount(); ++i) walk(p->Tree->topLevelItem(i), 0);
  return out;
}

bool TComponentTree::Choose(TComponent* Component)
{
  QTreeWidgetItem* item = p->ItemOf(Component);
  if (!item) return false;
  // Qt signals only a change of the current item, so it is dropped first: choosing the entry that
  // is already current then still fires OnSelect. The step to nullptr fires nothing, as the
  // signal's handler returns on a null item.
  p->Tree->setCurrentItem(nullptr);
  p->Tree->setCurrentItem(item);
  return true;
}
