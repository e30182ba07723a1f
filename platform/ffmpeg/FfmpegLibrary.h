#pragma once

// FFmpeg's libraries, opened on first use rather than linked. Linking them
// makes every program that holds the platform layer load some hundred shared
// libraries at start-up, movies or not; opened here, only a program that
// plays or writes a movie pays for them.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

// Every FFmpeg entry point the decoder and the tests' movie writer use:
// X(library, function).
#define CALVORN_FFMPEG_FUNCTIONS(X)           \
  X(avutil, av_channel_layout_default)        \
  X(avutil, av_frame_alloc)                   \
  X(avutil, av_frame_free)                    \
  X(avutil, av_frame_get_buffer)              \
  X(avutil, av_frame_make_writable)           \
  X(avutil, av_free)                          \
  X(avutil, av_freep)                         \
  X(avutil, av_log_set_level)                 \
  X(avutil, av_malloc)                        \
  X(avutil, av_max_alloc)                     \
  X(avcodec, av_packet_alloc)                 \
  X(avcodec, av_packet_free)                  \
  X(avcodec, av_packet_rescale_ts)            \
  X(avcodec, av_packet_unref)                 \
  X(avcodec, avcodec_alloc_context3)          \
  X(avcodec, avcodec_find_decoder)            \
  X(avcodec, avcodec_find_encoder)            \
  X(avcodec, avcodec_flush_buffers)           \
  X(avcodec, avcodec_free_context)            \
  X(avcodec, avcodec_open2)                   \
  X(avcodec, avcodec_parameters_from_context) \
  X(avcodec, avcodec_parameters_to_context)   \
  X(avcodec, avcodec_receive_frame)           \
  X(avcodec, avcodec_receive_packet)          \
  X(avcodec, avcodec_send_frame)              \
  X(avcodec, avcodec_send_packet)             \
  X(avformat, av_find_best_stream)            \
  X(avformat, av_find_input_format)           \
  X(avformat, av_interleaved_write_frame)     \
  X(avformat, av_read_frame)                  \
  X(avformat, av_seek_frame)                  \
  X(avformat, av_write_trailer)               \
  X(avformat, avformat_alloc_context)         \
  X(avformat, avformat_alloc_output_context2) \
  X(avformat, avformat_close_input)           \
  X(avformat, avformat_find_stream_info)      \
  X(avformat, avformat_free_context)          \
  X(avformat, avformat_new_stream)            \
  X(avformat, avformat_open_input)            \
  X(avformat, avformat_seek_file)             \
  X(avformat, avformat_write_header)          \
  X(avformat, avio_alloc_context)             \
  X(avformat, avio_closep)                    \
  X(avformat, avio_context_free)              \
  X(avformat, avio_open)                      \
  X(swscale, sws_freeContext)                 \
  X(swscale, sws_getCachedContext)            \
  X(swscale, sws_scale)                       \
  X(swresample, swr_alloc_set_opts2)          \
  X(swresample, swr_convert)                  \
  X(swresample, swr_free)                     \
  X(swresample, swr_get_out_samples)          \
  X(swresample, swr_init)

// The entry points, named as FFmpeg names them.
struct FfmpegLibrary {
// The member takes the function's own name, which cannot stand in parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define CALVORN_FFMPEG_POINTER(library, function) decltype(&::function) function = nullptr;
  CALVORN_FFMPEG_FUNCTIONS(CALVORN_FFMPEG_POINTER)
#undef CALVORN_FFMPEG_POINTER

  // Opens the libraries on the first call (thread-safe) and gives their
  // entry points, or null when a library or an entry point is missing; the
  // libraries then stay open for the life of the program.
  static const FfmpegLibrary* Get();
  // Whether the libraries are open yet, without opening them.
  static bool IsOpen();
};

}  // namespace platform
