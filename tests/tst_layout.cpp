#include <QtTest>
class tst_Layout : public QObject {
  Q_OBJECT
private slots:
  void nothing() {}
};
QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
