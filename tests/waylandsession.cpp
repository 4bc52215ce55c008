/*
 * Runs a sway compositor without a screen as a child process and lets a test drive it. Start
 * probes shared memory, writes the configuration, launches sway and waits for its sockets, then
 * attaches a lasting keyboard and pointer. The socket paths it finds are the state the other calls
 * share: ClientEnvironment hands them to clients, and Run starts a short-lived tool with that
 * environment. Input, the window list and screenshots all go through Run, so Start has to succeed
 * before them.
 */
#include "waylandsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One output at a known size, no X server, and every window floating at the size it
// asks for, placed by the compositor (it centres them).
const char kConfig[] = "xwayland disable\n"
                       "output HEADLESS-1 resolution 1024x768 position 0 0\n"
                       "default_border none\n"
                       "default_floating_border none\n"
                       "focus_follows_mouse no\n"
                       "for_window [app_id=\".*\"] floating enable\n";

constexpr int kToolTimeoutMs = 30000;

// Walks the tree depth first, a parent before its children. Outputs, workspaces and plain
// containers carry no pid, so its presence is what marks a node as a window. Absent JSON values
// become empty strings, zeros or false instead of errors.
void CollectWindows(const QJsonObject& Node, QList<TWaylandSession::TWindow>& Into)
{
  if (Node.contains("pid")) {
    const QJsonObject r = Node.value("rect").toObject();
    TWaylandSession::TWindow w;
    w.AppId = Node.value("app_id").toString();
    w.Title = Node.value("name").toString();
    w.Pid = Node.value("pid").toInteger();
    w.Rect = QRect(r.value("x").toInt(), r.value("y").toInt(), r.value("width").toInt(), r.value("height").toInt());
    w.Focused = Node.value("focused").toBool();
    Into << w;
  }
  // Sway keeps floating windows in a list apart from the tiled ones. The configuration floats
  // every window, so without the second list none of them would be found.
  for (const char* list : {"nodes", "floating_nodes"})
    for (const QJsonValue& child : Node.value(list).toArray()) CollectWindows(child.toObject(), Into);
}

// The headless compositor draws its output into shared memory (shm_open, in /dev/shm),
// with the rights of the account it runs as. Where it cannot, it still starts, answers
// and takes clients, but shows nothing: empty when it can, else why not.
QString SharedMemoryProblem(uid_t Uid, gid_t Gid)
{
  // The parent's pid is taken before the fork and keeps test programs that run at the same time
  // from probing one name. The prefix has 22 characters and a pid at most 10 digits, well within
  // the 64 bytes.
  char name[64];
  std::snprintf(name, sizeof name, "/herald-wayland-probe-%d", static_cast<int>(getpid()));
  const pid_t child = fork();
  if (child < 0) return QString("cannot fork: ") + std::strerror(errno);
  if (child == 0) {
    // Only the child gives up its rights; the test keeps its own. The groups go first and the user
    // last, because after setuid the process may no longer change its groups. Status 255 is kept
    // for a failure here.
    if (Uid != geteuid() && (setgroups(0, nullptr) != 0 || setgid(Gid) != 0 || setuid(Uid) != 0)) _exit(255);
    // O_EXCL makes the call fail on an existing object, so success proves that this account can
    // create one.
    const int fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    // The exit status carries errno to the parent: EACCES, 13 on Linux, leaves as 13 and is turned
    // back into "Permission denied" by strerror below. _exit skips the exit handlers and stdio
    // buffers copied from the parent, which would otherwise run or be written twice.
    if (fd < 0) _exit(errno > 0 && errno < 255 ? errno : 254);
    shm_unlink(name);
    close(fd);
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // A child ended by a signal has no exit status and is reported with the general 254.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 254;
  const QString cause = code == 255 ? QString("cannot take the account's rights")
                                    : code == 254 ? QString("it failed") : QString(std::strerror(code));
  return "sway would start but could not allocate the buffers of its output: shared memory (shm_open in /dev/shm) "
         "is not available to the account it runs as (" +
         cause + "); /dev/shm must be a tmpfs everyone may write to (mount -t tmpfs -o mode=1777 tmpfs /dev/shm)";
}

} // namespace

TWaylandSession::~TWaylandSession()
{
  if (FPointer.state() != QProcess::NotRunning) FPointer.closeWriteChannel();
  // The tools stop before the compositor they are connected to. A process gets ten seconds to end
  // after terminate and is killed after that. The temporary folders are members, so they are
  // removed only after this body, when sway no longer uses them.
  for (QProcess* p : {&FPointer, &FKeyboard, &FSway}) {
    if (p->state() == QProcess::NotRunning) continue;
    p->terminate();
    if (!p->waitForFinished(10000)) {
      p->kill();
      p->waitForFinished(10000);
    }
  }
}

// Each step that fails fills Why and returns at once. Processes already started are left running
// then, and the destructor stops them.
bool TWaylandSession::Start(const QString& InputTool, QString& Why)
{
  FInputTool = InputTool;
  const QString sway = QStandardPaths::findExecutable("sway");
  if (sway.isEmpty()) {
    Why = "sway is not installed (scripts/setup.sh installs it)";
    return false;
  }

  // sway refuses to start with root's rights: as root, it runs as "nobody".
  uid_t uid = geteuid();
  gid_t gid = getegid();
  if (uid == 0) {
    const passwd* nobody = getpwnam("nobody");
    // An account with uid 0 would still be root, so it is refused like a missing one.
    if (!nobody || nobody->pw_uid == 0) {
      Why = "running as root, and there is no unprivileged account \"nobody\" to run sway as";
      return false;
    }
    uid = nobody->pw_uid;
    gid = nobody->pw_gid;
  }

  Why = SharedMemoryProblem(uid, gid);
  if (!Why.isEmpty()) return false;

  FCompositorDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/herald-sway-XXXXXX");
  // Sway and its clients may run as different users, and a runtime folder has to belong to the
  // user of the process, so each side gets its own.
  FClientDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/herald-client-XXXXXX");
  if (!FCompositorDir->isValid() || !FClientDir->isValid()) {
    Why = "cannot make the runtime folders in " + QDir::tempPath();
    return false;
  }
  const QString dir = FCompositorDir->path();
  QFile config(dir + "/config");
  // The size without the terminating zero is what write() returns for the whole text; a shorter
  // count is a failure.
  if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) != qint64(sizeof kConfig - 1)) {
    Why = "cannot write " + config.fileName();
    return false;
  }
  // Closing flushes QFile's buffer, so that sway reads the complete configuration.
  config.close();
  // The temporary folder is open to its owner alone, and sway must create its sockets in it.
  if (uid != geteuid() && chown(QFile::encodeName(dir).constData(), uid, gid) != 0) {
    Why = "cannot hand " + dir + " to the account sway runs as";
    return false;
  }

  // Built from nothing rather than from the test's environment, so that no variable of a desktop
  // session running around the test reaches sway.
  QProcessEnvironment env;
  env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
  env.insert("HOME", dir);
  env.insert("XDG_RUNTIME_DIR", dir);
  env.insert("XDG_CONFIG_HOME", dir);
  env.insert("WLR_BACKENDS", "headless");
  env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
  env.insert("WLR_RENDERER", "pixman");
  FSway.setProcessEnvironment(env);
  FSway.setWorkingDirectory(dir);
  FSway.setProcessChannelMode(QProcess::MergedChannels);
  FSway.setStandardOutputFile(FClientDir->filePath("sway.log"));
  if (uid != geteuid()) {
    // This runs in the child between fork and exec, where only async-signal-safe calls are
    // allowed, hence write() and _exit() and no Qt. The standard channels are already redirected,
    // so the message ends up in sway.log, which Log() quotes.
    FSway.setChildProcessModifier([uid, gid] {
      if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        static const char message[] = "cannot take the unprivileged account's rights\n";
        [[maybe_unused]] const auto n = write(STDERR_FILENO, message, sizeof message - 1);
        _exit(126);
      }
    });
  }
  FSway.start(sway, {"-c", dir + "/config"});
  if (!FSway.waitForStarted(10000)) {
    Why = "sway could not start: " + FSway.errorString();
    return false;
  }

  // Ready once both sockets are there and the compositor answers on its command socket,
  // which it serves only after the configuration is in force.
  QDeadlineTimer ready(20000);
  while (!ready.hasExpired() && FSway.state() == QProcess::Running) {
    const QDir runtime(dir);
    // Sockets are neither files nor folders to QDir; it lists them only with the System filter.
    // Their names are chosen by sway at startup, so they are searched for by pattern.
    const QStringList displays = runtime.entryList({"wayland-*"}, QDir::System);
    const QStringList ipcs = runtime.entryList({"sway-ipc.*.sock"}, QDir::System);
    for (const QString& d : displays)
      if (!d.endsWith(".lock")) FDisplay = runtime.filePath(d);
    if (!ipcs.isEmpty()) FIpc = runtime.filePath(ipcs.first());
    QString error;
    // Run reads FDisplay and FIpc itself, so both must be set before this call. Its error is
    // dropped, since a refusal here only means another round.
    if (!FDisplay.isEmpty() && !FIpc.isEmpty() && Run("swaymsg", {"-t", "get_outputs"}, nullptr, error)) break;
    // More than a pause: without a running event loop, QProcess notices that sway has ended only
    // inside such a wait. It returns early then, and the loop stops.
    FSway.waitForFinished(100);
  }
  if (FSway.state() != QProcess::Running || FDisplay.isEmpty() || FIpc.isEmpty()) {
    Why = "sway did not start a headless session:\n" + Log();
    return false;
  }
  // The probe only creates an empty object, so a lack of space shows up no earlier than here, in
  // sway's own log.
  if (Log().contains("Failed to allocate buffer")) {
    Why = "sway started but could not allocate the buffers of its output:\n" + Log();
    return false;
  }

  for (const char* tool : {"swaymsg", "grim", "wtype"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      Why = QString("%1 is not installed (scripts/setup.sh installs it)").arg(tool);
      return false;
    }
  FKeyboard.setProcessEnvironment(ClientEnvironment());
  FKeyboard.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // wtype sleeps for 3600000 ms, one hour, and its virtual keyboard exists for as long as it runs.
  FKeyboard.start(QStandardPaths::findExecutable("wtype"), {"-s", "3600000"});
  if (!FKeyboard.waitForStarted(10000)) {
    Why = "wtype could not start: " + FKeyboard.errorString();
    return false;
  }
  FPointer.setProcessEnvironment(ClientEnvironment());
  FPointer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FPointer.start(FInputTool, {"pointer"});
  // The tool's first output line must be "ready"; until it arrives the pointer cannot be relied
  // on.
  if (!FPointer.waitForReadyRead(kToolTimeoutMs) || FPointer.readLine().trimmed() != "ready") {
    Why = "no pointer could be plugged in: " + FPointer.errorString();
    return false;
  }
  return true;
}

QProcessEnvironment TWaylandSession::ClientEnvironment() const
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Without this a client could fall back to an X server outside the session.
  env.remove("DISPLAY");
  env.insert("QT_QPA_PLATFORM", "wayland");
  // FDisplay is an absolute path, which libwayland uses as it stands instead of looking in
  // XDG_RUNTIME_DIR. That is why the clients' runtime folder can differ from the one holding the
  // socket.
  env.insert("WAYLAND_DISPLAY", FDisplay);
  env.insert("XDG_RUNTIME_DIR", FClientDir->path());
  env.insert("SWAYSOCK", FIpc);
  // A beep finds no sound server and falls back to the window system's bell.
  env.insert("PULSE_SERVER", "unix:" + FClientDir->filePath("no-sound-server"));
  // In the sanitizer build a leak still fails the program; the list of the known ones
  // it was told to pass over is not the program's output.
  if (env.contains("LSAN_OPTIONS")) env.insert("LSAN_OPTIONS", env.value("LSAN_OPTIONS") + ":print_suppressions=0");
  return env;
}

// Blocks until the tool ends or the time limit passes. Error is written only on failure and never
// cleared, and Output may be null and is filled only on success.
bool TWaylandSession::Run(const QString& Tool, const QStringList& Args, QByteArray* Output, QString& Error) const
{
  QProcess p;
  p.setProcessEnvironment(ClientEnvironment());
  QStringList args = Args;
  if (Tool == "swaymsg") args = QStringList{"-s", FIpc} + args;
  p.start(Tool, args);
  if (!p.waitForFinished(kToolTimeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    // UnknownError means that the tool ran and returned a nonzero code, so the code is shown;
    // otherwise Qt's text tells of a failed start, a timeout or a crash. This is composed before
    // the kill below, which would change the recorded error.
    Error = QString("%1 %2 failed (%3): %4")
                .arg(Tool, Args.join(' '),
                     p.error() == QProcess::UnknownError ? QString::number(p.exitCode()) : p.errorString(),
                     QString::fromLocal8Bit(p.readAllStandardError()));
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished();
    }
    return false;
  }
  if (Output) *Output = p.readAllStandardOutput();
  return true;
}

// An empty list can mean no windows or a failed call; only Error tells them apart, so pass it in
// empty.
QList<TWaylandSession::TWindow> TWaylandSession::Windows(QString& Error) const
{
  QByteArray tree;
  QList<TWindow> windows;
  if (!Run("swaymsg", {"-t", "get_tree"}, &tree, Error)) return windows;
  CollectWindows(QJsonDocument::fromJson(tree).object(), windows);
  return windows;
}

QImage TWaylandSession::Screenshot(QString& Error) const
{
  QByteArray picture;
  if (!Run("grim", {"-t", "ppm", "-"}, &picture, Error)) return {};
  QImage image = QImage::fromData(picture, "PPM");
  if (image.isNull()) Error = "grim gave no picture";
  return image;
}

bool TWaylandSession::Key(const QString& Name, QString& Error) const
{
  return Run("wtype", {"-k", Name}, nullptr, Error);
}

bool TWaylandSession::Type(const QString& Text, QString& Error) const { return Run("wtype", {Text}, nullptr, Error); }

// For the layout "ru" and the codes 30 and 31 the tool is run as "keys ru 30 31".
bool TWaylandSession::KeysOfLayout(const QString& Layout, const QList<int>& Codes, QString& Error) const
{
  QStringList args{"keys", Layout};
  for (int c : Codes) args << QString::number(c);
  return Run(FInputTool, args, nullptr, Error);
}

// The output lies at position 0 0, so At is in the pixels of a screenshot too. Each step is a
// swaymsg run of its own, and the first that fails ends the sequence.
bool TWaylandSession::Click(QPoint At, QString& Error) const
{
  // The cursor is part of the output's picture: it goes to a corner afterwards.
  for (const QString& step : {QString("cursor set %1 %2").arg(At.x()).arg(At.y()), QString("cursor press button1"),
                              QString("cursor release button1"), QString("cursor set 0 0")})
    if (!Run("swaymsg", {"seat seat0 " + step}, nullptr, Error)) return false;
  return true;
}

// The criterion matches by process, so several windows of one program are all asked. The call does
// not wait for them to go.
bool TWaylandSession::Close(qint64 Pid, QString& Error) const
{
  return Run("swaymsg", {QString("[pid=%1] kill").arg(Pid)}, nullptr, Error);
}

QString TWaylandSession::Log() const
{
  // Before Start has made the folder the name is empty, the open fails and the log reads as empty.
  QFile log(FClientDir ? FClientDir->filePath("sway.log") : QString());
  if (!log.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = log.readAll();
  // Only the last 4000 bytes are kept, so a long log may begin in the middle of a line.
  return QString::fromLocal8Bit(text.right(4000));
}
