// Loading message files. Files of the sizes a strip is given (100 and 10 000 lines),
// on their own; and a 100 MB, one-million-line file against two references on the same
// processor: a plain single-threaded reader doing the same work (the file read into one
// block, the line starts found, then every line made a string), and the least any
// program reading the file must do, copying its bytes out of the page cache into
// memory it has already touched.
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
constexpr int kSmallRounds = 200;

std::string WriteFile(long Lines)
{
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/herald-bench-" + std::to_string(getpid()) + "-" +
                     std::to_string(Lines) + ".msg";
  std::ofstream out(path, std::ios::binary);
  for (long n = 1; n <= Lines; ++n) {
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

// The plain reader: the whole file into a fresh block, the line starts found with
// memchr, then every line made a std::string.
double PeerRead(const std::string& path, std::vector<std::string>& lines)
{
  const double t = bench::WallSeconds();
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st {};
  fstat(fd, &st);
  const auto size = static_cast<std::size_t>(st.st_size);
  std::unique_ptr<char[]> bytes(new char[size]);
  std::size_t got = 0;
  for (ssize_t n; got < size && (n = read(fd, bytes.get() + got, size - got)) > 0;) got += static_cast<std::size_t>(n);
  close(fd);
  std::vector<std::size_t> starts{0};
  for (const char* p = bytes.get(); const void* lf = std::memchr(p, '\n', size - (p - bytes.get()));) {
    p = static_cast<const char*>(lf) + 1;
    starts.push_back(static_cast<std::size_t>(p - bytes.get()));
  }
  lines.reserve(starts.size());
  for (std::size_t i = 0; i + 1 < starts.size(); ++i)
    lines.emplace_back(bytes.get() + starts[i], starts[i + 1] - starts[i] - 1);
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

double SmallLoadMs(long Lines)
{
  const std::string path = WriteFile(Lines);
  std::vector<double> times;
  for (int i = 0; i <= kSmallRounds; ++i) {
    std::unique_ptr<TStringList> list;
    const double s = Load(path, list);
    if (list->Count() != Lines) std::fprintf(stderr, "LoadFromFile: %d lines\n", list->Count());
    if (i > 0) times.push_back(s * 1e3);
  }
  std::remove(path.c_str());
  return bench::Median(times);
}

} // namespace

int RunMsgFile(int&, char**)
{
  // Everything on the one processor this starts on: the loader and both references
  // are single-threaded, and moved between processors a run varied by half.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(std::max(0, sched_getcpu()), &one);
  sched_setaffinity(0, sizeof one, &one);

  const double small100 = SmallLoadMs(100), small10k = SmallLoadMs(10000);
  bench::Figure("msgfile_small_load_ms_100", small100, 3, "<= 1");
  bench::Figure("msgfile_small_load_ms_10000", small10k, 3, "<= 1");

  const std::string path = WriteFile(kLines);
  struct stat st {};
  stat(path.c_str(), &st);
  std::vector<char> buffer(static_cast<std::size_t>(st.st_size), 1);
  std::vector<double> pageCache, peer, load, loadAll;
  // Each round measures the three in a turning order: what one leaves behind (freed
  // memory, a spoiled cache) falls on each of the others alike.
  const std::function<void()> measure[3] = {
      [&] { pageCache.push_back(PageCacheRead(path, buffer)); },
      [&] {
        std::vector<std::string> lines;
        peer.push_back(PeerRead(path, lines));
        if (lines.size() != kLines || lines.back() != bench::MessageLine(kLines))
          std::fprintf(stderr, "peer: %zu lines\n", lines.size());
      },
      [&] {
        std::unique_ptr<TStringList> list;
        load.push_back(Load(path, list));
        if (list->Count() != kLines || list->Strings(kLines - 1) != bench::MessageLine(kLines))
          std::fprintf(stderr, "LoadFromFile: %d lines\n", list->Count());
        // The same work as the peer's: every line reached, made a String.
        const double t = bench::WallSeconds();
        list->Lines();
        loadAll.push_back(load.back() + bench::WallSeconds() - t);
      }};
  for (int round = 0; round < kRounds; ++round)
    for (int k = 0; k < 3; ++k) {
      measure[(round + k) % 3]();
      Freed();
    }
  // The first round only brings the file into the page cache.
  for (auto* v : {&pageCache, &peer, &load, &loadAll}) v->erase(v->begin());
  std::remove(path.c_str());
  // The ratio of each round, whose measurements ran one after the other: its median is
  // the figure, its 90th percentile shows how far a round strays.
  std::vector<double> vsPeer, vsPageCache;
  for (std::size_t i = 0; i < load.size(); ++i) {
    vsPeer.push_back(loadAll[i] / peer[i]);
    vsPageCache.push_back(load[i] / pageCache[i]);
  }
  bench::Figure("msgfile_load_vs_peer", bench::Median(vsPeer), 3, "<= 1.2");
  bench::Figure("msgfile_load_vs_peer_p90", bench::Percentile(vsPeer, 90), 3, "(spread)");
  bench::Figure("msgfile_load_vs_pagecache", bench::Median(vsPageCache), 3, "<= 2.5");
  bench::Figure("msgfile_load_vs_pagecache_p90", bench::Percentile(vsPageCache, 90), 3, "(spread)");
  std::fprintf(stderr,
               "  msgfile: 100 lines %.3f ms, 10 000 lines %.3f ms (medians of %d); 1M lines: LoadFromFile %.1f ms, "
               "and every line a String %.1f ms; the plain reader %.1f ms; read into touched memory %.1f ms "
               "(medians of %d)\n",
               small100, small10k, kSmallRounds, bench::Median(load) * 1e3, bench::Median(loadAll) * 1e3,
               bench::Median(peer) * 1e3, bench::Median(pageCache) * 1e3, kRounds - 1);
  return 0;
}
