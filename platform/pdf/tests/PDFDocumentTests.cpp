// Documents, pages and selections over real PDF files written by the tests.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "pdf/PDFDocument.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFSelection.h"
#include "testsupport/PdfFile.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

using foundation::CGRect;
using foundation::URL;
using pdf::PDFDocument;

class PDFDocumentTest : public ::testing::Test {
 protected:
  std::shared_ptr<PDFDocument> open(const std::string& bytes) {
    testsupport::writeFile(dir / "doc.pdf", bytes);
    return openFile(dir / "doc.pdf");
  }
  static std::shared_ptr<PDFDocument> openFile(const std::filesystem::path& file) {
    return PDFDocument::initWithURL(URL::fileURLWithPath(file.string()));
  }
  static std::string wholePage(const PDFDocument& document, int index) {
    const auto page = document.pageAtIndex(index);
    const auto selection = page ? page->selectionForRect(page->bounds()) : nullptr;
    return selection ? selection->string() : "(no page)";
  }

  testsupport::TempDir dir;
};

// Two lines on a 200 x 100 page, then a second page of another size. In
// 12-point Helvetica "Hello" spans x 10 to 37.3 with the glyph centres of
// H, e, l, l, o at 14.3, 22, 26.7, 29.3 and 34; the first line's glyph boxes
// span y 77.5 to 88.6, the second line's 37.5 to 48.6. "far" is a separate
// run of text on the first line, far to the right: a block of its own for
// poppler, and a word of the first line for a selection.
//
// Then pages as they are displayed: turned, or with boxes that do not start
// at 0,0. On the 200 x 100 page, "Turned page" has its glyph boxes in x 10 to
// 78 ("page" from 51.4) and y 77.5 to 88.6, "low" below it in x 10 to 28 and
// y 63.5 to 74.6. Turned 90 degrees clockwise the page shows 100 x 200 and a
// point x, y of it lies at y, 200 - x; turned 180 at 200 - x, 100 - y; turned
// 270 at 100 - y, x.
const std::vector<testsupport::PdfText> kTurnedText = {{10, 80, 12, "Turned page"}, {10, 66, 12, "low"}};
const std::vector<testsupport::PdfPage> kPages = {
    {200, 100, {{10, 80, 12, "Hello world"}, {120, 80, 12, "far"}, {10, 40, 12, "a|b (c) caf\xC3\xA9"}}},
    {300, 400, {{50, 350, 20, "Second page"}}},
    {200, 100, kTurnedText, 0, 0, std::nullopt, 90},
    {200, 100, kTurnedText, 0, 0, std::nullopt, 180},
    {200, 100, kTurnedText, 0, 0, std::nullopt, 270},
    // The media box [100 100 300 200]: the same text, 100 further up and right.
    {200, 100, {{110, 180, 12, "Turned page"}, {110, 166, 12, "low"}}, 100, 100},
    // Cropped to y 76 and up, which leaves "low" out, and turned: 24 x 200.
    {200, 100, kTurnedText, 0, 0, std::array<double, 4>{0, 76, 200, 100}, 90},
    // The media box [100 100 300 200] cropped to [150 120 300 200]: 150 x 80
    // showing "page" (x 1.4 to 28, y 57.5 to 68.6) and "low" (y 17.5 to 28.6),
    // not "Turned", which lies left of the crop box.
    {200, 100, {{110, 180, 12, "Turned page"}, {160, 140, 12, "low"}}, 100, 100,
     std::array<double, 4>{150, 120, 300, 200}},
};

TEST_F(PDFDocumentTest, OpensPagesWithTheirBounds) {
  auto document = open(testsupport::makeTextPdf(kPages));
  ASSERT_TRUE(document);
  EXPECT_EQ(document->pageCount(), 8);
  const CGRect bounds[] = {{{0, 0}, {200, 100}}, {{0, 0}, {300, 400}}, {{0, 0}, {100, 200}}, {{0, 0}, {200, 100}},
                           {{0, 0}, {100, 200}}, {{0, 0}, {200, 100}}, {{0, 0}, {24, 200}},  {{0, 0}, {150, 80}}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(document->pageAtIndex(i)->bounds(), bounds[i]) << "page " << i;
  EXPECT_EQ(document->pageAtIndex(1)->index(), 1);
  EXPECT_FALSE(document->pageAtIndex(8));
  EXPECT_FALSE(document->pageAtIndex(-1));

  // One page object for each page, which keeps its document alive.
  auto page = document->pageAtIndex(1);
  EXPECT_EQ(document->pageAtIndex(1), page);
  document.reset();
  EXPECT_EQ(page->selectionForRect(page->bounds())->string(), "Second page");
}

TEST_F(PDFDocumentTest, SelectsTheTextWhoseGlyphCentresLieInTheRectangle) {
  auto document = open(testsupport::makeTextPdf(kPages));
  ASSERT_TRUE(document);
  struct Case {
    int page;
    CGRect rect;
    std::string text;
  };
  const Case cases[] = {
      {0, {{0, 75}, {100, 20}}, "Hello world"},
      {0, {{0, 75}, {200, 20}}, "Hello world far"},
      {0, {{9, 80}, {29, 5}}, "Hello"},
      {0, {{18, 80}, {13, 5}}, "ell"},
      {0, {{30, 80}, {60, 5}}, "o world"},
      {0, {{30, 80}, {20, 5}}, "o w"},
      {0, {{0, 0}, {200, 100}}, "Hello world far\na|b (c) caf\xC3\xA9"},
      {0, {{30, 0}, {100, 100}}, "o world fa\n(c) caf\xC3\xA9"},
      {0, {{0, 35}, {200, 15}}, "a|b (c) caf\xC3\xA9"},
      {0, {{100, 0}, {100, 30}}, ""},
      {1, {{0, 300}, {300, 100}}, "Second page"},
      // Turned pages: regions on the page as displayed; a line stays one line.
      {2, {{0, 0}, {100, 200}}, "Turned page\nlow"},
      {2, {{75, 120}, {20, 30}}, "page"},
      {2, {{0, 0}, {200, 100}}, ""},
      {3, {{0, 0}, {200, 100}}, "Turned page\nlow"},
      {3, {{120, 10}, {30, 15}}, "page"},
      {4, {{0, 0}, {100, 200}}, "Turned page\nlow"},
      {4, {{10, 50}, {15, 30}}, "page"},
      {4, {{24, 0}, {20, 200}}, "low"},
      // Boxes that do not start at 0,0: measured from the displayed corner.
      {5, {{0, 75}, {100, 20}}, "Turned page"},
      {5, {{100, 175}, {100, 20}}, ""},
      {6, {{0, 0}, {24, 200}}, "Turned page"},
      {6, {{-100, -100}, {1000, 1000}}, "Turned page"},
      {7, {{0, 0}, {150, 80}}, "page\nlow"},
      {7, {{0, 50}, {15, 30}}, "pa"},
  };
  for (const auto& c : cases) {
    auto selection = document->pageAtIndex(c.page)->selectionForRect(c.rect);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->string(), c.text) << "page " << c.page << " rect " << c.rect.origin.x << ","
                                           << c.rect.origin.y << " " << c.rect.size.width << "x"
                                           << c.rect.size.height;
  }
}

TEST_F(PDFDocumentTest, CopiesOfASelectionAreIndependentEqualValues) {
  auto document = open(testsupport::makeTextPdf(kPages));
  ASSERT_TRUE(document);
  auto selection = document->pageAtIndex(0)->selectionForRect({{0, 75}, {100, 20}});
  auto copy = selection->copy();
  EXPECT_NE(copy, selection);
  EXPECT_EQ(copy->string(), "Hello world");
  selection.reset();
  document.reset();
  EXPECT_EQ(copy->string(), "Hello world");
}

TEST_F(PDFDocumentTest, ANonDocumentOpensAsNothing) {
  const std::string good = testsupport::makeTextPdf(kPages);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"text file", "just some words\n"},
      {"header only", "%PDF-1.4\n"},
      {"garbage after the header", "%PDF-1.4\n" + std::string(200, '\x7f')},
  };
  for (const auto& c : cases) EXPECT_FALSE(open(c.bytes)) << c.what;

  EXPECT_FALSE(openFile(dir / "missing.pdf"));
  EXPECT_FALSE(PDFDocument::initWithURL(*URL::URLWithString("https://example.com/doc.pdf")));

  // Only a regular file is read, and opening never waits: a FIFO without a
  // writer would hold the thread for ever.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(openFile(dir / "fifo"));
  EXPECT_FALSE(openFile("/dev/zero"));
  EXPECT_FALSE(openFile(dir.path()));
}

// Lines that Pango sets as an application would, each in the direction of its
// first letter: Hebrew, Arabic, a Hebrew word in an English line, numbers in
// a Hebrew line, and a Hebrew line ending in an English word, whose glyphs
// have English at their left end and Hebrew at their right: "שלום עולם",
// "مرحبا بالعالم", "Hello שלום world", "עמוד 12 מתוך 30", "הורידו את Chrome".
// The glyphs of right-to-left text stand in the other order from the one it
// is read in.
TEST_F(PDFDocumentTest, SelectsRightToLeftTextInReadingOrder) {
  const std::vector<std::string> lines = {"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
                                          "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
                                          "Hello \u05E9\u05DC\u05D5\u05DD world",
                                          "\u05E2\u05DE\u05D5\u05D3 12 \u05DE\u05EA\u05D5\u05DA 30",
                                          "\u05D4\u05D5\u05E8\u05D9\u05D3\u05D5 \u05D0\u05EA Chrome"};
  std::string page;
  for (const auto& line : lines) page += (page.empty() ? "" : "\n") + line;
  testsupport::makePangoPdf(dir / "page.pdf", page);
  auto document = openFile(dir / "page.pdf");
  ASSERT_TRUE(document);
  EXPECT_EQ(wholePage(*document, 0), page);

  // Each line alone against poppler's own text output, which marks
  // directions with embedding controls and guesses spaces of its own: the
  // same letters in the same order.
  const auto letters = [](const std::string& text) {
    static const std::vector<std::string> marks = {"\u200E", "\u200F", "\u202A", "\u202B", "\u202C",
                                                   "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069"};
    std::string kept;
    for (size_t i = 0; i < text.size();) {
      const auto mark = std::find_if(marks.begin(), marks.end(),
                                     [&](const std::string& m) { return text.compare(i, m.size(), m) == 0; });
      if (mark != marks.end()) {
        i += mark->size();
        continue;
      }
      if (!std::isspace(static_cast<unsigned char>(text[i]))) kept += text[i];
      ++i;
    }
    return kept;
  };
  for (const auto& line : lines) {
    testsupport::makePangoPdf(dir / "line.pdf", line);
    auto alone = openFile(dir / "line.pdf");
    ASSERT_TRUE(alone);
    const std::string selected = wholePage(*alone, 0);
    EXPECT_EQ(selected, line);
    const auto reference = testsupport::runProcess({"pdftotext", "-enc", "UTF-8", (dir / "line.pdf").string(), "-"});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    EXPECT_EQ(letters(selected), letters(reference.out)) << line;
  }
}

// What a glyph holds stays together in reading order: a ligature's letters
// in the order the glyph gives them (Arabic lam-alef, in "لا" 'no', "السلام",
// "الله"), a mark after its base (Hebrew points, Arabic harakat), and a
// number after the left-to-right word it follows in a right-to-left line.
// The texts are compared in their canonical form: a font may draw a letter's
// marks in another order than the text gives them, which reads the same.
TEST_F(PDFDocumentTest, KeepsGlyphsLigaturesAndMarksWholeInRightToLeftLines) {
  const auto canonical = [](const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    std::string out;
    nfc->normalize(icu::UnicodeString::fromUTF8(text), status).toUTF8String(out);
    EXPECT_TRUE(U_SUCCESS(status));
    return out;
  };
  const std::string lines[] = {
      "\u0644\u0627",
      "\u0644\u0627 \u0627\u0644\u0633\u0644\u0627\u0645 \u0627\u0644\u0644\u0647",
      "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
      "\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627 \u0628\u0650\u0643\u064F\u0645\u0652",
      "\u05E7\u05E0\u05D9\u05EA\u05D9 iPhone 15 \u05D4\u05D9\u05D5\u05DD",
      "\u05D4\u05EA\u05E7\u05E0\u05EA\u05D9 Windows 11 \u05D0\u05EA\u05DE\u05D5\u05DC",
  };
  for (const auto& line : lines) {
    testsupport::makePangoPdf(dir / "line.pdf", line);
    auto document = openFile(dir / "line.pdf");
    ASSERT_TRUE(document);
    EXPECT_EQ(canonical(wholePage(*document, 0)), canonical(line));
  }
}

// Words far apart on one line, which poppler puts in blocks of their own (a
// table row, wide spacing), are one line of the selection, its words in
// reading order and one space for each gap: "שם" and "גיל" as two cells of a
// Hebrew row, "Hello" at the far end of a Hebrew line.
TEST_F(PDFDocumentTest, WordsFarApartOnALineAreOneLineWhateverTheirBlocks) {
  const std::string spaces(24, ' ');
  const std::string lines[] = {
      "\u05E9\u05DD" + spaces + "\u05D2\u05D9\u05DC",
      "\u05E9\u05DC\u05D5\u05DD \u05DC\u05DB\u05D5\u05DC\u05DD" + spaces + "Hello",
  };
  const std::string page = lines[0] + "\n" + lines[1];
  testsupport::makePangoPdf(dir / "page.pdf", page);
  auto document = openFile(dir / "page.pdf");
  ASSERT_TRUE(document);
  EXPECT_EQ(wholePage(*document, 0),
            "\u05E9\u05DD \u05D2\u05D9\u05DC\n\u05E9\u05DC\u05D5\u05DD \u05DC\u05DB\u05D5\u05DC\u05DD Hello");
}

// Raised and lowered glyphs and smaller type belong to the line whose band
// they stand in, in their place along it. The positions follow Helvetica's
// advances: "E = mc" at 12 points ends at x 47.68, "See the note" at 78.05,
// "H" at 18.66, a 7-point "2" is 3.89 wide.
TEST_F(PDFDocumentTest, SuperscriptsSubscriptsAndSmallerTypeStayInTheirLine) {
  auto document = open(testsupport::makeTextPdf({{200, 100,
                                                  {{10, 80, 12, "E = mc"},
                                                   {47.68, 85, 7, "2"},
                                                   {10, 60, 12, "See the note"},
                                                   {78.05, 65, 7, "12"},
                                                   {10, 40, 12, "H"},
                                                   {18.66, 37, 7, "2"},
                                                   {22.55, 40, 12, "O"},
                                                   {10, 20, 12, "again"},
                                                   {45, 20, 7, "small"}}}}));
  ASSERT_TRUE(document);
  const std::string text = "E = mc2\nSee the note12\nH2O\nagain small";
  EXPECT_EQ(wholePage(*document, 0), text);
  const auto reference = testsupport::runProcess({"pdftotext", "-enc", "UTF-8", (dir / "doc.pdf").string(), "-"});
  ASSERT_EQ(reference.exitCode, 0) << reference.err;
  EXPECT_EQ(reference.out, text + "\n\n\f") << "poppler's own reading of the page";
  EXPECT_EQ(document->pageAtIndex(0)->selectionForRect({{40, 75}, {20, 20}})->string(), "c2");
}

// 200 lines of 400 characters in 3-point Helvetica: 80,000 characters, nearly
// all narrower than 3 points, which poppler stops keeping after 50,000 when it
// reads a page at its size in points.
TEST_F(PDFDocumentTest, SelectsEveryCharacterOfACrowdedPage) {
  std::mt19937 random(21);
  std::uniform_int_distribution<int> wordLength(1, 9), letter('a', 'z');
  std::vector<testsupport::PdfText> texts;
  std::string all;
  for (int line = 0; line < 200; ++line) {
    std::string text;
    while (text.size() < 400) {
      if (!text.empty()) text += ' ';
      for (int length = wordLength(random); length > 0; --length) text += static_cast<char>(letter(random));
    }
    text.resize(400);
    if (text.back() == ' ') text.back() = 'z';
    texts.push_back({10, 730 - line * 3.6, 3, text});
    all += (all.empty() ? "" : "\n") + text;
  }
  auto document = open(testsupport::makeTextPdf({{700, 740, texts}}));
  ASSERT_TRUE(document);
  const std::string selected = wholePage(*document, 0);
  EXPECT_EQ(selected.size(), all.size());
  EXPECT_TRUE(selected == all);
  EXPECT_EQ(document->pageAtIndex(0)->selectionForRect({{0, 0}, {700, 16}})->string(), texts.back().text)
      << "the bottom line";
}

// A page of 600,000 glyphs of 1-point type, 600 lines of 1,000, one below the
// other: a page keeps its first 500,000 glyphs, so that a flood of glyphs
// costs a bounded time and memory whatever the file holds.
TEST_F(PDFDocumentTest, APageKeepsItsFirstHalfMillionGlyphs) {
  const std::string line(1000, 'x');
  std::vector<testsupport::PdfText> texts;
  for (int index = 0; index < 600; ++index) texts.push_back({5, 605.0 - index, 1, line});
  auto document = open(testsupport::makeTextPdf({{1010, 610, texts}}));
  ASSERT_TRUE(document);
  std::string kept;
  for (int index = 0; index < 500; ++index) kept += (index ? "\n" : "") + line;
  const std::string selected = wholePage(*document, 0);
  EXPECT_EQ(selected.size(), kept.size());
  EXPECT_TRUE(selected == kept);
}

TEST_F(PDFDocumentTest, APageThatCannotBeReadIsNoneWithinThePageCount) {
  const std::vector<testsupport::PdfPage> onePage = {{200, 100, {{10, 50, 12, "only page"}}}};
  auto overclaimed = open(testsupport::makeTextPdf(onePage, testsupport::PdfPageTree::overclaimed));
  ASSERT_TRUE(overclaimed);
  EXPECT_EQ(overclaimed->pageCount(), 5);
  EXPECT_EQ(wholePage(*overclaimed, 0), "only page");
  for (int index = 1; index < 5; ++index) EXPECT_FALSE(overclaimed->pageAtIndex(index)) << index;

  auto looping = open(testsupport::makeTextPdf(onePage, testsupport::PdfPageTree::looping));
  ASSERT_TRUE(looping);
  EXPECT_EQ(looping->pageCount(), 1);
  EXPECT_FALSE(looping->pageAtIndex(0));

  // Cut short on disk after opening: the pages are read when first asked for.
  auto changed = open(testsupport::makeTextPdf({onePage[0], onePage[0]}));
  ASSERT_TRUE(changed);
  testsupport::writeFile(dir / "doc.pdf", "%PDF-1.4\n");
  EXPECT_EQ(changed->pageCount(), 2);
  EXPECT_FALSE(changed->pageAtIndex(0));
}

// A file rewritten in place after it was opened, with a document of the same
// length whose pages read well: no page of it is taken for the opened
// document's. What was read before the change stays.
TEST_F(PDFDocumentTest, NothingIsReadFromAFileWrittenToSinceItWasOpened) {
  const auto pages = [](const std::string& word) {
    return testsupport::makeTextPdf({{200, 100, {{10, 50, 12, word + " 1"}}},
                                     {200, 100, {{10, 50, 12, word + " 2"}}},
                                     {200, 100, {{10, 50, 12, word + " 3"}}}});
  };
  const std::string opened = pages("page");
  const std::string rewritten = pages("PAGE");
  ASSERT_EQ(opened.size(), rewritten.size());
  auto document = open(opened);
  ASSERT_TRUE(document);
  EXPECT_EQ(wholePage(*document, 0), "page 1");
  const auto unread = document->pageAtIndex(1);
  ASSERT_TRUE(unread);

  // The file's modification time counts in ticks of the kernel's clock, a
  // few milliseconds: the rewrite comes in a later one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  testsupport::writeFile(dir / "doc.pdf", rewritten);
  EXPECT_EQ(wholePage(*document, 0), "page 1") << "read before the change";
  EXPECT_FALSE(unread->selectionForRect(unread->bounds())) << "a page made before the change, its text unread";
  EXPECT_FALSE(document->pageAtIndex(2)) << "a page not made before the change";
  EXPECT_EQ(wholePage(*openFile(dir / "doc.pdf"), 2), "PAGE 3") << "opened anew, the file is the new document";
}

}  // namespace
