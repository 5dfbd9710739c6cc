// Text selections on a PDF page of 100,000 glyphs (250 lines of 400 letters in
// 8-point Helvetica, with the spaces between their words), made one after
// another as a person drags over a page in the PDF view: the first reads the
// page's text layout, the later ones only look it up. For scale, poppler's own
// text output of the page (`pdftotext`), which reads the layout once as the
// first selection does.
//
// Each round opens the document anew, selects the whole page once, then
// alternates whole-page and one-line selections.
//
// Then a flood page: 4,000,000 glyphs of 1-point type (4,000 lines of 1,000),
// whose first selection is bounded by the glyphs a page keeps. It is
// selected whole in a child process, so that its time and peak memory are
// measured as pdftotext's are.
//
// Usage: quorin_pdf_selection_bench [ROUNDS] [FOLDER]
//   (default: 5 rounds, a new folder under /tmp that is deleted at the end)
// Prints the median time of each kind of selection, the slowest later one,
// the flood page's figures, and each against its goal.
// (quorin_pdf_selection_bench --select-whole FILE is the child: it selects
// the first page of FILE whole and prints "bytes=<size of the text>".)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/Goal.h"
#include "bench/MeasuredProcess.h"
#include "foundation/MainQueue.h"
#include "pdf/PDFDocument.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFSelection.h"
#include "testsupport/PdfFile.h"
#include "testsupport/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 250;
constexpr int kLettersPerLine = 400;
constexpr int kLaterSelections = 20;
constexpr double kFontSize = 8;
constexpr double kLineHeight = 9.6;

struct CrowdedPage {
  std::string pdf;
  double width = 0;
  double height = 0;
  size_t characters = 0;
};

// Words of 1 to 9 random letters, 400 letters to a line.
CrowdedPage makePage() {
  std::mt19937 random(4101);
  std::uniform_int_distribution<int> wordLength(1, 9), letter('a', 'z');
  CrowdedPage page;
  page.height = kLines * kLineHeight + 20;
  std::vector<testsupport::PdfText> texts;
  for (int line = 0; line < kLines; ++line) {
    std::string text;
    for (int letters = 0; letters < kLettersPerLine;) {
      if (!text.empty()) text += ' ';
      for (int length = std::min(wordLength(random), kLettersPerLine - letters); length > 0; --length, ++letters) {
        text += static_cast<char>(letter(random));
      }
    }
    page.characters += text.size() + (line > 0 ? 1 : 0);
    page.width = std::max(page.width, 20 + static_cast<double>(text.size()) * kFontSize * 0.6);
    texts.push_back({10, page.height - 10 - (line + 1) * kLineHeight, kFontSize, text});
  }
  page.pdf = testsupport::makeTextPdf({{page.width, page.height, texts}});
  return page;
}

// 4,000 lines of 1,000 glyphs of 1-point type, one line a point below the
// other.
std::string makeFloodPage() {
  constexpr int kFloodLines = 4000;
  std::vector<testsupport::PdfText> texts;
  const std::string line(1000, 'x');
  for (int index = 0; index < kFloodLines; ++index) texts.push_back({5, kFloodLines + 5.0 - index, 1, line});
  return testsupport::makeTextPdf({{1000, kFloodLines + 10.0, texts}});
}

// The child: selects the first page of `file` whole.
int selectWhole(const char* file) {
  const auto document = pdf::PDFDocument::initWithURL(foundation::URL::fileURLWithPath(file));
  const auto page = document ? document->pageAtIndex(0) : nullptr;
  const auto selection = page ? page->selectionForRect(page->bounds()) : nullptr;
  if (!selection) {
    std::fprintf(stderr, "cannot select the first page of %s\n", file);
    return 1;
  }
  std::printf("bytes=%zu\n", selection->string().size());
  return 0;
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Selects `rect` on the page and answers the time it took; the selection must
// hold at least `least` bytes of text, or the benchmark measures nothing.
double timeSelection(const pdf::PDFPage& page, foundation::CGRect rect, size_t least) {
  const auto start = Clock::now();
  const auto selection = page.selectionForRect(rect);
  const double seconds = secondsSince(start);
  if (selection->string().size() < least) {
    std::fprintf(stderr, "a selection came out with %zu bytes, expected at least %zu\n", selection->string().size(),
                 least);
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--select-whole") {
    foundation::MainQueue::shared().adoptCurrentThreadAsMain();
    return selectWhole(argv[2]);
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const bench::BenchFolder folder(argc > 2 ? argv[2] : nullptr, "quorin-pdf-selection-bench");
  foundation::MainQueue::shared().adoptCurrentThreadAsMain();

  const CrowdedPage page = makePage();
  const auto file = folder / "crowded.pdf";
  testsupport::writeFile(file, page.pdf);
  bench::warmPageCache(file);
  const auto url = foundation::URL::fileURLWithPath(file.string());
  const foundation::CGRect wholePage{{0, 0}, {page.width, page.height}};
  // The bottom line, whose glyphs stand between 8 and 17 points up.
  const foundation::CGRect oneLine{{0, 9}, {page.width, 8}};

  std::vector<double> first, laterWhole, laterLine, tool;
  for (int round = 0; round < rounds; ++round) {
    tool.push_back(bench::runMeasured({"pdftotext", "-enc", "UTF-8", file.string(), "-"}).seconds);

    const auto document = pdf::PDFDocument::initWithURL(url);
    if (!document) {
      std::fprintf(stderr, "cannot open %s\n", file.c_str());
      return 1;
    }
    const auto selected = document->pageAtIndex(0);
    first.push_back(timeSelection(*selected, wholePage, page.characters - kLines));
    for (int selection = 0; selection < kLaterSelections; ++selection) {
      if (selection % 2 == 0) {
        laterWhole.push_back(timeSelection(*selected, wholePage, page.characters - kLines));
      } else {
        laterLine.push_back(timeSelection(*selected, oneLine, kLettersPerLine));
      }
    }
    std::printf("round %d: first selection %.1f ms, pdftotext %.1f ms\n", round + 1, first.back() * 1000,
                tool.back() * 1000);
    std::fflush(stdout);
  }

  const double slowest = std::max(*std::max_element(laterWhole.begin(), laterWhole.end()),
                                  *std::max_element(laterLine.begin(), laterLine.end()));
  std::printf("a page of %d letters (%zu characters with spaces and line feeds), %d rounds of 1 + %d selections\n",
              kLines * kLettersPerLine, page.characters, rounds, kLaterSelections);
  std::printf("first selection (reads the page):  %8.2f ms\n", bench::median(first) * 1000);
  std::printf("pdftotext of the page:             %8.2f ms\n", bench::median(tool) * 1000);
  std::printf("later selection, whole page:       %8.2f ms\n", bench::median(laterWhole) * 1000);
  std::printf("later selection, one line:         %8.2f ms\n", bench::median(laterLine) * 1000);
  std::printf("slowest later selection:           %8.2f ms\n", slowest * 1000);
  bench::printAgainstGoal("later selection, whole page (ms)", bench::median(laterWhole) * 1000, bench::Bound::atMost,
                          10, 2);
  bench::printAgainstGoal("slowest later selection (ms)", slowest * 1000, bench::Bound::atMost, 10, 2);

  const auto flood = folder / "flood.pdf";
  testsupport::writeFile(flood, makeFloodPage());
  bench::warmPageCache(flood);
  const auto selectedOutput = folder / "flood-selection.txt";
  const auto selected = bench::runMeasured({bench::selfExecutable().string(), "--select-whole", flood.string()},
                                           selectedOutput);
  const double bytes = bench::readFigure(selectedOutput, "bytes=([0-9]+)", "the flood page's selected text");
  const auto reference = bench::runMeasured({"pdftotext", "-enc", "UTF-8", flood.string(), "-"});
  std::printf("flood page of 4,000,000 glyphs, first selection: %8.2f s, peak %ld MB, %.0f bytes of text\n",
              selected.seconds, selected.peakKilobytes / 1024, bytes);
  std::printf("pdftotext of the flood page:                     %8.2f s, peak %ld MB\n", reference.seconds,
              reference.peakKilobytes / 1024);
  bench::printAgainstGoal("flood page, first selection (s)", selected.seconds, bench::Bound::atMost, 5, 2);
  bench::printAgainstGoal("flood page, peak memory (MB)", static_cast<double>(selected.peakKilobytes) / 1024,
                          bench::Bound::atMost, 400, 0);
  return 0;
}
