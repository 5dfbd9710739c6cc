// A data race on purpose, for ThreadSanitizerReportTests: a thread refills a
// picture while FFmpeg copies it on another, with nothing ordering the two.
// FFmpeg is built without ThreadSanitizer, which sees its read only in the
// memcpy it copies each row with. The race must be reported.

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 16;

std::atomic<bool> refilled{false};

void refillPicture(AVFrame* picture) {
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      picture->data[0][row * picture->linesize[0] + column] = static_cast<std::uint8_t>(row + column);
    }
  }
  refilled.store(true, std::memory_order_relaxed);
}

}  // namespace

int main() {
  AVFrame* picture = av_frame_alloc();
  picture->format = AV_PIX_FMT_GRAY8;
  picture->width = kWidth;
  picture->height = kHeight;
  if (!picture || av_frame_get_buffer(picture, 0) < 0) return 1;
  std::thread refiller(&refillPicture, picture);
  // A relaxed load orders nothing: the refill stays unordered with the copy.
  while (!refilled.load(std::memory_order_relaxed)) std::this_thread::yield();
  std::vector<std::uint8_t> copy(kWidth * kHeight);
  av_image_copy_plane(copy.data(), kWidth, picture->data[0], picture->linesize[0], kWidth, kHeight);
  refiller.join();
  av_frame_free(&picture);
  return 0;
}
