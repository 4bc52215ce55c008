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
// they are.

#include <QSize>
#include <QVariant>
#include <QWidget>

template <class Base>
class TLateBound : public Base {
public:
  using Base::Base;

  QPaintEngine* paintEngine() const override { return Base::paintEngine(); }
  QSize sizeHint() const override { return Base::sizeHint(); }
  int heightForWidth(int Width) const override { return Base::heightForWidth(Width); }
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override { return Base::inputMethodQuery(Query); }

protected:
  void mousePressEvent(QMouseEvent* e) override { Base::mousePressEvent(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Base::mouseReleaseEvent(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Base::mouseDoubleClickEvent(e); }
  void mouseMoveEvent(QMouseEvent* e) override { Base::mouseMoveEvent(e); }
  void wheelEvent(QWheelEvent* e) override { Base::wheelEvent(e); }
  void keyPressEvent(QKeyEvent* e) override { Base::keyPressEvent(e); }
  void keyReleaseEvent(QKeyEvent* e) override { Base::keyReleaseEvent(e); }
  void focusOutEvent(QFocusEvent* e) override { Base::focusOutEvent(e); }
  void enterEvent(QEnterEvent* e) override { Base::enterEvent(e); }
  void leaveEvent(QEvent* e) override { Base::leaveEvent(e); }
  void closeEvent(QCloseEvent* e) override { Base::closeEvent(e); }
  void contextMenuEvent(QContextMenuEvent* e) override { Base::contextMenuEvent(e); }
  void tabletEvent(QTabletEvent* e) override { Base::tabletEvent(e); }
  void actionEvent(QActionEvent* e) override { Base::actionEvent(e); }
  void dragEnterEvent(QDragEnterEvent* e) override { Base::dragEnterEvent(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { Base::dragMoveEvent(e); }
  void dragLeaveEvent(QDragLeaveEvent* e) override { Base::dragLeaveEvent(e); }
  void dropEvent(QDropEvent* e) override { Base::dropEvent(e); }
  bool nativeEvent(const QByteArray& Type, void* Message, qintptr* Result) override
  {
    return Base::nativeEvent(Type, Message, Result);
  }
  void inputMethodEvent(QInputMethodEvent* e) override { Base::inputMethodEvent(e); }
  bool focusNextPrevChild(bool Next) override { return Base::focusNextPrevChild(Next); }
  void timerEvent(QTimerEvent* e) override { Base::timerEvent(e); }
  void childEvent(QChildEvent* e) override { Base::childEvent(e); }
  void customEvent(QEvent* e) override { Base::customEvent(e); }
};
