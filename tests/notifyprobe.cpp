// A strip that reaches a user in another window (NotifyInactive, level 0 of type
// mtError), in the window "Notify probe", and a second window, "Other window", that is
// activated. Each line "warn" on its input waits until the strip's window is not the
// active one, then gives an error on the strip, and answers "warned". When its input
// ends it waits for the answers to what went to the bus, and its event loop ends. For
// tests of what the program shows (a window that demands attention), prints (nothing)
// and leaves on the desktop (nothing).
#include <QApplication>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <iostream>

#include <unistd.h>

#include "application.h"
#include "controls_p.h"
#include "forms.h"
#include "herald.h"
#include "notify.h"

int main(int argc, char** argv)
{
  Application->Initialize(argc, argv);
  Application->SetTitle("Notify probe");
  // Its forms are the application's, left to it at the end, as a program's are.
  auto* strip = new TForm(Application);
  strip->SetCaption("Notify probe");
  strip->SetBounds(10, 10, 400, 200);
  auto* herald = new THerald(strip);
  herald->SetParent(strip);
  herald->SetHeight(20);
  herald->SetDoBeep(false);
  herald->SetWarningType0(mtError);
  herald->SetNotifyInactive(true);
  auto* other = new TForm(Application);
  other->SetCaption("Other window");
  other->SetBounds(500, 10, 300, 200);
  strip->Show();
  other->Show();
  TControlAccess::Handle(other)->activateWindow();

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QTimer settled;
  QDeadlineTimer answered;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[256];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      input.setEnabled(false);
      answered.setRemainingTime(20000);
      settled.start(20);
      return;
    }
    pending.append(chunk, n);
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
      if (pending.left(end) != "warn") continue;
      QDeadlineTimer deadline(20000);
      while (WindowActive(herald) && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      herald->Warning("Disk full", 0, false);
      std::cout << "warned" << std::endl;
    }
  });
  // Once its input ended: what the strip asked of the bus is answered, or failed.
  QObject::connect(&settled, &QTimer::timeout, [&] {
    if (QCoreApplication::instance()->findChildren<QDBusPendingCallWatcher*>().isEmpty() || answered.hasExpired())
      QCoreApplication::quit();
  });
  QApplication::exec();
  return 0;
}
