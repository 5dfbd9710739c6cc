#pragma once

// Small PDF documents written by hand for the tests: Helvetica text placed at
// known points of known pages, with a correct cross-reference table, so that
// a PDF library finds exactly that text at exactly those places.

#include <string>
#include <vector>

namespace testsupport {

// One run of text; (x, y) is the start of its baseline in page space (points,
// origin at the lower left corner). The text is ASCII or Latin-1 written as
// UTF-8.
struct PdfText {
  double x = 0;
  double y = 0;
  double fontSize = 12;
  std::string text;
};

struct PdfPage {
  double width = 200;
  double height = 100;
  std::vector<PdfText> texts;
};

// The bytes of a PDF document with these pages.
std::string makeTextPdf(const std::vector<PdfPage>& pages);

}  // namespace testsupport
