// Text-selection reporting of the PDF view component, through the real view
// layer and engine, on PDF documents written by the tests.

#include <gtest/gtest.h>

#include "foundation/MainQueue.h"
#include "foundation/NSNotificationCenter.h"
#include "js/HostFunction.h"
#include "js/Runtime.h"
#include "js/Values.h"
#include "pdf-view/TextSelectionReporting.h"
#include "pdf/PdfDocumentViewManager.h"
#include "runtime/NativeViewLayer.h"
#include "runtime/Simulations.h"
#include "testsupport/JSEvaluation.h"
#include "testsupport/PdfFile.h"
#include "testsupport/TempDir.h"

namespace {

using pdf::PdfDocumentView;
using quorin::pdfview::TextSelectionReporting;

// A reference dynamic_cast throws std::bad_cast when the component is not a PdfDocumentView.
PdfDocumentView& pdfComponent(runtime::ViewComponentView& view) {
  return dynamic_cast<PdfDocumentView&>(view);
}

// What the tests' own simulations saw; main thread only.
std::vector<std::string>& journal() {
  // Function-local static built on first use and shared by the simulation closures. It outlives
  // each test, which is why SetUp clears it.
  static std::vector<std::string> entries;
  return entries;
}

// host.simulate.inspect(tag): notes "<selectedText>/<currentPDFSelection's text>".
const runtime::SimulationRegistration inspectRegistration(
    "inspect", [](JSContextRef, std::span<const JSValueRef>) -> runtime::SimulatedInput {
      // The outer lambda parses the arguments, and the returned closure runs against the tag's
      // component. "none" stands for absent text or no selection, so an empty selection shows as
      // "none/".
      return [](runtime::ViewComponentView& view) {
        const auto* reporting = TextSelectionReporting::of(pdfComponent(view));
        const auto& selection = reporting->currentPDFSelection();
        journal().push_back(reporting->selectedText().value_or("none") + "/" +
                            (selection ? selection->string() : "none"));
      };
    });

// host.simulate.legacyProp(tag, enable): the legacy prop path for
// enableTextSelection, which the view layer's props do not carry.
const runtime::SimulationRegistration legacyPropRegistration(
    "legacyProp", [](JSContextRef ctx, std::span<const JSValueRef> arguments) -> runtime::SimulatedInput {
      // JS truthiness applies, so false, 0 and "" all close the gate.
      const bool enable = JSValueToBoolean(ctx, arguments[0]);
      return [enable](runtime::ViewComponentView& view) {
        // setProp refuses a non-bool value or a component without reporting. The refusal is thrown
        // so that the script sees it.
        if (!pdf::PdfDocumentViewManager::setProp(pdfComponent(view), "enableTextSelection", enable)) {
          throw std::runtime_error("enableTextSelection refused");
        }
      };
    });

// host.simulate.stray(tag): selection changes of PDF views that are not the
// component's own, one of them posted by hand.
const runtime::SimulationRegistration strayRegistration(
    "stray", [](JSContextRef, std::span<const JSValueRef>) -> runtime::SimulatedInput {
      return [](runtime::ViewComponentView&) {
        // A fresh PDFView that no component owns. Both the selection change and the hand-posted
        // notification carry it as their object, so every component's filter must drop them.
        auto stray = std::make_shared<pdf::PDFView>();
        stray->setCurrentSelection(std::make_shared<pdf::PDFSelection>("stray"));
        foundation::NSNotificationCenter::defaultCenter().postNotificationName(
            pdf::PDFViewSelectionChangedNotification, stray);
      };
    });

// host.simulate.keepPdfView(tag): keeps the component's PDF view beyond the
// component's life, in `keptPdfView`.
std::shared_ptr<pdf::PDFView> keptPdfView;
const runtime::SimulationRegistration keepRegistration(
    "keepPdfView", [](JSContextRef, std::span<const JSValueRef>) -> runtime::SimulatedInput {
      // The shared_ptr keeps the PDF view alive after unmount. TearDown drops it.
      return [](runtime::ViewComponentView& view) { keptPdfView = pdfComponent(view).pdfView(); };
    });

class TextSelectionReportingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "abc" and "x|y" on the first line of a 200 x 100 page, "second line"
    // below: glyph boxes of the first line span y 77.5 to 88.6, of the second
    // 37.5 to 48.6; "abc" spans x 10 to 28.
    testsupport::writeFile(dir / "doc.pdf",
                           testsupport::makeTextPdf({{200, 100, {{10, 80, 12, "abc"}, {60, 80, 12, "x|y"},
                                                                 {10, 40, 12, "second line"}}}}));
    // The journal is static, so entries from an earlier test would leak in without this.
    journal().clear();
    // The reporting asserts the main thread, so the test thread must become the main queue's
    // thread before any view exists.
    foundation::MainQueue::shared().adoptCurrentThreadAsMain();
    runtime_ = std::make_unique<js::Runtime>();
    // Installs the view layer and the `seen` and `doc` globals in the runtime's context before any
    // script uses them.
    runtime_->post([this](JSContextRef ctx) {
      runtime::installNativeViewLayer(*runtime_, ctx, runtime_->hostObject());
      JSObjectRef global = JSContextGetGlobalObject(ctx);
      js::setProperty(ctx, global, "seen", JSObjectMakeArray(ctx, 0, nullptr, nullptr));
      js::setProperty(ctx, global, "doc", js::makeString(ctx, (dir / "doc.pdf").string()));
    });
    // abc covers y 75 to 95 and x 0 to 40: the first line's glyphs (77.5 to 88.6) and "abc" (x 10
    // to 28), but not "x|y" at x 60. blank covers y 0 to 30, below the second line at 37.5, so its
    // selection has empty text.
    run(R"(
      globalThis.abc = {x: 0, y: 75, width: 40, height: 20};
      globalThis.all = {x: 0, y: 0, width: 200, height: 100};
      globalThis.blank = {x: 100, y: 0, width: 100, height: 30};
      globalThis.mountPdf = (name, props) => host.views.mount("PdfDocumentView",
          Object.assign({path: doc, onChange: (e) => seen.push(name + " " + e.message)}, props));
    )");
  }
  void TearDown() override {
    // Pumps the main queue while waiting for shutdown, so main-thread work the shutdown posts can
    // still run.
    foundation::MainQueue::shared().waitPumping(runtime_->shutdown());
    keptPdfView.reset();
  }

  std::string run(const std::string& script) { return testsupport::evaluatePumpingMain(*runtime_, script); }
  // Runs a script that mounts PDF views and waits until `documents` of them
  // have opened their document, which happens off the main thread.
  void mount(const std::string& script, int documents) {
    // The count of ' loadComplete|1' messages is cumulative over all mounts in a test, so a second
    // mount waits for 2.
    run(script);
    ASSERT_EQ(testsupport::evaluatePumpingMainUntil(
                  *runtime_, "seen.filter((m) => m.endsWith(' loadComplete|1')).length", std::to_string(documents)),
              std::to_string(documents));
  }
  // The messages so far: every message is queued for the bundle before the
  // simulated input that caused it returns, so a script that ran one sees its
  // messages in the next script.
  std::string seen() { return run("JSON.stringify(seen.splice(0))"); }

  testsupport::TempDir dir;
  std::unique_ptr<js::Runtime> runtime_;
};

TEST_F(TextSelectionReportingTest, ReportsEverySelectionAndItsClearing) {
  mount(R"(globalThis.tag = mountPdf("pdf"))", 1);
  // The script's last statement is a call, so the evaluation yields "undefined".
  EXPECT_EQ(run(R"(
    host.simulate.selectText(tag, 0, abc);
    host.simulate.inspect(tag);
    host.simulate.selectText(tag, 0, abc);
    host.simulate.selectText(tag, 0, all);
    host.simulate.inspect(tag);
    host.simulate.clearSelection(tag);
    host.simulate.inspect(tag);
  )"),
            "undefined");
  // Selecting abc twice gives two reports, because nothing filters out repeats. all joins pieces
  // of a line with a blank and lines with a newline.
  EXPECT_EQ(seen(), R"("[\"pdf loadComplete|1\",\"pdf textSelected|abc\",\"pdf textSelected|abc\",)"
                    R"(\"pdf textSelected|abc x|y\\nsecond line\",\"pdf textSelectionCleared\"]")");
  // After clearSelection the view has no current selection, so both fields read "none".
  EXPECT_EQ(journal(), (std::vector<std::string>{"abc/abc", "abc x|y\nsecond line/abc x|y\nsecond line", "none/none"}));
}

TEST_F(TextSelectionReportingTest, AnEmptySelectionIsReportedAsClearedAndItsCopyKept) {
  mount(R"(globalThis.tag = mountPdf("pdf"))", 1);
  run(R"(
    host.simulate.selectText(tag, 0, abc);
    host.simulate.selectText(tag, 0, blank);
    host.simulate.inspect(tag);
  )");
  EXPECT_EQ(seen(), R"("[\"pdf loadComplete|1\",\"pdf textSelected|abc\",\"pdf textSelectionCleared\"]")");
  // "none/" means the text was reset, while the empty selection's copy is kept.
  EXPECT_EQ(journal(), std::vector<std::string>{"none/"});
}

TEST_F(TextSelectionReportingTest, OnlyTheLegacyPropClosesTheGate) {
  // The mount prop enableTextSelection false is not delivered to the reporting, so the first abc
  // selection is still reported.
  mount(R"(globalThis.tag = mountPdf("pdf", {enableTextSelection: false}))", 1);
  run(R"(
    host.simulate.selectText(tag, 0, abc);
    host.simulate.legacyProp(tag, false);
    host.simulate.selectText(tag, 0, all);
    host.simulate.clearSelection(tag);
    host.simulate.inspect(tag);
    host.simulate.legacyProp(tag, true);
    host.simulate.selectText(tag, 0, all);
  )");
  // With the legacy gate closed, the all selection and the clearing send nothing. Reopening lets
  // the next all selection through.
  EXPECT_EQ(seen(), R"("[\"pdf loadComplete|1\",\"pdf textSelected|abc\",)"
                    R"(\"pdf textSelected|abc x|y\\nsecond line\"]")")
      << "the view layer's props leave reporting on; the closed gate drops two changes";
  // The inspect ran while the gate was closed, so it still sees the state from the abc report.
  EXPECT_EQ(journal(), std::vector<std::string>{"abc/abc"}) << "the closed gate keeps the last report's state";
}

TEST_F(TextSelectionReportingTest, SelectionsOfOtherPdfViewsAreNotReported) {
  mount(R"(globalThis.first = mountPdf("first"))", 1);
  mount(R"(globalThis.second = mountPdf("second"))", 2);
  run(R"(
    host.simulate.selectText(second, 0, abc);
    host.simulate.stray(first);
    host.simulate.inspect(first);
    host.simulate.doubleTap(second);
  )");
  EXPECT_EQ(seen(), R"("[\"first loadComplete|1\",\"second loadComplete|1\",\"second textSelected|abc\",)"
                    R"(\"second textSelectionCleared\"]")");
  // first never took a selection, and the stray changes were filtered out, so both of its fields
  // are empty.
  EXPECT_EQ(journal(), std::vector<std::string>{"none/none"});
}

TEST_F(TextSelectionReportingTest, ADoubleTapClearsTheSelection) {
  mount(R"(globalThis.tag = mountPdf("pdf"))", 1);
  run(R"(
    host.simulate.selectText(tag, 0, abc);
    host.simulate.doubleTap(tag);
    host.simulate.doubleTap(tag);
  )");
  // The second double tap finds nothing selected and sends no message.
  EXPECT_EQ(seen(), R"("[\"pdf loadComplete|1\",\"pdf textSelected|abc\",\"pdf textSelectionCleared\"]")")
      << "a second double tap has no selection to clear";
}

TEST_F(TextSelectionReportingTest, AfterUnmountingNothingIsReported) {
  mount(R"(globalThis.tag = mountPdf("pdf"))", 1);
  run(R"(
    host.simulate.keepPdfView(tag);
    host.simulate.selectText(tag, 0, abc);
  )");
  EXPECT_EQ(seen(), R"("[\"pdf loadComplete|1\",\"pdf textSelected|abc\"]")");
  // Unmounting removes the observers, so the kept PDF view's later posts reach no reporting.
  run("host.views.unmount(tag)");
  ASSERT_TRUE(keptPdfView);
  // The component is gone; its PDF view, kept alive here, goes on posting.
  keptPdfView->clearSelection();
  keptPdfView->setCurrentSelection(std::make_shared<pdf::PDFSelection>("late"));
  // Neither the clearing nor the "late" selection produces a message.
  EXPECT_EQ(seen(), "\"[]\"");
}

TEST(TextSelectionReporting, WithoutAnEventEmitterTheStateStillChanges) {
  foundation::MainQueue::shared().adoptCurrentThreadAsMain();
  // Never mounted, yet the component still has its reporting and observes its own PDF view.
  PdfDocumentView view;  // never mounted: no event emitter
  auto* reporting = TextSelectionReporting::of(view);
  ASSERT_TRUE(reporting);
  EXPECT_TRUE(reporting->enableTextSelection());
  int raised = 0;
  ASSERT_TRUE(pdf::PdfDocumentViewManager::setProp(
      view, "onTextSelectionChange", pdf::BubblingEventBlock([&](const foundation::Dictionary&) { ++raised; })));
  EXPECT_TRUE(reporting->onTextSelectionChange());

  view.pdfView()->setCurrentSelection(std::make_shared<pdf::PDFSelection>("abc"));
  EXPECT_EQ(reporting->selectedText(), "abc");
  EXPECT_EQ(reporting->currentPDFSelection()->string(), "abc");
  // A pointer comparison: the kept selection is a distinct object from the view's live selection.
  EXPECT_NE(reporting->currentPDFSelection(), view.pdfView()->currentSelection()) << "kept as a copy";
  EXPECT_EQ(raised, 0) << "onTextSelectionChange is stored, never raised";
}

TEST(TextSelectionReporting, DeclaresItsPropsInTheLegacyTableOnly) {
  std::map<std::string, std::string> declared;
  // propConfig holds the entries that TextSelectionRegistration added when the executable loaded.
  for (const auto& prop : pdf::PdfDocumentViewManager::propConfig()) declared[prop.name] = prop.type;
  EXPECT_EQ(declared["enableTextSelection"], "BOOL");
  EXPECT_EQ(declared["onTextSelectionChange"], "BubblingEventBlock");

  foundation::MainQueue::shared().adoptCurrentThreadAsMain();
  PdfDocumentView view;
  // A string is not a bool, so setProp refuses it and the gate stays open. A bool for the callback
  // prop is refused the same way.
  EXPECT_FALSE(pdf::PdfDocumentViewManager::setProp(view, "enableTextSelection", std::string("false")));
  EXPECT_TRUE(TextSelectionReporting::of(view)->enableTextSelection());
  EXPECT_FALSE(pdf::PdfDocumentViewManager::setProp(view, "onTextSelectionChange", true));
}

}  // namespace
