// Loading a 100 MB, one-million-line message file, against the two things a program
// could do instead: read the bytes with one call, or read lines with std::getline.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchutil.h"
#include "stringlist.h"

namespace {

constexpr long kLines = 1000000;

std::string WriteFile()
{
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/herald-bench-" + std::to_string(getpid()) + ".msg";
  std::ofstream out(path, std::ios::binary);
  for (long n = 1; n <= kLines; ++n) {
    out << bench::MessageLine(n);
    out.put('\n');
  }
  return path;
}

// Returns the seconds; the result is freed by the caller, outside the time taken.
double RawRead(const std::string& path, std::unique_ptr<char[]>& buffer, std::size_t& size)
{
  const double t = bench::WallSeconds();
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st {};
  fstat(fd, &st);
  size = static_cast<std::size_t>(st.st_size);
  buffer.reset(new char[size]);
  const ssize_t n = read(fd, buffer.get(), size);
  close(fd);
  const double s = bench::WallSeconds() - t;
  if (n != static_cast<ssize_t>(size)) std::fprintf(stderr, "short read\n");
  return s;
}

double GetlineRead(const std::string& path, std::vector<std::string>& lines)
{
  const double t = bench::WallSeconds();
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return bench::WallSeconds() - t;
}

// Not a figure: the least any loader into a list of strings has to do, the lines
// copied into strings of their own from bytes already in memory.
double Floor(const std::string& path, std::vector<std::string>& lines)
{
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  RawRead(path, bytes, size);
  const char* data = bytes.get();
  const double t = bench::WallSeconds();
  lines.reserve(kLines);
  for (const char* p = data; p < data + size;) {
    const char* q = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(data + size - p)));
    if (!q) q = data + size;
    lines.emplace_back(p, q);
    p = q + 1;
  }
  return bench::WallSeconds() - t;
}

double Load(const std::string& path, std::unique_ptr<TStringList>& list)
{
  const double t = bench::WallSeconds();
  list = std::make_unique<TStringList>();
  list->LoadFromFile(path);
  return bench::WallSeconds() - t;
}

} // namespace

int RunMsgFile(int&, char**)
{
  const std::string path = WriteFile();
  std::vector<double> raw, getline, load, floor;
  for (int round = 0; round < 6; ++round) {
    {
      std::unique_ptr<char[]> buffer;
      std::size_t size = 0;
      raw.push_back(RawRead(path, buffer, size));
    }
    {
      std::vector<std::string> lines;
      getline.push_back(GetlineRead(path, lines));
      if (lines.size() != kLines) std::fprintf(stderr, "getline: %zu lines\n", lines.size());
    }
    {
      std::vector<std::string> lines;
      floor.push_back(Floor(path, lines));
    }
    {
      std::unique_ptr<TStringList> list;
      load.push_back(Load(path, list));
      if (list->Count() != kLines) std::fprintf(stderr, "LoadFromFile: %d lines\n", list->Count());
    }
  }
  // The first round only brings the file into the page cache.
  raw.erase(raw.begin());
  getline.erase(getline.begin());
  load.erase(load.begin());
  floor.erase(floor.begin());
  std::remove(path.c_str());
  const double l = bench::Median(load);
  bench::Figure("msgfile_load_vs_raw", l / bench::Median(raw), 3);
  bench::Figure("msgfile_load_vs_getline", l / bench::Median(getline), 3);
  std::fprintf(stderr,
               "  LoadFromFile %.1f ms, one read %.1f ms, getline %.1f ms; the lines copied from memory alone %.1f ms "
               "(%.2f of getline)\n",
               l * 1e3, bench::Median(raw) * 1e3, bench::Median(getline) * 1e3, bench::Median(floor) * 1e3,
               bench::Median(floor) / bench::Median(getline));
  return 0;
}
