// A 256 MiB body from a local HTTP server through `host.transfer.fetch`, in
// the built quorin-host, against the curl tool fetching the same body from
// the same server, side by side in one run. The goal is the transport's own
// speed: the host's whole run (start, fetch, the body made one text of the
// engine and checked by the bundle, exit) at most 1.25 times curl's, and its
// peak memory at most 2.5 times the body. Where node is installed, its
// built-in fetch and text() of the same body, checked the same way, is a
// second reference: what a JavaScript runtime a bundle author knows takes.
//
// Usage: quorin_fetch_bench [ROUNDS] [FOLDER]
//   (default: 5 rounds, a new folder under /tmp that is deleted at the end)
// Prints the median of each, the host's start alone, and the ratios against
// their goals.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/Goal.h"
#include "bench/MeasuredProcess.h"
#include "testsupport/HttpServer.h"
#include "testsupport/TempDir.h"

namespace {

constexpr size_t kBodyLength = size_t{256} << 20;

// Text such as a large JSON answer holds: printable ASCII in lines.
std::string makeBody() {
  const std::string line = R"({"id": 1234567, "name": "a row of a large answer", "done": false},)" "\n";
  std::string body;
  body.reserve(kBodyLength);
  while (body.size() + line.size() <= kBodyLength) body += line;
  body.append(kBodyLength - body.size(), ' ');
  body.back() = '}';
  return body;
}

// A package whose bundle fetches `url`, checks the body's length and last
// character, and exits with 0 only when both are right; with no URL, one that
// exits at once.
void writePackage(const std::filesystem::path& folder, const std::string& url) {
  const std::string run =
      url.empty() ? "host.exit(0);"
                  : "const response = await host.transfer.fetch({}, 'GET', '" + url + "', {}, '');\n"
                    "  const body = response.body;\n"
                    "  const right = body.length === " + std::to_string(kBodyLength) +
                        " && body[body.length - 1] === '}';\n"
                        "  console.log(right ? 'received' : 'wrong body');\n"
                        "  host.exit(right ? 0 : 1);";
  testsupport::writeFile(folder / "main.jsbundle", "host.registerApp('main', async () => {\n  " + run + "\n});\n");
}

// A node script doing what the bundle does, with node's own fetch.
std::string nodeScript(const std::string& url) {
  return "fetch('" + url + "').then(r => r.text()).then(body => {\n"
         "  const right = body.length === " + std::to_string(kBodyLength) + " && body[body.length - 1] === '}';\n"
         "  process.exit(right ? 0 : 1);\n"
         "});\n";
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const auto colon = folders.find(':');
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, colon)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bench::BenchFolder folder(argc > 2 ? argv[2] : nullptr, "quorin-fetch-bench");
  const auto log = folder / "child.log";

  const std::string body = makeBody();
  testsupport::HttpServer server([&](const std::string&, const testsupport::HttpServer::Connection& client) {
    client.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
    client.write(body);
  });
  writePackage(folder / "fetch", server.url("/body.json"));
  writePackage(folder / "start", "");
  const std::vector<std::string> host{QUORIN_HOST_PATH, "--package", (folder / "fetch").string()};
  const std::vector<std::string> start{QUORIN_HOST_PATH, "--package", (folder / "start").string()};
  const std::vector<std::string> curl{"curl", "--silent", "--fail", "--output", "/dev/null", server.url("/body.json")};

  const bool withNode = onPath("node");
  const std::vector<std::string> node{"node", "-e", nodeScript(server.url("/body.json"))};

  // Once each beforehand, so that every measured round finds the same caches.
  bench::runMeasured(host, log);
  bench::runMeasured(curl, log);
  if (withNode) bench::runMeasured(node, log);

  std::vector<double> hostSeconds, curlSeconds, startSeconds, peaks, nodeSeconds, nodePeaks;
  for (int round = 0; round < rounds; ++round) {
    const auto fetched = bench::runMeasured(host, log);
    const auto fetchedByCurl = bench::runMeasured(curl, log);
    const auto started = bench::runMeasured(start, log);
    hostSeconds.push_back(fetched.seconds);
    curlSeconds.push_back(fetchedByCurl.seconds);
    startSeconds.push_back(started.seconds);
    peaks.push_back(static_cast<double>(fetched.peakKilobytes) * 1024);
    std::printf("round %d: fetch %.3f s (peak %.0f MiB), curl %.3f s, host start alone %.3f s", round + 1,
                fetched.seconds, peaks.back() / (1 << 20), fetchedByCurl.seconds, started.seconds);
    if (withNode) {
      const auto fetchedByNode = bench::runMeasured(node, log);
      nodeSeconds.push_back(fetchedByNode.seconds);
      nodePeaks.push_back(static_cast<double>(fetchedByNode.peakKilobytes) * 1024);
      std::printf(", node %.3f s (peak %.0f MiB)", fetchedByNode.seconds, nodePeaks.back() / (1 << 20));
    }
    std::printf("\n");
    std::fflush(stdout);
  }

  const double hostTime = bench::median(hostSeconds), curlTime = bench::median(curlSeconds);
  const double peak = bench::median(peaks);
  double load = 0;
  getloadavg(&load, 1);
  std::printf("%zu MiB body over plain HTTP from 127.0.0.1, median of %d rounds, load average %.1f on %ld processors\n",
              kBodyLength >> 20, rounds, load, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("quorin-host fetch (start, fetch, text, exit): %.3f s, peak %.0f MiB\n", hostTime, peak / (1 << 20));
  std::printf("curl --output /dev/null:                     %.3f s\n", curlTime);
  std::printf("quorin-host start alone:                     %.3f s\n", bench::median(startSeconds));
  if (withNode) {
    std::printf("node fetch + text():                         %.3f s, peak %.0f MiB\n", bench::median(nodeSeconds),
                bench::median(nodePeaks) / (1 << 20));
    std::printf("time fetch / node: %.2f, peak memory fetch / node: %.2f (references, no goal)\n",
                hostTime / bench::median(nodeSeconds), peak / bench::median(nodePeaks));
  } else {
    std::printf("node is not installed: no comparison with its fetch\n");
  }
  bench::printAgainstGoal("time fetch / curl", hostTime / curlTime, bench::Bound::atMost, 1.25, 2);
  bench::printAgainstGoal("peak memory / body", peak / static_cast<double>(kBodyLength), bench::Bound::atMost, 2.5, 2);
  return 0;
}
