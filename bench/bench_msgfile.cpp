// Loading a 100 MB, one-million-line message file, against the least any program
// reading the file must do, copying its bytes out of the page cache into memory it has
// already touched, and against reading lines with std::getline.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchutil.h"
#include "stringlist.h"

namespace {

constexpr long kLines = 1000000;
constexpr int kRounds = 13;

std::string WriteFile()
{
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/herald-bench-" + std::to_string(getpid()) + ".msg";
  std::ofstream out(path, std::ios::binary);
  for (long n = 1; n <= kLines; ++n) {
    out << bench::MessageLine(n);
    out.put('\n');
  }
  out.close();
  // Written back before the rounds, so that no writing back runs beside them: the file
  // stays in the page cache, clean.
  if (const int fd = open(path.c_str(), O_RDONLY); fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return path;
}

// The file's bytes into Buffer, which the caller has touched already.
double PageCacheRead(const std::string& path, std::vector<char>& Buffer)
{
  const double t = bench::WallSeconds();
  const int fd = open(path.c_str(), O_RDONLY);
  std::size_t got = 0;
  for (ssize_t n; got < Buffer.size() && (n = read(fd, Buffer.data() + got, Buffer.size() - got)) > 0;)
    got += static_cast<std::size_t>(n);
  close(fd);
  const double s = bench::WallSeconds() - t;
  if (got != Buffer.size()) std::fprintf(stderr, "short read\n");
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

// What is built is freed by the caller, outside the time taken (see Freed).
double Load(const std::string& path, std::unique_ptr<TStringList>& list)
{
  const double t = bench::WallSeconds();
  list = std::make_unique<TStringList>();
  list->LoadFromFile(path);
  return bench::WallSeconds() - t;
}

// Once what a measurement built is freed: the heap settles what the frees left it to
// do (a million small blocks freed are consolidated by the next large request, and
// would be charged to whatever runs next).
void Freed() { malloc_trim(0); }

} // namespace

int RunMsgFile(int&, char**)
{
  const std::string path = WriteFile();
  struct stat st {};
  stat(path.c_str(), &st);
  std::vector<char> buffer(static_cast<std::size_t>(st.st_size), 1);
  std::vector<double> pageCache, getline, load, allLines;
  // Each round measures the three in a turning order: what one leaves behind (freed
  // memory, a spoiled cache) falls on each of the others alike.
  const std::function<void()> measure[3] = {[&] { pageCache.push_back(PageCacheRead(path, buffer)); },
                                            [&] {
                                              std::vector<std::string> lines;
                                              getline.push_back(GetlineRead(path, lines));
                                              if (lines.size() != kLines)
                                                std::fprintf(stderr, "getline: %zu lines\n", lines.size());
                                            },
                                            [&] {
                                              std::unique_ptr<TStringList> list;
                                              load.push_back(Load(path, list));
                                              if (list->Count() != kLines ||
                                                  list->Strings(kLines - 1) != bench::MessageLine(kLines))
                                                std::fprintf(stderr, "LoadFromFile: %d lines\n", list->Count());
                                              // Not a figure: what a program pays that then asks for every line as a
                                              // String.
                                              const double t = bench::WallSeconds();
                                              list->Lines();
                                              allLines.push_back(load.back() + bench::WallSeconds() - t);
                                            }};
  for (int round = 0; round < kRounds; ++round)
    for (int k = 0; k < 3; ++k) {
      measure[(round + k) % 3]();
      Freed();
    }
  // The first round only brings the file into the page cache.
  for (auto* v : {&pageCache, &getline, &load, &allLines}) v->erase(v->begin());
  std::remove(path.c_str());
  const double l = bench::Median(load);
  bench::Figure("msgfile_load_vs_pagecache", l / bench::Median(pageCache), 3);
  bench::Figure("msgfile_load_vs_getline", l / bench::Median(getline), 3);
  std::fprintf(stderr,
               "  LoadFromFile %.1f ms, read into touched memory %.1f ms, getline %.1f ms (medians of %d); "
               "LoadFromFile and then every line as a String %.1f ms\n",
               l * 1e3, bench::Median(pageCache) * 1e3, bench::Median(getline) * 1e3, kRounds - 1,
               bench::Median(allLines) * 1e3);
  return 0;
}
