// The message list and the message file. Built twice: as the standard unit and, with
// HERALD_COMPACT, as the compact one; rows whose outcome differs say so.
#include <QtTest>

#include <limits>
#include <memory>
#include <type_traits>

#include "formfile.h"
#include "forms.h"
#include "heraldfixture.h"
#include "textfile_p.h"
#include "typinfo.h"

#ifdef HERALD_COMPACT
// Stops the build if HERALD_COMPACT is set for this file but THeraldInt is not 16 bits wide.
// Otherwise kCompact would select expectations that do not fit the code under test.
static_assert(std::is_same_v<THeraldInt, std::int16_t>, "the compact build has 16-bit integers");
constexpr bool kCompact = true;
#else
static_assert(std::is_same_v<THeraldInt, std::int32_t>, "the standard build has 32-bit integers");
constexpr bool kCompact = false;
#endif

namespace {

// Each string is read as UTF-8. Empty lines stay as empty entries, so a comparison also checks
// line numbering.
QStringList Lines(const TStrings& List)
{
  QStringList out;
  for (const String& s : List.Lines()) out << QString::fromStdString(s);
  return out;
}

// Writes the bytes as they are: without QIODevice::Text no line end is translated, which the CR
// and LF rows depend on. An earlier file of that name is replaced. The QFile closes on return, so
// callers can load the file at once. A failed check returns from this helper only, not from the
// calling test.
void WriteFile(const QString& Path, const QByteArray& Bytes)
{
  QFile f(Path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(Path));
  QCOMPARE(f.write(Bytes), qint64(Bytes.size()));
}

// A string value of a form file.
String Quoted(const QString& S)
{
  // Inner quotes are doubled before the outer pair is added, so it's becomes 'it''s'. The other
  // order would double the delimiters too.
  QString q = S;
  q.replace('\'', "''");
  return ("'" + q + "'").toStdString();
}

// HeraldProperties must be empty or whole lines that each end in a line feed, because the closing
// "end" follows it directly.
String FormWithHerald(const String& HeraldProperties)
{
  return "object Form1: TForm\n  object Herald1: THerald\n" + HeraldProperties + "  end\nend\n";
}

// Gives null when the component found is not a THerald, so tests can check the result before using
// it.
THerald* HeraldOf(const TForm& Form) { return dynamic_cast<THerald*>(Form.FindComponent("Herald1")); }

} // namespace

// Qt Test runs the private slots in order of declaration and calls each _data slot before the test
// of the same name. All tests share one temporary folder, so a file written under a used name
// replaces the earlier one.
class tst_MsgFile : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();

  void loadFromFile_data();
  void loadFromFile();
  void textAcrossReadBlocks_data();
  void textAcrossReadBlocks();
  void unopenableFileChangesNothing_data();
  void unopenableFileChangesNothing();
  void warningShowsLineOfFile_data();
  void warningShowsLineOfFile();
  void millionLineFileLoadsInOneChange();
  void largeFileReadsAsItsBytesInMemory_data();
  void largeFileReadsAsItsBytesInMemory();
  void setMsgTextCopiesTheLines();
  void setMsgFileRecordsTheNameOnly();

  void msgFileReadAtLoaded();
  void unopenableMsgFileFailsTheFormLoad();
  void storedInFormFile_data();
  void storedInFormFile();

  void integerPropertiesWidth();
  void msgFileNameLength_data();
  void msgFileNameLength();
  void cutMsgFileNameIsTheOneLoaded();

private:
  QTemporaryDir FDir;
  QString Path(const QString& Name) const { return FDir.filePath(Name); }
};

void tst_MsgFile::initTestCase()
{
  // A failure here makes Qt Test skip all the test functions, since each needs the folder or the
  // registered class.
  QVERIFY(FDir.isValid());
  RegisterClass(THerald::StaticClassInfo());
}

void tst_MsgFile::cleanupTestCase() { UnRegisterClass(THerald::StaticClassInfo()); }

// ---- File format ------------------------------------------------------------------

void tst_MsgFile::loadFromFile_data()
{
  // The column types and names must match the QFETCH calls in loadFromFile, as Qt looks them up at
  // run time.
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("messages");
  const QStringList three{"Serious Error", "Warning", "Message"};
  const QString e = QString::fromUtf8("\xC3\xA9");        // é
  const QString euro = QString::fromUtf8("\xE2\x82\xAC"); // €
  const QChar ctrlZ(26);

  QTest::newRow("CR LF after each") << QByteArray("Serious Error\r\nWarning\r\nMessage\r\n") << three;
  QTest::newRow("no final CR LF") << QByteArray("Serious Error\r\nWarning\r\nMessage") << three;
  // Messages are addressed by line number, so dropping the empty line would turn B from message 3
  // into message 2.
  QTest::newRow("empty line keeps its number") << QByteArray("A\r\n\r\nB\r\n") << QStringList{"A", "", "B"};
  QTest::newRow("lone CR") << QByteArray("A\rB\r") << QStringList{"A", "B"};
  QTest::newRow("lone LF") << QByteArray("A\nB\n") << QStringList{"A", "B"};
  QTest::newRow("mixed") << QByteArray("A\r\nB\nC\rD") << QStringList{"A", "B", "C", "D"};
  // Only CR followed by LF is a pair. Here LF ends "A" and the CR then ends an empty line, which
  // gives three lines.
  QTest::newRow("LF CR is two ends") << QByteArray("A\n\rB") << QStringList{"A", "", "B"};
  QTest::newRow("CR CR LF is two ends") << QByteArray("A\r\r\nB") << QStringList{"A", "", "B"};
  // A terminator ends a line even if nothing precedes it, so this gives one empty line, while a
  // file of no bytes gives none.
  QTest::newRow("only a terminator") << QByteArray("\r\n") << QStringList{""};
  QTest::newRow("only a lone CR") << QByteArray("\r") << QStringList{""};
  // Two ends make two lines. Nothing follows the second end, so no third line is added.
  QTest::newRow("empty last line before the end") << QByteArray("A\r\n\r\n") << QStringList{"A", ""};
  QTest::newRow("empty file") << QByteArray() << QStringList();
  QTest::newRow("spaces are kept") << QByteArray("  A \t\r\n") << QStringList{"  A \t"};

  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the A
  // would become part of \xBF.
  QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF"
                                     "A\r\nB")
                       << QStringList{"A", "B"};
  QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << QStringList();
  QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9\r\n\xE2\x82\xAC 5") << QStringList{"caf" + e, euro + " 5"};
  // Expects the same messages as the UTF-8 row. 0xE9 lacks its continuation bytes and 0x80 cannot
  // start a character, so the bytes fail as UTF-8 and are read one by one.
  QTest::newRow("Windows-1252 0xE9 and 0x80") << QByteArray("caf\xE9\r\n\x80 5") << QStringList{"caf" + e, euro + " 5"};
  QTest::newRow("Windows-1252 quotes and ellipsis")
      << QByteArray("\x93quoted\x94 \x85")
      << QStringList{QString::fromUtf8("\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\xA6")};
  // One bad sequence anywhere and the whole file is single-byte text.
  QTest::newRow("invalid UTF-8 makes all Windows-1252")
      << QByteArray("\xC3\xA9\r\n\xE9") << QStringList{QString::fromUtf8("\xC3\x83\xC2\xA9"), e};
  // 0xC3 announces a second byte that never comes. Read as a single byte it is U+00C3, which the
  // expected text spells C3 83.
  QTest::newRow("UTF-8 cut short at the end") << QByteArray("A\xC3") << QStringList{QString::fromUtf8("A\xC3\x83")};
  // C0 AF would decode to 0x2F, a slash, in two bytes where one is enough. Such a form counts as
  // invalid, so both bytes become characters of their own.
  QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << QStringList{QString::fromUtf8("\xC3\x80\xC2\xAF")};
  // ED A0 80 would decode to U+D800, half of a surrogate pair and no character. The three bytes
  // are therefore read as three separate characters.
  QTest::newRow("UTF-8 surrogate") << QByteArray("\xED\xA0\x80")
                                   << QStringList{QString::fromUtf8("\xC3\xAD\xC2\xA0\xE2\x82\xAC")};
  // The final 0xE9 rules out UTF-8, so the three leading bytes are no longer a mark to drop and
  // appear as text.
  QTest::newRow("BOM of a Windows-1252 file is text")
      << QByteArray("\xEF\xBB\xBF\xE9") << QStringList{QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9")};

  // In the compact build the text stops at the mark, and the unterminated "B" before it still
  // counts as a line. In the standard build the mark is an ordinary character.
  QTest::newRow("Ctrl-Z in the middle") << QByteArray("A\r\nB\x1A"
                                                      "C\r\nD")
                                        << (kCompact ? QStringList{"A", "B"}
                                                     : QStringList{"A", "B" + QString(ctrlZ) + "C", "D"});
  // With nothing before the mark the compact result is no lines at all, not one empty line.
  QTest::newRow("Ctrl-Z first") << QByteArray("\x1A"
                                              "A")
                                << (kCompact ? QStringList() : QStringList{QString(ctrlZ) + "A"});
  // Ctrl-Z ends the text before its encoding is judged.
  QTest::newRow("Windows-1252 byte after Ctrl-Z")
      << QByteArray("caf\xC3\xA9\x1A\xE9")
      << QStringList{kCompact ? "caf" + e : QString::fromUtf8("caf\xC3\x83\xC2\xA9\x1A\xC3\xA9")};

  // The compact build drops characters 256 to 300 instead of moving them to a new line, so "B"
  // remains the second message.
  const QByteArray x300(300, 'x');
  QTest::newRow("300-character line") << x300 + "\r\nB" << QStringList{QString(kCompact ? 255 : 300, 'x'), "B"};
  QTest::newRow("255-character line stays whole") << QByteArray(255, 'x') << QStringList{QString(255, 'x')};
  // The limit counts characters, not bytes: 255 of these take 510 bytes in UTF-8.
  QTest::newRow("300 UTF-8 characters") << QByteArray("\xC3\xA9").repeated(300)
                                        << QStringList{e.repeated(kCompact ? 255 : 300)};
  QTest::newRow("300 Windows-1252 characters")
      << QByteArray("\xE9").repeated(300) << QStringList{e.repeated(kCompact ? 255 : 300)};
}

void tst_MsgFile::loadFromFile()
{
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, messages);
  const QString file = Path("table.msg");
  WriteFile(file, bytes);
  THerald h(nullptr);
  TStrings* list = h.GetMsgText();
  // Five old lines are more than any row yields, so a load that overwrote lines without removing
  // the rest would leave a visible remainder.
  for (const char* old : {"old 1", "old 2", "old 3", "old 4", "old 5"}) list->Add(old);
  list->LoadFromFile(file.toStdString());
  QCOMPARE(Lines(*list), messages);
}

// Files are read block by block: what straddles the end of a block is one piece.
void tst_MsgFile::textAcrossReadBlocks_data()
{
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QStringList>("messages");
  const int block = static_cast<int>(textfile_detail::kReadBlockSize);
  const QByteArray upToEnd(block - 1, 'a'); // the next byte is the block's last
  // QString::left counts UTF-16 units. That equals characters here because every row stays within
  // the Basic Multilingual Plane; a character outside it would count twice.
  const auto cut = [](const QString& S) { return kCompact ? S.left(255) : S; };
  const QString a = cut(QString(upToEnd));
  const QString e = QString::fromUtf8("\xC3\xA9");
  // The CR is the last byte of the first block and the LF the first byte of the next. Treating
  // them separately would put an empty line between the two.
  QTest::newRow("CR LF across the end") << upToEnd + "\r\nb" << QStringList{a, "b"};
  // The reader cannot know at the block's end whether an LF follows. The CR must still end the
  // line, and the "b" after it must not be lost.
  QTest::newRow("lone CR at the end") << upToEnd + "\rb" << QStringList{a, "b"};
  QTest::newRow("lone CR at the end, then CR LF") << upToEnd + "\r\r\nb" << QStringList{a, "", "b"};
  // 0xC3 closes one block and 0xA9 opens the next. Judging each block alone would find invalid
  // UTF-8 in both.
  QTest::newRow("UTF-8 character across the end")
      << upToEnd + "\xC3\xA9\nx" << QStringList{cut(QString(upToEnd) + e), "x"};
  // No line end occurs in three whole blocks, so the unfinished line has to be carried from block
  // to block.
  QTest::newRow("line of three blocks") << QByteArray(3 * block, 'b') + "\r\n"
                                        << QStringList{cut(QString(3 * block, 'b'))};
  // The first line is valid UTF-8 when its block arrives, but the later 0xE9 makes the whole file
  // single-byte text. Lines already split must then come out as single-byte text too.
  QTest::newRow("Windows-1252 byte in a later block")
      << "caf\xC3\xA9\n" + QByteArray(block, 'c') + "\xE9"
      << QStringList{QString::fromUtf8("caf\xC3\x83\xC2\xA9"), cut(QString(block, 'c') + e)};
  // The line feed ends the line of d's and the mark follows at once, so the compact build adds no
  // empty line after it.
  QTest::newRow("Ctrl-Z in a later block") << QByteArray(block, 'd') + "\n\x1A"
                                                                       "x\n"
                                           << (kCompact ? QStringList{cut(QString(block, 'd'))}
                                                        : QStringList{QString(block, 'd'), QChar(0x1A) + QString("x")});
}

void tst_MsgFile::textAcrossReadBlocks()
{
  QFETCH(QByteArray, bytes);
  QFETCH(QStringList, messages);
  const QString file = Path("blocks.msg");
  WriteFile(file, bytes);
  THerald h(nullptr);
  h.GetMsgText()->LoadFromFile(file.toStdString());
  QFile::remove(file);
  const QStringList lines = Lines(*h.GetMsgText());
  // Checked first because a mismatch returns here, which keeps the index into messages in range
  // below. The loop then reports only a line number, as the lines can be as long as several
  // blocks.
  QCOMPARE(lines.size(), messages.size());
  for (int i = 0; i < lines.size(); ++i)
    QVERIFY2(lines[i] == messages[i], qPrintable("line " + QString::number(i + 1)));
}

void tst_MsgFile::unopenableFileChangesNothing_data()
{
  QTest::addColumn<QString>("name");
  QTest::newRow("missing") << Path("missing.msg");
  QTest::newRow("in a missing folder") << Path("nowhere/missing.msg");
  QTest::newRow("a directory") << FDir.path();
  QTest::newRow("empty name") << QString();
  // This device can be opened but never reaches an end, so a load that tried to read it whole
  // would not finish. It must be refused like a file that cannot be opened.
  QTest::newRow("a device") << QString("/dev/zero");
}

void tst_MsgFile::unopenableFileChangesNothing()
{
  QFETCH(QString, name);
  THerald h(nullptr);
  TStrings* list = h.GetMsgText();
  list->Add("keep");
  list->Add("these");
  int changes = 0;
  // Set after the two Add calls, so the counter sees only what the load does.
  list->OnChange = [&](TObject*) { ++changes; };
  try {
    list->LoadFromFile(name.toStdString());
    QFAIL("no error raised");
  } catch (const EFOpenError& e) {
    QCOMPARE(QString::fromStdString(e.Message()), "Cannot open file " + name);
  } catch (const std::exception& e) {
    QFAIL(qPrintable(QString("wrong error: ") + QString::fromStdString(ExceptionMessage(e))));
  }
  // The failure must come before the list is touched: clearing it first would lose these lines or
  // announce a change. The extra parentheses keep the comma in the braces from splitting the
  // macro's arguments.
  QCOMPARE(Lines(*list), (QStringList{"keep", "these"}));
  QCOMPARE(changes, 0);
}

void tst_MsgFile::warningShowsLineOfFile_data()
{
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("msg");
  QTest::addColumn<QString>("caption");
  // Message numbers start at 1, so "3" shows the third line.
  QTest::newRow("three lines, 3") << QByteArray("Serious Error\r\nWarning\r\nMessage\r\n") << "3"
                                  << "Message";
  QTest::newRow("no final CR LF, 3") << QByteArray("Serious Error\r\nWarning\r\nMessage") << "3"
                                     << "Message";
  QTest::newRow("final CR LF adds no line") << QByteArray("Serious Error\r\nWarning\r\nMessage\r\n") << "4"
                                            << "Message 4 not found";
  QTest::newRow("empty line 2") << QByteArray("A\r\n\r\nB") << "2"
                                << "";
}

void tst_MsgFile::warningShowsLineOfFile()
{
  QFETCH(QByteArray, bytes);
  QFETCH(QString, msg);
  QFETCH(QString, caption);
  const QString file = Path("warning.msg");
  WriteFile(file, bytes);
  HeraldFixture f;
  f.Herald->GetMsgText()->LoadFromFile(file.toStdString());
  // A known caption beforehand shows that an empty one was really set and not just left from the
  // start.
  f.Herald->SetCaption("before");
  f.Herald->Warning(msg.toStdString(), 0, false);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), caption);
  QCOMPARE(f.Herald->State(), THeraldInt(THerald::stColored));
}

// Each line added on its own would announce a change per line.
void tst_MsgFile::millionLineFileLoadsInOneChange()
{
  constexpr int kLines = 1000000;
  QByteArray bytes;
  // The longest entry, 1000000 with its line feed, takes 8 bytes, so this is enough for all lines
  // without growing the buffer.
  bytes.reserve(8 * kLines);
  for (int i = 1; i <= kLines; ++i) bytes += QByteArray::number(i) + '\n';
  const QString file = Path("million.msg");
  WriteFile(file, bytes);

  HeraldFixture f;
  int changes = 0;
  f.Herald->GetMsgText()->OnChange = [&](TObject*) { ++changes; };
  f.Herald->GetMsgText()->LoadFromFile(file.toStdString());
  QFile::remove(file);
  QCOMPARE(changes, 1);
  QCOMPARE(f.Herald->GetMsgText()->Count(), kLines);
  QCOMPARE(f.Herald->GetMsgText()->Strings(499999), String("500000"));
  // The number is beyond the 16-bit range of THeraldInt in the compact build, yet the line must be
  // found there too. A message number therefore must not be narrowed to that type.
  f.Herald->Warning("1000000", 0, false);
  QCOMPARE(QString::fromStdString(f.Herald->GetCaption()), QString("1000000"));
}

// A large file is read in many blocks, its lines split as each arrives: what straddles
// the blocks reads as the same bytes split at once.
void tst_MsgFile::largeFileReadsAsItsBytesInMemory_data()
{
  QTest::addColumn<QByteArray>("bytes");
  // 4 MiB plus 1.5 MiB, or 5767168 bytes.
  const int size = (4 << 20) + (3 << 20) / 2;
  // Lines of every length up to 300 with every kind of end, and a CR as the last byte
  // of each block read.
  QByteArray mixed;
  const char* const ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
  for (int i = 0; mixed.size() < size; ++i) {
    // The length moves in steps of 7 from 0 to 294 and starts over after 43 lines, while the line
    // ends repeat after 5. Each length thus meets each kind of end within 215 lines.
    mixed += QByteArray(i * 7 % 301, static_cast<char>('a' + i % 26));
    mixed += ends[i % 5];
    const int block = static_cast<int>(textfile_detail::kReadBlockSize);
    // Pads to one byte short of the block's end, so the CR is the last byte of the block and the
    // LF opens the next. A line with its end takes at most 296 bytes and the window is 299 wide,
    // so with blocks larger than 300 bytes no boundary is jumped over.
    if (mixed.size() % block > block - 300) mixed += QByteArray(block - mixed.size() % block - 1, 'x') + "\r\n";
  }
  QTest::newRow("mixed line ends") << mixed;
  // The mark moves everything by three bytes, so the padded CR LF pairs now lie within a block and
  // other bytes meet the boundaries.
  QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + mixed;
  QByteArray late = mixed;
  // The byte before a plain ASCII one is invalid UTF-8, so the encoding is settled only after
  // almost the whole file has been read. The index exists because mixed has at least size bytes.
  late[size - 10] = '\xE9';
  QTest::newRow("Windows-1252 byte near the end") << late;
  QByteArray ctrlZ = mixed;
  ctrlZ[(3 << 20) + 5] = '\x1A';
  QTest::newRow("Ctrl-Z after three mebibytes") << ctrlZ;
  QTest::newRow("no end after the last line") << mixed + "last";
}

void tst_MsgFile::largeFileReadsAsItsBytesInMemory()
{
  QFETCH(QByteArray, bytes);
  const QString file = Path("large.msg");
  WriteFile(file, bytes);
  THerald h(nullptr);
  TStrings* list = h.GetMsgText();
  list->LoadFromFile(file.toStdString());
  QFile::remove(file);
  TStringList inMemory;
  // Both lists must split by the same rules, and the rules must be set before the bytes are handed
  // over. The test compares two ways of reading; the fixed expected results are in the tests
  // above.
  inMemory.SetTextRules(list->GetTextRules());
  inMemory.SetTextBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  QCOMPARE(list->Count(), inMemory.Count());
  // QVERIFY keeps a failure from printing megabytes of text. The count compared before it gives
  // the readable hint.
  QVERIFY(list->Lines() == inMemory.Lines());
}

void tst_MsgFile::setMsgTextCopiesTheLines()
{
  THerald h(nullptr);
  TStrings* own = h.GetMsgText();
  {
    TStringList other;
    other.Add("one");
    other.Add("two");
    h.SetMsgText(&other);
    // The lines are copied into the existing list, so a pointer obtained earlier from GetMsgText
    // stays usable.
    QCOMPARE(h.GetMsgText(), own);
    QCOMPARE(Lines(*own), (QStringList{"one", "two"}));
    other.Put(0, "changed");
    other.Add("three");
    QCOMPARE(Lines(*own), (QStringList{"one", "two"}));
  } // the other list is gone
  QCOMPARE(Lines(*own), (QStringList{"one", "two"}));

  // Assigning the list to itself must keep the lines; clearing the target before copying would
  // empty the source as well.
  h.SetMsgText(own);
  QCOMPARE(Lines(*own), (QStringList{"one", "two"}));
  // Null is accepted and means no lines.
  h.SetMsgText(nullptr);
  QCOMPARE(own->Count(), 0);
}

void tst_MsgFile::setMsgFileRecordsTheNameOnly()
{
  const QString file = Path("recorded.msg");
  WriteFile(file, "from the file\r\n");
  THerald h(nullptr);
  h.GetMsgText()->Add("mine");
  h.SetMsgFile(file.toStdString());
  QCOMPARE(QString::fromStdString(h.GetMsgFile()), file);
  QCOMPARE(Lines(*h.GetMsgText()), QStringList{"mine"});
  // The name of a missing file raises nothing, since setting it does not open the file.
  h.SetMsgFile(Path("missing.msg").toStdString());
  QCOMPARE(Lines(*h.GetMsgText()), QStringList{"mine"});
}

// ---- Form files -------------------------------------------------------------------

void tst_MsgFile::msgFileReadAtLoaded()
{
  const QString file = Path("loaded.msg");
  WriteFile(file, "Serious Error\r\nWarning\r\nMessage\r\n");
  // The file takes the place of lines stored with the form.
  const String text = FormWithHerald(
      "    DoBeep = False\n    MsgText.Strings = (\n      'stored')\n    MsgFile = " + Quoted(file) + "\n");
  TForm form(nullptr);
  ReadComponent(text, &form);
  THerald* h = HeraldOf(form);
  QVERIFY(h);
  QCOMPARE(Lines(*h->GetMsgText()), (QStringList{"Serious Error", "Warning", "Message"}));

  // Neither a new name nor a new content of the file counts until the next load.
  const QString other = Path("other.msg");
  WriteFile(other, "other\r\n");
  h->SetMsgFile(other.toStdString());
  WriteFile(file, "rewritten\r\n");
  QCOMPARE(Lines(*h->GetMsgText()), (QStringList{"Serious Error", "Warning", "Message"}));

  // The form text still names the first file, so a second load picks up its new content and not
  // that of other.msg.
  TForm again(nullptr);
  ReadComponent(text, &again);
  QCOMPARE(Lines(*HeraldOf(again)->GetMsgText()), QStringList{"rewritten"});
}

void tst_MsgFile::unopenableMsgFileFailsTheFormLoad()
{
  const QString missing = Path("missing.msg");
  TForm form(nullptr);
  try {
    ReadComponent(FormWithHerald("    MsgFile = " + Quoted(missing) + "\n"), &form);
    QFAIL("the form loaded");
  } catch (const EFOpenError& e) {
    QCOMPARE(QString::fromStdString(e.Message()), "Cannot open file " + missing);
  }
  // The failed load must not leave a half-read THerald in the form.
  QCOMPARE(form.ComponentCount(), 0);
}

void tst_MsgFile::storedInFormFile_data()
{
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<bool>("withFile");
  QTest::newRow("nothing") << QStringList() << false;
  // Covers what the writer has to preserve: an empty line, an apostrophe that needs doubling and a
  // character outside ASCII.
  QTest::newRow("lines") << QStringList{"Serious Error", "", "it's", QString::fromUtf8("caf\xC3\xA9")} << false;
  QTest::newRow("file") << QStringList() << true;
}

void tst_MsgFile::storedInFormFile()
{
  QFETCH(QStringList, lines);
  QFETCH(bool, withFile);
  const QString file = Path("stored.msg");
  WriteFile(file, "from the file\r\n");

  TForm form(nullptr);
  form.SetName("Form1");
  auto* h = new THerald(&form);
  h->SetName("Herald1");
  h->SetParent(&form);
  for (const QString& l : lines) h->GetMsgText()->Add(l.toStdString());
  // Only the name is recorded here, so the list is still empty when the form is written. The
  // file's line appears in the form read back.
  if (withFile) h->SetMsgFile(file.toStdString());

  const String text = WriteComponentText(form);
  const QString written = QString::fromStdString(text);
  QCOMPARE(written.contains("MsgText.Strings = ("), !lines.isEmpty());
  QCOMPARE(written.contains("MsgFile = " + QString::fromStdString(Quoted(file))), withFile);
  // Stricter than the check before it: without a file the property must be absent altogether, not
  // written with an empty value.
  QCOMPARE(written.contains("MsgFile"), withFile);

  TForm back(nullptr);
  ReadComponent(text, &back);
  THerald* r = HeraldOf(back);
  QVERIFY(r);
  QCOMPARE(QString::fromStdString(r->GetMsgFile()), withFile ? file : QString());
  QCOMPARE(Lines(*r->GetMsgText()), withFile ? QStringList{"from the file"} : lines);
}

// ---- The compact build ------------------------------------------------------------

void tst_MsgFile::integerPropertiesWidth()
{
  using Limits = std::numeric_limits<THeraldInt>;
  for (const char* name :
       {"LockButtonHeight", "LockButtonWidth", "LockButtonTop", "LockButtonLeft", "ColorTime", "WarningTime"}) {
    const TPropInfo* p = THerald::StaticClassInfo().FindProperty(name);
    QVERIFY2(p, name);
    QCOMPARE(p->Min, std::int64_t(Limits::min()));
    QCOMPARE(p->Max, std::int64_t(Limits::max()));
  }
  TForm form(nullptr);
  // 32768 is one more than the largest 16-bit integer, so the compact build must reject it with a
  // read error and not wrap it to -32768.
  const String text = FormWithHerald("    ColorTime = 32768\n");
  if (kCompact) {
    QVERIFY_THROWS_EXCEPTION(EReadError, ReadComponent(text, &form));
  } else {
    ReadComponent(text, &form);
    QCOMPARE(int(HeraldOf(form)->GetColorTime()), 32768);
  }
}

void tst_MsgFile::msgFileNameLength_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kept");
  const QString e = QString::fromUtf8("\xC3\xA9");
  const QString euro = QString::fromUtf8("\xE2\x82\xAC");
  // The standard build keeps every name whole; Compact is what remains after the limit of 79
  // characters.
  auto row = [](const char* Name, const QString& Whole, const QString& Compact) {
    QTest::newRow(Name) << Whole << (kCompact ? Compact : Whole);
  };
  row("80 characters", QString(80, 'a'), QString(79, 'a'));
  row("79 characters", QString(79, 'a'), QString(79, 'a'));
  // Characters are counted, not bytes: the compact build keeps 79 of them, which is 158 bytes.
  row("80 two-byte characters", e.repeated(80), e.repeated(79));
  // The euro sign is character 80 and must go with all three of its bytes. Cutting within it would
  // leave broken UTF-8 at the end of the name.
  row("three-byte 80th character", QString(79, 'a') + euro, QString(79, 'a'));
  // 80 bytes but 79 characters: nothing to cut.
  row("79 characters in 80 bytes", QString(78, 'a') + e, QString(78, 'a') + e);
  row("empty", QString(), QString());
}

void tst_MsgFile::msgFileNameLength()
{
  QFETCH(QString, name);
  QFETCH(QString, kept);
  THerald h(nullptr);
  h.SetMsgFile(name.toStdString());
  QCOMPARE(QString::fromStdString(h.GetMsgFile()), kept);
}

// The name read from a form file is cut as well, and the cut name is the file read.
void tst_MsgFile::cutMsgFileNameIsTheOneLoaded()
{
  const QString dir = FDir.path() + '/';
  // With at most 70 characters of folder, at least 10 remain for the file name, so dropping the
  // last one still leaves a valid name in the same folder.
  if (dir.size() > 70) QSKIP("temporary folder name too long for an 80-character path");
  const QString whole = dir + QString(80 - dir.size(), 'n');
  QCOMPARE(whole.size(), 80);
  WriteFile(whole, "whole name\r\n");
  // Both files exist and their names differ only by the final n, so the content loaded tells which
  // name was opened.
  WriteFile(whole.left(79), "cut name\r\n");
  TForm form(nullptr);
  ReadComponent(FormWithHerald("    MsgFile = " + Quoted(whole) + "\n"), &form);
  QCOMPARE(Lines(*HeraldOf(form)->GetMsgText()), QStringList{kCompact ? "cut name" : "whole name"});
}

// Supplies main, which runs the slots. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_MAIN(tst_MsgFile)
#include "tst_msgfile.moc"
