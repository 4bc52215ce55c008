#include "valuedelegate_p.h"

#include <QComboBox>

#include "graphics.h"
#include "propertyeditors_p.h"

namespace {

constexpr const char* kCustomColor = "Custom...";
constexpr const char* kTaken = "heraldTaken"; // an editor whose value was taken

QStringList ColorNames()
{
  QStringList names;
  GetColorValues([&](const String& Name) { names << QString::fromStdString(Name); });
  return names;
}

TRowKind KindOfIndex(const QModelIndex& Index)
{
  return static_cast<TRowKind>(Index.sibling(Index.row(), 0).data(kKindRole).toInt());
}

} // namespace

ValueDelegate::ValueDelegate(QObject* Parent, std::function<void(const String& Path)> CustomColor)
    : QStyledItemDelegate(Parent), FCustomColor(std::move(CustomColor))
{}

QWidget* ValueDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                     const QModelIndex& Index) const
{
  if (Index.column() != 1) return nullptr;
  const TRowKind kind = KindOfIndex(Index);
  if (kind != TRowKind::Choice && kind != TRowKind::Color)
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
  auto* combo = new QComboBox(Parent);
  if (kind == TRowKind::Choice) {
    combo->addItems(Index.sibling(Index.row(), 0).data(kChoicesRole).toStringList());
  } else {
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& name : ColorNames()) {
      const auto color = IdentToColor(name.toStdString());
      combo->addItem(ColorSwatch(color ? *color : clNone), name);
    }
    combo->addItem(QString::fromLatin1(kCustomColor));
  }
  combo->setMaxVisibleItems(16);
  // Picking an entry takes it at once, as typing and Enter do. Enter in the typed text
  // comes here too, and then to the view: the editor is taken and closed once.
  connect(combo, &QComboBox::activated, this, [this, combo] {
    // Closed already (by the view, for the Enter that also came here): nothing to take.
    if (combo->property(kTaken).toBool() || !combo->isVisible()) return;
    combo->setProperty(kTaken, true);
    auto* self = const_cast<ValueDelegate*>(this);
    emit self->commitData(combo);
    emit self->closeEditor(combo);
  });
  return combo;
}

bool ValueDelegate::eventFilter(QObject* Editor, QEvent* Event)
{
  if (Editor->property(kTaken).toBool()) return true;
  return QStyledItemDelegate::eventFilter(Editor, Event);
}

void ValueDelegate::updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                                         const QModelIndex& Index) const
{
  // A colour's list shows its own swatch: over the row's, so that one shows, not two.
  if (qobject_cast<QComboBox*>(Editor)) {
    Editor->setGeometry(Option.rect);
    return;
  }
  QStyledItemDelegate::updateEditorGeometry(Editor, Option, Index);
}

void ValueDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
  if (auto* combo = qobject_cast<QComboBox*>(Editor)) {
    const QString value = Index.data(Qt::EditRole).toString();
    const int at = combo->findText(value);
    if (at >= 0) combo->setCurrentIndex(at);
    if (combo->isEditable()) combo->setEditText(value);
    return;
  }
  QStyledItemDelegate::setEditorData(Editor, Index);
}

void ValueDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
  if (auto* combo = qobject_cast<QComboBox*>(Editor)) {
    const QString text = combo->currentText();
    if (combo->isEditable() && text == QString::fromLatin1(kCustomColor)) {
      const String path = Index.sibling(Index.row(), 0).data(kPathRole).toString().toStdString();
      // Once the editor has closed: the dialog is modal.
      QMetaObject::invokeMethod(
          const_cast<ValueDelegate*>(this), [f = FCustomColor, path] { f(path); }, Qt::QueuedConnection);
      return;
    }
    Model->setData(Index, text, Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(Editor, Model, Index);
}
