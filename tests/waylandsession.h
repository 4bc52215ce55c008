#pragma once
// A headless Wayland compositor (sway) of a test's own: a private runtime folder, a
// configuration of its own, one 1024 x 768 output. The clients a test starts in it (the
// program under test, the key, pointer and screenshot tools) reach this compositor
// alone. sway runs only as an unprivileged user: a test run as root starts it as the
// account "nobody".

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TWaylandSession {
public:
  TWaylandSession() = default;
  ~TWaylandSession();
  TWaylandSession(const TWaylandSession&) = delete;
  TWaylandSession& operator=(const TWaylandSession&) = delete;

  // Starts the compositor, with a keyboard and a pointer plugged in (InputTool is the
  // wayland_input program); false, with the reason in Why, when none can start here.
  bool Start(const QString& InputTool, QString& Why);
  // The environment of a client: the compositor's display, a runtime folder of its
  // own, and no sound server to reach.
  QProcessEnvironment ClientEnvironment() const;

  // Runs one of the compositor's tools (swaymsg, grim, wtype) to its end; false, with
  // what went wrong in Error, unless it ran and succeeded.
  bool Run(const QString& Tool, const QStringList& Args, QByteArray* Output, QString& Error) const;

  struct TWindow {
    QString AppId;
    QString Title;
    qint64 Pid = 0;
    QRect Rect; // the surface on the output
    bool Focused = false;
  };
  // The windows on the output, as the compositor's tree shows them.
  QList<TWindow> Windows(QString& Error) const;
  // The output's picture now (null, with Error, when none could be taken).
  QImage Screenshot(QString& Error) const;
  // Presses and releases a key, by its XKB name ("Escape", "Return", "space", "Tab").
  bool Key(const QString& Name, QString& Error) const;
  // Types Text as the user does.
  bool Type(const QString& Text, QString& Error) const;
  // Presses and releases keys by their places (evdev codes) on a keyboard with the XKB
  // layout Layout ("ru").
  bool KeysOfLayout(const QString& Layout, const QList<int>& Codes, QString& Error) const;
  // Clicks the left button at At on the output, then moves the cursor out of the way.
  bool Click(QPoint At, QString& Error) const;
  // Asks the windows of the process Pid to close, as a click on their close box does.
  bool Close(qint64 Pid, QString& Error) const;

  // The compositor's log, for a failure message.
  QString Log() const;

private:
  std::unique_ptr<QTemporaryDir> FCompositorDir; // its runtime folder and configuration
  std::unique_ptr<QTemporaryDir> FClientDir;     // the clients' runtime folder
  QProcess FSway;
  // A keyboard that stays plugged in: a client keeps its keyboard (and its focus)
  // between the key presses of the tool, each of which brings a keyboard of its own.
  QProcess FKeyboard;
  QProcess FPointer; // the same for the pointer: plugged in until its input ends
  QString FInputTool;
  QString FDisplay; // the Wayland socket
  QString FIpc;     // the compositor's command socket
};
