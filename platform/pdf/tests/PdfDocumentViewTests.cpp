// The PDF view component through the real view layer and engine: its path
// prop, the report of opening a document, and the simulated input.

#include <gtest/gtest.h>
#include <sys/stat.h>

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

class PdfDocumentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeFile(dir / "doc.pdf", testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}}}, {}}));
    testsupport::writeFile(dir / "bad.pdf", "%PDF-1.4\n1 0 obj <<\n");
    // Claims five pages, holds one.
    testsupport::writeFile(dir / "overclaimed.pdf", testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}}}},
                                                                           testsupport::PdfPageTree::overclaimed));
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    foundation::MainQueue::shared().adoptCurrentThreadAsMain();
    runtime_ = std::make_unique<js::Runtime>();
    runtime_->post([this](JSContextRef ctx) {
      runtime::installNativeViewLayer(*runtime_, ctx, runtime_->hostObject());
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "seen", JSObjectMakeArray(ctx, 0, nullptr, nullptr));
      js::setProperty(ctx, JSContextGetGlobalObject(ctx), "dir", js::makeString(ctx, dir.path().string()));
    });
  }
  void TearDown() override { foundation::MainQueue::shared().waitPumping(runtime_->shutdown()); }

  std::string run(const std::string& script) { return testsupport::evaluatePumpingMain(*runtime_, script); }

  testsupport::TempDir dir;
  std::unique_ptr<js::Runtime> runtime_;
};

TEST_F(PdfDocumentViewTest, ReportsEachDocumentItOpensOrCannotOpen) {
  run(R"(
    globalThis.tag = host.views.mount("PdfDocumentView", {path: dir + "/doc.pdf", onChange: (e) => seen.push(e.message)});
    host.views.update(tag, {path: dir + "/missing.pdf"});
    host.views.update(tag, {path: dir + "/bad.pdf"});
    host.views.update(tag, {path: dir + "/fifo"});
    host.views.update(tag, {path: "/dev/zero"});
    host.views.update(tag, {path: null});
    host.views.update(tag, {path: dir + "/doc.pdf"});
    host.views.update(tag, {style: {width: 10}});
  )");
  // Any later call that reaches the main thread comes after the reports.
  run(R"(host.simulate.clearSelection(tag))");
  EXPECT_EQ(run("seen"), "[\"loadComplete|2\",\"error|cannot open the PDF document at " + dir.path().string() +
                             "/missing.pdf\",\"error|cannot open the PDF document at " + dir.path().string() +
                             "/bad.pdf\",\"error|cannot open the PDF document at " + dir.path().string() +
                             "/fifo\",\"error|cannot open the PDF document at /dev/zero\",\"loadComplete|2\"]");
}

TEST_F(PdfDocumentViewTest, RefusesBadPropsAndBadSimulatedInput) {
  run(R"(
    globalThis.tag = host.views.mount("PdfDocumentView", {path: dir + "/doc.pdf"});
    globalThis.empty = host.views.mount("PdfDocumentView");
    globalThis.overclaimed = host.views.mount("PdfDocumentView", {path: dir + "/overclaimed.pdf"});
  )");
  struct Case {
    const char* script;
    const char* expected;
  };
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
  for (const auto& c : cases) EXPECT_EQ(run(c.script), c.expected) << c.script;
}

TEST(PdfDocumentViewManager, ExportsThePathAndSetsItThroughTheTable) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir / "doc.pdf", testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}}}}));
  foundation::MainQueue::shared().adoptCurrentThreadAsMain();
  auto view = std::make_shared<pdf::PdfDocumentView>();
  const auto& table = pdf::PdfDocumentViewManager::propConfig();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front().name, "path");
  EXPECT_EQ(table.front().type, "NSString");

  EXPECT_FALSE(pdf::PdfDocumentViewManager::setProp(*view, "path", true));
  EXPECT_FALSE(pdf::PdfDocumentViewManager::setProp(*view, "noSuchProp", std::string("x")));
  EXPECT_TRUE(pdf::PdfDocumentViewManager::setProp(*view, "path", (dir / "doc.pdf").string()));
  ASSERT_TRUE(view->pdfView()->document());
  EXPECT_EQ(view->pdfView()->document()->pageCount(), 1);
  foundation::MainQueue::shared().drain();
}

}  // namespace
