#include "files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

[[noreturn]] void CannotOpen(const String& FileName, int Error)
{
  throw EFOpenError("Cannot open file " + FileName + ": " + std::strerror(Error));
}

[[noreturn]] void Fail(const String& FileName, const String& What, int Error)
{
  throw EFCreateError("Cannot write file " + FileName + ": " + What +
                      (Error ? ": " + String(std::strerror(Error)) : ""));
}

// Closes and removes the new file unless it took the old one's place.
class TTempFile {
public:
  TTempFile(String Path, int Fd) : FPath(std::move(Path)), FFd(Fd) {}
  ~TTempFile()
  {
    if (FFd >= 0) ::close(FFd);
    if (!FPath.empty()) ::unlink(FPath.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  int Fd() const { return FFd; }
  const String& Path() const { return FPath; }
  // Closes the file; false (errno set) when the last of it could not be written.
  bool Close()
  {
    const int fd = FFd;
    FFd = -1;
    return ::close(fd) == 0;
  }
  void Keep() { FPath.clear(); }

private:
  String FPath;
  int FFd;
};

// A file grown past the process's size limit kills the process with SIGXFSZ unless the
// signal is ignored; ignored, the write fails with EFBIG, and the save with it, which
// loses nothing.
class TNoSizeSignal {
public:
  TNoSizeSignal()
  {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    FSet = ::sigaction(SIGXFSZ, &ignore, &FOld) == 0;
  }
  ~TNoSizeSignal()
  {
    if (FSet) ::sigaction(SIGXFSZ, &FOld, nullptr);
  }
  TNoSizeSignal(const TNoSizeSignal&) = delete;
  TNoSizeSignal& operator=(const TNoSizeSignal&) = delete;

private:
  struct sigaction FOld {};
  bool FSet = false;
};

} // namespace

String ReadWholeFile(const String& FileName)
{
  auto fail = [&](int Error) { CannotOpen(FileName, Error); };
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } close{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail(errno);
  if (S_ISDIR(st.st_mode)) fail(EISDIR);
  String data;
  if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char block[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) break;
    data.append(block, static_cast<std::size_t>(n));
  }
  return data;
}

void SaveFileAtomically(const String& FileName, const String& Data)
{
  if (FileName.empty()) throw EFCreateError("Cannot write a file without a name");
  namespace fs = std::filesystem;
  std::error_code ec;
  // A link stays a link: the file it names is the one replaced.
  fs::path target(FileName);
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) Fail(FileName, "the link cannot be followed", ec.value());
    target = resolved;
  }
  if (fs::is_directory(target, ec)) Fail(FileName, "it is a folder", 0);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

  std::string templ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) Fail(FileName, "no new file can be made in its folder", errno);
  TTempFile temp(name.data(), fd);

  // The permissions a file made now would get, or the ones the old file has.
  struct stat old {};
  mode_t mode;
  if (::stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(temp.Fd(), mode) != 0) Fail(FileName, "cannot set the permissions", errno);

  const TNoSizeSignal noSignal;
  const char* at = Data.data();
  std::size_t left = Data.size();
  while (left > 0) {
    const ssize_t n = ::write(temp.Fd(), at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(FileName, "the data could not be written", n < 0 ? errno : ENOSPC);
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(temp.Fd()) != 0) Fail(FileName, "the data could not be written", errno);
  if (!temp.Close()) Fail(FileName, "the data could not be written", errno);
  if (::rename(temp.Path().c_str(), target.c_str()) != 0) Fail(FileName, "the new file cannot take its place", errno);
  temp.Keep();
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
