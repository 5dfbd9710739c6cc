#pragma once

// The reading order of a line of text given in the order its glyphs stand on
// the page, left to right: right-to-left runs (Hebrew, Arabic) come back in
// the order they are read, numbers inside them stay as written, and
// left-to-right text is left as it is (Unicode's bidirectional algorithm run
// backwards, from ICU). A number that follows a left-to-right word stays
// after it ("iPhone 15"), as numbers are read with the letters before them.
//
// The line is given as its glyphs: `glyphStarts` holds where each glyph's
// characters start in `visualLine`, in increasing order, the first at 0.
// Glyphs are reordered, never the characters inside one: a ligature keeps
// its letters in the order it gives them (lam-alef stays "لا"), a letter its
// marks after it.
//
// Which way the line itself runs decides the order of its runs. Its glyphs
// tell when the strong characters (letters) at both of its ends take the
// same direction: "Hello םולש world" is a left-to-right line. When they
// differ the line could be either ("Chrome תא דרוה" reads "הורד את Chrome" in
// a Hebrew paragraph and "Chrome הורד את" in an English one), and the
// caller's direction decides: that of most of the page's letters, as
// poppler's own text output takes it for every line. A line without letters
// stays as its glyphs stand.
// Threads: any; no state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

enum class TextDirection { leftToRight, rightToLeft };

// The direction of a strong character; none for the others (digits,
// punctuation, spaces, marks).
std::optional<TextDirection> strongDirection(char32_t character);

std::u16string logicalOrder(std::u16string_view visualLine, const std::vector<std::size_t>& glyphStarts,
                            TextDirection whenUnclear);

}  // namespace pdf
