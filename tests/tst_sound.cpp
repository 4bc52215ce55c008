#include <QtTest>

#include <unistd.h>

#include "sound.h"

namespace {

// What the process writes on its standard error, and what Qt reports, while Action runs.
QByteArray ErrorOutputOf(const std::function<void()>& Action)
{
  static QByteArray messages;
  messages.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { messages += m.toUtf8(); });
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(pipeEnds[1], STDERR_FILENO);
  close(pipeEnds[1]);
  Action();
  fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  QByteArray written;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) written.append(buffer, n);
  close(pipeEnds[0]);
  qInstallMessageHandler(previous);
  return written + messages;
}

} // namespace

class tst_Sound : public QObject {
  Q_OBJECT
private slots:
  void recorderReceivesEveryBeep();
  void beepWithNeitherSoundNorBellIsSilent_data();
  void beepWithNeitherSoundNorBellIsSilent();
};

void tst_Sound::recorderReceivesEveryBeep()
{
  std::vector<unsigned> beeps;
  SetBeepRecorder([&](unsigned type) { beeps.push_back(type); });
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(MB_OK);
  SetBeepRecorder({});
  MessageBeep(MB_OK);
  QCOMPARE(beeps, (std::vector<unsigned>{MB_ICONEXCLAMATION, MB_OK}));
  QCOMPARE(QByteArray(BeepSoundName(MB_ICONEXCLAMATION)), QByteArray("dialog-warning"));
  QCOMPARE(QByteArray(BeepSoundName(MB_OK)), QByteArray("bell"));
}

void tst_Sound::beepWithNeitherSoundNorBellIsSilent_data()
{
  QTest::addColumn<unsigned>("type");
  QTest::newRow("exclamation") << MB_ICONEXCLAMATION;
  QTest::newRow("default") << MB_OK;
}

// The test runs with no sound server to reach and on a platform without a bell, as a
// Wayland desktop without a sound server is: the beep is lost, and says nothing.
void tst_Sound::beepWithNeitherSoundNorBellIsSilent()
{
  QFETCH(unsigned, type);
  QCOMPARE(ErrorOutputOf([type] { MessageBeep(type); }), QByteArray());
}

QTEST_MAIN(tst_Sound)
#include "tst_sound.moc"
