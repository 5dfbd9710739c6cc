/*
 * Builds small PDF documents as byte strings. Each page's text runs become a content stream of
 * Helvetica text operators, and each page becomes a page object that points at that stream. All
 * objects are numbered in order and followed by a cross-reference table of their byte offsets and
 * a trailer. Helpers format numbers and turn UTF-8 text into escaped PDF string literals, while
 * pages needing real text layout are made by running pango-view through runProcess.
 */
#include "testsupport/PdfFile.h"

#include <cstdio>
#include <stdexcept>

#include "testsupport/Process.h"

namespace testsupport {

namespace {

// %g keeps numbers short: 200.0 becomes "200" and 12.5 stays "12.5", while very large or small
// values switch to exponent form.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A PDF string literal in WinAnsi encoding: Latin-1 characters as octal
// escapes, the delimiters escaped.
std::string pdfString(const std::string& utf8) {
  std::string out = "(";
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned code = static_cast<unsigned char>(utf8[i]);
    // Only two-byte UTF-8 sequences are decoded, and a code above 0xFF is rejected; "é" is C3 A9,
    // giving (0x03 << 6) | 0x29 = 0xE9.
    if (code >= 0x80) {
      if ((code & 0xE0) != 0xC0 || i + 1 >= utf8.size()) throw std::invalid_argument("text beyond Latin-1: " + utf8);
      code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
      if (code > 0xFF) throw std::invalid_argument("text beyond Latin-1: " + utf8);
    }
    // Parentheses and backslash would end or escape the literal, so each is preceded by a
    // backslash.
    if (code == '(' || code == ')' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 0x20 || code >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", code);
      out += escaped;
    } else {
      out += static_cast<char>(code);
    }
  }
  return out + ")";
}

}  // namespace

std::string makeTextPdf(const std::vector<PdfPage>& pages, PdfPageTree tree) {
  // Objects: 1 catalog, 2 page tree, 3 font, then a page and its content
  // stream for each page.
  std::vector<std::string> objects;
  std::string kids;
  // Page i is object 4 + 2i and its content stream is 5 + 2i, so the first page is 4 0 R with
  // stream 5 and the second is 6 with stream 7.
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
  // A looping tree names object 2, the tree itself, as its only kid; the page objects are still
  // written, but no kid entry reaches them.
  if (tree == PdfPageTree::looping) kids = "2 0 R ";
  // An overclaimed tree of two written pages states /Count 6.
  const size_t count = pages.size() + (tree == PdfPageTree::overclaimed ? 4 : 0);
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto& page = pages[i];
    std::string content;
    for (const auto& run : page.texts) {
      content += "BT /F1 " + number(run.fontSize) + " Tf " + number(run.x) + " " + number(run.y) + " Td " +
                 pdfString(run.text) + " Tj ET\n";
    }
    std::string boxes = "/MediaBox [" + number(page.x) + " " + number(page.y) + " " + number(page.x + page.width) +
                        " " + number(page.y + page.height) + "]";
    if (page.cropBox) {
      const auto& [left, bottom, right, top] = *page.cropBox;
      boxes += " /CropBox [" + number(left) + " " + number(bottom) + " " + number(right) + " " + number(top) + "]";
    }
    if (page.rotate != 0) boxes += " /Rotate " + std::to_string(page.rotate);
    objects.push_back("<< /Type /Page /Parent 2 0 R " + boxes + " /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                      std::to_string(5 + 2 * i) + " 0 R >>");
    // /Length counts every byte of the content, including the newline that ends its last run; a
    // page without text gets an empty stream of length 0.
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }

  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Each offset is taken before its object is appended, so it points at that object's "N 0 obj"
    // line, as the cross-reference table requires.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  // The table starts at object 0, the free head entry, so it has one more entry than there are
  // objects, and /Size below matches.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char entry[24];
    // Each entry is exactly 20 bytes: ten offset digits, a space, generation 00000, a space, n, a
    // space and a newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

void makePangoPdf(const std::filesystem::path& pdf, const std::string& text) {
  ProcessOptions options;
  // The cache location is redirected so that what the tool caches lands beside the output file
  // rather than in the caller's usual cache folder.
  options.environment["XDG_CACHE_HOME"] = (pdf.parent_path() / ".cache").string();
  const auto result = runProcess(
      {"pango-view", "--no-display", "--font=DejaVu Sans 12", "--output=" + pdf.string(), "--text=" + text}, options);
  // Only the exit code decides failure; what the tool printed on standard error is passed on in
  // the message.
  if (result.exitCode != 0) throw std::runtime_error("pango-view failed: " + result.err);
}

}  // namespace testsupport
