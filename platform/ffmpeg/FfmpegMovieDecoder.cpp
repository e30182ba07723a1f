// The movie decoder on FFmpeg: libavformat reads the container through an
// AVIO context over the engine's movie source, libavcodec decodes, libswscale
// converts pictures and libswresample turns sound into 16-bit frames.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "platform/MovieDecoder.h"

#include "platform/ffmpeg/FfmpegAllocationCap.h"
#include "platform/ffmpeg/FfmpegLibrary.h"

namespace platform {
namespace {

// The decoder is made only once the libraries are open.
const FfmpegLibrary& Ff() {
  return *FfmpegLibrary::Get();
}

constexpr std::uint32_t kMaxSide = 8192;
constexpr int kAvioBufferSize = 32 * 1024;
// While a movie opens, no single allocation of FFmpeg's may pass this: a few
// bytes of header must not make it reserve what they declare. It still
// holds one plane of a picture of the largest sides (8192 x 8192 bytes and
// the decoder's padding).
constexpr std::size_t kMaxOpenAllocation = 80u * 1024 * 1024;
// How much of a file FFmpeg reads, and how long of it, to learn its streams.
constexpr std::int64_t kProbeBytes = 1 << 20;
constexpr std::int64_t kAnalyzeMicroseconds = 5 * 1000 * 1000;

// swscale stores whole vector blocks: up to 16 pixels (64 bytes) past the
// end of a row, the last row's too. It converts into a picture of the
// decoder's own whose rows end with this much room, and one spare row.
constexpr std::size_t kRowSlack = 128;
constexpr std::size_t kPictureAlignment = 64;

// True when every video stream the container declares has sides within
// range (before any decoder opens: a decoder sizes its buffers from them).
bool DeclaredSidesInRange(const AVFormatContext& format) {
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVCodecParameters* parameters = format.streams[i]->codecpar;
    if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (parameters->width < 0 || parameters->height < 0 || parameters->width > static_cast<int>(kMaxSide) ||
        parameters->height > static_cast<int>(kMaxSide))
      return false;
  }
  return true;
}

int ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
  auto* source = static_cast<MovieSource*>(opaque);
  const std::int64_t read = source->Read(buffer, size);
  if (read < 0) return AVERROR(EIO);
  if (read == 0) return AVERROR_EOF;
  return static_cast<int>(read);
}

std::int64_t SeekSource(void* opaque, std::int64_t offset, int whence) {
  auto* source = static_cast<MovieSource*>(opaque);
  const std::int64_t size = source->Size();
  if ((whence & AVSEEK_SIZE) != 0) return size;
  whence &= ~AVSEEK_FORCE;
  if (whence == SEEK_END) offset += size;
  if (whence != SEEK_SET && whence != SEEK_END) return -1;
  return source->Seek(offset) ? offset : -1;
}

int RefuseNestedOpen(AVFormatContext* /*format*/, AVIOContext** /*io*/, const char* /*url*/, int /*flags*/,
                     AVDictionary** /*options*/) {
  return AVERROR(EPERM);
}

class FfmpegMovieDecoder final : public MovieDecoder {
 public:
  FfmpegMovieDecoder(std::unique_ptr<MovieSource> source, const MovieOpenOptions& options)
      : source_(std::move(source)), clock_(options.clock), sound_(options.sound) {}

  ~FfmpegMovieDecoder() override {
    Ff().sws_freeContext(sws_);
    Ff().swr_free(&swr_);
    Ff().av_frame_free(&frame_);
    Ff().av_frame_free(&audioFrame_);
    Ff().av_packet_free(&packet_);
    Ff().avcodec_free_context(&video_);
    Ff().avcodec_free_context(&audio_);
    Ff().avformat_close_input(&format_);
    if (avio_) {
      Ff().av_freep(&avio_->buffer);
      Ff().avio_context_free(&avio_);
    }
  }
  FfmpegMovieDecoder(const FfmpegMovieDecoder&) = delete;
  FfmpegMovieDecoder& operator=(const FfmpegMovieDecoder&) = delete;

  bool Open(MovieContainer container, std::string* error);

  const MovieInfo& Info() const override { return info_; }
  std::uint32_t CurrentFrame() const override { return current_; }
  std::uint32_t LastFrame() const override { return last_; }
  bool DoFrame() override;
  void NextFrame() override { ++current_; }
  bool Wait() override { return MovieTime() < FrameTime(current_); }
  bool ShouldSkip() override { return MovieTime() > FrameTime(current_) + period_; }
  void Goto(std::uint32_t frame) override;
  void Pause(bool paused) override;
  std::uint32_t GetTrackId(std::uint32_t index) const override {
    return index < audioStreams_.size() ? static_cast<std::uint32_t>(audioStreams_[index]) : 0u;
  }
  void SetVolume(std::uint32_t trackId, std::int32_t volume) override {
    if (sound_ && audioStream_ >= 0 && static_cast<int>(trackId) == audioStream_)
      sound_->SetGain(static_cast<float>(std::max(volume, 0)) / 32768.0f);
  }
  bool CopyToBuffer(void* buffer, std::int32_t pitch, std::uint32_t rows, MoviePixels layout) override;

 private:
  static bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
  }
  bool OpenCodec(int stream, AVCodecContext** context);
  // Reads one packet and hands it to its decoder; false at the end of the
  // file (after draining) or on an error.
  bool Feed();
  void DecodeAudio();
  double FrameTime(std::uint32_t frame) const { return frame == 0 ? 0.0 : (frame - 1) * period_; }
  double MovieTime();
  double ClockSeconds() const { return clock_ ? static_cast<double>(clock_->NowNanoseconds()) / 1e9 : 0.0; }

  std::unique_ptr<MovieSource> source_;
  Clock* clock_;
  MovieSoundOutput* sound_;
  AVIOContext* avio_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVFrame* audioFrame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  // What swr_ converts from; a frame that differs makes a new converter.
  int swrFormat_ = -1;
  int swrRate_ = 0;
  int swrChannels_ = 0;
  AVChannelOrder swrOrder_ = AV_CHANNEL_ORDER_UNSPEC;
  std::uint64_t swrMask_ = 0;
  std::vector<std::int16_t> pcm_;
  // The converted picture (aligned within, with room past every row).
  std::vector<std::uint8_t> picture_;
  std::vector<int> audioStreams_;
  int videoStream_ = -1;
  int audioStream_ = -1;
  MovieInfo info_;
  double period_ = 0.04;
  std::uint32_t current_ = 1;
  std::uint32_t last_ = 0;
  std::uint32_t decoded_ = 0;
  bool haveFrame_ = false;
  bool drained_ = false;
  bool ended_ = false;
  bool paused_ = false;
  double elapsedBeforePause_ = 0.0;
  double runningSince_ = 0.0;
};

bool FfmpegMovieDecoder::OpenCodec(int stream, AVCodecContext** context) {
  const AVCodecParameters* parameters = format_->streams[stream]->codecpar;
  const AVCodec* codec = Ff().avcodec_find_decoder(parameters->codec_id);
  if (!codec) return false;
  *context = Ff().avcodec_alloc_context3(codec);
  if (!*context || Ff().avcodec_parameters_to_context(*context, parameters) < 0) return false;
  (*context)->thread_count = 1;
  return Ff().avcodec_open2(*context, codec, nullptr) == 0;
}

bool FfmpegMovieDecoder::Open(MovieContainer container, std::string* error) {
  Ff().av_log_set_level(AV_LOG_QUIET);
  const FfmpegAllocationCap cap(kMaxOpenAllocation);
  auto* buffer = static_cast<std::uint8_t*>(Ff().av_malloc(kAvioBufferSize));
  if (!buffer) return Fail(error, "out of memory");
  avio_ = Ff().avio_alloc_context(buffer, kAvioBufferSize, 0, source_.get(), ReadPacket, nullptr, SeekSource);
  if (!avio_) {
    Ff().av_free(buffer);
    return Fail(error, "out of memory");
  }
  format_ = Ff().avformat_alloc_context();
  if (!format_) return Fail(error, "out of memory");
  format_->pb = avio_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // A movie comes from the game's packs or folder and is untrusted: a
  // container that names other files or addresses (playlists, references)
  // opens none of them.
  format_->io_open = RefuseNestedOpen;
  format_->probesize = kProbeBytes;
  format_->max_analyze_duration = kAnalyzeMicroseconds;
  const AVInputFormat* input = nullptr;
  if (container == MovieContainer::Bink) {
    input = Ff().av_find_input_format("bink");
    if (!input) return Fail(error, "no Bink demuxer");
  }
  if (Ff().avformat_open_input(&format_, nullptr, input, nullptr) < 0) return Fail(error, "not a movie file");
  // Reading the stream information opens the decoders.
  if (!DeclaredSidesInRange(*format_)) return Fail(error, "picture size out of range");
  if (Ff().avformat_find_stream_info(format_, nullptr) < 0)
    return Fail(error, "unreadable stream information");

  videoStream_ = Ff().av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (videoStream_ < 0) return Fail(error, "no video stream");
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
      audioStreams_.push_back(static_cast<int>(i));
  }
  AVStream* stream = format_->streams[videoStream_];
  const AVCodecParameters* parameters = stream->codecpar;
  if (container == MovieContainer::Bink && parameters->codec_id != AV_CODEC_ID_BINKVIDEO)
    return Fail(error, "not Bink video");
  if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > static_cast<int>(kMaxSide) ||
      parameters->height > static_cast<int>(kMaxSide))
    return Fail(error, "picture size out of range");
  info_.width = static_cast<std::uint32_t>(parameters->width);
  info_.height = static_cast<std::uint32_t>(parameters->height);
  info_.audioTracks = static_cast<std::uint32_t>(audioStreams_.size());

  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  if (container == MovieContainer::Bink) {
    if (rate.num <= 0 || rate.den <= 0) return Fail(error, "frame period out of range");
  } else if (rate.num <= 0 || rate.den <= 0) {
    rate = AVRational{25, 1};
  }
  info_.frameRate = static_cast<std::uint32_t>(rate.num);
  info_.frameRateDivisor = static_cast<std::uint32_t>(rate.den);
  period_ = static_cast<double>(rate.den) / rate.num;
  if (!std::isfinite(period_) || period_ <= 0.0) return Fail(error, "frame period out of range");

  std::int64_t frames = stream->nb_frames;
  if (frames <= 0 && stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    frames = static_cast<std::int64_t>(
        std::llround(static_cast<double>(stream->duration) * av_q2d(stream->time_base) / period_));
  if (frames < 0 || frames > std::numeric_limits<std::uint32_t>::max()) frames = 0;
  info_.frameCount = static_cast<std::uint32_t>(frames);
  if (container == MovieContainer::Bink && info_.frameCount == 0) return Fail(error, "no frames");

  if (!OpenCodec(videoStream_, &video_)) return Fail(error, "no decoder for the video");
  if (sound_ && !audioStreams_.empty()) {
    if (OpenCodec(audioStreams_[0], &audio_)) {
      audioStream_ = audioStreams_[0];
    } else {
      Ff().avcodec_free_context(&audio_);
    }
  }
  frame_ = Ff().av_frame_alloc();
  audioFrame_ = Ff().av_frame_alloc();
  packet_ = Ff().av_packet_alloc();
  if (!frame_ || !audioFrame_ || !packet_) return Fail(error, "out of memory");
  runningSince_ = ClockSeconds();
  if (!DoFrame()) return Fail(error, "the first frame does not decode");
  return true;
}

bool FfmpegMovieDecoder::Feed() {
  if (drained_) return false;
  const int read = Ff().av_read_frame(format_, packet_);
  if (read < 0) {
    // The end (or an unreadable rest): let the decoder give what it holds.
    drained_ = true;
    Ff().avcodec_send_packet(video_, nullptr);
    return true;
  }
  if (packet_->stream_index == videoStream_) {
    const int sent = Ff().avcodec_send_packet(video_, packet_);
    Ff().av_packet_unref(packet_);
    return sent >= 0 || sent == AVERROR(EAGAIN);
  }
  if (packet_->stream_index == audioStream_ && audio_) {
    if (Ff().avcodec_send_packet(audio_, packet_) >= 0) DecodeAudio();
  }
  Ff().av_packet_unref(packet_);
  return true;
}

void FfmpegMovieDecoder::DecodeAudio() {
  while (Ff().avcodec_receive_frame(audio_, audioFrame_) == 0) {
    const AVChannelLayout& layout = audioFrame_->ch_layout;
    const int channels = std::min(layout.nb_channels, 2);
    if (channels <= 0 || audioFrame_->sample_rate <= 0) continue;
    const std::uint64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
    if (swr_ && (audioFrame_->format != swrFormat_ || audioFrame_->sample_rate != swrRate_ ||
                 layout.nb_channels != swrChannels_ || layout.order != swrOrder_ || mask != swrMask_)) {
      // The stream changed its sound mid-way: a converter set up for the
      // old one would read the new frame's planes as the old ones.
      Ff().swr_free(&swr_);
    }
    if (!swr_) {
      AVChannelLayout out;
      Ff().av_channel_layout_default(&out, channels);
      if (Ff().swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, audioFrame_->sample_rate,
                                   &audioFrame_->ch_layout, static_cast<AVSampleFormat>(audioFrame_->format),
                                   audioFrame_->sample_rate, 0, nullptr) < 0 ||
          Ff().swr_init(swr_) < 0) {
        Ff().swr_free(&swr_);
        return;
      }
      swrFormat_ = audioFrame_->format;
      swrRate_ = audioFrame_->sample_rate;
      swrChannels_ = layout.nb_channels;
      swrOrder_ = layout.order;
      swrMask_ = mask;
    }
    const int capacity = Ff().swr_get_out_samples(swr_, audioFrame_->nb_samples);
    if (capacity <= 0) continue;
    pcm_.resize(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(channels));
    auto* out = reinterpret_cast<std::uint8_t*>(pcm_.data());
    const int made =
        Ff().swr_convert(swr_, &out, capacity, const_cast<const std::uint8_t**>(audioFrame_->extended_data),
                         audioFrame_->nb_samples);
    if (made > 0)
      sound_->Queue(pcm_.data(), static_cast<std::uint32_t>(made), static_cast<std::uint32_t>(channels),
                    static_cast<std::uint32_t>(audioFrame_->sample_rate));
  }
}

bool FfmpegMovieDecoder::DoFrame() {
  if (ended_) return false;
  while (decoded_ < current_) {
    const int received = Ff().avcodec_receive_frame(video_, frame_);
    if (received == 0) {
      ++decoded_;
      haveFrame_ = true;
      continue;
    }
    if (received != AVERROR(EAGAIN) || !Feed()) {
      ended_ = true;
      haveFrame_ = false;
      return false;
    }
  }
  last_ = current_;
  return haveFrame_;
}

void FfmpegMovieDecoder::Goto(std::uint32_t frame) {
  if (frame > 1) return;
  if (Ff().av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
      Ff().avformat_seek_file(format_, -1, std::numeric_limits<std::int64_t>::min(), 0, 0, 0) < 0) {
    ended_ = true;
    return;
  }
  Ff().avcodec_flush_buffers(video_);
  if (audio_) Ff().avcodec_flush_buffers(audio_);
  if (sound_) sound_->Flush();
  current_ = 1;
  last_ = 0;
  decoded_ = 0;
  haveFrame_ = false;
  drained_ = false;
  ended_ = false;
  elapsedBeforePause_ = 0.0;
  runningSince_ = ClockSeconds();
}

void FfmpegMovieDecoder::Pause(bool paused) {
  if (paused == paused_) return;
  const double now = ClockSeconds();
  if (paused) {
    elapsedBeforePause_ += now - runningSince_;
  } else {
    runningSince_ = now;
  }
  paused_ = paused;
  if (sound_ && audio_) sound_->Pause(paused);
}

double FfmpegMovieDecoder::MovieTime() {
  if (sound_ && audio_ && sound_->IsPlaying()) return sound_->PlayedSeconds();
  return paused_ ? elapsedBeforePause_ : elapsedBeforePause_ + (ClockSeconds() - runningSince_);
}

bool FfmpegMovieDecoder::CopyToBuffer(void* buffer, std::int32_t pitch, std::uint32_t rows,
                                      MoviePixels layout) {
  if (!haveFrame_ || !buffer || rows < info_.height || frame_->width <= 0 || frame_->height <= 0)
    return false;
  const bool bgra = layout == MoviePixels::Bgra32;
  const auto width = static_cast<int>(info_.width);
  const auto height = static_cast<int>(info_.height);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * (bgra ? 4 : 3);
  if (static_cast<std::size_t>(std::abs(static_cast<std::int64_t>(pitch))) < rowBytes) return false;
  sws_ = Ff().sws_getCachedContext(
      sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format), width, height,
      bgra ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
  if (!sws_) return false;
  // Never into the caller's buffer: swscale may write past the rows it is
  // given (see kRowSlack).
  const std::size_t stride = ((rowBytes + kPictureAlignment - 1) & ~(kPictureAlignment - 1)) + kRowSlack;
  const std::size_t size = stride * (static_cast<std::size_t>(height) + 1);
  if (picture_.size() < size + kPictureAlignment) picture_.resize(size + kPictureAlignment);
  void* start = picture_.data();
  std::size_t space = picture_.size();
  auto* converted = static_cast<std::uint8_t*>(std::align(kPictureAlignment, size, start, space));
  if (!converted) return false;
  std::uint8_t* planes[4] = {converted, nullptr, nullptr, nullptr};
  int strides[4] = {static_cast<int>(stride), 0, 0, 0};
  if (Ff().sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides) != height)
    return false;
  // Row y of the picture goes to row y of the buffer, or for a DIB (the top
  // row of the picture last in memory) to row height - 1 - y.
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  for (int y = 0; y < height; ++y) {
    const std::ptrdiff_t row = bgra ? y : height - 1 - y;
    std::memcpy(bytes + row * pitch, converted + static_cast<std::size_t>(y) * stride, rowBytes);
  }
  return true;
}

}  // namespace

std::unique_ptr<MovieDecoder> OpenMovieDecoder(std::unique_ptr<MovieSource> source,
                                               const MovieOpenOptions& options, std::string* error) {
  if (!source) {
    if (error) *error = "no movie source";
    return nullptr;
  }
  if (!FfmpegLibrary::Get()) {
    if (error) *error = "FFmpeg's libraries could not be opened";
    return nullptr;
  }
  auto decoder = std::make_unique<FfmpegMovieDecoder>(std::move(source), options);
  if (!decoder->Open(options.container, error)) return nullptr;
  return decoder;
}

}  // namespace platform
