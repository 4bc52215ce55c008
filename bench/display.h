#pragma once
// The two platforms the process benchmarks run their programs on: Qt's offscreen
// platform, and X11 on a virtual X server (Xvfb) that this process starts and stops.

#include <signal.h>
#include <stdlib.h>

#include <string>

#include "child.h"

namespace bench {

class TPlatforms {
public:
  TPlatforms() = default;
  ~TPlatforms()
  {
    if (FServer.Pid > 0) {
      kill(FServer.Pid, SIGTERM);
      FServer.Wait();
    }
  }
  TPlatforms(const TPlatforms&) = delete;
  TPlatforms& operator=(const TPlatforms&) = delete;

  // Starts the X server; false when there is none to start.
  bool StartX11()
  {
    // Quiet: it reports each display it finds taken while it looks for a free one.
    if (!FServer.Start("/usr/bin/Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                       true))
      return false;
    const std::string number = FServer.ReadLine();
    if (number.empty()) return false;
    FDisplay = ":" + number;
    return true;
  }

  // Programs started from now on run on Name's platform ("offscreen" or "x11").
  void Use(const std::string& Name) const
  {
    if (Name == "x11") {
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("DISPLAY", FDisplay.c_str(), 1);
    } else {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
  }

private:
  TChild FServer;
  std::string FDisplay;
};

} // namespace bench
