// Text-selection reporting of the PDF view component, on real PDF documents
// written by the tests.

#include <gtest/gtest.h>

#include "foundation/NSNotificationCenter.h"
#include "pdf-view/TextSelectionReporting.h"
#include "pdf/PDFPage.h"
#include "pdf/PdfDocumentViewManager.h"
#include "testsupport/PdfFile.h"
#include "testsupport/TempDir.h"

namespace {

using foundation::CGRect;
using pdf::PdfDocumentView;
using quorin::TextSelectionReporting;

class RecordingEmitter : public pdf::PdfDocumentViewEventEmitter {
 public:
  void onChange(const std::string& message) const override { messages->push_back(message); }
  std::shared_ptr<std::vector<std::string>> messages = std::make_shared<std::vector<std::string>>();
};

// "abc" and "x|y" on the first line of a 200 x 100 page, "second line" below.
const CGRect kAbc{{0, 75}, {40, 20}};
const CGRect kBothLines{{0, 0}, {200, 100}};
const CGRect kBlank{{100, 0}, {100, 30}};

class TextSelectionReportingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeFile(dir / "doc.pdf",
                           testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}, {60, 80, 12, "x|y"},
                                                                 {10, 40, 12, "second line"}}}}));
  }

  // A mounted component showing the test document.
  std::shared_ptr<PdfDocumentView> makeComponent(const RecordingEmitter& recorder) {
    auto view = PdfDocumentView::initWithFrame({{0, 0}, {200, 100}});
    view->setEventEmitter(std::make_shared<RecordingEmitter>(recorder));
    view->setPath((dir / "doc.pdf").string());
    view->didSetProps();
    return view;
  }

  static void select(PdfDocumentView& view, CGRect rect) {
    const auto& pdfView = view.pdfView();
    pdfView->setCurrentSelection(pdfView->document()->pageAtIndex(0)->selectionForRect(rect));
  }

  testsupport::TempDir dir;
  RecordingEmitter emitter;
};

TEST_F(TextSelectionReportingTest, ReportsEachSelectionAndItsClearing) {
  auto view = makeComponent(emitter);
  auto* reporting = TextSelectionReporting::of(*view);
  ASSERT_TRUE(reporting);

  select(*view, kAbc);
  EXPECT_EQ(reporting->selectedText(), "abc");
  ASSERT_TRUE(reporting->currentPDFSelection());
  EXPECT_NE(reporting->currentPDFSelection(), view->pdfView()->currentSelection()) << "kept as a copy";
  EXPECT_EQ(reporting->currentPDFSelection()->string(), "abc");

  select(*view, kBothLines);
  // The same selection posted again is reported again.
  foundation::NSNotificationCenter::defaultCenter().postNotificationName(pdf::PDFViewSelectionChangedNotification,
                                                                        view->pdfView());
  view->pdfView()->clearSelection();
  EXPECT_EQ(reporting->selectedText(), std::nullopt);
  EXPECT_EQ(reporting->currentPDFSelection(), nullptr);

  EXPECT_EQ(*emitter.messages, (std::vector<std::string>{
                                   "loadComplete|1",
                                   "textSelected|abc",
                                   "textSelected|abc x|y\nsecond line",
                                   "textSelected|abc x|y\nsecond line",
                                   "textSelectionCleared",
                               }));
}

TEST_F(TextSelectionReportingTest, AnEmptySelectionCountsAsCleared) {
  auto view = makeComponent(emitter);
  auto* reporting = TextSelectionReporting::of(*view);
  select(*view, kAbc);
  select(*view, kBlank);
  EXPECT_EQ(emitter.messages->back(), "textSelectionCleared");
  EXPECT_EQ(reporting->selectedText(), std::nullopt);
  ASSERT_TRUE(reporting->currentPDFSelection()) << "the empty selection's copy is kept";
  EXPECT_EQ(reporting->currentPDFSelection()->string(), "");
}

TEST_F(TextSelectionReportingTest, TheGateIsSetThroughTheLegacyPropTableOnly) {
  const auto& table = pdf::PdfDocumentViewManager::propConfig();
  auto declared = [&](const std::string& name) -> std::string {
    for (const auto& prop : table) {
      if (prop.name == name) return prop.type;
    }
    return "absent";
  };
  EXPECT_EQ(declared("enableTextSelection"), "BOOL");
  EXPECT_EQ(declared("onTextSelectionChange"), "BubblingEventBlock");

  auto view = makeComponent(emitter);
  auto* reporting = TextSelectionReporting::of(*view);
  EXPECT_TRUE(reporting->enableTextSelection());
  select(*view, kAbc);

  EXPECT_FALSE(pdf::PdfDocumentViewManager::setProp(*view, "enableTextSelection", std::string("false")));
  EXPECT_TRUE(reporting->enableTextSelection());
  EXPECT_TRUE(pdf::PdfDocumentViewManager::setProp(*view, "enableTextSelection", false));
  select(*view, kBothLines);
  view->pdfView()->clearSelection();
  EXPECT_EQ(reporting->selectedText(), "abc") << "unchanged while the gate is closed";
  EXPECT_EQ(reporting->currentPDFSelection()->string(), "abc");

  EXPECT_TRUE(pdf::PdfDocumentViewManager::setProp(*view, "enableTextSelection", true));
  select(*view, kBothLines);
  EXPECT_EQ(*emitter.messages, (std::vector<std::string>{"loadComplete|1", "textSelected|abc",
                                                         "textSelected|abc x|y\nsecond line"}));
}

TEST_F(TextSelectionReportingTest, TheSelectionCallbackPropIsStoredButNeverRaised) {
  auto view = makeComponent(emitter);
  int raised = 0;
  ASSERT_TRUE(pdf::PdfDocumentViewManager::setProp(*view, "onTextSelectionChange",
                                                   pdf::BubblingEventBlock([&](const foundation::Dictionary&) { ++raised; })));
  EXPECT_TRUE(TextSelectionReporting::of(*view)->onTextSelectionChange());
  select(*view, kAbc);
  view->pdfView()->clearSelection();
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(emitter.messages->size(), 3u);
}

TEST_F(TextSelectionReportingTest, AnotherPdfViewsSelectionIsNotReported) {
  RecordingEmitter otherEmitter;
  auto view = makeComponent(emitter);
  auto other = makeComponent(otherEmitter);
  auto stray = std::make_shared<pdf::PDFView>();

  select(*other, kAbc);
  stray->setCurrentSelection(std::make_shared<pdf::PDFSelection>("stray"));
  // Even posted by hand with another view as its object.
  foundation::NSNotificationCenter::defaultCenter().postNotificationName(pdf::PDFViewSelectionChangedNotification,
                                                                        stray);
  EXPECT_EQ(*emitter.messages, std::vector<std::string>{"loadComplete|1"});
  EXPECT_EQ(TextSelectionReporting::of(*view)->selectedText(), std::nullopt);
  EXPECT_EQ(*otherEmitter.messages, (std::vector<std::string>{"loadComplete|1", "textSelected|abc"}));
}

TEST_F(TextSelectionReportingTest, WithoutAnEventEmitterTheStateChangesAndTheMessageIsDropped) {
  auto view = makeComponent(emitter);
  view->setEventEmitter(nullptr);
  select(*view, kAbc);
  EXPECT_EQ(TextSelectionReporting::of(*view)->selectedText(), "abc");
  EXPECT_EQ(TextSelectionReporting::of(*view)->currentPDFSelection()->string(), "abc");
  EXPECT_EQ(*emitter.messages, std::vector<std::string>{"loadComplete|1"});
}

TEST_F(TextSelectionReportingTest, AfterTeardownTheObserverIsGone) {
  auto view = makeComponent(emitter);
  std::shared_ptr<pdf::PDFView> pdfView = view->pdfView();
  select(*view, kAbc);
  view.reset();
  // The PDF view outlives its component here; its posts reach nobody.
  pdfView->clearSelection();
  pdfView->setCurrentSelection(std::make_shared<pdf::PDFSelection>("late"));
  EXPECT_EQ(*emitter.messages, (std::vector<std::string>{"loadComplete|1", "textSelected|abc"}));
}

TEST_F(TextSelectionReportingTest, ADoubleTapClearsTheSelection) {
  auto view = makeComponent(emitter);
  select(*view, kAbc);
  view->handleTaps(1);
  EXPECT_TRUE(view->pdfView()->currentSelection());
  view->handleTaps(2);
  EXPECT_FALSE(view->pdfView()->currentSelection());
  view->handleTaps(2);
  EXPECT_EQ(*emitter.messages,
            (std::vector<std::string>{"loadComplete|1", "textSelected|abc", "textSelectionCleared"}));
}

TEST_F(TextSelectionReportingTest, AMissingOrMalformedDocumentIsReportedAndTheComponentKeepsWorking) {
  testsupport::writeFile(dir / "bad.pdf", "%PDF-1.4\nnot really\n");
  auto view = makeComponent(emitter);
  select(*view, kAbc);
  view->setPath((dir / "missing.pdf").string());
  view->didSetProps();
  view->setPath((dir / "bad.pdf").string());
  view->didSetProps();
  EXPECT_FALSE(view->pdfView()->document());
  view->setPath((dir / "doc.pdf").string());
  view->didSetProps();
  select(*view, kAbc);
  EXPECT_EQ(*emitter.messages, (std::vector<std::string>{
                                   "loadComplete|1",
                                   "textSelected|abc",
                                   "textSelectionCleared",
                                   "error|cannot open the PDF document at " + (dir / "missing.pdf").string(),
                                   "error|cannot open the PDF document at " + (dir / "bad.pdf").string(),
                                   "loadComplete|1",
                                   "textSelected|abc",
                               }));
}

}  // namespace
