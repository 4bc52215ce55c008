// The layer's message boxes and dialogs, shown for real (offscreen): whose window
// they belong to, that closing one never ends the program, and what they offer.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "application.h"
#include "controls_p.h"
#include "dialogs.h"
#include "forms.h"
#include "modaldialog.h"

namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// A form the user works in, shown and active; records whether the program was asked
// to close it or to end.
struct WorkForm {
  TForm Form{nullptr};
  int CloseQueries = 0;
  QSignalSpy LastWindowClosed{qApp, &QGuiApplication::lastWindowClosed};

  WorkForm()
  {
    Form.SetCaption("Work");
    Form.OnCloseQuery = [this](TObject*, bool&) { ++CloseQueries; };
    Form.Show();
    TControlAccess::Handle(&Form)->activateWindow();
  }
  QWidget* Handle() const { return TControlAccess::Handle(&Form); }
};

} // namespace

class tst_Dialogs : public QObject {
  Q_OBJECT
private slots:
  void boxAfterAFileDialogBelongsToTheWindowAndKeepsTheProgram_data();
  void boxAfterAFileDialogBelongsToTheWindowAndKeepsTheProgram();
  void questionButtonsHaveKeysAndTheApplicationsName();
  void filterShowsEachPatternOnce_data();
  void filterShowsEachPatternOnce();
};

void tst_Dialogs::boxAfterAFileDialogBelongsToTheWindowAndKeepsTheProgram_data()
{
  QTest::addColumn<bool>("question");
  QTest::newRow("error box") << false;
  QTest::newRow("question") << true;
}

// The error a program shows right after a file dialog closed (a file it cannot read):
// no window is active yet, and a box with no owner ended the program when closed.
void tst_Dialogs::boxAfterAFileDialogBelongsToTheWindowAndKeepsTheProgram()
{
  QFETCH(bool, question);
  WorkForm work;
  QVERIFY(QTest::qWaitForWindowActive(work.Handle()));

  QTemporaryDir dir;
  TOpenDialog open(nullptr);
  open.SetInitialDir(dir.path().toStdString());
  QPointer<QWidget> fileDialogOwner;
  WhenModalShows<QFileDialog>([&](QFileDialog* d) {
    fileDialogOwner = d->parentWidget();
    d->reject();
  });
  QVERIFY(!open.Execute());
  QCOMPARE(fileDialogOwner.data(), work.Handle());

  QPointer<QWidget> owner;
  bool keepsProgram = false;
  WhenModalShows<QMessageBox>([&](QMessageBox* box) {
    owner = box->parentWidget();
    keepsProgram = !box->testAttribute(Qt::WA_QuitOnClose);
    QTest::keyClick(box, question ? Qt::Key_Escape : Qt::Key_Return);
  });
  if (question)
    QCOMPARE(MessageDlg("Replace it?", mtConfirmation, {mbOK, mbCancel}, mbCancel), mbCancel);
  else
    Application->ShowMessageBox("Bitmap image is not valid");
  for (int i = 0; i < 5; ++i) Settle();

  // The program goes on: nothing asked the form to close, nor the program to end.
  QCOMPARE(work.LastWindowClosed.count(), 0);
  QCOMPARE(work.CloseQueries, 0);
  QVERIFY(work.Form.GetVisible());
  QVERIFY(keepsProgram);
  QCOMPARE(owner.data(), work.Handle());
}

void tst_Dialogs::questionButtonsHaveKeysAndTheApplicationsName()
{
  WorkForm work;
  QVERIFY(QTest::qWaitForWindowActive(work.Handle()));
  const String title = Application->GetTitle();
  Application->SetTitle("Herald designer");
  QString windowTitle;
  QStringList captions;
  WhenModalShows<QMessageBox>([&](QMessageBox* box) {
    windowTitle = box->windowTitle();
    for (QAbstractButton* b : box->buttons()) captions << b->text();
    // Alt+D answers Discard (a key of the active window).
    if (QTest::qWaitForWindowActive(box)) QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    // The key clicks the button a moment later, as a click is shown; a box that took
    // no key is closed.
    QTimer::singleShot(2000, box, [box] { box->reject(); });
  });
  const TMsgDlgBtn answer =
      MessageDlg("Save changes to unit1.dfm?", mtConfirmation, {mbSave, mbDiscard, mbCancel}, mbSave);
  Application->SetTitle(title);
  QCOMPARE(answer, mbDiscard);
  QCOMPARE(windowTitle, QStringLiteral("Herald designer"));
  QVERIFY2(captions.contains(QStringLiteral("&Save")), qPrintable(captions.join(QLatin1Char(','))));
  QVERIFY2(captions.contains(QStringLiteral("&Discard")), qPrintable(captions.join(QLatin1Char(','))));
}

void tst_Dialogs::filterShowsEachPatternOnce_data()
{
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("plain description") << "Message files|*.msg|All files|*.*"
                                     << QStringList{"Message files (*.msg)", "All files (*.*)"};
  QTest::newRow("description showing its pattern")
      << "Bitmaps (*.bmp)|*.bmp|All files|*" << QStringList{"Bitmaps (*.bmp)", "All files (*)"};
  QTest::newRow("several patterns") << "Text files|*.txt;*.log" << QStringList{"Text files (*.txt *.log)"};
}

void tst_Dialogs::filterShowsEachPatternOnce()
{
  QFETCH(QString, filter);
  QFETCH(QStringList, shown);
  WorkForm work;
  TOpenDialog open(nullptr);
  open.SetFilter(filter.toStdString());
  QStringList filters;
  WhenModalShows<QFileDialog>([&](QFileDialog* d) {
    filters = d->nameFilters();
    d->reject();
  });
  QVERIFY(!open.Execute());
  QCOMPARE(filters, shown);
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
