"""A desktop session of its own for Showcase and the assistive technology that
reads it: a virtual X server, a session bus, the accessibility bus, speech and,
when asked for, the screen reader.

Everything lives in one temporary folder (home, XDG folders, runtime folder,
buses, sockets, logs) that goes with the session, and every process the session
starts ends with it, by its process id: the ones it started itself and the ones
those started in turn (this process adopts them as a subreaper, so none escapes
by leaving its parent). A process also gets SIGTERM should this one die first.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Exit status for CTest's SKIP_RETURN_CODE.
SKIPPED = 77

_libc = ctypes.CDLL("libc.so.6", use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36

# Whatever points at the caller's own desktop, buses and speech is not passed on.
_FOREIGN = re.compile(r"^(DBUS_|AT_SPI|XDG_|SPEECHD|GTK_|GDK_|QT_|WAYLAND_|XAUTHORITY$|DISPLAY$|ORCA)")

# Orca 43 as a library: its own start-up code, with three things changed for a test.
# Its debug log is opened line-buffered, so that what it said can be read while it
# runs (plain Orca writes the log 8 KiB at a time); it neither looks for nor signals
# Orcas of other sessions of this user (Orca finds those by name, and refuses to start
# beside them), so that a test and a user's own reader leave each other alone; and the
# log gets what Orca keeps of each notification ("KEPT NOTIFICATION: 'text'"), the
# message it also flashes in braille, which its log leaves out.
_ORCA_LAUNCHER = r"""
import builtins, runpy, sys
orca = sys.argv.pop(1)
sys.argv[0] = orca
main = runpy.run_path(orca, run_name="orca_launcher")["main"]
main.__globals__["open"] = lambda name, mode="r": builtins.open(name, mode, buffering=1)
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: False
from orca import debug, notification_messages
_keep = notification_messages.saveMessage
def _logged_keep(message):
    debug.println(debug.LEVEL_SEVERE, "KEPT NOTIFICATION: %r" % (message,), True)
    _keep(message)
notification_messages.saveMessage = _logged_keep
sys.exit(main())
"""

_SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# Speech goes to the dummy module and from there to ALSA's null device: nothing is
# heard, and nothing needs a sound server.
_SPEECHD_CONFIG = """AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 3
LogDir "{log}"
"""


class Skip(Exception):
    """The session cannot be had on this machine; the message says why."""


class Failure(Exception):
    """What the test expected did not happen; the message says what."""


def _child_setup():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _program(name):
    for folder in ("/usr/libexec", "/usr/lib/at-spi2-core", "/usr/lib/at-spi2"):
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    return shutil.which(name)


def _children_of(pids):
    """Every process below the given ones, deepest last."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        parents.setdefault(parent, []).append(int(entry))
    found, todo = [], list(pids)
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def wait_for(condition, timeout, what):
    """Polls condition until it returns something true; Failure after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("%s (waited %d s)" % (what, timeout))
        time.sleep(0.05)


class Session:
    def __init__(self, showcase):
        self.showcase = showcase
        self._processes = []  # (name, Popen), in the order started
        self.root = tempfile.mkdtemp(prefix="herald-a11y-")
        self.env = {k: v for k, v in os.environ.items() if not _FOREIGN.match(k)}
        self.env["HOME"] = self._folder("home")
        for key, name in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"),
                          ("XDG_STATE_HOME", "state"), ("XDG_RUNTIME_DIR", "run")):
            self.env[key] = self._folder(name)
        # Settings stay in memory: no settings service is started on the bus.
        self.env["GSETTINGS_BACKEND"] = "memory"
        self.orca_log = os.path.join(self.root, "orca-debug.log")
        self.window = None

    # ---- Lifetime -----------------------------------------------------------------

    def __enter__(self):
        _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(s, self._on_signal)
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _on_signal(self, number, frame):
        self.close()
        sys.exit(128 + number)

    def close(self):
        """Ends every process of the session, then removes its folder: first those it
        started, last started first; then any left below this process."""
        for _, p in reversed(self._processes):
            if p.poll() is None:
                self._signal(p.pid, signal.SIGTERM)
        for pid in reversed(_children_of([os.getpid()])):
            self._signal(pid, signal.SIGTERM)
        deadline = time.monotonic() + 10
        while self._reap() and time.monotonic() < deadline:
            time.sleep(0.05)
        for pid in _children_of([os.getpid()]):
            self._signal(pid, signal.SIGKILL)
        while self._reap(block=True):
            pass
        self._processes = []
        shutil.rmtree(self.root, ignore_errors=True)

    @staticmethod
    def _signal(pid, number):
        try:
            os.kill(pid, number)
        except ProcessLookupError:
            pass

    @staticmethod
    def _reap(block=False):
        """Collects ended children; whether any child is left."""
        while True:
            try:
                pid, _ = os.waitpid(-1, 0 if block else os.WNOHANG)
            except ChildProcessError:
                return False
            if pid == 0 or block:
                return True

    def _folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, mode=0o700)
        return path

    def _start(self, name, args, env=None, **kw):
        log = open(os.path.join(self.root, name + ".out"), "w")
        p = subprocess.Popen(args, env=env or self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                             preexec_fn=_child_setup, **kw)
        log.close()
        self._processes.append((name, p))
        return p

    def _read_line_from(self, name, args):
        """Starts a program that writes one line (an address) to the pipe it is given."""
        read, write = os.pipe()
        p = self._start(name, [a.replace("{fd}", str(write)) for a in args], pass_fds=[write])
        os.close(write)
        with os.fdopen(read, "rb") as f:
            line = f.readline()
        if not line.strip():
            raise Skip("%s did not start: %s" % (name, self.output(name)[-2000:]))
        return line.decode().strip(), p

    def output(self, name):
        try:
            with open(os.path.join(self.root, name + ".out"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    # ---- The pieces -----------------------------------------------------------------

    def start_desktop(self, accessibility_on):
        """The X server, the session bus and the accessibility bus. With accessibility_on
        the accessibility bus says so from the start; otherwise the reader turns it on."""
        for program in ("Xvfb", "dbus-daemon", "xdotool"):
            if not shutil.which(program):
                raise Skip("%s is not installed" % program)
        launcher = _program("at-spi-bus-launcher")
        if not launcher:
            raise Skip("at-spi-bus-launcher (at-spi2-core) is not installed")

        number, _ = self._read_line_from(
            "Xvfb", ["Xvfb", "-displayfd", "{fd}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"])
        self.env["DISPLAY"] = ":" + number

        config = os.path.join(self.root, "session-bus.conf")
        with open(config, "w") as f:
            f.write(_SESSION_BUS_CONFIG.format(dir=self.root))
        address, _ = self._read_line_from(
            "session-bus", ["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address={fd}"])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

        self._start("accessibility-bus", [launcher, "--launch-immediately"] +
                    (["--a11y=1"] if accessibility_on else []))
        wait_for(lambda: self._bus_has("org.a11y.Bus"), 30, "the accessibility bus did not start")

    def _bus_has(self, name):
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                           env=self.env, capture_output=True, text=True)
        return r.returncode == 0 and "boolean true" in r.stdout

    def start_speech(self):
        if not shutil.which("speech-dispatcher"):
            raise Skip("speech-dispatcher is not installed")
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(folder)
        with open(os.path.join(folder, "speechd.conf"), "w") as f:
            f.write(_SPEECHD_CONFIG.format(log=self._folder("speechd-log")))
        p = self._start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0"])
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        try:
            wait_for(lambda: os.path.exists(socket) or p.poll() is not None, 30, "")
        except Failure:
            pass
        if not os.path.exists(socket):
            raise Skip("speech-dispatcher did not start: " + self.output("speech-dispatcher")[-2000:])

    def start_orca(self):
        """Orca with its debug log; Skip when it cannot start."""
        orca = shutil.which("orca")
        if not orca:
            raise Skip("Orca is not installed")
        with open(orca, "rb") as f:
            first = f.readline().decode(errors="replace")
        python = first[2:].strip().split()[0] if first.startswith("#!") else sys.executable
        # Braille has no display here; --replace is never given (it would end every
        # other Orca of this user).
        p = self._start("orca", [python, "-c", _ORCA_LAUNCHER, orca, "--debug-file=" + self.orca_log,
                                 "--disable", "braille"])
        try:
            wait_for(lambda: "SPEECH OUTPUT: 'Screen reader on." in self.orca_said() or p.poll() is not None,
                     120, "")
        except Failure:
            pass
        if "SPEECH OUTPUT: 'Screen reader on." not in self.orca_said():
            raise Skip("Orca could not start: " + (self.output("orca") + self.orca_said())[-3000:])

    def orca_said(self):
        """Orca's debug log so far."""
        try:
            with open(self.orca_log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def start_showcase(self, title="Form1"):
        """Starts the program (Showcase, or another with the strip whose window has
        the title given) and waits for its window."""
        env = dict(self.env, QT_QPA_PLATFORM="xcb")
        self._showcase = self._start("Showcase", [self.showcase], env=env, cwd=os.path.dirname(self.showcase))
        self.window = wait_for(lambda: self._find_window(title), 120, "The program opened no window titled " + title)

    def _find_window(self, title):
        if self._showcase.poll() is not None:
            raise Failure("Showcase ended (%s): %s" % (self._showcase.returncode, self.output("Showcase")[-3000:]))
        r = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)], env=self.env,
                           capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[0] if ids else None

    def orca_kept(self, since=0):
        """The notifications Orca kept (and flashed in braille) from a point of its log on."""
        return re.findall(r"KEPT NOTIFICATION: '([^']*)'", self.orca_said()[since:])

    def showcase_running(self):
        return self._showcase.poll() is None

    # ---- Input, as a user gives it ------------------------------------------------

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(args), r.stderr))

    def click(self, x, y):
        """A click at (x, y) of Showcase's window."""
        self.xdotool("mousemove", "--sync", "--window", self.window, str(x), str(y), "click", "1")

    def key(self, name):
        self.xdotool("key", name)


def run(doc, setup, test):
    """Runs a test script on the Showcase named by its one argument: setup(session)
    starts what the test needs (raising Skip when that cannot be had here), then
    test(session, what setup returned) checks (raising Failure). Returns the exit
    status: 0 passed, 1 failed, 77 skipped, 2 misused."""
    if len(sys.argv) != 2:
        print(doc.strip(), file=sys.stderr)
        return 2
    with Session(sys.argv[1]) as s:
        try:
            ready = setup(s)
        except Skip as e:
            print("SKIP:", e)
            return SKIPPED
        try:
            test(s, ready)
            if not s.showcase_running():
                raise Failure("Showcase ended: " + s.output("Showcase")[-3000:])
        except Failure as e:
            print("FAIL:", e)
            if s.orca_said():
                print("---- Orca's log, last part ----\n" + s.orca_said()[-6000:])
            print("---- Showcase ----\n" + s.output("Showcase")[-3000:])
            return 1
    print("PASS")
    return 0
