#include "js/TextConversion.h"

#include <asio/post.hpp>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "foundation/BackgroundThreads.h"
#include "js/UTF8.h"

namespace js {

namespace {

// The engine converts UTF-8 at a few hundred megabytes a second on one core,
// slower than a local transfer arrives, so the pieces are converted side by
// side. Ended once the transfers that feed it have ended: a piece handed
// over after that is dropped, which breaks its promise rather than leaving
// `finish` waiting.
asio::io_context& conversionThreads() {
  static auto& pool =
      foundation::processThreadPool("text", std::max(2u, std::thread::hardware_concurrency()),
                                    foundation::EndStage::completionSources, foundation::ThreadPool::AtEnd::wait);
  return pool.context();
}

// The engine's C-string conversion keeps ASCII one byte a character; it
// stops at a zero byte and gives up on ill-formed UTF-8, so any other piece
// goes through the repairing UTF-16 conversion.
JSStringHandle pieceString(const std::string& piece) {
  if (isASCII(piece) && piece.find('\0') == std::string::npos) {
    return JSStringHandle(JSStringCreateWithUTF8CString(piece.c_str()));
  }
  return JSStringHandle(std::string_view(piece));
}

}  // namespace

void TextConversion::append(std::string bytes) {
  if (!incomplete_.empty()) {
    bytes.insert(0, incomplete_);
    incomplete_.clear();
  }
  const std::size_t complete = utf8CutAtOrBefore(bytes, bytes.size());
  incomplete_.assign(bytes, complete);
  bytes.resize(complete);
  if (!bytes.empty()) convert(std::move(bytes));
}

std::size_t TextConversion::finish() {
  if (!incomplete_.empty()) convert(std::exchange(incomplete_, {}));
  const std::size_t count = handedOver_.size();
  auto handedOver = std::move(handedOver_);
  handedOver_.clear();
  for (auto& piece : handedOver) piece.get();
  return count;
}

void TextConversion::convert(std::string piece) {
  auto done = std::make_shared<std::promise<void>>();
  handedOver_.push_back(done->get_future());
  asio::post(conversionThreads(), [done, converted = converted_, position = handedOver_.size() - 1,
                                   piece = std::move(piece)] {
    try {
      converted(position, pieceString(piece));
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
}

}  // namespace js
