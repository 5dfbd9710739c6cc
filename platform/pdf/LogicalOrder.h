#pragma once

// The reading order of a line of text given in the order its glyphs stand on
// the page, left to right: right-to-left runs (Hebrew, Arabic) come back in
// the order they are read, numbers inside them stay as written, and
// left-to-right text is left as it is (Unicode's bidirectional algorithm run
// backwards, from ICU).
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

namespace pdf {

enum class TextDirection { leftToRight, rightToLeft };

// The direction of a strong character; none for the others (digits,
// punctuation, spaces, marks).
std::optional<TextDirection> strongDirection(char32_t character);

std::u16string logicalOrder(std::u16string_view visualLine, TextDirection whenUnclear);

}  // namespace pdf
