#pragma once
// A Qt widget class with the virtual functions that starting a program and painting
// its forms do not call overridden by ones that call the functions they override.
// Private to vcl/.
//
// A subclass's vtable holds every virtual function it inherits. Each one that points
// at Qt's own is a symbol the loader looks up in Qt's libraries whenever a program
// holding the class starts: the handles named close to three hundred, of which a
// program that starts and paints a form calls some fifty. Overridden here, the vtable
// points into this library, and a call on to Qt goes through the procedure linkage
// table, which the loader binds the first time it is taken. Such a first call costs
// more than the lookup at load (the resolver saves and restores the vector
// registers), so the functions called on the way to the first paint (events of
// showing, painting, resizing and moving, the paint device's metrics) are left as
// they are, unless every class made from this one at start overrides them again
// (the handles do: controls_p.h).
//
// A class between a Qt class and the one a program makes has a vtable of its own too,
// which its constructor and destructor use, and which the loader relocates as well:
// an entry it leaves pointing at Qt costs a lookup even where the class made from it
// overrides the function. So the overrides are a block that a class deriving from a
// Qt class directly can take in whole (latebound_list_p.h), rather than only a base.

#include <QSize>
#include <QVariant>
#include <QWidget>

// The overrides, for the body of a class deriving from Base, a Qt widget class.
#define VCL_LATE_BOUND_WIDGET(Base)                                                                                    \
public:                                                                                                                \
  QPaintEngine* paintEngine() const override { return Base::paintEngine(); }                                           \
  int qt_metacall(QMetaObject::Call Call, int Id, void** Args) override { return Base::qt_metacall(Call, Id, Args); }  \
  QSize sizeHint() const override { return Base::sizeHint(); }                                                         \
  QSize minimumSizeHint() const override { return Base::minimumSizeHint(); }                                           \
  int heightForWidth(int Width) const override { return Base::heightForWidth(Width); }                                 \
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override { return Base::inputMethodQuery(Query); }       \
                                                                                                                       \
protected:                                                                                                             \
  bool event(QEvent* e) override { return Base::event(e); }                                                            \
  void mousePressEvent(QMouseEvent* e) override { Base::mousePressEvent(e); }                                          \
  void mouseReleaseEvent(QMouseEvent* e) override { Base::mouseReleaseEvent(e); }                                      \
  void mouseDoubleClickEvent(QMouseEvent* e) override { Base::mouseDoubleClickEvent(e); }                              \
  void mouseMoveEvent(QMouseEvent* e) override { Base::mouseMoveEvent(e); }                                            \
  void wheelEvent(QWheelEvent* e) override { Base::wheelEvent(e); }                                                    \
  void keyPressEvent(QKeyEvent* e) override { Base::keyPressEvent(e); }                                                \
  void keyReleaseEvent(QKeyEvent* e) override { Base::keyReleaseEvent(e); }                                            \
  void focusInEvent(QFocusEvent* e) override { Base::focusInEvent(e); }                                                \
  void focusOutEvent(QFocusEvent* e) override { Base::focusOutEvent(e); }                                              \
  void enterEvent(QEnterEvent* e) override { Base::enterEvent(e); }                                                    \
  void leaveEvent(QEvent* e) override { Base::leaveEvent(e); }                                                         \
  void moveEvent(QMoveEvent* e) override { Base::moveEvent(e); }                                                       \
  void resizeEvent(QResizeEvent* e) override { Base::resizeEvent(e); }                                                 \
  void closeEvent(QCloseEvent* e) override { Base::closeEvent(e); }                                                    \
  void contextMenuEvent(QContextMenuEvent* e) override { Base::contextMenuEvent(e); }                                  \
  void tabletEvent(QTabletEvent* e) override { Base::tabletEvent(e); }                                                 \
  void actionEvent(QActionEvent* e) override { Base::actionEvent(e); }                                                 \
  void dragEnterEvent(QDragEnterEvent* e) override { Base::dragEnterEvent(e); }                                        \
  void dragMoveEvent(QDragMoveEvent* e) override { Base::dragMoveEvent(e); }                                           \
  void dragLeaveEvent(QDragLeaveEvent* e) override { Base::dragLeaveEvent(e); }                                        \
  void dropEvent(QDropEvent* e) override { Base::dropEvent(e); }                                                       \
  bool nativeEvent(const QByteArray& Type, void* Message, qintptr* Result) override                                    \
  {                                                                                                                    \
    return Base::nativeEvent(Type, Message, Result);                                                                   \
  }                                                                                                                    \
  void inputMethodEvent(QInputMethodEvent* e) override { Base::inputMethodEvent(e); }                                  \
  bool focusNextPrevChild(bool Next) override { return Base::focusNextPrevChild(Next); }                               \
  void timerEvent(QTimerEvent* e) override { Base::timerEvent(e); }                                                    \
  void childEvent(QChildEvent* e) override { Base::childEvent(e); }                                                    \
  void customEvent(QEvent* e) override { Base::customEvent(e); }

template <class Base>
class TLateBound : public Base {
public:
  using Base::Base;
  VCL_LATE_BOUND_WIDGET(Base)
};
