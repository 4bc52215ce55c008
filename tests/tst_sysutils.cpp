/*
 * Feeds tables of input and expected output to the number, text, identifier, UTF-8 and time
 * helpers and compares what comes back. Most checks come as a pair: a data slot fills named rows,
 * and Qt Test then runs its partner once per row, which fetches the columns by name. Texts travel
 * in the tables as QString and become UTF-8 std::string only at the call, so results are compared
 * by length and not cut at a NUL. The rows sit mainly on the limits, where a small change in a
 * helper would show first. The clock is the one state shared with the rest of the process: the
 * last test drives it and hands it back.
 */
#include <QtTest>

#include "clock.h"
#include "sysutils.h"
#include "utf8.h"

// Qt Test finds the slots by name and runs them in the order declared here. A data slot is tied to
// its test only by the _data ending, so the two must be renamed together or QFETCH finds no
// column.
class tst_SysUtils : public QObject {
  Q_OBJECT
private slots:
  void strToInt_data();
  void strToInt();
  void strToIntError_data();
  void strToIntError();
  void parseInteger_data();
  void parseInteger();
  void sameText_data();
  void sameText();
  void caseOfAsciiOnly();
  void isValidIdent_data();
  void isValidIdent();
  void splitString();
  void utf8RoundTrip_data();
  void utf8RoundTrip();
  void utf8BytesThatAreNoCharacter_data();
  void utf8BytesThatAreNoCharacter();
  void utf8Prefix_data();
  void utf8Prefix();
  void exceptionMessage();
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
  // The sign stands before the dollar and applies to the finished value: $10 is 16, so the result
  // is -16.
  QTest::newRow("negative hex") << "-$10" << -16;
  QTest::newRow("max") << "2147483647" << 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int, which would give the plain
  // literal a wider type than the int column takes.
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
  // $80000000 is 2147483648, one past the largest int. It must be refused and not read as the bit
  // pattern of the smallest one.
  QTest::newRow("hex overflow") << "$80000000";
  QTest::newRow("c hex") << "0x10";
  QTest::newRow("decimal point") << "1.5";
  // The message once ended at the NUL: what() is a C string.
  QTest::newRow("NUL in the middle") << QString("1") + QChar(0) + "2";
}

// The message has to quote the whole input, blanks and NUL included, so it is read through
// Message() and compared as a counted string. An exception of another type is not caught here and
// fails the test too.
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

// Rows that must fail expect the value 0, which is what the test sets before the call, so a failed
// parse may not leave a partial number behind.
void tst_SysUtils::parseInteger_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("min");
  QTest::addColumn<qint64>("max");
  QTest::addColumn<int>("result");
  QTest::addColumn<qint64>("value");
  const qint64 lo = std::numeric_limits<qint64>::min(), hi = std::numeric_limits<qint64>::max();
  // The enumerators go into the table as int, so the column needs no metatype of its own.
  const int ok = int(TIntParse::Ok), no = int(TIntParse::NotANumber), out = int(TIntParse::OutOfRange);
  QTest::newRow("64-bit max") << "9223372036854775807" << lo << hi << ok << hi;
  QTest::newRow("64-bit min") << "-9223372036854775808" << lo << hi << ok << lo;
  QTest::newRow("one past 64-bit max") << "9223372036854775808" << lo << hi << out << qint64(0);
  QTest::newRow("one past 64-bit min") << "-9223372036854775809" << lo << hi << out << qint64(0);
  // The magnitude is 2^63, one more than the positive limit, and is in range only because of the
  // minus sign. The limit therefore depends on the sign.
  QTest::newRow("hex 64-bit min") << "-$8000000000000000" << lo << hi << ok << lo;
  QTest::newRow("many digits") << "123456789012345678901234567890" << lo << hi << out << qint64(0);
  // A bad character outranks overflow: the parser has to go on looking at the text after the
  // number has grown too large, or this would be reported as out of range.
  QTest::newRow("too large, then no digit") << "123456789012345678901234567890x" << lo << hi << no << qint64(0);
  QTest::newRow("within a small range") << "255" << qint64(0) << qint64(255) << ok << qint64(255);
  QTest::newRow("above a small range") << "256" << qint64(0) << qint64(255) << out << qint64(0);
  QTest::newRow("below a range from 0") << "-1" << qint64(0) << qint64(255) << out << qint64(0);
  // A minus sign alone does not put a number below a range that starts at 0; the value decides.
  QTest::newRow("minus zero") << "-0" << qint64(0) << qint64(255) << ok << qint64(0);
  QTest::newRow("hex digit in decimal") << "1f" << lo << hi << no << qint64(0);
  QTest::newRow("sign twice") << "--1" << lo << hi << no << qint64(0);
}

void tst_SysUtils::parseInteger()
{
  QFETCH(QString, text);
  QFETCH(qint64, min);
  QFETCH(qint64, max);
  QFETCH(int, result);
  QFETCH(qint64, value);
  std::int64_t v = 0;
  QCOMPARE(int(ParseInteger(text.toStdString(), min, max, v)), result);
  QCOMPARE(qint64(v), value);
}

void tst_SysUtils::sameText_data()
{
  QTest::addColumn<QString>("a");
  QTest::addColumn<QString>("b");
  QTest::addColumn<bool>("same");
  QTest::newRow("cases differ") << "TPanel"
                                << "tpanel" << true;
  QTest::newRow("digits and underscore") << "Edit_1"
                                         << "EDIT_1" << true;
  QTest::newRow("lengths differ") << "Herald"
                                  << "Herald1" << false;
  QTest::newRow("letters differ") << "Herald"
                                  << "Heralt" << false;
  QTest::newRow("both empty") << ""
                              << "" << true;
  // Only ASCII letters fold: other bytes compare as they are.
  QTest::newRow("beyond ASCII") << QString::fromUtf8("\u00c4") << QString::fromUtf8("\u00e4") << false;
  // These two are 0x40 and 0x60, as far apart as A (0x41) and a (0x61). Folding by that one bit
  // without checking for a letter would make them equal.
  QTest::newRow("@ is not `") << "@"
                              << "`" << false;
}

void tst_SysUtils::sameText()
{
  QFETCH(QString, a);
  QFETCH(QString, b);
  QFETCH(bool, same);
  QCOMPARE(SameText(a.toStdString(), b.toStdString()), same);
  // The comparison must give the same answer with its arguments swapped.
  QCOMPARE(SameText(b.toStdString(), a.toStdString()), same);
}

void tst_SysUtils::isValidIdent_data()
{
  QTest::addColumn<QString>("ident");
  QTest::addColumn<bool>("plain");  // without dots
  QTest::addColumn<bool>("dotted"); // with AllowDots
  QTest::newRow("letters and digits") << "Button1" << true << true;
  QTest::newRow("underscore first") << "_x" << true << true;
  QTest::newRow("Cyrillic") << QString::fromUtf8("Кнопка1") << true << true;
  QTest::newRow("CJK") << QString::fromUtf8("ボタン") << true << true;
  QTest::newRow("empty") << "" << false << false;
  QTest::newRow("digit first") << "1Button" << false << false;
  QTest::newRow("blank") << "a b" << false << false;
  QTest::newRow("dotted") << "DataModule1.Table1" << false << true;
  // With dots allowed, each part between them must be an identifier by itself: here the last part
  // is empty, in the next row the middle one is, and in the last a part starts with a digit.
  QTest::newRow("dot at the end") << "Font." << false << false;
  QTest::newRow("two dots") << "a..b" << false << false;
  QTest::newRow("digit after a dot") << "a.1" << false << false;
}

void tst_SysUtils::isValidIdent()
{
  QFETCH(QString, ident);
  QFETCH(bool, plain);
  QFETCH(bool, dotted);
  QCOMPARE(IsValidIdent(ident.toStdString()), plain);
  QCOMPARE(IsValidIdent(ident.toStdString(), true), dotted);
}

// There is one part more than there are separators, and empty parts are kept: the two dots of
// ".a." give three parts, and an empty text gives one empty part, not none.
void tst_SysUtils::splitString()
{
  QCOMPARE(SplitString("Font.Color", '.'), std::vector<String>({"Font", "Color"}));
  QCOMPARE(SplitString("Caption", '.'), std::vector<String>({"Caption"}));
  QCOMPARE(SplitString("", '.'), std::vector<String>({""}));
  QCOMPARE(SplitString(".a.", '.'), std::vector<String>({"", "a", ""}));
}

void tst_SysUtils::caseOfAsciiOnly()
{
  // The bytes C3 A4 are a-umlaut, whose capital is C3 84, and the brackets lie just past Z. Both
  // would change if case were folded by a bit or by a Latin-1 table.
  const String mixed = "Herald_1 \xC3\xA4[]";
  QCOMPARE(UpperCase(mixed), String("HERALD_1 \xC3\xA4[]"));
  QCOMPARE(LowerCase(mixed), String("herald_1 \xC3\xA4[]"));
}

void tst_SysUtils::utf8RoundTrip_data()
{
  QTest::addColumn<uint>("codePoint");
  QTest::addColumn<int>("length");
  QTest::newRow("ASCII") << 0x41u << 1;
  QTest::newRow("NUL") << 0u << 1;
  QTest::newRow("two bytes, lowest") << 0x80u << 2;
  QTest::newRow("a-umlaut") << 0xE4u << 2;
  QTest::newRow("three bytes, lowest") << 0x800u << 3;
  QTest::newRow("euro sign") << 0x20ACu << 3;
  QTest::newRow("last before the surrogates") << 0xD7FFu << 3;
  QTest::newRow("four bytes, lowest") << 0x10000u << 4;
  QTest::newRow("last code point") << 0x10FFFFu << 4;
}

// Qt's own conversion serves as the second opinion on the bytes before they are decoded again, so
// an encoder and decoder that share a mistake do not pass. The length of 1 given to fromUcs4 keeps
// code point 0 from being taken as the end of the text.
void tst_SysUtils::utf8RoundTrip()
{
  QFETCH(uint, codePoint);
  QFETCH(int, length);
  String s;
  Utf8Append(s, codePoint);
  QCOMPARE(int(s.size()), length);
  QCOMPARE(QString::fromStdString(s), QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1));
  QCOMPARE(int(Utf8SequenceLength(s, 0)), length);
  std::size_t i = 0;
  QCOMPARE(uint(Utf8Next(s, i)), codePoint);
  QCOMPARE(int(i), length);
}

// Bytes that start no well-formed sequence read as their Latin-1 characters, one at
// a time.
void tst_SysUtils::utf8BytesThatAreNoCharacter_data()
{
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("continuation byte") << QByteArray("\x80");
  QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
  QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\x80");
  QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
  // These bytes would decode to 0x110000, one past the last code point 0x10FFFF.
  QTest::newRow("past the last code point") << QByteArray("\xF4\x90\x80\x80");
  QTest::newRow("cut short") << QByteArray("\xE2\x82");
  QTest::newRow("no lead byte") << QByteArray("\xFF");
}

void tst_SysUtils::utf8BytesThatAreNoCharacter()
{
  QFETCH(QByteArray, bytes);
  const std::string_view s(bytes.constData(), std::size_t(bytes.size()));
  QCOMPARE(int(Utf8SequenceLength(s, 0)), 0);
  std::size_t i = 0;
  // The cast goes through unsigned char because plain char may be signed: byte 0x80 would
  // otherwise widen to 0xFFFFFF80. The index moves by one byte even where the lead byte announces
  // more, so E2 82 reads as E2 and leaves 82 for the next call.
  QCOMPARE(uint(Utf8Next(s, i)), uint(static_cast<unsigned char>(bytes[0])));
  QCOMPARE(int(i), 1);
}

// The limit counts characters while the helper returns bytes: one character of the two-emoji text
// is 4 bytes, though it takes two QChars in a QString.
void tst_SysUtils::utf8Prefix_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("characters");
  QTest::addColumn<QString>("prefix");
  QTest::newRow("shorter") << "abc" << 5 << "abc";
  QTest::newRow("exact") << "abc" << 3 << "abc";
  QTest::newRow("cut ASCII") << "abcdef" << 4 << "abcd";
  QTest::newRow("cut before a two-byte character") << QString::fromUtf8("ab\u00e4") << 2 << "ab";
  QTest::newRow("keeps a four-byte character whole")
      << QString::fromUtf8("\U0001F600\U0001F600") << 1 << QString::fromUtf8("\U0001F600");
  QTest::newRow("none") << "abc" << 0 << "";
}

void tst_SysUtils::utf8Prefix()
{
  QFETCH(QString, text);
  QFETCH(int, characters);
  QFETCH(QString, prefix);
  const String s = text.toStdString();
  QCOMPARE(QString::fromStdString(s.substr(0, Utf8PrefixLength(s, std::size_t(characters)))), prefix);
}

void tst_SysUtils::exceptionMessage()
{
  // The length is 6 + 1 + 5 bytes and has to be given, as construction from the bare literal would
  // stop at the NUL.
  const String withNul("before\0after", 12);
  QCOMPARE(ExceptionMessage(EConvertError(withNul)), withNul);
  QCOMPARE(ExceptionMessage(std::runtime_error("plain")), String("plain"));
}

// The value counts days and its fraction is the time of day, so 45000.75 is 18 hours into its day.
// Rounding up to a full day wraps to 00:00:00 and does not show 24:00:00. Before the epoch the
// fraction still counts forward: -1.25 is a quarter of a day, 06:00:00, not 18:00:00.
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

// Now() is read between two readings of Qt's local clock and must lie between them, so the test
// needs no guess at how long the call takes.
void tst_SysUtils::nowIsTheLocalTime()
{
  const QDateTime before = QDateTime::currentDateTime();
  const TDateTime now = Now();
  const QDateTime after = QDateTime::currentDateTime();
  // Day 0 is 30 December 1899 and the time of day is added as a fraction: noon on 1 January 1900
  // gives 2.5.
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
  // A driven clock stands still until it is advanced, so two readings are exactly equal.
  QCOMPARE(Now(), start);
  TClock::Advance(90500);
  // The difference of two day counts is a double that seldom holds whole milliseconds exactly,
  // hence the rounding before the comparison.
  QCOMPARE(qRound64((Now() - start) * 86400000.0), qint64(90500));
  TClock::Real();
}

// Nothing here needs a window, so the test runs on a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(tst_SysUtils)
#include "tst_sysutils.moc"
