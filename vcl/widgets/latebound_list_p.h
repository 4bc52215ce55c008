/*
 * Passes virtual calls on a popup list and its delegate straight on to Qt, adding no state and no
 * behaviour. Qt calls a function through the vtable, lands in the override here, and the override
 * calls the same function qualified with the direct Qt base. A class that derives from either one
 * can override further, and Qt's code reaches that override as usual. Nothing here depends on an
 * order of calls. What must hold is that each signature matches Qt's, which `override` checks; a
 * virtual function that Qt adds is not reported, and its entry just points at Qt again.
 */
#pragma once
// The list widget and item delegate of a popup list, each with every virtual function
// it inherits overridden by one that calls the function it overrides. Private to vcl/.
//
// A popup list is made when it is first shown, never while a program starts. Yet
// the vtables of its classes are in every program that can show one, and each entry
// that points at Qt's own function is a symbol the loader looks up at start: some
// seventy for a list and its delegate. Overridden, they point into this library, and
// a call on to Qt is bound the first time it is made (see latebound_p.h). The one
// left is QListWidget::setModel, which QListWidget keeps private. The list derives
// from QListWidget itself, not from TLateBound: a class between would have a vtable
// of its own, with the entries below pointing at Qt.

#include <QListWidget>
#include <QStyledItemDelegate>

#include "latebound_p.h"

// The qualified call in each body is what ends the chain: an unqualified scrollTo(Index, Hint)
// would dispatch through the vtable back to the same override and recurse without end. The
// qualifier is the direct base, so lookup takes the nearest implementation:
// QListWidget::visualRect finds the one in QListView.
class TLateBoundList : public QListWidget {
  // Brings in the overrides common to widgets, such as event, sizeHint, qt_metacall and the mouse
  // and key events. Declaring one of them again below would not compile. The block ends in a
  // protected section, so the access has to be set back to public after it.
  VCL_LATE_BOUND_WIDGET(QListWidget)

public:
  using QListWidget::QListWidget;

  // Without Q_OBJECT the class has no meta-object of its own and reports itself as QListWidget,
  // also to style sheets and className(). Adding Q_OBJECT would declare metaObject, qt_metacast
  // and qt_metacall a second time.
  const QMetaObject* metaObject() const override { return QListWidget::metaObject(); }
  void* qt_metacast(const char* Name) override { return QListWidget::qt_metacast(Name); }
  void setSelectionModel(QItemSelectionModel* Model) override { QListWidget::setSelectionModel(Model); }
  void keyboardSearch(const QString& Search) override { QListWidget::keyboardSearch(Search); }
  QRect visualRect(const QModelIndex& Index) const override { return QListWidget::visualRect(Index); }
  // Default arguments are not inherited by an override: they come from the static type of the
  // call. Hint repeats EnsureVisible so that scrollTo(index) on this class compiles and does the
  // same as on a QListWidget.
  void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override
  {
    QListWidget::scrollTo(Index, Hint);
  }
  QModelIndex indexAt(const QPoint& Point) const override { return QListWidget::indexAt(Point); }
  int sizeHintForRow(int Row) const override { return QListWidget::sizeHintForRow(Row); }
  int sizeHintForColumn(int Column) const override { return QListWidget::sizeHintForColumn(Column); }
  QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& Index) const override
  {
    return QListWidget::itemDelegateForIndex(Index);
  }
  void reset() override { QListWidget::reset(); }
  void setRootIndex(const QModelIndex& Index) override { QListWidget::setRootIndex(Index); }
  void doItemsLayout() override { QListWidget::doItemsLayout(); }
  void selectAll() override { QListWidget::selectAll(); }

protected:
  QStringList mimeTypes() const override { return QListWidget::mimeTypes(); }
  // The caller owns the object returned, as with Qt's own function.
  QMimeData* mimeData(const QList<QListWidgetItem*>& Items) const override { return QListWidget::mimeData(Items); }
  // This is the list widget's own form, with a single row index; the model's function of that name
  // takes row, column and parent, and is a different one.
  bool dropMimeData(int Index, const QMimeData* Data, Qt::DropAction Action) override
  {
    return QListWidget::dropMimeData(Index, Data, Action);
  }
  Qt::DropActions supportedDropActions() const override { return QListWidget::supportedDropActions(); }
  // Called when the model reports changed items. An empty Roles means that any role may have
  // changed, so the default must stay empty.
  void dataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight,
                   const QList<int>& Roles = QList<int>()) override
  {
    QListWidget::dataChanged(TopLeft, BottomRight, Roles);
  }
  void rowsInserted(const QModelIndex& Parent, int Start, int End) override
  {
    QListWidget::rowsInserted(Parent, Start, End);
  }
  void rowsAboutToBeRemoved(const QModelIndex& Parent, int Start, int End) override
  {
    QListWidget::rowsAboutToBeRemoved(Parent, Start, End);
  }
  void selectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected) override
  {
    QListWidget::selectionChanged(Selected, Deselected);
  }
  void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override
  {
    QListWidget::currentChanged(Current, Previous);
  }
  void updateEditorData() override { QListWidget::updateEditorData(); }
  void updateEditorGeometries() override { QListWidget::updateEditorGeometries(); }
  void updateGeometries() override { QListWidget::updateGeometries(); }
  void verticalScrollbarAction(int Action) override { QListWidget::verticalScrollbarAction(Action); }
  void horizontalScrollbarAction(int Action) override { QListWidget::horizontalScrollbarAction(Action); }
  void verticalScrollbarValueChanged(int Value) override { QListWidget::verticalScrollbarValueChanged(Value); }
  void horizontalScrollbarValueChanged(int Value) override { QListWidget::horizontalScrollbarValueChanged(Value); }
  // The delegate's closeEditor signal is connected to this slot of the base class. Slots are
  // called virtually, so the signal arrives here first and then goes on to Qt; commitData and
  // editorDestroyed work the same way.
  void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override
  {
    QListWidget::closeEditor(Editor, Hint);
  }
  void commitData(QWidget* Editor) override { QListWidget::commitData(Editor); }
  void editorDestroyed(QObject* Editor) override { QListWidget::editorDestroyed(Editor); }
  QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override
  {
    return QListWidget::moveCursor(Action, Modifiers);
  }
  int horizontalOffset() const override { return QListWidget::horizontalOffset(); }
  int verticalOffset() const override { return QListWidget::verticalOffset(); }
  bool isIndexHidden(const QModelIndex& Index) const override { return QListWidget::isIndexHidden(Index); }
  void setSelection(const QRect& Rect, QItemSelectionModel::SelectionFlags Command) override
  {
    QListWidget::setSelection(Rect, Command);
  }
  QRegion visualRegionForSelection(const QItemSelection& Selection) const override
  {
    return QListWidget::visualRegionForSelection(Selection);
  }
  QModelIndexList selectedIndexes() const override { return QListWidget::selectedIndexes(); }
  // Declaring this overload hides the public edit(index) of QAbstractItemView for callers that
  // hold this class; through a QListWidget pointer it is still found.
  bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* e) override
  {
    return QListWidget::edit(Index, Trigger, e);
  }
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                       const QEvent* e = nullptr) const override
  {
    return QListWidget::selectionCommand(Index, e);
  }
  void startDrag(Qt::DropActions Actions) override { QListWidget::startDrag(Actions); }
  void initViewItemOption(QStyleOptionViewItem* Option) const override { QListWidget::initViewItemOption(Option); }
  // Events of the viewport, the inner widget that shows the items, come through here rather than
  // through event().
  bool viewportEvent(QEvent* e) override { return QListWidget::viewportEvent(e); }
  // The shared block has no paintEvent, changeEvent or eventFilter, so they are spelled out here.
  // The event concerns the viewport: a subclass that draws must open its painter on viewport(),
  // not on the list.
  void paintEvent(QPaintEvent* e) override { QListWidget::paintEvent(e); }
  void changeEvent(QEvent* e) override { QListWidget::changeEvent(e); }
  bool eventFilter(QObject* Object, QEvent* e) override { return QListWidget::eventFilter(Object, e); }
  void scrollContentsBy(int Dx, int Dy) override { QListWidget::scrollContentsBy(Dx, Dy); }
  QSize viewportSizeHint() const override { return QListWidget::viewportSizeHint(); }
};

// A delegate is a QObject but no widget, so the shared widget block does not fit it (there is no
// paintEngine to call, for one) and the meta-object functions are written out too.
class TLateBoundDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  const QMetaObject* metaObject() const override { return QStyledItemDelegate::metaObject(); }
  void* qt_metacast(const char* Name) override { return QStyledItemDelegate::qt_metacast(Name); }
  // Qt's result is returned unchanged: the class adds no signals, slots or properties of its own
  // that would have to be counted off the id.
  int qt_metacall(QMetaObject::Call Call, int Id, void** Args) override
  {
    return QStyledItemDelegate::qt_metacall(Call, Id, Args);
  }
  // Qt's paint fills its option through the virtual initStyleOption, which takes the text from
  // displayText. Overriding just one of those two in a subclass therefore changes what is drawn,
  // and sizeHint follows since it fills its option the same way.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::paint(Painter, Option, Index);
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    return QStyledItemDelegate::sizeHint(Option, Index);
  }
  // An edit begins here; updateEditorGeometry and setEditorData then place and fill the editor,
  // setModelData writes the value back on commit, and destroyEditor comes last.
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
  }
  void destroyEditor(QWidget* Editor, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::destroyEditor(Editor, Index);
  }
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::setEditorData(Editor, Index);
  }
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::setModelData(Editor, Model, Index);
  }
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option,
                            const QModelIndex& Index) const override
  {
    QStyledItemDelegate::updateEditorGeometry(Editor, Option, Index);
  }
  QString displayText(const QVariant& Value, const QLocale& Locale) const override
  {
    return QStyledItemDelegate::displayText(Value, Locale);
  }
  // Not const, unlike most functions above, and neither is editorEvent. The qualifier is part of
  // the signature: adding const would make it another function, which `override` refuses.
  bool helpEvent(QHelpEvent* e, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                 const QModelIndex& Index) override
  {
    return QStyledItemDelegate::helpEvent(e, View, Option, Index);
  }
  QList<int> paintingRoles() const override { return QStyledItemDelegate::paintingRoles(); }

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::initStyleOption(Option, Index);
  }
  // The view installs the delegate as event filter on an open editor, so the keys that commit or
  // cancel an edit pass through here.
  bool eventFilter(QObject* Object, QEvent* e) override { return QStyledItemDelegate::eventFilter(Object, e); }
  bool editorEvent(QEvent* e, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
                   const QModelIndex& Index) override
  {
    return QStyledItemDelegate::editorEvent(e, Model, Option, Index);
  }
};
