/*
 * Turns bottom-up 24-bit samples into an upright 32-bit picture in memory and copies that picture
 * into a texture. SetMediaType comes first, as it fixes the size, stride, picture buffer and
 * texture the other steps rely on. DoRenderSample then fills the picture and raises
 * m_uiFrameReady, and CopyToTexture uses the picture up and lowers the flag. m_Mutex guards the
 * picture, while m_uiCopying turns samples away before they try the mutex.
 */
#include "engine/scene/CTextureRenderer.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/QyDefNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/scene/QyMovieTexture.h"

namespace {

constexpr std::uint32_t kMaxSide = 8192;

// Doubles from 2 until the side fits: 1 gives 2, 240 gives 256, 8192 stays 8192. SetMediaType
// checks kMaxSide first; a side above 2^31 would shift the value to zero and the loop would not
// end.
std::uint32_t PowerOfTwo(std::uint32_t side) {
  std::uint32_t texture = 2;
  while (texture < side) texture <<= 1;
  return texture;
}

inline std::uint32_t Pack(const std::uint8_t* bgr) {
  return 0xFF000000u | std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
}

}  // namespace

CTextureRenderer::CTextureRenderer() = default;

CTextureRenderer::~CTextureRenderer() {
  QyReleaseMovieTexture(m_pTexture);
}

QyMediaCheck CTextureRenderer::CheckMediaType(const QyVideoMediaType* type) {
  if (!type) return QyMediaCheck::NoType;
  if (!type->m_bVideoInfo) return QyMediaCheck::NotVideoInfo;
  return type->m_bVideo && type->m_bRgb24 ? QyMediaCheck::Accepted : QyMediaCheck::Refused;
}

QyResTexture* CTextureRenderer::Resource() const {
  auto* definition = dynamic_cast<QyDefNode*>(m_pTexture.Get());
  return definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
}

bool CTextureRenderer::SetMediaType(const QyVideoMediaType& type) {
  const std::uint32_t width = type.m_iWidth < 0 ? 0u : static_cast<std::uint32_t>(type.m_iWidth);
  // Widened to 64 bits because the size of the lowest 32-bit value does not fit a signed 32-bit
  // integer.
  const std::uint32_t height =
      static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(type.m_iHeight)));
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  std::uint32_t textureWidth = width;
  std::uint32_t textureHeight = height;
  platform::GpuCaps caps;
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (device && device->GetCaps(caps) == platform::GpuResult::Ok && caps.powerOfTwoTexturesOnly) {
    textureWidth = PowerOfTwo(width);
    textureHeight = PowerOfTwo(height);
  }
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  QyNodePtr texture;
  if (textures)
    texture = textures->CreateTexture(textureWidth, textureHeight, QY_MOVIE_TEXTURE_FLAGS, 0, nullptr, 0);
  if (!texture) return false;

  // The returns above leave the earlier texture, size and picture as they were; from here on they
  // change under the mutex.
  const std::lock_guard<std::mutex> guard(m_Mutex);
  QyReleaseMovieTexture(m_pTexture);
  m_uiWidth = width;
  m_uiHeight = height;
  m_uiStride = (width * 3 + 3) & ~3u;
  m_aPicture.assign(static_cast<std::size_t>(textureWidth) * textureHeight, 0u);
  m_pTexture = texture;
  m_afUV[0] = 0.0f;
  m_afUV[1] = 0.0f;
  // The picture covers only part of a larger texture: a width of 100 in 128 gives 0.78125.
  m_afUV[2] = static_cast<float>(width) / static_cast<float>(textureWidth);
  m_afUV[3] = static_cast<float>(height) / static_cast<float>(textureHeight);
  QyResTexture* resource = Resource();
  m_Format = resource ? resource->GetFormat() : platform::GpuFormat::Unknown;
  return m_Format == platform::GpuFormat::X8R8G8B8 || m_Format == platform::GpuFormat::A1R5G5B5;
}

bool CTextureRenderer::DoRenderSample(const std::uint8_t* sample, std::size_t length) {
  if (m_uiCopying.load() != 0 || !m_bDeviceReady.load()) return true;
  if (!sample) return false;
  std::unique_lock<std::mutex> guard(m_Mutex, std::try_to_lock);
  if (!guard.owns_lock()) return true;
  const std::size_t width = m_uiWidth;
  const std::size_t height = m_uiHeight;
  // A height of zero, as before a size is taken, must not reach the division. Dividing the length
  // avoids a product that could overflow: 23 bytes for 4 x 2 give 11, below the stride of 12.
  if (height == 0 || length / height < m_uiStride) return true;
  const std::size_t quads = width / 4;
  for (std::size_t row = 0; row < height; ++row) {
    const std::uint8_t* source = sample + row * m_uiStride;
    // Sample row 0 is the bottom one, so it lands in the last picture row. Picture rows are packed
    // by video width, even when the texture is wider.
    std::uint32_t* target = m_aPicture.data() + (height - 1 - row) * width;
    for (std::size_t q = 0; q < quads; ++q, source += 12, target += 4) {
      target[0] = Pack(source);
      target[1] = Pack(source + 3);
      target[2] = Pack(source + 6);
      target[3] = Pack(source + 9);
    }
    for (std::size_t x = quads * 4; x < width; ++x, source += 3) *target++ = Pack(source);
  }
  m_uiFrameReady.store(1);
  return true;
}

bool CTextureRenderer::CopyToTexture() {
  if (m_uiFrameReady.load() == 0) return true;
  m_uiCopying.store(1);
  QyResTexture* texture = Resource();
  std::int32_t pitch = 0;
  void* bits = nullptr;
  // Returning here keeps both flags set, so the picture waits and new samples are dropped until a
  // later call gets the lock.
  if (!texture || !texture->LockLevel0(pitch, bits)) return false;
  {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    if (m_Format == platform::GpuFormat::X8R8G8B8 && bits) {
      // Picture rows follow each other without gaps, while texture rows lie pitch bytes apart,
      // hence one copy per row.
      const std::size_t rowBytes = static_cast<std::size_t>(m_uiWidth) * 4;
      for (std::uint32_t row = 0; row < m_uiHeight; ++row)
        std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<std::ptrdiff_t>(row) * pitch,
                    m_aPicture.data() + static_cast<std::size_t>(row) * m_uiWidth, rowBytes);
    }
  }
  texture->UnlockLevel0();
  m_uiCopying.store(0);
  m_uiFrameReady.store(0);
  return true;
}

void CTextureRenderer::GetUVRect(float rect[4]) const {
  std::memcpy(rect, m_afUV, sizeof(m_afUV));
}
