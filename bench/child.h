#pragma once
// The benchmark programs that run as processes of their own: started beside this one
// with their standard output on a pipe.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

// A program in the folder of this one.
inline std::string Beside(const char* Name)
{
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string path = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
  return path.substr(0, path.rfind('/') + 1) + Name;
}

struct TChild {
  pid_t Pid = -1;
  int Output = -1; // the read end of its standard output

  // Starts Program with Args, its standard error on this one's or, with Quiet, nowhere;
  // false when it cannot be started.
  bool Start(const std::string& Program, const std::vector<std::string>& Args = {}, bool Quiet = false)
  {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (Quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(Program.c_str())};
    for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&Pid, Program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      return false;
    }
    Output = out[0];
    return true;
  }

  // The next line it writes, without its end; empty at the end of its output.
  std::string ReadLine()
  {
    std::string line;
    char c;
    while (read(Output, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  // Everything it writes until it ends.
  std::string ReadAll()
  {
    std::string text;
    char buf[256];
    for (ssize_t k; (k = read(Output, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(k));
    return text;
  }

  // Waits for its end; true when it exited with status 0.
  bool Wait()
  {
    if (Output >= 0) close(Output);
    Output = -1;
    int status = 0;
    return waitpid(Pid, &status, 0) == Pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

} // namespace bench
