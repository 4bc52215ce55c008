#include <QtTest>

#include "clock.h"
#include "sysutils.h"

class tst_SysUtils : public QObject {
  Q_OBJECT
private slots:
  void strToInt_data();
  void strToInt();
  void strToIntError_data();
  void strToIntError();
  void timeToStr_data();
  void timeToStr();
  void timeToStrRefusesWhatIsNoTime();
  void nowIsTheLocalTime();
  void nowFollowsTheDrivenClock();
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

void tst_SysUtils::timeToStr_data()
{
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("midnight") << 0.0 << "00:00:00";
  QTest::newRow("noon") << 0.5 << "12:00:00";
  QTest::newRow("a date's evening") << 45000.75 << "18:00:00";
  QTest::newRow("seconds") << (3600.0 + 2 * 60 + 3) / 86400.0 << "01:02:03";
  QTest::newRow("rounds to the second") << 59.6 / 86400.0 << "00:01:00";
  QTest::newRow("just before midnight rounds to it") << 0.9999999 << "00:00:00";
  QTest::newRow("before the epoch") << -1.25 << "06:00:00";
}

void tst_SysUtils::timeToStr()
{
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(TimeToStr(value)), text);
}

void tst_SysUtils::timeToStrRefusesWhatIsNoTime()
{
  QVERIFY_THROWS_EXCEPTION(EConvertError, TimeToStr(std::numeric_limits<double>::quiet_NaN()));
  QVERIFY_THROWS_EXCEPTION(EConvertError, TimeToStr(std::numeric_limits<double>::infinity()));
}

void tst_SysUtils::nowIsTheLocalTime()
{
  const QDateTime before = QDateTime::currentDateTime();
  const TDateTime now = Now();
  const QDateTime after = QDateTime::currentDateTime();
  const auto days = [](const QDateTime& t) {
    return QDate(1899, 12, 30).daysTo(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
  };
  // A millisecond either side for the rounding of the reading.
  QVERIFY(now >= days(before) - 1 / 86400000.0);
  QVERIFY(now <= days(after) + 1 / 86400000.0);
}

void tst_SysUtils::nowFollowsTheDrivenClock()
{
  TClock::Drive();
  const TDateTime start = Now();
  QCOMPARE(Now(), start);
  TClock::Advance(90500);
  QCOMPARE(qRound64((Now() - start) * 86400000.0), qint64(90500));
  TClock::Real();
}

QTEST_GUILESS_MAIN(tst_SysUtils)
#include "tst_sysutils.moc"
