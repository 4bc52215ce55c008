// A Qt program's main window with the strip docked at its bottom: three buttons show
// a note, a warning and a locked error, each with its kind's icon (Escape or the padlock
// unlock the error, and the focus goes back to the name box). The strip keeps a message up while the pointer rests on
// it and keeps the last ten: a double click on it, or Ctrl+Shift+H, lists them. The
// window and the strip's settings come from mainwindow.ui.
#include <QApplication>
#include <QMainWindow>

#include "heraldbar.h"
#include "ui_mainwindow.h"

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QMainWindow window;
  Ui::MainWindow ui;
  ui.setupUi(&window);

  HeraldBar* bar = ui.heraldBar;
  const auto named = [&](const QString& what) {
    const QString name = ui.nameEdit->text().trimmed();
    return name.isEmpty() ? what : what + ": " + name;
  };
  QObject::connect(ui.noteButton, &QPushButton::clicked, bar, [=] { bar->warning(named("Saved"), 2); });
  QObject::connect(ui.warningButton, &QPushButton::clicked, bar, [=] { bar->warning(named("Disk almost full"), 1); });
  QObject::connect(ui.errorButton, &QPushButton::clicked, bar, [=] { bar->warning(named("Backup failed"), 0, true); });
  QObject::connect(bar, &HeraldBar::unlocked, ui.statusLabel, [&] { ui.statusLabel->setText("Unlocked"); });
  QObject::connect(bar, &HeraldBar::timerFired, ui.statusLabel, [&] { ui.statusLabel->clear(); });
  QObject::connect(ui.quitButton, &QPushButton::clicked, &app, &QApplication::quit);

  window.show();
  return app.exec();
}
