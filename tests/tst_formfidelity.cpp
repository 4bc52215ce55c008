#include <QtTest>

#include "designhost.h"
#include "formtree.h"
#include "programrun.h"
#include "propertylist.h"

// Forms as their authors wrote them, through the real programs: the design host's
// headless mode saves an unchanged form byte for byte and one edit as the lines of that
// edit only; the converter keeps every value. One small form of each kind the classic
// environments write.

namespace {

TRun Designer(const QStringList& Args)
{
  return RunProgram(QStringLiteral(DESIGNER_PROGRAM), QStringList{"--headless", "--package", HERALD_PACKAGE} + Args);
}

TRun Convert(const QStringList& Args) { return RunProgram(QStringLiteral(FORMCONVERT_PATH), Args); }

// The lines of Data, each with its line end.
QList<QByteArray> Lines(const QByteArray& Data)
{
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < Data.size(); ++i)
    if (Data[i] == '\n') {
      lines.append(Data.mid(start, i + 1 - start));
      start = i + 1;
    }
  if (start < Data.size()) lines.append(Data.mid(start));
  return lines;
}

// What After has that Before has not, when it is Before with one line replaced or one
// line added; empty otherwise.
QByteArray OneLineChanged(const QByteArray& Before, const QByteArray& After)
{
  const QList<QByteArray> b = Lines(Before), a = Lines(After);
  qsizetype head = 0;
  while (head < b.size() && head < a.size() && b[head] == a[head]) ++head;
  qsizetype tail = 0;
  while (tail < b.size() - head && tail < a.size() - head && b[b.size() - 1 - tail] == a[a.size() - 1 - tail]) ++tail;
  if (a.size() - head - tail != 1 || b.size() - head - tail > 1) return QByteArray();
  return a[head];
}

} // namespace

class tst_FormFidelity : public QObject {
  Q_OBJECT
private slots:
  void openAndSaveKeepsTheBytes_data();
  void openAndSaveKeepsTheBytes();
  void binaryKeepsItsShape_data();
  void binaryKeepsItsShape();
  void valuesOutsideTheirTypeAreReportedAndKept();
  void codePageIsDecidedPerFile();
  void packageLoadedAfterTheOpenChangesNothing();

private:
  QTemporaryDir FDir;
};

// clang-format off: each row a file as its environment lays it out
void tst_FormFidelity::openAndSaveKeepsTheBytes_data()
{
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<QByteArray>("form");
  QTest::addColumn<QString>("set");         // one --set
  QTest::addColumn<QByteArray>("line");     // the one line it changes, as the file has it

  QTest::newRow("dfm, CRLF and a byte-order mark") << "dfm"
      << QByteArray("\xEF\xBB\xBFobject Form1: TForm1\r\n  Left = 10\r\n  Caption = 'It'#39's'\r\n"
                    "  ClientHeight = 100\r\n  object Label1: TLabel\r\n    Left = 8\r\n"
                    "    Caption = 'Gr\xC3\xBC\xC3\x9F""e'\r\n  end\r\nend\r\n")
      << "Label1.Left=20" << QByteArray("    Left = 20\r\n");
  QTest::newRow("dfm root that left caption and font to the system") << "dfm"
      << QByteArray("object Form2: TForm2\n  Left = 0\n  Top = 0\n  ClientHeight = 200\n  ClientWidth = 300\n"
                    "  object Edit1: TEdit\n    Left = 8\n    Top = 8\n    TabOrder = 0\n  end\nend\n")
      << "Form2.Caption=Main" << QByteArray("  Caption = 'Main'\n");
  QTest::newRow("dfm inherited objects") << "dfm"
      << QByteArray("inherited Form3: TForm3\n  Caption = 'Child'\n  inherited Panel1: TPanel\n"
                    "    ParentFont = True\n    inherited Button1: TButton\n      Caption = 'Go'\n    end\n"
                    "  end\nend\n")
      << "Button1.Caption=Run" << QByteArray("      Caption = 'Run'\n");
  QTest::newRow("dfm values stated at the default") << "dfm"
      << QByteArray("object Form4: TForm4\n  Position = poDesigned\n  object Panel1: TPanel\n"
                    "    ParentColor = False\n  end\n  object ColorDialog1: TColorDialog\n    Color = clBlack\n"
                    "    Left = 16\n    Top = 16\n  end\nend\n")
      << "ColorDialog1.Left=32" << QByteArray("    Left = 32\n");
  QTest::newRow("dfm data module") << "dfm"
      << QByteArray("object DataModule1: TDataModule1\n  OldCreateOrder = False\n  Height = 150\n  Width = 215\n"
                    "  object Timer1: TTimer\n    Interval = 500\n    Left = 24\n    Top = 16\n  end\nend\n")
      << "Timer1.Interval=250" << QByteArray("    Interval = 250\n");
  QTest::newRow("dfm frame") << "dfm"
      << QByteArray("object Frame1: TFrame1\n  Left = 0\n  Top = 0\n  Width = 320\n  Height = 240\n  TabOrder = 0\n"
                    "  object Label1: TLabel\n    Left = 4\n    Top = 4\n    Caption = 'Name'\n  end\nend\n")
      << "Label1.Top=6" << QByteArray("    Top = 6\n");
  QTest::newRow("dfm long strings, floats and unknown properties") << "dfm"
      << QByteArray("object Form5: TForm5\n  Hint = 'one piece of more than sixty-four characters, as another writer "
                    "keeps it'\n  ScaleX = 0.5\n  Glyph.Data = {\n    0A000000}\nend\n")
      << "Form5.Caption=Five" << QByteArray("  Caption = 'Five'\n");
  QTest::newRow("dfm a property stated twice") << "dfm"
      << QByteArray("object Form9: TForm9\n  OldCreateOrder = F14\n  OldCreateOrder = False\n  Left = 1\n"
                    "  Left = 2\nend\n")
      << "Form9.Left=5" << QByteArray("  Left = 5\n");
  QTest::newRow("lfm closing brackets and trailing blanks") << "lfm"
      << QByteArray("object Form6: TForm6\n  Left = 250\n  Caption = 'Form6'\n  object Memo1: TMemo\n"
                    "    Lines.Strings = (\n      'one'\n      'two'\n    )\n    TabOrder = 0  \n  end\n"
                    "  object Label1: TLabel[1]\n    Caption = 'x'\n  end\nend\n")
      << "Label1.Left=9" << QByteArray("    Left = 9\n");
  QTest::newRow("xfm") << "xfm"
      << QByteArray("object Form7: TForm7\n  Left = 192\n  Width = 400\n  Height = 300\n  Caption = 'CLX'\n"
                    "  Font.Height = 11\n  Font.Pitch = fpVariable\n  Font.Weight = 40\n  ParentFont = False\n"
                    "  TextWidth = 6\nend\n")
      << "Form7.Caption=Kylix" << QByteArray("  Caption = 'Kylix'\n");
  QTest::newRow("fmx") << "fmx"
      << QByteArray("object Form8: TForm8\n  Left = 0\n  Top = 0\n  Caption = 'Form8'\n  ClientHeight = 480\n"
                    "  ClientWidth = 640\n  FormFactor.Width = 320\n  FormFactor.Devices = [Desktop]\n"
                    "  DesignerMasterStyle = 0\n  object Button1: TButton\n    Position.X = 8.000000000000000000\n"
                    "    Text = 'Go'\n  end\nend\n")
      << "Form8.Caption=Eight" << QByteArray("  Caption = 'Eight'\n");
}
// clang-format on

void tst_FormFidelity::openAndSaveKeepsTheBytes()
{
  QFETCH(QString, suffix);
  QFETCH(QByteArray, form);
  QFETCH(QString, set);
  QFETCH(QByteArray, line);
  const QString in = FDir.filePath("form." + suffix), out = FDir.filePath("saved." + suffix);
  QVERIFY(WriteAll(in, form));

  TRun r = Designer({"--open", in, "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  QCOMPARE(ReadAll(out), form);

  r = Designer({"--open", in, "--set", set, "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  QCOMPARE(OneLineChanged(form, ReadAll(out)), line);

  // The converter keeps every value: its text reads back to the tree the file holds,
  // and so does its binary, which converts to the same text.
  const TRun text = Convert({"--text", in});
  QCOMPARE(text.Exit, 0);
  QVERIFY(ParseForm(text.Out.toStdString()) == ParseForm(form.toStdString()));
  const QString bin = FDir.filePath("form.bin");
  QCOMPARE(Convert({"--binary", in, bin}).Exit, 0);
  QCOMPARE(Convert({"--text", bin}).Out, text.Out);
}

void tst_FormFidelity::binaryKeepsItsShape_data()
{
  QTest::addColumn<bool>("header");
  QTest::newRow("plain") << false;
  QTest::newRow("resource header") << true;
}

void tst_FormFidelity::binaryKeepsItsShape()
{
  QFETCH(bool, header);
  const QByteArray text = "object Form1: TForm1\n  Left = 10\n  Caption = 'One'\n  object Label1: TLabel\n"
                          "    Left = 8\n    Caption = 'Name'\n  end\n  Tag = 5\nend\n";
  const QString src = FDir.filePath("b.dfm"), bin = FDir.filePath("b.bin"), out = FDir.filePath("b2.bin");
  QVERIFY(WriteAll(src, text));
  QStringList args{"--binary", src, bin};
  if (header) args.prepend("--resource-header");
  QCOMPARE(Convert(args).Exit, 0);
  const QByteArray data = ReadAll(bin);
  QCOMPARE(data.startsWith("\xFF\x0A\x00TFORM1\x00\x30\x10"), header);
  QCOMPARE(data.mid(header ? 16 : 0, 4), QByteArray("TPF0"));
  if (header) QCOMPARE(qFromLittleEndian<quint32>(data.constData() + 12), quint32(data.size() - 16));

  TRun r = Designer({"--open", bin, "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  QCOMPARE(ReadAll(out), data);

  // One edit: the file keeps its shape (the header counts the new length) and reads
  // back as the text with that one line changed.
  r = Designer({"--open", bin, "--set", "Label1.Left=12", "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  const QByteArray edited = ReadAll(out);
  QCOMPARE(edited.startsWith("\xFF\x0A\x00"), header);
  if (header) QCOMPARE(qFromLittleEndian<quint32>(edited.constData() + 12), quint32(edited.size() - 16));
  const TRun back = Convert({"--text", out});
  QCOMPARE(back.Exit, 0);
  QCOMPARE(OneLineChanged(Convert({"--text", bin}).Out, back.Out), QByteArray("    Left = 12\n"));

  // Neither format: refused, naming the first bytes.
  QVERIFY(WriteAll(src, QByteArray("\x7F" "ELF\x02\x01", 6)));
  r = Designer({"--open", src, "--write", out});
  QCOMPARE(r.Exit, 1);
  QVERIFY2(r.Err.contains("b.dfm: not a form file (it starts with 7F 45 4C 46 02 01)"), r.Err.constData());
}

void tst_FormFidelity::valuesOutsideTheirTypeAreReportedAndKept()
{
  // Values of other environments' palettes and enumerations: the host reports each with
  // its line, keeps it and writes it back where it stood; an edit elsewhere leaves them.
  const QByteArray form = "object Form9: TForm9\n  Color = clForm\n  Position = ScreenCenter\n"
                          "  Font.Charset = fcsLatin1\n  object Panel1: TPanel\n    BevelOuter = bvSpace\n  end\n"
                          "  object SpeedButton1: TSpeedButton\n    NumGlyphs = 0\n  end\nend\n";
  const QString in = FDir.filePath("values.dfm"), out = FDir.filePath("values2.dfm");
  QVERIFY(WriteAll(in, form));
  TRun r = Designer({"--open", in, "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  QCOMPARE(ReadAll(out), form);
  for (const char* at : {"values.dfm line 2: ", "values.dfm line 3: ", "values.dfm line 4: ", "values.dfm line 6: ",
                         "values.dfm line 9: "})
    QVERIFY2(r.Err.contains(at), r.Err.constData());

  r = Designer({"--open", in, "--set", "Panel1.Caption=P", "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  QCOMPARE(OneLineChanged(form, ReadAll(out)), QByteArray("    Caption = 'P'\n"));
  // Set, the value replaces the one kept.
  r = Designer({"--open", in, "--set", "Form9.Color=clRed", "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  QCOMPARE(OneLineChanged(form, ReadAll(out)), QByteArray("  Color = clRed\n"));
}

void tst_FormFidelity::codePageIsDecidedPerFile()
{
  // Windows-1251 bytes (not UTF-8): kept as they are by the host; the converter reads the
  // whole file in the code page named, or in 1252 by default, never byte by byte as
  // UTF-8 where two bytes happen to form a sequence (D0 9F would be one character).
  const QByteArray form = "object Form1: TForm1\r\n  Caption = '\xCF\xF0\xE8\xE2\xE5\xF2'\r\n"
                          "  object Label1: TLabel\r\n    Caption = '\xD0\x9F'\r\n  end\r\nend\r\n";
  const QString in = FDir.filePath("cp.dfm"), out = FDir.filePath("cp2.dfm");
  QVERIFY(WriteAll(in, form));
  TRun r = Designer({"--codepage", "1251", "--open", in, "--set", "Label1.Left=3", "--write", out});
  QVERIFY2(r.Exit == 0, r.Err.constData());
  QCOMPARE(OneLineChanged(form, ReadAll(out)), QByteArray("    Left = 3\r\n"));

  TRun c = Convert({"--codepage", "1251", "--text", in});
  QCOMPARE(c.Exit, 0);
  QVERIFY2(c.Out.contains("Caption = #1055#1088#1080#1074#1077#1090\n"), c.Out.constData());
  QVERIFY2(c.Out.contains("Caption = #1056#1119\n"), c.Out.constData());
  c = Convert({"--text", in});
  QVERIFY2(c.Out.contains("Caption = #208#376\n"), c.Out.constData());
  // Text to binary to text gives the same characters.
  const QString bin = FDir.filePath("cp.bin");
  QCOMPARE(Convert({"--codepage", "1251", "--binary", in, bin}).Exit, 0);
  QCOMPARE(Convert({"--text", bin}).Out, Convert({"--codepage", "1251", "--text", in}).Out);
}

void tst_FormFidelity::packageLoadedAfterTheOpenChangesNothing()
{
  // Opened without its package, the strip is kept as it was read; the package loaded,
  // it is a strip again, and writes none of the values its file did not store.
  const QByteArray form = "object Form1: TForm1\r\n  Caption = 'x'\r\n  object Herald1: THerald\r\n    Top = 180\r\n"
                          "    ColorTime = 900\r\n  end\r\nend\r\n";
  const QString in = FDir.filePath("strip.dfm"), out = FDir.filePath("strip2.dfm");
  QVERIFY(WriteAll(in, form));
  TDesignHost host;
  host.LoadFromFile(in.toStdString());
  host.LoadPackage(HERALD_PACKAGE);
  TComponent* strip = host.Form()->FindComponent("Herald1");
  QVERIFY(strip);
  QCOMPARE(strip->ClassName(), String("THerald"));
  host.SaveToFile(out.toStdString());
  QCOMPARE(ReadAll(out), form);
  SetPropertyText(*strip, "ColorTime", "1500");
  host.Commit("Edit");
  host.SaveToFile(out.toStdString());
  QCOMPARE(OneLineChanged(form, ReadAll(out)), QByteArray("    ColorTime = 1500\r\n"));
  // Unloaded again, the strip is kept as the file now has it.
  const QByteArray saved = ReadAll(out);
  host.UnloadPackage("Herald");
  host.SaveToFile(out.toStdString());
  QCOMPARE(ReadAll(out), saved);
}

QTEST_MAIN(tst_FormFidelity)
#include "tst_formfidelity.moc"
