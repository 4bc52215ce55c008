#include "popuplist.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "controls_p.h"
#include "graphics_p.h"
#include "typinfo.h"

namespace {

// Every row keeps its own colours, the current one too: a selection would paint it in
// the highlight colours instead, so the current row is framed in its font colour.
class RowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QStyleOptionViewItem o(Option);
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(p, o, Index);
    if (Option.state & QStyle::State_HasFocus) {
      p->save();
      p->setPen(QPen(Index.data(Qt::ForegroundRole).value<QBrush>().color(), 1, Qt::DotLine));
      p->drawRect(Option.rect.adjusted(0, 0, -1, -1));
      p->restore();
    }
  }
};

class PopupListWidget : public QListWidget {
public:
  explicit PopupListWidget(QWidget* Parent) : QListWidget(Parent)
  {
    setWindowFlags(Qt::Popup);
    setSelectionMode(QAbstractItemView::NoSelection);
    setItemDelegate(new RowDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
  }
  // How deep the widget is in events of its own: it is not deleted inside one.
  int Depth = 0;

protected:
  bool event(QEvent* e) override
  {
    // The one event that ends it: nothing may touch it after.
    if (e->type() == QEvent::DeferredDelete) return QListWidget::event(e);
    // A press outside the list closes it, and acts where it was made: on a control of
    // the window (a button clicked is clicked), as in a list that drops down, not a
    // menu. A popup closes so in QWidget's own press handler, which a scroll area
    // never calls (its presses are its viewport's): the list stayed up and took every
    // click.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
      auto* press = static_cast<QMouseEvent*>(e);
      if (!rect().contains(press->position().toPoint())) {
        setAttribute(Qt::WA_NoMouseReplay); // Qt clears it at every mouse event
        close();
        PassOn(*press);
        return true;
      }
    }
    ++Depth;
    const bool done = QListWidget::event(e);
    --Depth;
    return done;
  }
  // A row too long for the list has its whole text as its tooltip.
  bool viewportEvent(QEvent* e) override
  {
    if (e->type() != QEvent::ToolTip) return QListWidget::viewportEvent(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect rect = visualRect(index);
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // A row's rectangle may be wider than the list: what shows is what the list has.
    const int room = std::min(rect.right() + 1, viewport()->width()) - rect.left() - margins;
    if (index.isValid() && fontMetrics().horizontalAdvance(text) > room) {
      QToolTip::showText(help->globalPos(), text, viewport(), rect);
      return true;
    }
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  // Qt's own passing on is not done on every platform (not on X11), and it comes after
  // the release when the release is already queued: this one is done at once, so the
  // release that follows ends the click where it began.
  static void PassOn(const QMouseEvent& Press)
  {
    const QPoint global = Press.globalPosition().toPoint();
    QWidget* under = QApplication::widgetAt(global);
    if (!under) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && under->window() != modal) return;
    QWindow* window = under->window()->windowHandle();
    if (!window) return;
    const QPointF local = window->mapFromGlobal(Press.globalPosition());
    QMouseEvent again(Press.type(), local, local, Press.globalPosition(), Press.button(), Press.buttons(),
                      Press.modifiers(), Press.pointingDevice());
    again.setTimestamp(Press.timestamp());
    QCoreApplication::sendEvent(window, &again);
  }
  void keyPressEvent(QKeyEvent* e) override
  {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      close();
      return;
    }
    QListWidget::keyPressEvent(e);
  }
};

struct TRow {
  String Text;
  TColor Back;
  TColor Font;
  String Description;
};

} // namespace

class TPopupListPrivate {
public:
  std::vector<TRow> Rows;
  String AccessibleName;
  int DropDownCount = 8;
  QPointer<PopupListWidget> List; // made when first shown

  void Fill()
  {
    if (!List) return;
    List->clear();
    for (const TRow& r : Rows) {
      auto* item = new QListWidgetItem(QString::fromStdString(r.Text), List);
      item->setBackground(ToQColor(r.Back));
      item->setForeground(ToQColor(r.Font));
      if (!r.Description.empty()) item->setData(Qt::AccessibleDescriptionRole, QString::fromStdString(r.Description));
    }
    if (List->count() > 0) List->setCurrentRow(0);
  }
};

const TClassInfo& TPopupList::StaticClassInfo()
{
  static const TClassInfo info("TPopupList", &TComponent::StaticClassInfo());
  return info;
}

TPopupList::TPopupList(TComponent* AOwner) : TComponent(AOwner), d(std::make_unique<TPopupListPrivate>()) {}

TPopupList::~TPopupList()
{
  Destroying();
  PopupListWidget* list = d->List.data();
  if (!list) return;
  // Freed from a handler that runs inside one of the list's own events (the focus
  // going back as it closes): Qt still has work with it then.
  if (list->Depth > 0) {
    list->hide();
    list->deleteLater();
  } else {
    delete list;
  }
}

void TPopupList::Clear()
{
  d->Rows.clear();
  d->Fill();
}

void TPopupList::Add(const String& Text, TColor BackColor, TColor FontColor, const String& Description)
{
  d->Rows.push_back({Text, BackColor, FontColor, Description});
  if (d->List) d->Fill();
}

int TPopupList::Count() const { return static_cast<int>(d->Rows.size()); }

String TPopupList::Items(int Index) const
{
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return d->Rows[static_cast<std::size_t>(Index)].Text;
}

String TPopupList::GetAccessibleName() const { return d->AccessibleName; }

void TPopupList::SetAccessibleName(const String& Value)
{
  d->AccessibleName = Value;
  if (d->List) d->List->setAccessibleName(QString::fromStdString(Value));
}

int TPopupList::GetDropDownCount() const { return d->DropDownCount; }

void TPopupList::SetDropDownCount(int Value)
{
  if (Value < 1) throw EPropertyError("DropDownCount must be at least 1, not " + IntToStr(Value));
  d->DropDownCount = Value;
}

void TPopupList::Popup(TControl* Control)
{
  QWidget* over = Control ? TControlAccess::Handle(Control) : nullptr;
  if (!over || !over->isVisible()) return;
  // A child of the control's handle, though a window of its own: screen readers reach
  // it through the control (accessible.cpp), as they reach a combo box's list through
  // the combo box. A popup alone is no part of the application's tree, and they took
  // the focus in it for a stale object and said nothing.
  if (d->List && d->List->parentWidget() != over) {
    d->List->close();
    d->List->setParent(over, Qt::Popup);
  }
  if (!d->List) {
    d->List = new PopupListWidget(over);
    d->List->setAccessibleName(QString::fromStdString(d->AccessibleName));
  }
  PopupListWidget* list = d->List.data();
  list->setFont(over->font());
  d->Fill();

  // An empty list keeps the height of one row: it shows that there is nothing.
  const int rowHeight = Count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 4;
  const int rows = std::clamp(Count(), 1, d->DropDownCount);
  const int height = rows * rowHeight + 2 * list->frameWidth();
  const QPoint top = over->mapToGlobal(QPoint(0, 0));
  QRect r(top.x(), top.y() - height, std::max(over->width(), 1), height);
  if (const QScreen* screen = over->screen()) {
    const QRect room = screen->availableGeometry();
    if (r.top() < room.top()) r.moveTop(top.y() + over->height());
    r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() + 1 - r.width())));
  }
  list->setGeometry(r);
  list->show();
  list->setFocus(Qt::PopupFocusReason);
  // The view tells readers of its current row as it takes the focus, and Qt then of
  // the list itself: a reader that keeps the last said the list's name and size, never
  // the row. Once that is done the row is told again.
  QPointer<PopupListWidget> shown(list);
  QMetaObject::invokeMethod(
      list,
      [shown] {
        if (!shown || !shown->hasFocus() || shown->currentRow() < 0 || !QAccessible::isActive()) return;
        QAccessibleEvent focus(shown.data(), QAccessible::Focus);
        focus.setChild(shown->currentRow());
        QAccessible::updateAccessibility(&focus);
      },
      Qt::QueuedConnection);
}

void TPopupList::CloseUp()
{
  if (d->List) d->List->close();
}

bool TPopupList::Showing() const { return d->List && d->List->isVisible(); }
