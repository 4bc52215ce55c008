#pragma once
// A Qt widget class with each of its virtual functions overridden by one that calls
// the function it overrides. Private to vcl/.
//
// A subclass's vtable holds every virtual function it inherits. Each one that points
// at Qt's own is a symbol the loader looks up in Qt's libraries whenever a program
// holding the class starts: the handles named close to three hundred, of which a
// program that starts and paints a form calls some fifty. Overridden here, the vtable
// points into this library, and a call on to Qt goes through the procedure linkage
// table, which the loader binds the first time it is taken.

#include <QSize>
#include <QVariant>
#include <QWidget>

template <class Base>
class TLateBound : public Base {
public:
  using Base::Base;

  int devType() const override { return Base::devType(); }
  QPaintEngine* paintEngine() const override { return Base::paintEngine(); }
  void setVisible(bool Visible) override { Base::setVisible(Visible); }
  QSize sizeHint() const override { return Base::sizeHint(); }
  QSize minimumSizeHint() const override { return Base::minimumSizeHint(); }
  int heightForWidth(int Width) const override { return Base::heightForWidth(Width); }
  bool hasHeightForWidth() const override { return Base::hasHeightForWidth(); }
  QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override { return Base::inputMethodQuery(Query); }
  bool eventFilter(QObject* Watched, QEvent* e) override { return Base::eventFilter(Watched, e); }

protected:
  bool event(QEvent* e) override { return Base::event(e); }
  void mousePressEvent(QMouseEvent* e) override { Base::mousePressEvent(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Base::mouseReleaseEvent(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Base::mouseDoubleClickEvent(e); }
  void mouseMoveEvent(QMouseEvent* e) override { Base::mouseMoveEvent(e); }
  void wheelEvent(QWheelEvent* e) override { Base::wheelEvent(e); }
  void keyPressEvent(QKeyEvent* e) override { Base::keyPressEvent(e); }
  void keyReleaseEvent(QKeyEvent* e) override { Base::keyReleaseEvent(e); }
  void focusInEvent(QFocusEvent* e) override { Base::focusInEvent(e); }
  void focusOutEvent(QFocusEvent* e) override { Base::focusOutEvent(e); }
  void enterEvent(QEnterEvent* e) override { Base::enterEvent(e); }
  void leaveEvent(QEvent* e) override { Base::leaveEvent(e); }
  void paintEvent(QPaintEvent* e) override { Base::paintEvent(e); }
  void moveEvent(QMoveEvent* e) override { Base::moveEvent(e); }
  void resizeEvent(QResizeEvent* e) override { Base::resizeEvent(e); }
  void closeEvent(QCloseEvent* e) override { Base::closeEvent(e); }
  void contextMenuEvent(QContextMenuEvent* e) override { Base::contextMenuEvent(e); }
  void tabletEvent(QTabletEvent* e) override { Base::tabletEvent(e); }
  void actionEvent(QActionEvent* e) override { Base::actionEvent(e); }
  void dragEnterEvent(QDragEnterEvent* e) override { Base::dragEnterEvent(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { Base::dragMoveEvent(e); }
  void dragLeaveEvent(QDragLeaveEvent* e) override { Base::dragLeaveEvent(e); }
  void dropEvent(QDropEvent* e) override { Base::dropEvent(e); }
  void showEvent(QShowEvent* e) override { Base::showEvent(e); }
  void hideEvent(QHideEvent* e) override { Base::hideEvent(e); }
  bool nativeEvent(const QByteArray& Type, void* Message, qintptr* Result) override
  {
    return Base::nativeEvent(Type, Message, Result);
  }
  void changeEvent(QEvent* e) override { Base::changeEvent(e); }
  void inputMethodEvent(QInputMethodEvent* e) override { Base::inputMethodEvent(e); }
  bool focusNextPrevChild(bool Next) override { return Base::focusNextPrevChild(Next); }
  int metric(QPaintDevice::PaintDeviceMetric Metric) const override { return Base::metric(Metric); }
  void initPainter(QPainter* Painter) const override { Base::initPainter(Painter); }
  QPaintDevice* redirected(QPoint* Offset) const override { return Base::redirected(Offset); }
  QPainter* sharedPainter() const override { return Base::sharedPainter(); }
  void timerEvent(QTimerEvent* e) override { Base::timerEvent(e); }
  void childEvent(QChildEvent* e) override { Base::childEvent(e); }
  void customEvent(QEvent* e) override { Base::customEvent(e); }
  void connectNotify(const QMetaMethod& Signal) override { Base::connectNotify(Signal); }
  void disconnectNotify(const QMetaMethod& Signal) override { Base::disconnectNotify(Signal); }
};
