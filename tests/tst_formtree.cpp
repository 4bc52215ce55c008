/*
 * Checks a form-file reader and writer with Qt Test. Most tests are tables: a slot ending in _data
 * fills rows, and its namesake runs once for each row, fetching the columns by name and type.
 * Round trips start from text, go to a tree and to binary and back, and compare the results as
 * text, so that a failure prints both sides. The error tables pin the place and wording of the
 * EReadError that is thrown. The later tests keep a parsed file, change its tree and compare the
 * file written back as a whole, so that untouched text must stay as it was. Rows share no state;
 * the free helpers build the small inputs and convert between the string types.
 */
#include <QtTest>

#include "formfile.h"
#include "formtree.h"

// The two formats of form files as trees, without components: what each construct
// reads as, how the text writer lays it out, its binary encoding, and that text read,
// written to the binary format and read back writes the very same text.

namespace {

// Converts by UTF-8 in both directions, so names and captions outside ASCII come through. The
// tests compare QString rather than String because QCOMPARE can then print both values.
QString Q(const String& s) { return QString::fromStdString(s); }
String S(const QString& s) { return s.toStdString(); }
// The size is passed along because binary forms contain zero bytes; building the string from the
// pointer alone would stop at the first of them.
String Bytes(const QByteArray& b) { return String(b.constData(), std::size_t(b.size())); }
// Upper case, to match the way the expected bytes are written in the tables.
QByteArray Hex(const String& s) { return QByteArray(s.data(), qsizetype(s.size())).toHex().toUpper(); }

// An object with the given lines as its body.
QString Obj(const QString& Body) { return "object A: TA\n" + Body + "end\n"; }

// The text that text read and written again gives, and checks on the way that the
// binary form of the tree reads back to the same tree and to that same text.
String ThroughBothFormats(const String& Text)
{
  const TFormObject tree = ParseForm(Text, "row.dfm");
  const String written = FormToText(tree);
  const String binary = FormToBinary(tree);
  // On failure QCOMPARE and QVERIFY execute a plain return, which does not compile in a function
  // returning a String. The lambda gives that return a void function to leave. A failed check is
  // therefore recorded, but the function goes on and still returns the written text.
  [&] { QCOMPARE(Q(binary.substr(0, 4)), QString("TPF0")); }();
  const TFormObject back = ParseForm(binary, "row.bin");
  [&] { QVERIFY(back == tree); }();
  [&] { QCOMPARE(Q(FormToText(back)), Q(written)); }();
  // The writer's output must be a fixed point: text it has laid out once is laid out the same the
  // second time, even where the input was laid out differently.
  [&] { QCOMPARE(Q(FormToText(ParseForm(written, "written.dfm"))), Q(written)); }();
  return written;
}

// The binary form of an object A: TA with one property P = Value: the value's bytes.
QByteArray ValueBytes(const QString& Value)
{
  // The value is placed after "P = " in the only property of the object, so it may be anything
  // that the text format accepts there, in any layout.
  const String binary = FormToBinary(ParseForm(S(Obj("  P = " + Value + "\n"))));
  const QByteArray hex = Hex(binary);
  // clang-format off
  const QByteArray head = "54504630" "025441" "0141" "0150"; // TPF0, class, name, property name
  // clang-format on
  if (!hex.startsWith(head) || !hex.endsWith("0000")) return "unexpected layout " + hex;
  // Cuts off the head and the last four hex digits, the two zero bytes that end the properties and
  // the nested objects. For the value 0 the whole is 30 digits, the head 22, and the 4 digits left
  // are 0200.
  return hex.mid(head.size(), hex.size() - head.size() - 4);
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared here, and its
// table must have the same name with _data added.
class tst_FormTree : public QObject {
  Q_OBJECT
private slots:
  void constructs_data();
  void constructs();
  void textErrors_data();
  void textErrors();
  void valueEncoding_data();
  void valueEncoding();
  void objectHeaders_data();
  void objectHeaders();
  void binaryValues_data();
  void binaryValues();
  void binaryErrors_data();
  void binaryErrors();
  void fixtures_data();
  void fixtures();
  void valueText();
  void writeIntoTheFile_data();
  void writeIntoTheFile();
  void resourceHeader();
  void codePages_data();
  void codePages();
  void binaryNamesInTheCodePage();
  void newAndMovedObjectsWrittenIntoTheFile_data();
  void newAndMovedObjectsWrittenIntoTheFile();
  void severalObjectsParsed();
};

void tst_FormTree::constructs_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("written"); // empty: the text itself

  // Collections.
  QTest::newRow("collection") << Obj("  Columns = <\n    item\n      Caption = 'Name'\n      Width = 120\n    end\n"
                                     "    item\n      Title.Font.Style = [fsBold]\n      Visible = False\n    end>\n")
                              << "";
  QTest::newRow("empty collection") << Obj("  Panels = <>\n") << "";
  QTest::newRow("nested collection") << Obj("  Bands = <\n    item\n      Columns = <\n        item\n          W = 1\n"
                                            "        end>\n    end>\n")
                                     << "";
  // The indexes are kept as written, in the file's order: 3 comes before 0, and neither is sorted
  // or renumbered.
  QTest::newRow("item with an index")
      << Obj("  Items = <\n    item [3]\n    end\n    item [0]\n      A = 1\n    end>\n") << "";
  QTest::newRow("item with values of any kind")
      << Obj("  Items = <\n    item\n      Data = {\n        0102}\n      Lines = (\n        'a')\n      Scale = 0.5s\n"
             "      Ref = Form2.Table1\n      Sub = <>\n    end>\n")
      << "";
  // Line breaks mean nothing to the reader; the writer puts each item and property on its own line
  // and the closing bracket right after the last end.
  QTest::newRow("collection on one line") << Obj("  Items = <item A = 1 end item end>\n")
                                          << Obj("  Items = <\n    item\n      A = 1\n    end\n    item\n    end>\n");

  // Lists of any values.
  QTest::newRow("list of integers") << Obj("  DesignSize = (\n    571\n    384)\n") << "";
  QTest::newRow("list on one line") << Obj("  ColWidths = ( 64 20 )\n") << Obj("  ColWidths = (\n    64\n    20)\n");
  // Elements of different kinds may stand in one list. Each goes on its own line, and the binary
  // block opens a further level of indentation.
  QTest::newRow("mixed list") << Obj("  Mixed = (1 'a' x -2.5 [b] {FF})\n")
                              << Obj("  Mixed = (\n    1\n    'a'\n    x\n    -2.500000000000000000\n    [b]\n    {\n"
                                     "      FF})\n");
  QTest::newRow("nested list") << Obj("  L = ((1 2) ())\n") << Obj("  L = (\n    (\n      1\n      2)\n    ())\n");
  QTest::newRow("empty list") << Obj("  L = ()\n") << "";
  QTest::newRow("string list") << Obj("  Lines.Strings = (\n    'one'\n    ''\n    'it''s')\n") << "";

  // Floats, as design environments write them: 18 decimals, 16 significant digits.
  QTest::newRow("float") << Obj("  F = 0.5\n") << Obj("  F = 0.500000000000000000\n");
  QTest::newRow("negative float") << Obj("  F = -0.25\n") << Obj("  F = -0.250000000000000000\n");
  QTest::newRow("float with 18 decimals") << Obj("  F = 8.000000000000000000\n") << "";
  // Sixteen threes and then two zeros: the significant digits stop at 16 and zeros fill the number
  // up to 18 decimals.
  QTest::newRow("a third, as written") << Obj("  F = 0.333333333333333300\n") << "";
  // An exponent in the input is not kept as such: 1.0E10 comes out in full with its 18 decimals,
  // while the very large and very small numbers in the next rows keep the exponent form, with a
  // capital E.
  QTest::newRow("exponent") << Obj("  F = 1.0E10\n") << Obj("  F = 10000000000.000000000000000000\n");
  QTest::newRow("large") << Obj("  F = 1.5E300\n") << "";
  QTest::newRow("small") << Obj("  F = 2.5e-30\n") << Obj("  F = 2.5E-30\n");
  // Digits beyond the sixteenth are not dropped here: all twenty decimals come back, and from the
  // binary form too, since both texts are compared.
  QTest::newRow("more digits than 16") << Obj("  F = 0.12345678901234567891\n")
                                       << Obj("  F = 0.12345678901234567891\n");
  // The sign of a zero survives, so it must not be lost by a comparison with 0.
  QTest::newRow("negative zero") << Obj("  F = -0.0\n") << Obj("  F = -0.000000000000000000\n");
  QTest::newRow("single") << Obj("  F = 1.5s\n") << "";
  // The nearest single to 0.1 is 0.100000001490116 to 15 decimals, and that is what is written,
  // whereas 1.5 in the row above is exact and stays short.
  QTest::newRow("single of a tenth") << Obj("  F = 0.1s\n") << Obj("  F = 0.100000001490116s\n");
  // The number before the c is the stored integer, a count of ten-thousandths, so 125000c stands
  // for 12.5 units.
  QTest::newRow("currency") << Obj("  F = 125000c\n") << "";
  // A currency holds whole ten-thousandths: the fraction of one is rounded (a half to even).
  QTest::newRow("currency with a fraction") << Obj("  F = 12.5c\n") << Obj("  F = 12c\n");
  QTest::newRow("date") << Obj("  F = 45000.5d\n") << "";
  QTest::newRow("suffix in capitals") << Obj("  F = 2S\n") << Obj("  F = 2s\n");

  // Objects.
  QTest::newRow("inherited root") << "inherited Form2: TForm2\n  Caption = 'x'\nend\n"
                                  << "";
  QTest::newRow("inherited child") << Obj("  inherited Panel1: TPanel\n    Width = 5\n  end\n") << "";
  QTest::newRow("inline child") << Obj("  inline Frame11: TFrame1\n    Left = 1\n  end\n") << "";
  // The position in brackets belongs to the nested object's header and is kept for object and
  // inherited alike, even when it is 0.
  QTest::newRow("child position") << Obj("  object Label1: TLabel [0]\n  end\n  inherited B: TB [2]\n  end\n") << "";
  QTest::newRow("unnamed object") << Obj("  object TLabel\n  end\n") << "";
  QTest::newRow("keywords in any case") << "OBJECT A: TA\n  INHERITED B: TB\n  End\nEND\n"
                                        << "object A: TA\n  inherited B: TB\n  end\nend\n";

  // Identifiers, strings and integers.
  QTest::newRow("dotted identifier") << Obj("  DataSource = DataModule1.DataSource1\n") << "";
  QTest::newRow("Cyrillic names")
      << "object Форма1: TФорма1\n  object Кнопка1: TButton\n    Caption = 'OK'\n  end\nend\n"
      << "";
  QTest::newRow("CJK names") << Obj("  object ボタン1: TButton\n    Tag = 1\n  end\n") << "";
  // 55357 and 56832 are the UTF-16 halves D83D and DE00 of one character, U+1F600. Character codes
  // in the text are UTF-16 units, so one character outside the basic plane takes two of them.
  QTest::newRow("surrogate pair") << Obj("  Caption = #55357#56832\n") << "";
  // The halves may stand in different pieces of the string, so pairing can only be judged once the
  // pieces around the + are joined.
  QTest::newRow("surrogate pair across +")
      << Obj("  Caption = 'a'#55357 +\n    #56832\n") << Obj("  Caption = 'a'#55357#56832\n");
  // Characters outside ASCII may be read from within quotes but are written as decimal codes: ü
  // becomes #252, ß #223, and the emoji its two halves.
  QTest::newRow("UTF-8 in quotes") << Obj("  Caption = 'Grüße 😀'\n")
                                   << Obj("  Caption = 'Gr'#252#223'e '#55357#56832\n");
  // Hex 41 is 65, a printable letter, and goes into quotes; hex 263A is 9786 and stays a code, now
  // in decimal.
  QTest::newRow("hex character code") << Obj("  Caption = #$41#$263A\n") << Obj("  Caption = 'A'#9786\n");
  QTest::newRow("joined with + over lines")
      << Obj("  Caption = 'ab' +\n    'cd' + #13#10\n") << Obj("  Caption = 'abcd'#13#10\n");
  {
    // A piece of a string holds at most 64 characters. With 64 and 10 the break falls exactly
    // between the two letters, which makes a wrong break easy to see.
    const QString a64(64, 'a'), b10(10, 'b');
    QTest::newRow("long string in pieces")
        << Obj("  Hint = '" + a64 + b10 + "'\n") << Obj("  Hint = \n    '" + a64 + "' +\n    '" + b10 + "'\n");
    // Inside a list a string of two pieces is still one element: the + holds them together, and
    // without it the second piece would read as an element of its own.
    QTest::newRow("long string in a list") << Obj("  L = (\n    '" + a64 + b10 + "'\n    'x')\n")
                                           << Obj("  L = (\n    '" + a64 + "' +\n    '" + b10 + "'\n    'x')\n");
    QTest::newRow("64 characters in one piece") << Obj("  Hint = '" + a64 + "'\n") << "";
    // After 63 letters only the first half of the pair would fit in the piece, so the break comes
    // one character early and the pair moves on whole.
    QTest::newRow("a pair is not split") << Obj("  Hint = '" + QString(63, 'a') + "'#55357#56832\n")
                                         << Obj("  Hint = \n    '" + QString(63, 'a') + "' +\n    #55357#56832\n");
  }
  // The first two are the largest and smallest 64-bit integers. The smallest has no positive
  // counterpart in that type, so a reader that negates after reading has to handle it.
  QTest::newRow("Int64") << Obj("  A = 9223372036854775807\n  B = -9223372036854775808\n  C = 4294967296\n") << "";
  // Eight hex digits are taken as a signed 32-bit number: $80000005 is 2147483653, less 4294967296
  // gives -2147483643. With ten digits, $0123456789 is a 64-bit number and stays positive.
  QTest::newRow("hex integers") << Obj("  A = $FF\n  B = $80000005\n  C = $0123456789\n")
                                << Obj("  A = 255\n  B = -2147483643\n  C = 4886718345\n");
  QTest::newRow("True, False and nil") << Obj("  A = true\n  B = FALSE\n  C = Nil\n")
                                       << Obj("  A = True\n  B = False\n  C = nil\n");
  QTest::newRow("sets") << Obj("  Anchors = [akLeft,akTop]\n  Style = []\n")
                        << Obj("  Anchors = [akLeft, akTop]\n  Style = []\n");
  QTest::newRow("binary data") << Obj("  Data = {\n    0A0B\n    0C}\n  None = {}\n")
                               << Obj("  Data = {\n    0A0B0C}\n  None = {}\n");

  // Layout.
  QTest::newRow("properties after nested objects")
      << Obj("  A = 1\n  object B: TB\n  end\n  C = 2\n") << Obj("  A = 1\n  C = 2\n  object B: TB\n  end\n");
  // The tree does not remember line ends, so this writer puts out plain line feeds. Keeping the
  // file's own line ends is tested with WriteFormInto.
  QTest::newRow("CRLF line ends") << "object A: TA\r\n  Caption = 'x'\r\n  object B: TB\r\n  end\r\nend\r\n"
                                  << Obj("  Caption = 'x'\n  object B: TB\n  end\n");
  QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + Obj("  A = 1\n") << Obj("  A = 1\n");
}

void tst_FormTree::constructs()
{
  QFETCH(QString, text);
  QFETCH(QString, written);
  // An empty second column stands for text that the writer must give back unchanged.
  if (written.isEmpty()) written = text;
  QCOMPARE(Q(ThroughBothFormats(S(text))), written);
}

void tst_FormTree::textErrors_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("what");

  QTest::newRow("inherited without a name") << "inherited : TA\nend\n" << 1 << "component name after 'inherited'";
  QTest::newRow("letters after a number") << Obj("  F = 1.5x\n") << 2 << "Invalid number '1.5x'";
  QTest::newRow("a dot without decimals") << Obj("  F = 1.\n") << 2 << "Invalid number '1.'";
  // Each limit is that of the type the suffix picks: 1e5000 is beyond the 80-bit extended, 1e30
  // beyond a 64-bit currency, and 1e39 beyond a single, whose largest value is about 3.4e38.
  QTest::newRow("float out of range") << Obj("  F = 1e5000\n") << 2 << "Number out of range";
  QTest::newRow("currency out of range") << Obj("  F = 1e30c\n") << 2 << "Currency value out of range";
  QTest::newRow("single out of range") << Obj("  F = 1e39s\n") << 2 << "Number out of range";
  QTest::newRow("first half alone") << Obj("  Caption = #55357'x'\n") << 2 << "Unpaired surrogate #55357";
  QTest::newRow("second half alone") << Obj("  Caption = 'x'#56832\n") << 2 << "Unpaired surrogate #56832";
  // Both halves are present, but the second one comes first, so they make no pair.
  QTest::newRow("halves swapped") << Obj("  Caption = #56832#55357\n") << 2 << "Unpaired surrogate";
  QTest::newRow("unterminated collection") << "object A: TA\n  Items = <\n    item\n    end\n"
                                           << 2 << "Unterminated collection";
  QTest::newRow("item without end") << "object A: TA\n  Items = <\n    item\n      A = 1\n" << 3 << "has no 'end'";
  QTest::newRow("not an item") << Obj("  Items = <\n    A = 1>\n") << 3 << "Expected 'item' or '>'";
  QTest::newRow("bad item index") << Obj("  Items = <\n    item [x]\n    end>\n") << 3 << "Expected a number";
  // Here the position is that of the token found in place of the bracket, the end on the second
  // line.
  QTest::newRow("child position not closed") << "object A: TA [1\nend\n" << 2 << "Expected ']'";
  QTest::newRow("dot without identifier") << Obj("  Ref = Form2.\n") << 2 << "identifier after 'Form2.'";
  // The parts of a dotted name must touch the dot; a blank after it ends the name.
  QTest::newRow("blank in a reference") << Obj("  Ref = Form2. Table1\n") << 2 << "identifier after 'Form2.'";
  QTest::newRow("unterminated list") << Obj("  L = (\n    1\n") << 2 << "Unterminated list (value of L)";
  QTest::newRow("symbol in a list") << Obj("  L = (1 =)\n") << 2 << "Expected a value or ')'";
  // 256 is one more than the length byte of an identifier in the binary format can count.
  QTest::newRow("identifier too long") << Obj("  A = " + QString(256, 'x') + "\n") << 2 << "Identifier too long";
  // Each part fits by itself, but the value is stored as one identifier, dot included: 200 + 1 +
  // 200 is 401 characters.
  QTest::newRow("dotted value too long") << Obj("  A = " + QString(200, 'x') + "." + QString(200, 'y') + "\n") << 2
                                         << "Identifier too long";
  // The depth is limited, so the nesting is refused before the missing closing brackets matter;
  // otherwise this would be an unterminated list.
  QTest::newRow("lists nested too deeply") << Obj("  L = " + QString(100, '(') + "\n") << 2 << "nested too deeply";
  QTest::newRow("collections nested too deeply")
      << Obj("  L = " + QString("<item A = ").repeated(100) + "\n") << 2 << "nested too deeply";
  QTest::newRow("not a value") << Obj("  A = )\n") << 2 << "Expected a value for A";
}

void tst_FormTree::textErrors()
{
  QFETCH(QString, text);
  QFETCH(int, line);
  QFETCH(QString, what);
  try {
    ParseForm(S(text), "bad.dfm");
    // Reached only if nothing was thrown. An exception of another type is not caught here and
    // fails the test as well.
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    const QString message = Q(e.Message());
    QVERIFY2(message.startsWith("bad.dfm line " + QString::number(line) + ": "), qPrintable(message));
    QVERIFY2(message.contains(what), qPrintable(message));
  }
}

// clang-format off: the bytes in the groups they make
void tst_FormTree::valueEncoding_data()
{
  QTest::addColumn<QString>("value");
  QTest::addColumn<QByteArray>("bytes"); // type byte and data, in hex

  // An integer is written in the smallest type that holds it: type 02 has one byte, 03 two, 04
  // four and 13 eight, with the lowest byte first. The rows sit at the edges: -128 still fits in
  // one byte, 128 needs two, and -32769 needs four.
  QTest::newRow("zero") << "0" << QByteArray("0200");
  QTest::newRow("int8 bounds") << "-128" << QByteArray("0280");
  QTest::newRow("int16") << "128" << QByteArray("038000");
  QTest::newRow("int16 bound") << "-32768" << QByteArray("030080");
  QTest::newRow("int32") << "-32769" << QByteArray("04FF7FFFFF");
  QTest::newRow("int64") << "2147483648" << QByteArray("130000008000000000");
  QTest::newRow("True") << "True" << QByteArray("09");
  QTest::newRow("False") << "False" << QByteArray("08");
  QTest::newRow("nil") << "nil" << QByteArray("0D");
  QTest::newRow("identifier") << "alTop" << QByteArray("0705616C546F70");
  QTest::newRow("dotted identifier") << "F.T" << QByteArray("0703462E54");
  QTest::newRow("string") << "'ab'" << QByteArray("06026162");
  QTest::newRow("empty string") << "''" << QByteArray("0600");
  // 300 does not fit in the one length byte of type 06, so type 0C with a four-byte length is
  // used; 300 is hex 012C, stored as 2C010000.
  QTest::newRow("long ASCII string") << "'" + QString(300, 'a') + "'"
                                     << QByteArray("0C2C010000") + QByteArray(300, 'a').toHex().toUpper();
  // Text outside ASCII is stored as UTF-8 under type 14. The length counts bytes, not characters:
  // the one character 233 takes the two bytes C3 A9.
  QTest::newRow("string outside ASCII") << "#233" << QByteArray("1402000000C3A9");
  // The elements are names with a length byte each, and an empty name ends the set. This is why an
  // element can never have an empty name.
  QTest::newRow("set") << "[a, bc]"
                       << QByteArray("0B0161026263"
                                     "00");
  QTest::newRow("empty set") << "[]" << QByteArray("0B00");
  // The elements are complete values with their own type bytes; a zero where a type byte would
  // stand ends the list.
  QTest::newRow("list") << "(1 'a')"
                        << QByteArray("01"
                                      "0201"
                                      "060161"
                                      "00");
  // Byte 01 opens an item, then come its properties and a zero. An item with an index has the
  // index before the 01 as an ordinary integer value, here 0202. The last zero ends the
  // collection.
  QTest::newRow("collection") << "<item A = 1 end item [2] end>"
                              << QByteArray("0E"
                                            "01"
                                            "0141"
                                            "0201"
                                            "00"
                                            "0202"
                                            "01"
                                            "00"
                                            "00");
  QTest::newRow("binary") << "{0102}" << QByteArray("0A020000000102");
  // Ten bytes: a 64-bit mantissa with its leading one stored, then the sign and exponent. For 0.5
  // the exponent is 3FFE, stored as FE3F; for -2.0 it is 4000 with the sign bit set, stored as
  // 00C0.
  QTest::newRow("extended") << "0.5" << QByteArray("050000000000000080FE3F");
  QTest::newRow("negative extended") << "-2.0" << QByteArray("05000000000000008000C0");
  QTest::newRow("single") << "1.5s" << QByteArray("0F0000C03F");
  // The integer itself, unscaled: 125000 is hex 01E848, in eight bytes with the lowest first.
  QTest::newRow("currency") << "125000c" << QByteArray("1048E8010000000000");
  QTest::newRow("date") << "45000.5d" << QByteArray("110000000010F9E540");
}
// clang-format on

void tst_FormTree::valueEncoding()
{
  QFETCH(QString, value);
  QFETCH(QByteArray, bytes);
  QCOMPARE(ValueBytes(value), bytes);
}

// clang-format off: the bytes in the groups they make
void tst_FormTree::objectHeaders_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");

  // A plain object has no byte before its class name. The class comes before the name, the other
  // way round from the text, and the two zeros end the properties and the nested objects.
  QTest::newRow("object") << "object A: TA\nend\n"
                          << QByteArray("54504630"
                                        "025441"
                                        "0141"
                                        "00"
                                        "00");
  // A missing name is stored as an empty one, a single zero byte, so the fields after it keep
  // their places.
  QTest::newRow("unnamed") << "object TA\nend\n"
                           << QByteArray("54504630"
                                         "025441"
                                         "00"
                                         "00"
                                         "00");
  // A byte with F in its high half precedes the class name when there is something to flag: 1 is
  // inherited, 2 a position, 4 inline.
  QTest::newRow("inherited") << "inherited A: TA\nend\n"
                             << QByteArray("54504630"
                                           "F1"
                                           "025441"
                                           "0141"
                                           "0000");
  QTest::newRow("inline") << "inline A: TA\nend\n"
                          << QByteArray("54504630"
                                        "F4"
                                        "025441"
                                        "0141"
                                        "0000");
  // The position follows the flags as an ordinary integer value, with its type byte.
  QTest::newRow("child position") << "object A: TA [3]\nend\n"
                                  << QByteArray("54504630"
                                                "F2"
                                                "0203"
                                                "025441"
                                                "0141"
                                                "0000");
  // F3 joins the flags for inherited and for a position. 300 needs two bytes, so the position is
  // 03 followed by 2C01.
  QTest::newRow("inherited with a position") << "inherited A: TA [300]\nend\n"
                                             << QByteArray("54504630"
                                                           "F3"
                                                           "032C01"
                                                           "025441"
                                                           "0141"
                                                           "0000");
  // The nested object stands between the zero ending the outer object's properties and the one
  // ending its list of objects. Its own two zeros come first, then the outer one.
  QTest::newRow("nested") << "object A: TA\n  object B: TB\n  end\nend\n"
                          << QByteArray("54504630"
                                        "025441"
                                        "0141"
                                        "00"
                                        "025442"
                                        "0142"
                                        "0000"
                                        "00");
}
// clang-format on

void tst_FormTree::objectHeaders()
{
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  const String binary = FormToBinary(ParseForm(S(text)));
  QCOMPARE(Hex(binary), bytes);
  // The text is compared as it stands, so a row here must already be in the writer's own layout.
  QCOMPARE(Q(FormToText(ParseForm(binary))), text);
}

// clang-format off: the bytes in the groups they make
void tst_FormTree::binaryValues_data()
{
  // Encodings other writers use and this one does not; each reads as the value whose
  // text is given.
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("value");

  QTest::newRow("small number as int32") << QByteArray("0412000000") << "18";
  // The length 3 counts UTF-16 units rather than bytes or characters: one letter and the two
  // halves of a pair.
  QTest::newRow("wide string") << QByteArray("1203000000"
                                             "6100"
                                             "3DD8"
                                             "00DE")
                               << "'a'#55357#56832";
  // Types 06 and 0C may hold bytes of a code page. No page is passed to ParseForm here, so the
  // default applies, in which 80 is the euro sign (8364), E9 is 233 and, in the next row, 9F is
  // 376.
  QTest::newRow("code page string") << QByteArray("0603"
                                                  "80E941")
                                    << "#8364#233'A'";
  QTest::newRow("code page long string") << QByteArray("0C01000000"
                                                       "9F")
                                         << "#376";
  QTest::newRow("double") << QByteArray("15000000000000F83F") << "1.500000000000000000";
  // The name is recognized in any case and becomes the Boolean value, which the writer spells with
  // a capital.
  QTest::newRow("identifier true") << QByteArray("070474727565") << "True";
  // The index may use any integer type: five in four bytes reads the same as in one.
  QTest::newRow("collection item index as int32") << QByteArray("0E"
                                                                "0405000000"
                                                                "01"
                                                                "00"
                                                                "00")
                                                  << "<\n    item [5]\n    end>";
  // The smallest extended above zero, 2 to the power -16445. A double would turn it into 0, so the
  // value must not pass through one on its way to the text.
  QTest::newRow("extended denormal") << QByteArray("0501000000000000000000") << "3.645199531882475E-4951";
}
// clang-format on

void tst_FormTree::binaryValues()
{
  QFETCH(QByteArray, bytes);
  QFETCH(QString, value);
  // Wraps the value as property P of object A, with the two closing zeros, the same frame that
  // ValueBytes takes off.
  const QByteArray data = QByteArray::fromHex("54504630"
                                              "025441"
                                              "0141"
                                              "0150" +
                                              bytes + "0000");
  QCOMPARE(Q(FormToText(ParseForm(Bytes(data), "row.bin"))), Obj("  P = " + value + "\n"));
}

// clang-format off: the bytes in the groups they make
void tst_FormTree::binaryErrors_data()
{
  QTest::addColumn<QByteArray>("bytes"); // after the signature
  // Counted from 0 at the start of the data, so the four bytes of the signature are included.
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("what");

  // With the property name 0150 at offsets 9 and 10, the type byte of the value is at 11, and what
  // follows it at 12. Most of the offsets below come from this.
  const QByteArray head = "025441"
                          "0141"; // object A: TA at offset 4; its properties from 9
  QTest::newRow("nothing after the signature") << QByteArray() << 4 << "Unexpected end of the data";
  QTest::newRow("no end of properties") << head + "0150" << 11 << "Unexpected end of the data in the value of P";
  // Each message names the whole way to what was cut short.
  QTest::newRow("no properties' end") << head << 4 << "Unexpected end of the data in the properties of A";
  // The identifier claims five characters and has one. The message points to the length byte at
  // 12, not to the end of the data.
  QTest::newRow("identifier cut short") << head + "0150" + "0705" + "41" << 12
                                        << "Unexpected end of the data in identifier in the value of P";
  QTest::newRow("item position cut short")
      << head + "01500E" + "02" << 12 << "Unexpected end of the data in the value of the position of item 0 of P";
  QTest::newRow("unknown value type") << head + "015016" + "0000" << 11 << "Unknown value type 22 for P";
  // A length of 255 is compared with what is left of the data, and the error is placed at the type
  // byte of the value.
  QTest::newRow("length past the end") << head + "01500AFF000000" + "0000" << 11 << "runs past the end";
  QTest::newRow("class name not an identifier") << QByteArray("0231310141"
                                                              "0000")
                                                << 4 << "not an identifier";
  QTest::newRow("property name not an identifier") << head + "022D2D0200" + "0000" << 9 << "not an identifier";
  QTest::newRow("set element not an identifier") << head + "01500B01200000" + "00" << 12 << "Invalid element";
  // The exponent bits 7FFF are all ones, which is an infinity here and in the next row, for a
  // single, a NaN. Neither can be written as a number in the text.
  QTest::newRow("not a finite number") << head + "0150050000000000000080FF7F" + "0000" << 11 << "not a finite number";
  QTest::newRow("single NaN") << head + "01500F0000C07F" + "0000" << 11 << "not a finite number";
  QTest::newRow("unpaired surrogate") << head + "0150120100000000D8" + "0000" << 11 << "Unpaired surrogate";
  // The properties and objects of A end at offsets 9 and 10, so the additional byte is at 11.
  QTest::newRow("data after the root") << head + "0000" + "01" << 11 << "after the end of the root object";
  QTest::newRow("unknown flags") << QByteArray("F8") + head + "0000" << 4 << "Unknown object flags";
  QTest::newRow("inherited and inline") << QByteArray("F5") + head + "0000" << 4 << "both inherited and inline";
  QTest::newRow("the end of a list as a value") << head + "015000" + "0000" << 11 << "found the end of a list";
  // After the index 0200 at offsets 12 and 13 the item must open with 01; the zero at 14 is
  // refused.
  QTest::newRow("item without its start") << head + "01500E0200" + "0000" << 14 << "Expected the start of the item";
  // The first of the hundred list bytes is at 11, so the refusal at 76 comes 65 bytes further on,
  // long before the data runs out.
  QTest::newRow("lists nested too deeply")
      << head + "0150" + QByteArray("01").repeated(100) << 76 << "nested too deeply";
  QByteArray deep;
  // Each round adds five bytes: the class, an empty name and the end of the properties. With no
  // zero to end its nested objects, each object holds the next one.
  for (int i = 0; i < 200; ++i)
    deep += "025441"
            "00"
            "00";
  // Four bytes of signature and 128 objects of five bytes each: the object starting there, with
  // 128 already open around it, is one too deep.
  QTest::newRow("objects nested too deeply") << deep << 4 + 128 * 5 << "Objects nested too deeply";
}
// clang-format on

void tst_FormTree::binaryErrors()
{
  QFETCH(QByteArray, bytes);
  QFETCH(int, offset);
  QFETCH(QString, what);
  try {
    ParseForm("TPF0" + Bytes(QByteArray::fromHex(bytes)), "bad.bin");
    QFAIL("no EReadError");
  } catch (const EReadError& e) {
    const QString message = Q(e.Message());
    QVERIFY2(message.startsWith("bad.bin offset " + QString::number(offset) + ": "), qPrintable(message));
    QVERIFY2(message.contains(what), qPrintable(message));
  }
}

void tst_FormTree::fixtures_data()
{
  QTest::addColumn<QString>("file");
  const QDir dir(QStringLiteral(TEST_DATA_DIR "/forms"));
  const QStringList files = dir.entryList({"*.dfm"}, QDir::Files, QDir::Name);
  // Without this a wrong or empty directory would leave the test with no files to check.
  QVERIFY(files.size() >= 4);
  for (const QString& f : files) QTest::newRow(qPrintable(f)) << dir.filePath(f);
}

void tst_FormTree::fixtures()
{
  // The fixtures are laid out as the writer lays them out: each writes back unchanged,
  // through either format.
  QFETCH(QString, file);
  QFile f(file);
  // Opened without the text flag, so no line end is converted and the comparison is with the bytes
  // in the file.
  QVERIFY(f.open(QIODevice::ReadOnly));
  const String text = Bytes(f.readAll());
  QCOMPARE(Q(ThroughBothFormats(text)), Q(text));
  // The binary form is stable as well: reading it and writing it again gives the same bytes.
  QVERIFY(FormToBinary(ParseForm(FormToBinary(ParseForm(text)))) == FormToBinary(ParseForm(text)));
}

void tst_FormTree::valueText()
{
  // One property for each kind of value that takes several lines in a file: a list, a collection,
  // binary data and a string of more than 64 characters.
  const TFormObject tree = ParseForm(S(Obj("  A = (1 'a''b' [x])\n  B = <item C = 1 end>\n  D = {0102}\n"
                                           "  E = '" +
                                           QString(70, 'e') + "'\n")));
  QStringList shown;
  for (const TFormProperty& p : tree.Properties) shown << Q(FormValueText(p.Value));
  // Each value is shown on one line. The long string is still cut after 64 characters, but its
  // pieces are joined by a + on the same line.
  QCOMPARE(shown, QStringList({"(1 'a''b' [x])", "<item C = 1 end>", "{0102}",
                               "'" + QString(64, 'e') + "' + '" + QString(6, 'e') + "'"}));
}

namespace {

// Searches the direct children only and compares names exactly. The pointer leads into the
// object's own list, so use it before that list grows or shrinks. The edits below follow it at
// once, so the name must occur in the file of their row.
TFormObject* Child(TFormObject& O, const char* Name)
{
  for (TFormObject& c : O.Children)
    if (c.Name == Name) return &c;
  return nullptr;
}

// The same search among the properties, under the same conditions. A dotted name such as
// Lines.Strings is one name here, not a path.
TFormProperty* Prop(TFormObject& O, const char* Name)
{
  for (TFormProperty& p : O.Properties)
    if (p.Name == Name) return &p;
  return nullptr;
}

} // namespace

// clang-format off: the edit beside the file it makes
void tst_FormTree::writeIntoTheFile_data()
{
  QTest::addColumn<QString>("file");
  // A label that writeIntoTheFile compares as a whole, not a small language that it interprets. A
  // row with a new label needs a line there, or the tree stays unchanged.
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("written");

  // A file as another writer lays it out: CRLF, a tab, a string split its own way,
  // a list closed on a line of its own, properties after a nested object.
  const QString file = "object F: TF\r\n\tHint = 'a' +\r\n    'b'\r\n  Lines.Strings = (\r\n    'x'\r\n  )\r\n"
                       "  object A: TA\r\n    Left = 1\r\n  end\r\n  object B: TB\r\n  end\r\n  Tag = 2\r\nend\r\n";
  QTest::newRow("nothing") << file << "" << file;
  QTest::newRow("listed in another order than the file's") << file << "listed otherwise" << file;
  QTest::newRow("a value") << file << "A.Left=5" << QString(file).replace("Left = 1", "Left = 5");
  // The changed list is written anew in this writer's layout, which is why the closing bracket
  // moves up to the last element, but with the file's CRLF. The lines around it stay as they were.
  QTest::newRow("a list") << file << "F.Lines"
                          << QString(file).replace("(\r\n    'x'\r\n  )", "(\r\n    'x'\r\n    'y')");
  // Both lines of the joined string go, together with the tab before the name; no blank line is
  // left.
  QTest::newRow("a property taken away") << file << "-F.Hint"
                                         << QString(file).replace("\tHint = 'a' +\r\n    'b'\r\n", "");
  // B has no property to follow, so the new one goes right after its header, one level deeper.
  QTest::newRow("a property added") << file << "+B.Top" << QString(file).replace("TB\r\n", "TB\r\n    Top = 7\r\n");
  QTest::newRow("an object taken away") << file << "-A" << QString(file).replace("  object A: TA\r\n    Left = 1\r\n  end\r\n", "");
  // The new object goes after the last one in the file, before the property that follows the
  // objects there.
  QTest::newRow("an object added") << file << "+C"
                                   << QString(file).replace("  Tag = 2", "  object C: TC\r\n    W = 1\r\n  end\r\n  Tag = 2");
  QTest::newRow("an object renamed") << file << "A>Z" << QString(file).replace("object A: TA", "object Z: TA");
  // Tokens may touch; a new value must not run into the next one.
  QTest::newRow("a value before a touching token") << "object F: TF\n  P = 'x'Q = 1\nend\n" << "F.P=5"
                                                   << "object F: TF\n  P = 5 Q = 1\nend\n";
  // The new property needs a line of its own after P. What stood behind P on its line now follows
  // Q instead, so the properties still come before the object.
  QTest::newRow("lines after one with more on it") << "object F: TF\n  P = 1 object A: TA\n  end\nend\n" << "+F.Q"
                                                   << "object F: TF\n  P = 1\n  Q = 7 object A: TA\n  end\nend\n";
}
// clang-format on

void tst_FormTree::writeIntoTheFile()
{
  // Written back into the file it came from, a tree changes in the file only where it
  // changed, in the file's indentation and line ends.
  QFETCH(QString, file);
  QFETCH(QString, edit);
  QFETCH(QString, written);
  const String data = file.toStdString();
  TFormObject listed = ParseForm(data);
  // A form may list its components in another order than its file (non-visual ones
  // after the controls): that order, unchanged, is no move.
  if (edit == "listed otherwise") std::reverse(listed.Children.begin(), listed.Children.end());
  // The kept file joins the original text with the order in which the form lists its objects, so a
  // later difference from that order can be told from one that was there from the start.
  const auto kept = KeepFormFile(data, "f.dfm", kDefaultCodePage, listed);
  // A copy of the tree as the kept file knows it. The edits change the copy only, and the original
  // stays for comparison when the file is written.
  TFormObject now = kept->Written;
  if (edit == "A.Left=5") Prop(*Child(now, "A"), "Left")->Value = TValue::Integer(5);
  if (edit == "F.Lines") Prop(now, "Lines.Strings")->Value = TValue::List({"x", "y"});
  // Relies on Hint being the first property in the file of this row, as A is the first child for
  // the edit that takes it away.
  if (edit == "-F.Hint") now.Properties.erase(now.Properties.begin());
  if (edit == "+B.Top") Child(now, "B")->Properties.push_back({"Top", TValue::Integer(7)});
  if (edit == "-A") now.Children.erase(now.Children.begin());
  if (edit == "+C") {
    TFormObject c;
    c.Name = "C";
    c.ClassName = "TC";
    c.Properties.push_back({"W", TValue::Integer(1)});
    now.Children.push_back(c);
  }
  if (edit == "A>Z") Child(now, "A")->Name = "Z";
  if (edit == "F.P=5") Prop(now, "P")->Value = TValue::Integer(5);
  if (edit == "+F.Q") now.Properties.push_back({"Q", TValue::Integer(7)});
  const String out = WriteFormInto(*kept, now);
  QCOMPARE(QString::fromStdString(out), written);
  // Parsing gives the children in the file's order, which is not the order of the reversed tree,
  // so the two cannot be equal for that row.
  if (edit != "listed otherwise") QVERIFY(ParseForm(out) == now);
}

void tst_FormTree::resourceHeader()
{
  // The 16-bit resource header: FF 0A 00, the class in capitals, 0, 30 10, the length.
  TFormObject root;
  root.Name = "Form1";
  root.ClassName = "TForm1";
  root.Properties.push_back({"Left", TValue::Integer(3)});
  const String plain = FormToBinary(root), framed = FormToBinary(root, true);
  // The length is given because the header contains zero bytes. Three bytes, six letters, a zero
  // and two more bytes make the 12 compared here; the four bytes of the length bring the header to
  // 16.
  QCOMPARE(QByteArray::fromStdString(framed.substr(0, 12)), QByteArray("\xFF\x0A\x00TFORM1\x00\x30\x10", 12));
  QCOMPARE(framed.substr(16), plain);
  // Only the lowest byte of the length is looked at. That is enough while the form is shorter than
  // 256 bytes; this one has 26.
  QCOMPARE(std::size_t(static_cast<unsigned char>(framed[12])), plain.size());
  QCOMPARE(FormFormatOf(framed), TFormFormat::Binary);
  TFormFileInfo info;
  QVERIFY(ParseForm(framed, "f.dfm", kDefaultCodePage, &info) == root);
  QCOMPARE(info.ResourceHeader, std::size_t(16));
  // Offsets count from the file's start; a length past the end, or too short to hold
  // the signature, is an error.
  String cut = framed;
  // Says 127 bytes follow where there are 26.
  cut[12] = '\x7F';
  QVERIFY_THROWS_EXCEPTION(EReadError, ParseForm(cut, "f.dfm"));
  // Two bytes cannot hold the four of the signature.
  cut[12] = '\x02';
  QVERIFY_THROWS_EXCEPTION(EReadError, ParseForm(cut, "f.dfm"));
  try {
    // Keeps the 16 bytes of the header, the signature and one byte more, while the header still
    // promises 26. Only the start of the message is checked: the file's name and an offset.
    ParseForm(framed.substr(0, 20) + "\x01", "f.dfm");
    QFAIL("no error");
  } catch (const EReadError& e) {
    QVERIFY2(e.Message().find("f.dfm offset") == 0, e.Message().c_str());
  }
}

void tst_FormTree::codePages_data()
{
  QTest::addColumn<QByteArray>("bytes"); // a caption's, in the file
  QTest::addColumn<int>("codePage");
  QTest::addColumn<QString>("read");

  // Bytes that are valid UTF-8 are read as such even when a code page is named, so 1251 plays no
  // part here.
  QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F") << 1251 << QString::fromUtf8("Grüß");
  QTest::newRow("1252 by default") << QByteArray("Gr\xFC\xDF \x80") << 1252 << QString::fromUtf8("Grüß €");
  QTest::newRow("1251 named") << QByteArray("\xCF\xF0\xE8") << 1251 << QString::fromUtf8("При");
  // C3 A9 alone would be a valid UTF-8 character, but FF never occurs in UTF-8. One such byte
  // decides for the whole file, so the pair reads as two characters of the code page.
  QTest::newRow("a UTF-8 pair in a 1252 file") << QByteArray("\xC3\xA9\xFF") << 1252 << QString::fromUtf8("Ã©ÿ");
  QTest::newRow("866 named") << QByteArray("\x8F\xE0") << 866 << QString::fromUtf8("Пр");
}

void tst_FormTree::codePages()
{
  // The whole file in UTF-8 or the whole file in one code page, never byte by byte.
  QFETCH(QByteArray, bytes);
  QFETCH(int, codePage);
  QFETCH(QString, read);
  const String text = "object F: TF\n  Caption = '" + bytes.toStdString() + "'\nend\n";
  TFormFileInfo info;
  const TFormObject tree = ParseForm(text, "f.dfm", codePage, &info);
  QCOMPARE(QString::fromStdString(tree.Properties.at(0).Value.Str()), read);
  // Converting to QString replaces bytes that are not UTF-8, so the text comes back equal only if
  // it was valid. In that case the reported page must be 0, otherwise the one that was passed in.
  QCOMPARE(info.CodePage, QString::fromStdString(text).toUtf8().toStdString() == text ? 0 : codePage);
}

void tst_FormTree::binaryNamesInTheCodePage()
{
  // Names of older binary files are bytes of the code page: read as its characters, so
  // that the text written of them is UTF-8 and reads back to the same tree.
  const String data("TPF0\x02T\xC4\x01" "A\x00\x00", 12);
  const TFormObject tree = ParseForm(data, "old.bin");
  QCOMPARE(QString::fromStdString(tree.ClassName), QString::fromUtf8("TÄ"));
  QVERIFY(ParseForm(FormToText(tree)) == tree);
  // The same byte C4 under another page: Ä in the default one, Д in 1251.
  QCOMPARE(QString::fromStdString(ParseForm(data, "old.bin", 1251).ClassName), QString::fromUtf8("TД"));
}

void tst_FormTree::newAndMovedObjectsWrittenIntoTheFile_data()
{
  QTest::addColumn<QString>("file"); // as read
  QTest::addColumn<QString>("now");  // the form's tree now, in any layout
  QTest::addColumn<QString>("written");
  const QString head = "object F: TForm\n"
                       "  Caption = 'x'\n";
  // A's property is written without blanks around the equals sign, which this writer never does.
  // It shows in the results whether A's lines were carried over or written anew.
  const QString rest = "  object A: TButton\n"
                       "    Left=1\n"
                       "  end\n"
                       "  object B: TButton\n"
                       "    Left = 2\n"
                       "  end\n"
                       "end\n";
  const QString file = head + rest;
  // The same objects in a different indentation, as parts of the tree that is to be written. Only
  // their content and order count, since they are parsed before the comparison.
  const QString a = "object A: TButton\n Left = 1\nend\n", b = "object B: TButton\n Left = 2\nend\n";
  const QString n = "object N: TButton\nend\n";
  const QString form = "object F: TForm\n Caption = 'x'\n";
  // The new object comes before A and takes the indentation of its neighbours in the file, not the
  // one it had in the text it was parsed from.
  QTest::newRow("new first object, on lines of its own") << file << form + n + a + b + "end\n"
                                                         << head + "  object N: TButton\n  end\n" + rest;
  QTest::newRow("two new first objects") << file << form + n + "object M: TButton\nend\n" + a + b + "end\n"
                                         << head + "  object N: TButton\n  end\n  object M: TButton\n  end\n" + rest;
  // Moving does not count as changing: A's lines go along as they are, and Left=1 keeps its
  // missing blanks.
  QTest::newRow("moved to the end, its lines as they were")
      << file << form + b + a + "end\n"
      << head + "  object B: TButton\n    Left = 2\n  end\n  object A: TButton\n    Left=1\n  end\nend\n";
  // Once A's value differs too, the object is laid out by the writer, so the blanks around the
  // equals sign appear.
  QTest::newRow("moved and changed, written anew")
      << file << form + b + "object A: TButton\n Left = 5\nend\n" + "end\n"
      << head + "  object B: TButton\n    Left = 2\n  end\n  object A: TButton\n    Left = 5\n  end\nend\n";
  // The tree was parsed from text in another layout, yet it is equal, so not a byte of the file
  // changes.
  QTest::newRow("unchanged") << file << form + a + b + "end\n" << file;
}

void tst_FormTree::newAndMovedObjectsWrittenIntoTheFile()
{
  QFETCH(QString, file);
  QFETCH(QString, now);
  QFETCH(QString, written);
  const String data = S(file);
  const auto kept = KeepFormFile(data, "f.dfm", kDefaultCodePage, ParseForm(data));
  QCOMPARE(Q(WriteFormInto(*kept, ParseForm(S(now)))), written);
}

void tst_FormTree::severalObjectsParsed()
{
  // Mixes line ends on purpose and puts the second object on one line, unnamed and with nothing
  // after its end.
  const std::vector<TFormObject> objects = ParseFormObjects("object A: TButton\r\n Left = 1\r\nend\nobject TTimer end");
  QCOMPARE(objects.size(), std::size_t(2));
  QCOMPARE(Q(objects[0].Name), QStringLiteral("A"));
  QCOMPARE(Q(objects[1].ClassName), QStringLiteral("TTimer"));
  const std::pair<const char*, const char*> errors[] = {
      {"", "c line 1: Expected 'object'"},
      {"hello", "c line 1: Expected 'object' but found"},
      {"object A: TButton\nend\nx = 1\n", "c line 3: Expected 'object'"},
  };
  for (const auto& [text, message] : errors) {
    try {
      ParseFormObjects(text, "c");
      // Passes the text as the message, to show which of the inputs was accepted.
      QFAIL(text);
    } catch (const EReadError& e) {
      QVERIFY2(Q(e.Message()).startsWith(QLatin1String(message)), e.Message().c_str());
    }
  }
}

// Supplies main, which runs the test object. The include after it brings in the meta-object code
// for the class, which is needed here because a class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(tst_FormTree)
#include "tst_formtree.moc"
