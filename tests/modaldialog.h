#pragma once
// Drives a modal dialog of the program as the user would, once it shows: the dialog
// runs its own event loop inside the call that opened it, so the test's steps wait on a
// timer for it.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

// Runs Step on the modal dialog named Name once it shows (within two seconds).
inline void WhenDialogShows(const char* Name, std::function<void(QDialog*)> Step)
{
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, name = QString::fromLatin1(Name), Step, tries] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    const bool shown = dlg && dlg->objectName() == name;
    if (!shown && ++*tries < 200) return;
    timer->stop();
    timer->deleteLater();
    if (shown) Step(dlg);
  });
  timer->start();
}

// Runs Step on the modal widget of type W once it shows (within two seconds).
template <class W>
void WhenModalShows(std::function<void(W*)> Step)
{
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Step, tries] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w && ++*tries < 200) return;
    timer->stop();
    timer->deleteLater();
    if (w) Step(w);
  });
  timer->start();
}
