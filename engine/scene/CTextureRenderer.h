#pragma once
// The sink of the AVI player: turns 24-bit samples into a 32-bit picture on
// the decoding thread and copies the latest picture into a texture on the
// main thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "platform/GpuDevice.h"

class QyResTexture;

/// The kind of video a decoder offers the sink.
struct QyVideoMediaType {
  /// Video (not sound or anything else).
  bool m_bVideo = true;
  /// 24-bit RGB samples.
  bool m_bRgb24 = true;
  /// The format block describes a picture (width and height below).
  bool m_bVideoInfo = true;
  std::int32_t m_iWidth = 0;
  /// Negative for a top-down picture; its size counts.
  std::int32_t m_iHeight = 0;
};

/// What `CTextureRenderer::CheckMediaType` says of a media type.
enum class QyMediaCheck {
  Accepted,
  /// No media type given.
  NoType,
  /// The format block describes no picture.
  NotVideoInfo,
  /// Anything but 24-bit RGB video.
  Refused,
};

/// The video sink. Samples arrive on the decoding thread (`DoRenderSample`);
/// the main thread copies (`CopyToTexture`). A mutex guards the picture:
/// the decoding thread drops a sample while the main thread copies or holds
/// it, else writes it and marks a frame ready; newer samples overwrite a
/// picture not yet copied.
class CTextureRenderer {
 public:
  CTextureRenderer();
  ~CTextureRenderer();
  CTextureRenderer(const CTextureRenderer&) = delete;
  CTextureRenderer& operator=(const CTextureRenderer&) = delete;

  /// Accepts 24-bit RGB video with a picture format only.
  static QyMediaCheck CheckMediaType(const QyVideoMediaType* type);
  /// Takes the picture size, makes the picture buffer and the texture
  /// (power-of-two sides of at least 2 when the device asks for them, else
  /// the picture's size; flags 5, one level) and the UV rectangle. False,
  /// the type not accepted, without a texture or with a texture format other
  /// than X8R8G8B8 or A1R5G5B5. Main thread, before samples arrive.
  bool SetMediaType(const QyVideoMediaType& type);
  /// Converts one bottom-up 24-bit sample into the picture, top row first,
  /// as 0xFF000000 | red << 16 | green << 8 | blue. Dropped (true) while
  /// copying, while the device is not ready, while the picture is held, or
  /// when shorter than a stride per row; false without a sample.
  bool DoRenderSample(const std::uint8_t* sample, std::size_t length);
  /// Copies a ready picture into the texture (X8R8G8B8 only); false when
  /// the texture does not lock or unlock, leaving the frame ready for the
  /// next try. Main thread.
  bool CopyToTexture();

  /// The device's readiness as the main thread last saw it.
  void SetDeviceReady(bool ready) { m_bDeviceReady.store(ready); }
  void GetUVRect(float rect[4]) const;
  QyNodePtr GetTexture() const { return m_pTexture; }
  platform::GpuFormat GetFormat() const { return m_Format; }
  std::uint32_t GetVideoWidth() const { return m_uiWidth; }
  std::uint32_t GetVideoHeight() const { return m_uiHeight; }
  /// Bytes per sample row: width x 3, rounded up to a multiple of 4.
  std::uint32_t GetSourceStride() const { return m_uiStride; }
  bool IsFrameReady() const { return m_uiFrameReady.load() != 0; }
  /// The picture (video-width pixels a row), for tests.
  const std::vector<std::uint32_t>& GetPicture() const { return m_aPicture; }
  /// Marks the main thread as copying, for tests of the hand-over.
  void SetCopying(bool copying) { m_uiCopying.store(copying ? 1 : 0); }

 private:
  QyResTexture* Resource() const;

  std::mutex m_Mutex;
  std::atomic<std::uint32_t> m_uiFrameReady{0};
  std::atomic<std::uint32_t> m_uiCopying{0};
  std::atomic<bool> m_bDeviceReady{false};
  platform::GpuFormat m_Format = platform::GpuFormat::Unknown;
  float m_afUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  std::vector<std::uint32_t> m_aPicture;
  QyNodePtr m_pTexture;
  std::uint32_t m_uiWidth = 0;
  std::uint32_t m_uiHeight = 0;
  std::uint32_t m_uiStride = 0;
};
