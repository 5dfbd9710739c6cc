/*
 * Replaces the text of each glyph poppler draws with one private use code point and keeps the
 * glyph's real text in clusters_ at that code point's number, so poppler lays out one character
 * per glyph. Marks drawn right after such a glyph join its text, and a one-word /ActualText span
 * gets a single code point for its whole text. startPage resets the numbering and the glyph count
 * for each page; after display, glyphText maps the code points in poppler's words back to the kept
 * text.
 */
#include "pdf/GlyphTextOutput.h"

#include <UTF.h>
#include <goo/GooString.h>

#include <algorithm>
#include <memory>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace pdf {

namespace {

// The private use planes 15 and 16, less their two noncharacters each.
constexpr char32_t kPlane15 = 0xF0000;
constexpr char32_t kPlane16 = 0x100000;
// Each plane's last two code points are noncharacters, leaving 0xFFFE usable per plane and 131068
// in all.
constexpr std::size_t kPerPlane = 0xFFFE;
constexpr std::size_t kStandIns = 2 * kPerPlane;

// Numbers 0..65533 map to U+F0000..U+FFFFD and 65534 onwards to U+100000 onwards; callers check
// clusters_ against kStandIns first, so no larger number arrives.
char32_t standIn(std::size_t number) {
  return number < kPerPlane ? kPlane15 + static_cast<char32_t>(number)
                            : kPlane16 + static_cast<char32_t>(number - kPerPlane);
}

// The number of a stand-in, or kStandIns for any other character.
std::size_t standInNumber(char32_t character) {
  if (character >= kPlane15 && character < kPlane15 + kPerPlane) return character - kPlane15;
  if (character >= kPlane16 && character < kPlane16 + kPerPlane) return kPerPlane + (character - kPlane16);
  return kStandIns;
}

// The Alphabetic Presentation Forms and Arabic Presentation Forms-A blocks, then Arabic
// Presentation Forms-B.
bool isPresentationForm(Unicode character) {
  return (character >= 0xFB00 && character <= 0xFDFF) || (character >= 0xFE70 && character <= 0xFEFF);
}

// Only nonspacing and enclosing marks; spacing marks count as glyphs of their own.
bool isMark(Unicode character) {
  return (U_GET_GC_MASK(static_cast<UChar32>(character)) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
}

void appendUTF16(std::u16string& text, char32_t character) {
  // Values past U+10FFFF and lone surrogates become U+FFFD. For example U+F0000 less 0x10000 is
  // 0xE0000, giving DB80 (D800 + 0x380) and DC00.
  if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) character = 0xFFFD;
  if (character < 0x10000) {
    text.push_back(static_cast<char16_t>(character));
    return;
  }
  character -= 0x10000;
  text.push_back(static_cast<char16_t>(0xD800 + (character >> 10)));
  text.push_back(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
}

// A glyph's characters, presentation forms given as the letters they stand for.
std::u16string glyphCharacters(const Unicode* u, int uLen) {
  std::u16string text;
  for (int index = 0; index < uLen; ++index) {
    if (isPresentationForm(u[index])) {
      UErrorCode status = U_ZERO_ERROR;
      const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
      icu::UnicodeString letters;
      // A presentation form with an NFKC decomposition (U+FB01 gives f and i) is written as those
      // letters; without one, or when ICU fails to give its normalizer, the code point is kept.
      if (U_SUCCESS(status) && nfkc->getDecomposition(static_cast<UChar32>(u[index]), letters)) {
        text.append(reinterpret_cast<const char16_t*>(letters.getBuffer()), static_cast<size_t>(letters.length()));
        continue;
      }
    }
    appendUTF16(text, u[index]);
  }
  return text;
}

}  // namespace

GlyphTextOutput::GlyphTextOutput(std::size_t maxGlyphs)
    : TextOutputDev(nullptr, false, 0, false, false), maxGlyphs_(maxGlyphs) {}

// Code points numbered within clusters_ give their kept text; every other character comes back
// alone as UTF-16.
std::u16string GlyphTextOutput::glyphText(char32_t character) const {
  const std::size_t number = standInNumber(character);
  if (number < clusters_.size()) return clusters_[number];
  std::u16string alone;
  appendUTF16(alone, character);
  return alone;
}

// Numbering restarts at U+F0000 on every page, so glyphText answers only for the page last
// displayed.
void GlyphTextOutput::startPage(int pageNum, GfxState* state, XRef* xref) {
  glyphs_ = 0;
  truncated_ = false;
  clusters_.clear();
  lastIsCluster_ = false;
  inActualText_ = false;
  TextOutputDev::startPage(pageNum, state, xref);
}

void GlyphTextOutput::beginActualText(GfxState* state, const GooString* spanText) {
  inActualText_ = true;
  // A span of one word's text (a ligature whose glyph the producer labelled
  // with its letters) becomes one glyph; a span with spaces is left to
  // poppler, which shares the span's box among its characters.
  Unicode* characters = nullptr;
  // The span's text is decoded to UCS-4, and owned frees it with gfree on every path out.
  const int length = spanText ? TextStringToUCS4(spanText->toStr(), &characters) : 0;
  const std::unique_ptr<Unicode, decltype(&gfree)> owned(characters, gfree);
  const bool word = length > 0 && std::none_of(characters, characters + length, [](Unicode character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character));
  });
  // An empty span, one holding whitespace, or a page out of code points passes the producer's text
  // unchanged, and a mark drawn next then starts no cluster.
  if (!word || clusters_.size() == kStandIns) {
    lastIsCluster_ = false;
    TextOutputDev::beginActualText(state, spanText);
    return;
  }
  clusters_.push_back(glyphCharacters(characters, length));
  lastIsCluster_ = true;
  // 0x10000 comes off first for the surrogate pair. The text is UTF-16BE led by the FE FF byte
  // order mark, as PDF text strings are: number 0 gives the bytes FE FF DB 80 DC 00.
  const char32_t character = standIn(clusters_.size() - 1) - 0x10000;
  const char16_t units[] = {0xFEFF, static_cast<char16_t>(0xD800 + (character >> 10)),
                            static_cast<char16_t>(0xDC00 + (character & 0x3FF))};
  std::string bytes;
  for (const char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  const GooString standInText(bytes);
  TextOutputDev::beginActualText(state, &standInText);
}

// lastIsCluster_ stays as beginActualText set it, so a mark drawn after a one-word span joins that
// span's text.
void GlyphTextOutput::endActualText(GfxState* state) {
  inActualText_ = false;
  TextOutputDev::endActualText(state);
}

void GlyphTextOutput::drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                               double originY, CharCode code, int nBytes, const Unicode* u, int uLen) {
  if (inActualText_) {
    // The span's text stands for its glyphs, whose text poppler ignores.
    if (glyphs_ == maxGlyphs_) {
      truncated_ = true;
      return;
    }
    ++glyphs_;
    TextOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
    return;
  }
  // Every code point of the glyph must be a mark; a glyph with no text is not one.
  const bool marks = uLen > 0 && std::all_of(u, u + uLen, isMark);
  // Marks that join a cluster are not counted against maxGlyphs_.
  if (marks && lastIsCluster_) {
    // A mark is drawn after the glyph it sits on; it belongs to it.
    clusters_.back() += glyphCharacters(u, uLen);
    return;
  }
  if (glyphs_ == maxGlyphs_) {
    truncated_ = true;
    return;
  }
  ++glyphs_;
  const bool space = uLen == 1 && u_isUWhiteSpace(static_cast<UChar32>(u[0]));
  // Glyphs without text, a single whitespace character (so poppler still sees the word break) and
  // glyphs after the code points run out pass through as drawn.
  if (uLen == 0 || space || clusters_.size() == kStandIns) {
    lastIsCluster_ = false;
    TextOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
    return;
  }
  clusters_.push_back(glyphCharacters(u, uLen));
  lastIsCluster_ = true;
  const Unicode character = standIn(clusters_.size() - 1);
  // poppler gets one character for the whole glyph, hence one box for it.
  TextOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, &character, 1);
}

}  // namespace pdf
