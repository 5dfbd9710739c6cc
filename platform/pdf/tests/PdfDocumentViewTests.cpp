// The PDF view component through the real view layer and engine: its path
// prop, the report of opening a document, and the simulated input.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "foundation/MainQueue.h"
#include "js/Runtime.h"
#include "js/Values.h"
#include "pdf/PdfDocumentView.h"
#include "pdf/PdfDocumentViewManager.h"
#include "runtime/NativeViewLayer.h"
#include "testsupport/JSEvaluation.h"
#include "testsupport/PdfFile.h"
#include "testsupport/TempDir.h"

namespace {

// Each test gets a temporary directory holding a good two-page PDF, a truncated one, one whose
// page tree claims more pages than it holds, and a FIFO. It also gets a JavaScript runtime with
// the native view layer installed and the globals `seen` and `dir`.
class PdfDocumentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeFile(dir / "doc.pdf", testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}}}, {}}));
    // A PDF header followed by an unfinished object, which cannot be opened.
    testsupport::writeFile(dir / "bad.pdf", "%PDF-1.4\n1 0 obj <<\n");
    // Claims five pages, holds one.
    testsupport::writeFile(dir / "overclaimed.pdf", testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}}}},
                                                                           testsupport::PdfPageTree::overclaimed));
    // A FIFO with no writer: the reports expect a "cannot open" error for it rather than a wait
    // for data.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The test thread becomes the main thread, so view work posted to the main queue runs only
    // while this thread pumps it.
    foundation::MainQueue::shared().adoptCurrentThreadAsMain();
    runtime_ = std::make_unique<js::Runtime>();
    // The globals are set in a job on the JavaScript thread; scripts from `run` come later on the
    // same runtime, so they see `seen` and `dir`.
    runtime_->post([this](JSContextRef ctx) {
      runtime::installNativeViewLayer(*runtime_, ctx, runtime_->hostObject());
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "seen", JSObjectMakeArray(ctx, 0, nullptr, nullptr));
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "dir", js::makeString(ctx, dir.path().string()));
    });
  }
  // Shutdown is awaited while pumping the main queue, so main-thread work the runtime still waits
  // on can run instead of deadlocking.
  void TearDown() override { foundation::MainQueue::shared().waitPumping(runtime_->shutdown()); }

  // Answers the result as text (JSON for values, "throws: Kind: message" for exceptions, as the
  // cases below compare), pumping the main queue meanwhile.
  std::string run(const std::string& script) { return testsupport::evaluatePumpingMain(*runtime_, script); }

  testsupport::TempDir dir;
  std::unique_ptr<js::Runtime> runtime_;
};

// Step 6 sends two updates but adds one report, since a null path reports nothing; in step 7 a
// style-only update opens nothing, and only the missing file reports.
TEST_F(PdfDocumentViewTest, ReportsEachDocumentItOpensOrCannotOpen) {
  // Each change of path waits for its report: the documents open off the
  // main thread, and a report for a path that has changed since is dropped.
  const std::pair<std::string, int> steps[] = {
      {R"(globalThis.tag = host.views.mount("PdfDocumentView", {path: dir + "/doc.pdf", onChange: (e) => seen.push(e.message)}))", 1},
      {R"(host.views.update(tag, {path: dir + "/missing.pdf"}))", 2},
      {R"(host.views.update(tag, {path: dir + "/bad.pdf"}))", 3},
      {R"(host.views.update(tag, {path: dir + "/fifo"}))", 4},
      {R"(host.views.update(tag, {path: "/dev/zero"}))", 5},
      {R"(host.views.update(tag, {path: null}); host.views.update(tag, {path: dir + "/doc.pdf"}))", 6},
      {R"(host.views.update(tag, {style: {width: 10}}); host.views.update(tag, {path: dir + "/missing.pdf"}))", 7},
  };
  // A step whose count is never reached fails with its script printed.
  for (const auto& [script, reports] : steps) {
    run(script);
    EXPECT_EQ(testsupport::evaluatePumpingMainUntil(*runtime_, "seen.length", std::to_string(reports)),
              std::to_string(reports))
        << script;
  }
  // Each message is "kind|detail": loadComplete with the page count, or error with the path that
  // failed.
  const std::string cannotOpen = "\"error|cannot open the PDF document at ";
  EXPECT_EQ(run("seen"), "[\"loadComplete|2\"," + cannotOpen + dir.path().string() + "/missing.pdf\"," + cannotOpen +
                             dir.path().string() + "/bad.pdf\"," + cannotOpen + dir.path().string() + "/fifo\"," +
                             cannotOpen + "/dev/zero\",\"loadComplete|2\"," + cannotOpen + dir.path().string() +
                             "/missing.pdf\"]");
}

// A document whose cross-reference table is broken, which poppler rebuilds
// by reading the whole file: `padding` bytes of lines it must parse make the
// opening take a while (a few tenths of a second a megabyte).
std::string slowToOpen(size_t padding) {
  std::string pdf = testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "slow"}}}});
  // Cuts at the last "startxref", dropping the pointer to the real cross-reference table and
  // everything after it.
  pdf.resize(pdf.rfind("startxref"));
  const std::string line = "trailer\n<<>>\n";
  // The line is 13 bytes, so 1 << 20 bytes of padding gives 80660 lines (1048580 bytes): the loop
  // stops at the first total of at least `padding`.
  for (size_t written = 0; written < padding; written += line.size()) pdf += line;
  // The cross-reference offset lies far beyond the end of the file, so the reader must rebuild the
  // table by scanning.
  return pdf + "startxref\n999999999\n%%EOF\n";
}

TEST_F(PdfDocumentViewTest, OpensOffTheThreadsItServesAndDropsALateDocument) {
  // 1 MiB against 128 KiB: the two less-slow opens finish before slow's, so by slow's report their
  // fate is settled.
  testsupport::writeFile(dir / "slow.pdf", slowToOpen(1 << 20));
  testsupport::writeFile(dir / "less-slow.pdf", slowToOpen(128 << 10));
  // `slow` is mounted first and takes longest: once it reports, the two
  // others have opened their documents too.
  EXPECT_EQ(run(R"(
    const mount = (name, file) => host.views.mount("PdfDocumentView",
        {path: dir + "/" + file, onChange: (e) => seen.push(name + " " + e.message)});
    globalThis.slow = mount("slow", "slow.pdf");
    let shown;
    try {
      host.simulate.selectText(slow, 0, {x: 0, y: 0, width: 200, height: 100});
      shown = "selected";
    } catch (e) {
      shown = e.message;
    }
    globalThis.changed = mount("changed", "less-slow.pdf");
    host.views.update(changed, {path: dir + "/doc.pdf"});
    host.views.unmount(mount("unmounted", "less-slow.pdf"));
    shown
  )"),
            "\"host.simulate.selectText: the PDF view under tag 1 shows no document\"")
      << "mounting returns before the document is open";
  // Up to 60 seconds, since the rebuild of a megabyte takes a while.
  EXPECT_EQ(testsupport::evaluatePumpingMainUntil(*runtime_, "seen.includes('slow loadComplete|1')", "true",
                                                  std::chrono::seconds(60)),
            "true");
  // Clearing the selection on slow now has a document to act on.
  run("host.simulate.clearSelection(slow)");
  // "changed" reports its second path, doc.pdf, with two pages, and its less-slow open is dropped;
  // the unmounted view reports nothing.
  EXPECT_EQ(run("seen"), R"(["changed loadComplete|2","slow loadComplete|1"])")
      << "the document of a path changed or a view unmounted meanwhile is dropped";
  EXPECT_EQ(run(R"(host.simulate.selectText(slow, 0, {x: 0, y: 0, width: 200, height: 100}))"), "undefined");
}

TEST_F(PdfDocumentViewTest, RefusesBadPropsAndBadSimulatedInput) {
  run(R"(
    const onChange = (e) => seen.push(e.message);
    globalThis.tag = host.views.mount("PdfDocumentView", {path: dir + "/doc.pdf", onChange});
    globalThis.empty = host.views.mount("PdfDocumentView");
    globalThis.overclaimed = host.views.mount("PdfDocumentView", {path: dir + "/overclaimed.pdf", onChange});
  )");
  // Only two reports come: `empty` has no path, so only `tag` and `overclaimed` open a document.
  ASSERT_EQ(testsupport::evaluatePumpingMainUntil(*runtime_, "seen.length", "2"), "2");
  struct Case {
    const char* script;
    const char* expected;
  };
  // Tags are 1 for `tag`, 2 for `empty` and 3 for `overclaimed`. Numbers past the 32-bit range
  // (2147483648, 1e20, Number.MAX_VALUE) are reported as missing pages with their value intact,
  // while -1e20 fails the whole-number check as a RangeError. On `overclaimed`, page 1 cannot be
  // read, page 5 lies past the five claimed pages, and page 0 selects.
  const Case cases[] = {
      {R"(host.views.update(tag, {path: 7}))", "throws: Error: PdfDocumentView.path: must be a text, got 7"},
      {R"(host.simulate.selectText(tag, 0))",
       "throws: TypeError: host.simulate.selectText(tag, page, region) needs a page index and a region {x, y, width, "
       "height}"},
      {R"(host.simulate.selectText(tag, "0", {x: 0, y: 0, width: 1, height: 1}))",
       "throws: TypeError: host.simulate.selectText(tag, page, region): the page must be a finite number, got \"0\""},
      {R"(host.simulate.selectText(tag, 1.5, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: RangeError: host.simulate.selectText(tag, page, region): the page must be a whole number, 0 or "
       "more, got 1.5"},
      {R"(host.simulate.selectText(tag, 0, {x: 0, y: 0, width: 1}))",
       "throws: TypeError: host.simulate.selectText(tag, page, region): height must be a finite number, got "
       "undefined"},
      {R"(host.simulate.selectText(tag, 0, {x: 0, y: 0, width: -1, height: 1}))",
       "throws: RangeError: host.simulate.selectText(tag, page, region): width and height must be 0 or more"},
      {R"(host.simulate.selectText(tag, 2, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: Error: host.simulate.selectText: the document has 2 page(s), no page 2"},
      {R"(host.simulate.selectText(tag, 2147483648, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: Error: host.simulate.selectText: the document has 2 page(s), no page 2147483648"},
      {R"(host.simulate.selectText(tag, 1e20, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: Error: host.simulate.selectText: the document has 2 page(s), no page 100000000000000000000"},
      {R"(host.simulate.selectText(tag, Number.MAX_VALUE, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: Error: host.simulate.selectText: the document has 2 page(s), no page 1.7976931348623157e+308"},
      {R"(host.simulate.selectText(overclaimed, 1, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: Error: host.simulate.selectText: page 1 of the document could not be read"},
      {R"(host.simulate.selectText(overclaimed, 5, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: Error: host.simulate.selectText: the document has 5 page(s), no page 5"},
      {R"(host.simulate.selectText(overclaimed, 0, {x: 0, y: 0, width: 200, height: 100}))", "undefined"},
      {R"(host.simulate.selectText(tag, -1e20, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: RangeError: host.simulate.selectText(tag, page, region): the page must be a whole number, 0 or "
       "more, got -100000000000000000000"},
      {R"(host.views.update(tag, {path: dir + "/doc.pdf\u0000.txt"}))",
       "throws: TypeError: PdfDocumentView.path: a file path cannot hold a NUL character"},
      {R"(host.simulate.selectText(empty, 0, {x: 0, y: 0, width: 1, height: 1}))",
       "throws: Error: host.simulate.selectText: the PDF view under tag 2 shows no document"},
      {R"(host.simulate.clearSelection(tag, 1))",
       "throws: TypeError: host.simulate.clearSelection(tag) takes no arguments after the tag"},
      {R"(host.simulate.doubleTap(99))", "throws: Error: host.simulate.doubleTap: no view is mounted under tag 99"},
  };
  // A failing case prints its script.
  for (const auto& c : cases) EXPECT_EQ(run(c.script), c.expected) << c.script;

  // Rewritten in place, in a later tick of the file clock, with pages that
  // read well: the page whose text was not read yet is refused.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Same page sizes and count, only the text differs, so the refusal below comes from the file
  // having changed under the open document.
  testsupport::writeFile(dir / "doc.pdf", testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "ABC"}}}, {}}));
  EXPECT_EQ(run(R"(host.simulate.selectText(tag, 1, {x: 0, y: 0, width: 200, height: 100}))"),
            "throws: Error: host.simulate.selectText: page 1 of the document could not be read");
}

// Runs without a JavaScript runtime, straight through the manager's prop table.
TEST(PdfDocumentViewManager, ExportsThePathAndSetsItThroughTheTable) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "doc.pdf", testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}}}}));
  foundation::MainQueue::shared().adoptCurrentThreadAsMain();
  auto view = std::make_shared<pdf::PdfDocumentView>();
  const auto& table = pdf::PdfDocumentViewManager::propConfig();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front().name, "path");
  EXPECT_EQ(table.front().type, "NSString");

  // A Boolean for the text prop `path` and an unknown prop name are both refused with false rather
  // than thrown.
  EXPECT_FALSE(pdf::PdfDocumentViewManager::setProp(*view, "path", true));
  EXPECT_FALSE(pdf::PdfDocumentViewManager::setProp(*view, "noSuchProp", std::string("x")));
  EXPECT_TRUE(pdf::PdfDocumentViewManager::setProp(*view, "path", (dir / "doc.pdf").string()));
  // The document opens off the main thread and is shown on it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The open posts its result to the main queue, so the loop drains it until the document shows or
  // ten seconds pass.
  while (!view->pdfView()->document() && std::chrono::steady_clock::now() < deadline) {
    foundation::MainQueue::shared().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(view->pdfView()->document());
  EXPECT_EQ(view->pdfView()->document()->pageCount(), 1);
  // A last drain runs any main-queue job still posted for this view before the test ends.
  foundation::MainQueue::shared().drain();
}

}  // namespace
