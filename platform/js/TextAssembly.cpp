/*
 * Collects engine strings at numbered positions and joins the first `count` of them into one
 * string value; each join also empties the collection.
 */
#include "js/TextAssembly.h"

#include "js/Runtime.h"
#include "js/ThreadCheck.h"
#include "js/Values.h"

namespace js {

void TextAssembly::place(JSContextRef ctx, std::size_t position, JSStringHandle piece) {
  assertOnJavaScriptThread();
  // Grows to hold the position; gaps stay empty and join as empty strings.
  if (position >= pieces_.size()) pieces_.resize(position + 1);
  pieces_[position].emplace(ctx, JSValueMakeString(ctx, piece.get()));
}

JSValueRef TextAssembly::join(JSContextRef ctx, std::size_t count) {
  assertOnJavaScriptThread();
  // Moves the pieces out and then clears, so the assembly starts empty again even when concatenate
  // throws.
  const auto pieces = std::move(pieces_);
  pieces_.clear();
  JSValueRef empty = makeString(ctx, "");
  std::vector<JSValueRef> values(count, empty);
  for (std::size_t i = 0; i < count && i < pieces.size(); ++i) {
    if (pieces[i]) values[i] = pieces[i]->get();
  }
  if (count == 0) return empty;
  if (count == 1) return values.front();
  // Made at its length with its elements, so no setter of the bundle's runs.
  return Runtime::current().intrinsics().concatenate(ctx, makeArray(ctx, values));
}

}  // namespace js
