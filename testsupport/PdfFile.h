#pragma once

// Small PDF documents written by hand for the tests: Helvetica text placed at
// known points of known pages, with a correct cross-reference table, so that
// a PDF library finds exactly that text at exactly those places. And pages
// that a real text layout engine sets: Pango with cairo's PDF output, through
// the pango-view tool, for scripts that Helvetica cannot show.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One run of text; (x, y) is the start of its baseline in the page's own
// space (points, y upwards, the media box's corners as the page states them). The text is ASCII or Latin-1 written as
// UTF-8.
struct PdfText {
  double x = 0;
  double y = 0;
  double fontSize = 12;
  std::string text;
};

// A page whose media box is [x y x+width y+height]; text is placed in that
// space. The crop box, when given as [left bottom right top], cuts the
// displayed page out of it; `rotate` (a multiple of 90) turns the displayed
// page clockwise.
struct PdfPage {
  double width = 200;
  double height = 100;
  std::vector<PdfText> texts;
  double x = 0;
  double y = 0;
  std::optional<std::array<double, 4>> cropBox = std::nullopt;
  int rotate = 0;
};

// How the document's page tree lists its pages: as they are, claiming four
// pages more than it holds, or holding itself as its only kid (a loop).
enum class PdfPageTree { asWritten, overclaimed, looping };

// The bytes of a PDF document with these pages.
std::string makeTextPdf(const std::vector<PdfPage>& pages, PdfPageTree tree = PdfPageTree::asWritten);

// Writes `pdf`, one page on which Pango sets `text` (UTF-8, lines separated
// by line feeds) in DejaVu Sans at 12 points, each line in the direction its
// first letter takes, as an application would. The tool's caches go into
// the folder of `pdf`. Throws when the tool fails.
void makePangoPdf(const std::filesystem::path& pdf, const std::string& text);

}  // namespace testsupport
