/*
 * Runs the formconvert program as a separate process and judges it by its exit code, its standard
 * output and error, and the files it leaves behind. Tests go through Run, which hands back those
 * results in a TRun, while ReadAll and WriteAll set up and inspect files. The _data slots supply
 * rows that the slot of the same name fetches one at a time. Working files live in one temporary
 * folder that the tests share, so a test writes its inputs before it runs the program.
 */
#include <QtTest>

#include "programrun.h"

// The formconvert program, run as a user runs it.

namespace {

TRun Run(const QStringList& Args) { return RunProgram(QStringLiteral(FORMCONVERT_PATH), Args); }

} // namespace

class tst_FormConvert : public QObject {
  Q_OBJECT
private slots:
  void roundTrips_data();
  void roundTrips();
  void standardOutput();
  void inPlace();
  void errors_data();
  void errors();
  void usage_data();
  void usage();

private:
  // Lives as long as the test object, so files stay from one row or test to the next. The checks
  // for leftover files match on "inplace" and "tmp": another test using such a name here would
  // break them.
  QTemporaryDir FDir;
};

void tst_FormConvert::roundTrips_data()
{
  QTest::addColumn<QString>("file");
  const QDir dir(QStringLiteral(TEST_DATA_DIR "/forms"));
  // One row per fixture, so a .dfm file added to the folder is tested without a change here.
  for (const QString& f : dir.entryList({"*.dfm"}, QDir::Files, QDir::Name))
    QTest::newRow(qPrintable(f)) << dir.filePath(f);
}

void tst_FormConvert::roundTrips()
{
  // Text to binary and back gives, byte for byte, what text to text gives (the fixtures
  // are laid out as the writer lays them out, so that is the file itself); binary to
  // binary keeps the bytes. The fixtures name classes this program has never heard of.
  QFETCH(QString, file);
  const QString bin = FDir.filePath("form.bin"), back = FDir.filePath("back.dfm"), again = FDir.filePath("again.bin");

  // With no format option the output is the opposite of the input: text becomes binary here, and
  // the same call on the binary gives text below.
  TRun r = Run({file, bin});
  QCOMPARE(r.Exit, 0);
  QCOMPARE(r.Err, QByteArray());
  QCOMPARE(r.Out, QByteArray());
  QVERIFY(ReadAll(bin).startsWith("TPF0"));

  QCOMPARE(Run({bin, back}).Exit, 0);
  const TRun textToText = Run({"--text", file});
  QCOMPARE(textToText.Exit, 0);
  QCOMPARE(ReadAll(back), textToText.Out);
  QCOMPARE(textToText.Out, ReadAll(file));

  QCOMPARE(Run({"--binary", bin, again}).Exit, 0);
  QCOMPARE(ReadAll(again), ReadAll(bin));
  // With no output file the result goes to standard output, and must be the same bytes as the file
  // written above.
  QCOMPARE(Run({"--binary", file}).Out, ReadAll(bin));
}

void tst_FormConvert::standardOutput()
{
  const QString text = FDir.filePath("small.dfm");
  QVERIFY(WriteAll(text, "object A: TA\r\n  Scale = 0.5\r\nend\r\n"));
  const TRun bin = Run({text});
  QCOMPARE(bin.Exit, 0);
  QVERIFY(bin.Out.startsWith("TPF0"));
  const QString binFile = FDir.filePath("small.bin");
  QVERIFY(WriteAll(binFile, bin.Out));
  const TRun back = Run({binFile});
  QCOMPARE(back.Exit, 0);
  // The input had CRLF line ends and a short 0.5; the writer gives bare LF and pads the fraction
  // with zeros, so this text differs from small.dfm.
  QCOMPARE(back.Out, QByteArray("object A: TA\n  Scale = 0.500000000000000000\nend\n"));
}

void tst_FormConvert::inPlace()
{
  // Over the file itself only when asked, whole or not at all, keeping its permissions.
  const QString file = FDir.filePath("inplace.dfm");
  const QByteArray text = "object A: TA\r\n  Tag = 1\r\nend\r\n";
  QVERIFY(WriteAll(file, text));
  // Narrowed to the owner, so that a replacement file created with wider default permissions would
  // show.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  // Naming the input as the output as well is refused without --in-place, and the text must
  // survive the refusal.
  QCOMPARE(Run({file, file}).Exit, 1);
  QCOMPARE(ReadAll(file), text);
  const TRun r = Run({"--binary", "--in-place", file});
  QCOMPARE(r.Exit, 0);
  QVERIFY(ReadAll(file).startsWith("TPF0"));
  // The mask keeps the read, write and execute bits of owner, user, group and others. Qt reports
  // the current user's rights besides the owner's, hence both pairs; any group or other bit fails
  // the comparison.
  QCOMPARE(QFile::permissions(file) & 0x7777, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
  QCOMPARE(Run({"--text", file}).Out, QByteArray("object A: TA\n  Tag = 1\nend\n"));
  // Hidden files are listed too, so a temporary file left beside the target under a related name
  // is caught.
  QCOMPARE(QDir(FDir.path()).entryList(QDir::Hidden | QDir::Files).filter("inplace"), QStringList{"inplace.dfm"});
}

// clang-format off: the bytes in the groups they make
void tst_FormConvert::errors_data()
{
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QString>("message"); // standard error after the input's name

  QTest::newRow("malformed text") << QByteArray("object A: TA\n  Scale = 1.5x\nend\n")
                                  << " line 2: Invalid number '1.5x' (value of Scale)\n";
  // A lacks its end as well, but the innermost open object, B, is the one reported.
  QTest::newRow("truncated text") << QByteArray("object A: TA\n  object B: TB\n")
                                  << " line 2: Object B has no 'end' (unexpected end of file)\n";
  // The literal is split because \x01A would be read as a single hex escape. Signature 4 bytes,
  // class name 3, component name 2 and property name 2 make 11, so the type byte 0x16, which is
  // 22, sits at offset 11. The length 13 counts the literal's terminating zero.
  QTest::newRow("malformed binary") << QByteArray("TPF0\x02TA\x01"
                                                  "A\x01P\x16",
                                                  13)
                                    << " offset 11: Unknown value type 22 for P\n";
  // The data stops after the class name, 4 + 3 = 7 bytes, just where the component name would
  // begin.
  QTest::newRow("truncated binary") << QByteArray("TPF0\x02TA", 7)
                                    << " offset 7: Unexpected end of the data in component name\n";
}
// clang-format on

void tst_FormConvert::errors()
{
  // A failed conversion says where and why, exits with 1 and writes nothing: an
  // existing output file stays as it was.
  QFETCH(QByteArray, input);
  QFETCH(QString, message);
  const QString in = FDir.filePath("bad.form"), out = FDir.filePath("out.form");
  QVERIFY(WriteAll(in, input));
  QVERIFY(WriteAll(out, "before"));
  // The last form names no output, so it checks that nothing reaches standard output before the
  // conversion has failed.
  for (const QStringList& args : {QStringList{in, out}, QStringList{"--text", in, out}, QStringList{in}}) {
    const TRun r = Run(args);
    QCOMPARE(r.Exit, 1);
    QCOMPARE(QString::fromUtf8(r.Err), in + message);
    QCOMPARE(r.Out, QByteArray());
    QCOMPARE(ReadAll(out), QByteArray("before"));
  }
  QCOMPARE(QDir(FDir.path()).entryList({"*tmp*"}, QDir::Files), QStringList());
}

void tst_FormConvert::usage_data()
{
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("exit");
  // Only the start is compared, so a row can stop before text that varies, such as the system's
  // reason for an unwritable output.
  QTest::addColumn<QString>("err"); // the start of standard error; empty: nothing there

  const QString some = QStringLiteral(TEST_DATA_DIR "/forms/classic.dfm");
  QTest::newRow("help") << QStringList{"--help"} << 0 << "";
  QTest::newRow("no input") << QStringList() << 1
                            << "formconvert: no INPUT\nusage: formconvert [--text | --binary] [--resource-header]";
  QTest::newRow("unknown option") << QStringList{"--xml", some} << 1 << "formconvert: unknown option --xml\nusage:";
  QTest::newRow("two formats") << QStringList{"--text", "--binary", some} << 1
                               << "formconvert: give --text or --binary once";
  QTest::newRow("three files") << QStringList{some, "a", "b"} << 1 << "formconvert: too many files";
  QTest::newRow("missing input") << QStringList{"/nonexistent/form.dfm"} << 1
                                 << "Cannot open file /nonexistent/form.dfm: No such file or directory";
  QTest::newRow("a folder") << QStringList{TEST_DATA_DIR} << 1
                            << "Cannot open file " TEST_DATA_DIR ": Is a directory";
  QTest::newRow("unwritable output") << QStringList{some, "/nonexistent/out.bin"} << 1
                                     << "Cannot write file /nonexistent/out.bin: ";
  QTest::newRow("over itself") << QStringList{some, some} << 1
                               << "formconvert: " + some + " is the input file: to convert it over itself, give --in-place";
  QTest::newRow("in place with an output") << QStringList{"--in-place", some, "out.bin"} << 1
                                           << "formconvert: --in-place writes over INPUT: give no OUTPUT";
  // 932 is a multi-byte code page, so it is refused even where the system can convert it.
  QTest::newRow("unknown code page") << QStringList{"--codepage", "932", some} << 1
                                     << "formconvert: --codepage 932: not a single-byte code page this system knows";
  QTest::newRow("header on text") << QStringList{"--text", "--resource-header", some} << 1
                                  << "formconvert: --resource-header is for --binary output";
}

void tst_FormConvert::usage()
{
  QFETCH(QStringList, args);
  QFETCH(int, exit);
  QFETCH(QString, err);
  const TRun r = Run(args);
  QCOMPARE(r.Exit, exit);
  // Help that was asked for goes to standard output with exit code 0; usage shown because of a
  // mistake goes to standard error and leaves standard output empty.
  if (err.isEmpty()) {
    QCOMPARE(r.Err, QByteArray());
    QVERIFY(r.Out.startsWith("usage: formconvert [--text | --binary] [--resource-header] [--codepage N] [--in-place] "
                             "INPUT [OUTPUT]\n"));
  } else {
    QVERIFY2(QString::fromUtf8(r.Err).startsWith(err), r.Err.constData());
    QCOMPARE(r.Out, QByteArray());
  }
}

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// meta-object code to be built.
QTEST_MAIN(tst_FormConvert)
#include "tst_formconvert.moc"
