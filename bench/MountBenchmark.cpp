// Mounting native views through `host.views.mount` in the built quorin-host:
// the cost of a mount while few views are mounted against its cost once
// 15,000 are. A bundle mounts 16,000 sign-in buttons one after another and
// times the first 1,000 mounts and the last 1,000; the goal is that a mount
// costs the same whatever is already mounted, the last thousand at most
// twice the first.
//
// Usage: quorin_mount_bench [ROUNDS] [FOLDER]
//   (default: 5 rounds, a new folder under /tmp that is deleted at the end)
// Prints the median mounts per second of each thousand and their ratio
// against its goal.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/Goal.h"
#include "bench/MeasuredProcess.h"
#include "testsupport/TempDir.h"

namespace {

constexpr int kViews = 16000;
constexpr int kTimed = 1000;

// A package whose bundle mounts the views and prints how long the first and
// the last `kTimed` mounts took, in milliseconds.
void writePackage(const std::filesystem::path& folder) {
  testsupport::writeFile(folder / "main.jsbundle", R"JS(
    host.registerApp("main", () => {
      const views = )JS" + std::to_string(kViews) + ", timed = " + std::to_string(kTimed) + R"JS(;
      const mountSome = (count) => {
        const start = Date.now();
        for (let i = 0; i < count; ++i) host.views.mount("GoogleSignInButton", {});
        return Date.now() - start;
      };
      const first = mountSome(timed);
      mountSome(views - 2 * timed);
      const last = mountSome(timed);
      console.log("first " + first + " ms, last " + last + " ms");
      host.exit(0);
    });
  )JS");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bench::BenchFolder folder(argc > 2 ? argv[2] : nullptr, "quorin-mount-bench");
  const auto log = folder / "child.log";
  writePackage(folder / "mount");
  const std::vector<std::string> host{QUORIN_HOST_PATH, "--package", (folder / "mount").string()};

  bench::runMeasured(host, log);  // once beforehand, for the same caches in every round
  std::vector<double> firstSeconds, lastSeconds, ratios;
  for (int round = 0; round < rounds; ++round) {
    const auto run = bench::runMeasured(host, log);
    // Date.now() counts whole milliseconds: a thousand mounts take at least one.
    const double first = std::max(1.0, bench::readFigure(log, "first ([0-9]+) ms", "first mounts")) / 1000;
    const double last = std::max(1.0, bench::readFigure(log, "last ([0-9]+) ms", "last mounts")) / 1000;
    firstSeconds.push_back(first);
    lastSeconds.push_back(last);
    ratios.push_back(last / first);
    std::printf("round %d: first %d mounts %.3f s, last %d mounts %.3f s, whole run %.3f s\n", round + 1, kTimed,
                first, kTimed, last, run.seconds);
    std::fflush(stdout);
  }

  double load = 0;
  getloadavg(&load, 1);
  std::printf("%d sign-in buttons mounted one by one, median of %d rounds, load average %.1f on %ld processors\n",
              kViews, rounds, load, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("mounts per second with 0 to %d mounted:         %.0f\n", kTimed, kTimed / bench::median(firstSeconds));
  std::printf("mounts per second with %d to %d mounted: %.0f\n", kViews - kTimed, kViews,
              kTimed / bench::median(lastSeconds));
  bench::printAgainstGoal("time of a mount at 16,000 / at 1,000", bench::median(ratios), bench::Bound::atMost, 2.0, 2);
  return 0;
}
