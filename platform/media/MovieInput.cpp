/*
 * FFmpeg logging is silenced once per process, then a context is allocated, given the interrupt
 * callback and opened with the reading options, and returned as an owning pointer.
 */
#include "media/MovieInput.h"

#include <mutex>

#include "media/AVError.h"

namespace media {

namespace {

// FFmpeg's own log would repeat what our errors already say.
void quietFFmpegLog() {
  static std::once_flag once;
  // `call_once` sets the level once even under concurrent first calls.
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

FormatInput openMovieInput(const std::string& path, const AVIOInterruptCB* interrupt) {
  quietFFmpegLog();
  AVFormatContext* context = avformat_alloc_context();
  if (!context) throw makeAVError(AVErrorUnknown, "Out of memory while opening " + path);
  // The callback struct is copied; its `opaque` pointer is not.
  if (interrupt) context->interrupt_callback = *interrupt;

  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
  // Options of the QuickTime demuxer: data references are not opened, not even as absolute paths.
  av_dict_set(&options, "enable_drefs", "0", 0);
  av_dict_set(&options, "use_absolute_path", "0", 0);
  // Naming the demuxer skips format probing.
  const AVInputFormat* quickTime = av_find_input_format("mov");
  // On failure avformat_open_input frees the context itself.
  const int opened = avformat_open_input(&context, ("file:" + path).c_str(), quickTime, &options);
  // Options the open did not consume stay in the dictionary, so it is freed on both paths.
  av_dict_free(&options);
  if (opened < 0) {
    throw makeAVError(AVErrorFileFailedToParse, "The movie cannot be read: " + describeFFmpegError(opened));
  }
  return FormatInput(context);
}

}  // namespace media
