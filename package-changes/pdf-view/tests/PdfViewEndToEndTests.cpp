// The built quorin-host: a bundle mounts the PDF view component, a person's
// selection is simulated, and the bundle's onChange handler receives the
// document's text.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testsupport/PdfFile.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

class PdfViewEndToEnd : public ::testing::Test {
 protected:
  // Writes the bundle to main.jsbundle after a line that defines `dir` as the package path, then
  // runs the host executable on the package and returns its exit code and output.
  testsupport::ProcessResult runBundle(const std::string& bundle) {
    testsupport::writeFile(package / "main.jsbundle", "const dir = " + quoted(package.path().string()) + ";\n" + bundle);
    return testsupport::runProcess({testsupport::hostExecutable(), "--package", package.path().string()});
  }
  // Wraps the text in double quotes and escapes nothing inside it.
  static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

  testsupport::TempDir package;
};

// The handler logs each message as JSON. On loadComplete it runs every selection synchronously,
// and the first textSelectionCleared exits with 0, so the expected output ends with that message.
TEST_F(PdfViewEndToEnd, TheBundleReceivesTheSelectedTextAndTheClearing) {
  // A letter, then a 200 x 100 page with "Turned page" above "low", turned
  // 90, 180 and 270 degrees. Turned 90 it shows 100 x 200 with the text in
  // x 63.5 to 88.6 and y 122 to 190, "page" from y 122 to 148.6.
  const std::vector<testsupport::PdfText> turned{{10, 80, 12, "Turned page"}, {10, 66, 12, "low"}};
  // Page 0 holds two lines at y 150 and y 120. The box y 100 to 200 catches both lines, while x 0
  // to 64 at y 110 to 130 catches only "see you". Page 1 shows 100 x 200. Its whole-page box gives
  // both lines, and x 75 to 95, y 120 to 150 holds "page" (y 122 to 148.6) alone. Pages 2 and 3
  // are selected whole.
  testsupport::writeFile(package / "letter.pdf",
                         testsupport::makeTextPdf({{300, 200, {{20, 150, 14, "Dear Quorin,"}, {20, 120, 12, "see you | soon"}}},
                                                   {200, 100, turned, 0, 0, std::nullopt, 90},
                                                   {200, 100, turned, 0, 0, std::nullopt, 180},
                                                   {200, 100, turned, 0, 0, std::nullopt, 270}}));
  const auto result = runBundle(R"(
    host.registerApp("main", () => {
      const tag = host.views.mount("PdfDocumentView", {path: dir + "/letter.pdf", onChange: (event) => {
        console.log(JSON.stringify(event.message));
        if (event.message.startsWith("loadComplete|")) {
          host.simulate.selectText(tag, 0, {x: 0, y: 100, width: 300, height: 100});
          host.simulate.selectText(tag, 0, {x: 0, y: 110, width: 64, height: 20});
          host.simulate.selectText(tag, 1, {x: 0, y: 0, width: 100, height: 200});
          host.simulate.selectText(tag, 1, {x: 75, y: 120, width: 20, height: 30});
          host.simulate.selectText(tag, 2, {x: 0, y: 0, width: 200, height: 100});
          host.simulate.selectText(tag, 3, {x: 0, y: 0, width: 100, height: 200});
          host.simulate.clearSelection(tag);
        } else if (event.message === "textSelectionCleared") {
          host.exit(0);
        }
      }});
    });
  )");
  // Exit code 0 comes only from host.exit(0), which runs after the cleared message. On failure,
  // stderr is printed.
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The number after loadComplete is the page count. "\\n" is the JSON form of the newline between
  // lines, and the bar inside "see you | soon" arrives unchanged.
  EXPECT_EQ(result.out,
            "\"loadComplete|4\"\n"
            "\"textSelected|Dear Quorin,\\nsee you | soon\"\n"
            "\"textSelected|see you\"\n"
            "\"textSelected|Turned page\\nlow\"\n"
            "\"textSelected|page\"\n"
            "\"textSelected|Turned page\\nlow\"\n"
            "\"textSelected|Turned page\\nlow\"\n"
            "\"textSelectionCleared\"\n");
}

// Three documents that cannot be opened, then a good one. Each mount starts only after the
// previous component reports, so the messages come in file order.
TEST_F(PdfViewEndToEnd, ABadDocumentIsReportedAndTheHostKeepsRunning) {
  // A header and an end marker with nothing between them, which cannot be opened as a document.
  testsupport::writeFile(package / "broken.pdf", "%PDF-1.7\n%%EOF\n");
  testsupport::writeFile(package / "good.pdf", testsupport::makeTextPdf({{200, 100, {{10, 50, 12, "still here"}}}}));
  // No writer ever comes: opening it for reading the usual way waits for ever.
  ASSERT_EQ(mkfifo((package / "fifo.pdf").c_str(), 0600), 0);
  // `show` mounts one component and hands each message to the next step. Every occurrence of the
  // package path in a message becomes DIR, so the expected text does not depend on the temporary
  // folder.
  const auto result = runBundle(R"(
    const messages = [];
    function show(name, onMessage) {
      const tag = host.views.mount("PdfDocumentView", {path: dir + "/" + name, onChange: (event) => {
        messages.push(name + ": " + event.message.split(dir).join("DIR"));
        onMessage(tag, event.message);
      }});
    }
    host.registerApp("main", () => {
      show("missing.pdf", () => show("broken.pdf", () => show("fifo.pdf", () => show("good.pdf", (tag, message) => {
        if (message.startsWith("loadComplete|")) {
          for (const page of [3, 1e20]) {
            try {
              host.simulate.selectText(tag, page, {x: 0, y: 0, width: 10, height: 10});
            } catch (e) {
              messages.push(e.message);
            }
          }
          host.simulate.selectText(tag, 0, {x: 0, y: 0, width: 200, height: 100});
          host.simulate.doubleTap(tag);
        } else if (message === "textSelectionCleared") {
          console.log(messages.join("\n"));
          host.exit(0);
        }
      }))));
    });
  )");
  // The host survives all three failed opens, including the FIFO that would block a plain read,
  // and still exits through host.exit(0).
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Page 3 and page 1e20 are out of range for a one-page document. Each throws into the script,
  // which records the error text, and 1e20 is printed in full digits. The double tap then clears
  // the selection and ends the run.
  EXPECT_EQ(result.out,
            "missing.pdf: error|cannot open the PDF document at DIR/missing.pdf\n"
            "broken.pdf: error|cannot open the PDF document at DIR/broken.pdf\n"
            "fifo.pdf: error|cannot open the PDF document at DIR/fifo.pdf\n"
            "good.pdf: loadComplete|1\n"
            "host.simulate.selectText: the document has 1 page(s), no page 3\n"
            "host.simulate.selectText: the document has 1 page(s), no page 100000000000000000000\n"
            "good.pdf: textSelected|still here\n"
            "good.pdf: textSelectionCleared\n");
}

}  // namespace
