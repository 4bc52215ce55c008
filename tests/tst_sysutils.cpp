#include <QtTest>

#include "sysutils.h"

class tst_SysUtils : public QObject {
  Q_OBJECT
private slots:
  void strToInt_data();
  void strToInt();
  void strToIntError_data();
  void strToIntError();
};

void tst_SysUtils::strToInt_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");
  QTest::newRow("decimal") << "42" << 42;
  QTest::newRow("leading zero") << "07" << 7;
  QTest::newRow("plus sign") << "+5" << 5;
  QTest::newRow("minus sign") << "-1" << -1;
  QTest::newRow("hex") << "$2" << 2;
  QTest::newRow("hex mixed case") << "$fF" << 255;
  QTest::newRow("negative hex") << "-$10" << -16;
  QTest::newRow("max") << "2147483647" << 2147483647;
  QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1);
  QTest::newRow("hex max") << "$7FFFFFFF" << 2147483647;
}

void tst_SysUtils::strToInt()
{
  QFETCH(QString, text);
  QFETCH(int, value);
  QCOMPARE(StrToInt(text.toStdString()), value);
}

void tst_SysUtils::strToIntError_data()
{
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << "";
  QTest::newRow("letters") << "abc";
  QTest::newRow("sign only") << "-";
  QTest::newRow("dollar only") << "$";
  QTest::newRow("trailing blank") << "12 ";
  QTest::newRow("leading blank") << " 12";
  QTest::newRow("overflow") << "2147483648";
  QTest::newRow("underflow") << "-2147483649";
  QTest::newRow("huge") << "99999999999999999999999999";
  QTest::newRow("hex overflow") << "$80000000";
  QTest::newRow("c hex") << "0x10";
  QTest::newRow("decimal point") << "1.5";
  // The message once ended at the NUL: what() is a C string.
  QTest::newRow("NUL in the middle") << QString("1") + QChar(0) + "2";
}

void tst_SysUtils::strToIntError()
{
  QFETCH(QString, text);
  try {
    StrToInt(text.toStdString());
    QFAIL("no exception");
  } catch (const EConvertError& e) {
    QCOMPARE(QString::fromStdString(e.Message()), QString("'%1' is not a valid integer value").arg(text));
  }
}

QTEST_GUILESS_MAIN(tst_SysUtils)
#include "tst_sysutils.moc"
