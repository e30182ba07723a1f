/*
 * Makes a texture resource's device textures from its pixel data and sets up a sampler stage with
 * them for a draw. PostCreate settles format, kind and size, creates the textures and has
 * UploadPixels copy the data in; SourceBytes and UploadPixels must walk the levels by the same
 * sizes. For a draw, ApplyStage runs ApplySamplerWord, which binds the texture and sends changed
 * sampler states, then updates the texture matrix through Animate or Project and writes it to
 * vertex constants. A frame counter shared by the textures, compared with a record's last bind,
 * limits that matrix work to once per frame.
 */
#include "engine/draw/QyResTexture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <cmath>

#include "engine/common/QyDebugLine.h"
#include "engine/common/QyMaths.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyRandomIndex.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyCurrentDevice.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyTextureManager.h"

namespace {

// Compared with a record's last bind for equality only, so wrapping round to 0 does no harm to the
// order of frames.
std::uint32_t g_frameCounter = 0;

constexpr std::uint32_t kStages = QyDeviceState::SAMPLER_STAGES;
// Per-stage caches of the LOD bias (as bits) and the border colour.
std::uint32_t g_lodBias[kStages] = {};
std::uint32_t g_borderColour[kStages] = {};

// Sampler-word bits.
constexpr std::uint32_t kBloomBit = 1u << 12;
// Makes ApplyStage take the texture matrix from Project instead of Animate.
constexpr std::uint32_t kProjectedBit = 1u << 13;
// Top bit of the four-bit write mask at bits 14-17; shifted down by 14 it is 8, the device's alpha
// channel.
constexpr std::uint32_t kAlphaWriteBit = 1u << 17;
constexpr std::uint32_t kMipBits = 0xC0;
constexpr std::uint32_t kScreenTargetKind = 7;
constexpr std::uint32_t kScreenTargetSize = 512;
// Device address modes by index: clamp, wrap, mirror, border.
constexpr std::uint32_t kAddressModes[4] = {3, 1, 2, 4};

// Largest edge of a render target, cube or dynamic texture read from a package.
constexpr std::uint32_t kMaxStoredTargetSize = 2048;

// Number of levels down to 1 x 1, led by the longer edge: 8 x 2 runs through widths 8, 4, 2, 1 and
// gives 4.
std::uint32_t FullChain(std::uint32_t width, std::uint32_t height) {
  std::uint32_t levels = 1;
  while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
  return levels;
}

// Bytes one device texture takes from the source data.
std::uint64_t SourceBytes(platform::GpuFormat format, std::uint32_t sourceBytes, std::uint32_t width,
                          std::uint32_t height, std::uint32_t levels) {
  // Summed in 64 bits, since a single level of 65535 x 65535 texels at 4 bytes is already past 32
  // bits.
  std::uint64_t total = 0;
  if (platform::GpuIsBlockCompressed(format)) {
    // Counts whole 4 x 4 blocks, so the smallest levels add nothing: 16 x 16 in Dxt1 (8 bytes a
    // block) takes 128 + 32 + 8 = 168 bytes, and its 2 x 2 and 1 x 1 levels take 0.
    for (std::uint32_t i = 0; i < levels; ++i) {
      total += static_cast<std::uint64_t>((width / 4) >> i) * ((height / 4) >> i) *
               platform::GpuBlockBytes(format);
    }
    return total;
  }
  // Edges halve rounding down and may reach 0: 4 x 1 at 4 bytes takes 16 bytes, and the next
  // level, 2 x 0, takes none.
  for (std::uint32_t i = 0; i < levels; ++i) {
    total += static_cast<std::uint64_t>(width) * height * sourceBytes;
    width /= 2;
    height /= 2;
  }
  return total;
}

}  // namespace

// Maps the format bits of the flags to the bytes a texel takes in the source data and to the
// device format. The two sizes can differ: key 8 reads 3 bytes for a 4-byte device texel, and
// UploadPixels fills in the fourth.
QyTextureFormat QyLookUpTextureFormat(std::uint32_t key) {
  switch (key) {
    case 8:
      return {3, platform::GpuFormat::X8R8G8B8};
    case 5:
      return {4, platform::GpuFormat::X8R8G8B8};
    case 1:
      return {4, platform::GpuFormat::A8R8G8B8};
    case 2:
      return {2, platform::GpuFormat::A4R4G4B4};
    case 4:
      return {2, platform::GpuFormat::A1R5G5B5};
    case 6:
      return {2, platform::GpuFormat::R5G6B5};
    default:
      // An unlisted key has 0 source bytes, so UploadPixels copies no pixels for it, while
      // PostCreate still asks a stored texture for one byte a texel.
      return {0, platform::GpuFormat::R5G6B5};
  }
}

QyResTexture::QyResTexture() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// Has to leave the manager's default-pool list, which was given a plain pointer to this texture.
QyResTexture::~QyResTexture() {
  ReleaseDevice();
  if (m_bInDefaultPool) {
    if (QyTextureManager* manager = QyTextureManager::Find()) manager->RemoveFromDefaultPool(this);
  }
}

QY_DEFINE_CLASS(QyResTexture, QyResTextureBase, "QMTR", 192, QyTextureManager::Find())

std::uint32_t QyResTexture::GetFrameCounter() {
  return g_frameCounter;
}

void QyResTexture::AdvanceFrameCounter() {
  ++g_frameCounter;
}

std::uint32_t QyResTexture::Levels() const {
  return m_usMipLevels == 0 ? 1 : m_usMipLevels;
}

// Returns 1 when the texture is made and 0 when it is refused or the device fails. Sizes and
// formats are checked before a device texture is created, so a refusal there has no handles to
// give back. Without a device an ordinary texture returns 0, while a cube still returns 1 with no
// handle.
int QyResTexture::PostCreate() {
  platform::GpuDevice* device = QyCurrentDevice();
  if (m_usMipLevels == 0) m_usMipLevels = 1;
  if (m_usWidth == 0 || m_usHeight == 0 || m_usMipLevels > FullChain(m_usWidth, m_usHeight)) {
    QyDebugLine(
        "QyResTexture::PostCreate: a texture without size or with more levels than its size allows\n");
    return 0;
  }
  const QyTextureFormat format = QyLookUpTextureFormat(m_uiFlags & QY_TEXFLAG_FORMAT_MASK);
  m_Format = format.m_Format;
  const bool target = (m_uiFlags & QY_TEXFLAG_RENDER_TARGET) != 0;
  if (target && m_Format == platform::GpuFormat::X8R8G8B8) m_Format = platform::GpuFormat::A8R8G8B8;
  // Taken before the DXT choice below, so a texture that ends up as Dxt1 still reports the 32 bits
  // of its uncompressed format.
  m_usBitsPerPixel = static_cast<std::uint16_t>(platform::GpuBytesPerTexel(m_Format) * 8);
  // A cube's sides are squares: its pixels are read a side at a time as
  // width x width.
  if ((m_uiFlags & QY_TEXFLAG_CUBE) != 0 && m_usWidth != m_usHeight) {
    QyDebugLine("QyResTexture::PostCreate: a cube texture whose sides are not square\n");
    return 0;
  }
  // Only the two 32-bit formats have a compressed counterpart here; a 16-bit format keeps its
  // layout even with the DXT flag set.
  if ((m_uiFlags & QY_TEXFLAG_DXT) != 0) {
    if (m_Format == platform::GpuFormat::A8R8G8B8) {
      // The low two bits of the sampler word decide whether graded alpha is kept: 00, 01 and 11
      // give Dxt1, and only 10 goes on to Dxt5 or Dxt3.
      if ((m_uiSamplerWord & 1u) != 0 || (m_uiSamplerWord & 2u) == 0) {
        m_Format = platform::GpuFormat::Dxt1;
      } else if ((m_uiFlags & QY_TEXFLAG_DXT5) != 0) {
        m_Format = platform::GpuFormat::Dxt5;
      } else {
        m_Format = platform::GpuFormat::Dxt3;
      }
    } else if (m_Format == platform::GpuFormat::X8R8G8B8) {
      m_Format = platform::GpuFormat::Dxt1;
    }
  }

  // A target is drawn into and cleared texel by texel: no compressed format
  // holds it.
  if (target && platform::GpuIsBlockCompressed(m_Format)) {
    QyDebugLine("QyResTexture::PostCreate: a render target in a compressed format\n");
    return 0;
  }

  platform::GpuTextureDesc desc;
  desc.width = m_usWidth;
  desc.height = m_usHeight;
  desc.format = m_Format;
  desc.levels = Levels();
  const bool dynamic = (m_uiFlags & QY_TEXFLAG_DYNAMIC) != 0;
  if (target || dynamic) {
    desc.kind = target ? platform::GpuTextureKind::RenderTarget : platform::GpuTextureKind::Dynamic;
    desc.levels = 1;
    desc.usage = target ? platform::GPU_USAGE_RENDERTARGET : platform::GPU_USAGE_DYNAMIC;
    // The texture enters the default-pool list on its first creation only, so making it again
    // after a device reset does not list it twice.
    if (!m_bCreatedOnce) {
      if (QyTextureManager* manager = QyTextureManager::Find()) manager->AddToDefaultPool(this);
    }
  } else if ((m_uiFlags & QY_TEXFLAG_SYSTEM_MEMORY) != 0) {
    desc.kind = platform::GpuTextureKind::SystemMemory;
    desc.levels = 1;
    desc.usage = platform::GPU_USAGE_DYNAMIC;
  } else {
    desc.kind = platform::GpuTextureKind::Managed;
    // Looks at the level count before the single-level flag cuts it: a texture declared with one
    // level gets generated mipmaps, while one declared with five and cut to one does not.
    desc.usage = !platform::GpuIsBlockCompressed(m_Format) && desc.levels == 1
                     ? std::uint32_t{platform::GPU_USAGE_AUTOGENMIPMAP}
                     : 0u;
    if ((m_uiFlags & QY_TEXFLAG_SINGLE_LEVEL) != 0) desc.levels = 1;
  }
  m_bCreatedOnce = true;

  // A fresh record restarts the animation at the first frame, and its byte size of 0 lets the
  // first upload set the size.
  m_pRecord = std::make_unique<QyTextureDeviceRecord>();
  m_pRecord->m_fCurrentFrame = m_usFirstFrame;
  // Bit 3 of the frame mode asks for one device texture per frame; otherwise the frames are tiles
  // of a single texture, picked by the matrix in Animate.
  const std::uint32_t count = (m_usFrameMode & 8u) != 0 ? std::max<std::uint32_t>(1, m_usFrameCount) : 1;

  // A render target, cube or dynamic texture read from a package brings no
  // pixels: its size is limited instead.
  if (IsFromFile() && (target || dynamic || (m_uiFlags & QY_TEXFLAG_CUBE) != 0) &&
      (m_usWidth > kMaxStoredTargetSize || m_usHeight > kMaxStoredTargetSize || count > 1)) {
    QyDebugLine("QyResTexture::PostCreate: a stored render target larger than the limit\n");
    m_pRecord.reset();
    return 0;
  }
  if ((m_uiFlags & QY_TEXFLAG_CUBE) != 0) {
    desc.kind = platform::GpuTextureKind::Cube;
    desc.height = desc.width;
    const platform::GpuHandle cube = device ? device->CreateTexture(desc) : 0;
    if (cube) {
      m_aDeviceTextures.assign(1, cube);
    } else {
      // Callers rely on a cube texture counting as made.
      QyDebugLine("QyResTexture::PostCreate: the cube texture could not be made\n");
    }
  } else {
    // The pixel data must hold every level of every frame before anything
    // is made: a short block is refused. A texture read from a package must
    // bring its pixels (at least a byte a texel), so that no size it declares
    // makes the device allocate more than the package holds.
    const std::span<const std::uint8_t> pixels = GetPixelData();
    const bool stored = IsFromFile() && !target && !dynamic;
    if (!target && (!pixels.empty() || stored)) {
      const std::uint32_t perTexel = std::max<std::uint32_t>(format.m_uiSourceBytes, stored ? 1u : 0u);
      // Uses the level count after any cut to one, the same count UploadPixels will read, times
      // the number of frames.
      const std::uint64_t needed =
          SourceBytes(m_Format, perTexel, m_usWidth, m_usHeight, desc.levels) * count;
      if (needed > pixels.size()) {
        QyDebugLine("QyResTexture::PostCreate: the pixel data is shorter than the texture\n");
        m_pRecord.reset();
        return 0;
      }
    }
    // Handles are appended in frame order, so the list must be empty here: a texture made again
    // has to go through ReleaseDevice first, or index 0 would still name the old one. A failure
    // part way releases the handles already made.
    for (std::uint32_t i = 0; i < count; ++i) {
      const platform::GpuHandle texture = device ? device->CreateTexture(desc) : 0;
      if (!texture) {
        ReleaseDevice();
        return 0;
      }
      m_aDeviceTextures.push_back(texture);
    }
    if (!target && !pixels.empty()) {
      std::size_t position = 0;
      for (std::uint32_t i = 0; i < count; ++i) {
        // Frames lie back to back in the data: at 64 x 64, 4 bytes and one level a frame takes
        // 16384 bytes, so frame 2 starts at 32768.
        const std::size_t used = static_cast<std::size_t>(
            SourceBytes(m_Format, format.m_uiSourceBytes, m_usWidth, m_usHeight, desc.levels));
        if (!UploadPixels(pixels.data() + position, pixels.size() - position, i)) {
          ReleaseDevice();
          return 0;
        }
        position += used;
      }
    }
  }
  // A filter field left at 0 becomes 2, for minification here and magnification on the next line;
  // a field the data did set is kept.
  if ((m_uiSamplerWord & 0x0Cu) == 0) m_uiSamplerWord |= 2u << 2;
  if ((m_uiSamplerWord & 0x30u) == 0) m_uiSamplerWord |= 2u << 4;
  if (QyTextureManagerBase* manager = QyTextureManagerBase::Find()) {
    manager->CountTexture(platform::GpuIsBlockCompressed(m_Format),
                          target ? static_cast<std::uint32_t>(m_usWidth) * m_usHeight * 4u : 0u);
  }
  // A new target's content is undefined, so it starts as opaque black; this needs the handle made
  // above.
  if (target) ClearTarget(platform::GPU_CLEAR_TARGET, 0xFF000000u);
  return 1;
}

// Copies tightly packed source levels, largest first, into device texture `t`. Having nothing to
// write to or from (no such texture, no data, no device) counts as success; short data or a failed
// lock returns false, and levels copied before that stay written.
bool QyResTexture::UploadPixels(const std::uint8_t* data, std::size_t n, std::uint32_t t) {
  if (!m_pRecord) return false;
  if (m_pRecord->m_uiByteSize != 0 && n < m_pRecord->m_uiByteSize) return false;
  platform::GpuDevice* device = QyCurrentDevice();
  if (t >= m_aDeviceTextures.size() || !data || !device) return true;
  const platform::GpuHandle texture = m_aDeviceTextures[t];
  const QyTextureFormat format = QyLookUpTextureFormat(m_uiFlags & QY_TEXFLAG_FORMAT_MASK);
  std::uint32_t levels = Levels();
  // Has to agree with PostCreate, which creates these kinds with a single level: there is no level
  // 1 to lock.
  if ((m_uiFlags & (QY_TEXFLAG_RENDER_TARGET | QY_TEXFLAG_DYNAMIC | QY_TEXFLAG_SYSTEM_MEMORY |
                    QY_TEXFLAG_SINGLE_LEVEL)) != 0) {
    levels = 1;
  }
  // Each level is checked against `n - read` before it is copied, so `read` never passes `n` and
  // the subtraction cannot wrap.
  std::size_t read = 0;
  std::uint64_t written = 0;
  if (platform::GpuIsBlockCompressed(m_Format)) {
    const std::uint32_t block = platform::GpuBlockBytes(m_Format);
    for (std::uint32_t i = 0; i < levels; ++i) {
      // Block counts as in SourceBytes: 16 x 8 has 4 x 2 blocks, then 2 x 1, then 1 x 0, a level
      // that is locked but receives nothing.
      const std::size_t w4 = (m_usWidth / 4u) >> i;
      const std::size_t h4 = (m_usHeight / 4u) >> i;
      const std::size_t bytes = w4 * h4 * block;
      if (bytes > n - read) return false;
      platform::GpuLockedRect locked;
      if (device->LockTexture(texture, 0, i, 0, locked) != platform::GpuResult::Ok) return false;
      if (bytes != 0) {
        // Block rows of the level, each at the lock's pitch.
        const std::size_t rowBytes = w4 * block;
        for (std::size_t row = 0; row < h4; ++row) {
          std::memcpy(static_cast<std::uint8_t*>(locked.bits) + row * static_cast<std::size_t>(locked.pitch),
                      data + read + row * rowBytes, rowBytes);
        }
      }
      device->UnlockTexture(texture, 0, i);
      read += bytes;
      written += bytes;
    }
  } else {
    std::uint32_t width = m_usWidth;
    std::uint32_t height = m_usHeight;
    const std::uint32_t source = format.m_uiSourceBytes;
    for (std::uint32_t i = 0; i < levels; ++i) {
      const std::size_t rowBytes = static_cast<std::size_t>(width) * source;
      if (rowBytes * height > n - read) return false;
      platform::GpuLockedRect locked;
      if (device->LockTexture(texture, 0, i, 0, locked) != platform::GpuResult::Ok) return false;
      auto* out = static_cast<std::uint8_t*>(locked.bits);
      for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* in = data + read;
        // Three-byte texels are widened one by one with a full fourth byte: 10, 20, 30 becomes 10,
        // 20, 30, 255. Other formats have equal sizes on both sides and are copied by the row.
        if (source == 3 && platform::GpuBytesPerTexel(m_Format) == 4) {
          for (std::uint32_t x = 0; x < width; ++x) {
            out[x * 4 + 0] = in[x * 3 + 0];
            out[x * 4 + 1] = in[x * 3 + 1];
            out[x * 4 + 2] = in[x * 3 + 2];
            out[x * 4 + 3] = 255;
          }
        } else {
          std::memcpy(out, in, rowBytes);
        }
        // The source moves by its packed row and the target by the pitch of the lock, which may be
        // wider.
        read += rowBytes;
        out += locked.pitch;
      }
      device->UnlockTexture(texture, 0, i);
      written += static_cast<std::uint64_t>(static_cast<std::uint32_t>(locked.pitch)) * height;
      width /= 2;
      height /= 2;
    }
  }
  // Only the first upload that writes bytes into a record sets the size and reports it, so a
  // reload does not count the same memory again.
  if (m_pRecord->m_uiByteSize == 0) {
    m_pRecord->m_uiByteSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(written, 0xFFFFFFFFu));
    if (QyTextureManagerBase* manager = QyTextureManagerBase::Find())
      manager->CountBytes(m_pRecord->m_uiByteSize);
  }
  return true;
}

// Refills device texture 0 from the pixel data the resource holds; with no data there is nothing
// to do, which counts as success.
bool QyResTexture::ReloadPixels() {
  const std::span<const std::uint8_t> pixels = GetPixelData();
  if (pixels.empty()) return true;
  return UploadPixels(pixels.data(), pixels.size(), 0);
}

// Without a device the handles are just forgotten. The record stays, so callers that want the
// animation state gone reset it themselves, as OnRelease does.
void QyResTexture::ReleaseDevice() {
  if (platform::GpuDevice* device = QyCurrentDevice()) {
    for (platform::GpuHandle texture : m_aDeviceTextures) device->ReleaseTexture(texture);
  }
  m_aDeviceTextures.clear();
}

void QyResTexture::OnRelease() {
  ReleaseDevice();
  m_pRecord.reset();
  if (m_bInDefaultPool) {
    if (QyTextureManager* manager = QyTextureManager::Find()) manager->RemoveFromDefaultPool(this);
  }
  QyResTextureBase::OnRelease();
}

// On success the caller must write within `pitch` bytes a row and then call UnlockLevel0. On
// failure both outputs are left as they were and there is nothing to unlock.
bool QyResTexture::LockLevel0(std::int32_t& pitch, void*& bits) {
  platform::GpuDevice* device = QyCurrentDevice();
  if (!device || m_aDeviceTextures.empty()) return false;
  platform::GpuLockedRect locked;
  if (device->LockTexture(m_aDeviceTextures[0], 0, 0, 0, locked) != platform::GpuResult::Ok) return false;
  pitch = locked.pitch;
  bits = locked.bits;
  return true;
}

void QyResTexture::UnlockLevel0() {
  platform::GpuDevice* device = QyCurrentDevice();
  if (device && !m_aDeviceTextures.empty()) device->UnlockTexture(m_aDeviceTextures[0], 0, 0);
}

// Clears the first device texture by making it the render target for a moment, then puts back the
// previous target, depth surface and viewport. Textures that are neither targets nor cubes are
// left alone.
void QyResTexture::ClearTarget(std::uint32_t flags, std::uint32_t colour) {
  platform::GpuDevice* device = QyCurrentDevice();
  if (!device || m_aDeviceTextures.empty() || (m_uiFlags & (QY_TEXFLAG_RENDER_TARGET | QY_TEXFLAG_CUBE)) == 0)
    return;
  auto guard = device->Guard();
  QyDeviceState& state = QyDeviceState::Get();
  const platform::GpuHandle depth = device->GetDepthStencil();
  const platform::GpuHandle previous = device->GetRenderTarget();
  const platform::GpuViewport viewport = device->GetViewport();
  device->SetRenderState(platform::GPU_RS_ZENABLE, 0);
  // The bound depth surface may be smaller than this texture, and Direct3D 9 does not accept a
  // target larger than its depth surface, so it is detached before the switch.
  device->SetDepthStencil(0);
  device->SetRenderTarget(m_aDeviceTextures[0], 0);
  device->SetViewport(platform::GpuViewport{0, 0, m_usWidth, m_usHeight, 0.0f, 1.0f});
  device->Clear(flags & 7u, colour, 1.0f, 0);
  device->SetDepthStencil(depth);
  device->SetRenderTarget(previous, 0);
  device->SetRenderState(platform::GPU_RS_ZENABLE, 1);
  // Comes after the target is put back, because in Direct3D 9 setting a render target resets the
  // viewport to that target's full size.
  device->SetViewport(viewport);
  // The target was switched directly on the device, so the shadowed state is told which surface is
  // in place now.
  state.SetColourSurface(previous);
  // The device's viewport is the saved one again; the shadow never saw the
  // temporary one.
}

// True when the texture was bound in this frame or the one before. The extra frame covers a caller
// that asks before this frame's draws have bound it.
bool QyResTexture::IsScreenTextureInUse() const {
  if (!m_pRecord) return false;
  const std::uint32_t counter = g_frameCounter;
  return m_pRecord->m_uiLastBind == counter || m_pRecord->m_uiLastBind == counter - 1;
}

// Binds the device texture for the current frame, through the manager when there is one. A screen
// texture has no picture of its own: it binds the post-process target instead, and when that is
// not available the stage keeps what it had.
void QyResTexture::Bind(std::uint32_t stage) {
  QyTextureManagerBase* manager = QyTextureManagerBase::Find();
  const auto bind = [manager, stage](platform::GpuHandle texture) {
    if (manager) {
      manager->BindDeviceTexture(stage, texture);
    } else if (platform::GpuDevice* device = QyCurrentDevice()) {
      device->SetTexture(stage, texture);
    }
  };
  if ((m_uiFlags & QY_TEXFLAG_SCREEN) != 0) {
    // The screen grab keeps running while a screen texture is drawn.
    QyPostProcessManagerBase* effects = QyPostProcessManagerBase::Find();
    auto* target =
        effects ? dynamic_cast<QyDefTextureNode*>(effects->GetTarget(kScreenTargetKind, kScreenTargetSize, 0))
                : nullptr;
    auto* grab = target ? dynamic_cast<QyResTexture*>(target->GetResource()) : nullptr;
    if (grab && grab->m_pRecord) {
      bind(grab->GetDeviceTexture());
      // Marks the grab's record, not this texture's, which is what makes IsScreenTextureInUse
      // answer true for the grab.
      grab->m_pRecord->m_uiLastBind = g_frameCounter;
    }
    return;
  }
  std::uint32_t index = 0;
  if ((m_usFrameMode & 8u) != 0 && m_pRecord && !m_aDeviceTextures.empty()) {
    // The frame comes from data: keep it within the device textures.
    const float frame = std::floor(m_pRecord->m_fCurrentFrame);
    const auto last = static_cast<float>(m_aDeviceTextures.size() - 1);
    // Clamped as a float before the cast, since converting a negative float to unsigned is
    // undefined. With 4 textures, frame 6.7 gives index 3.
    index = static_cast<std::uint32_t>(std::clamp(frame, 0.0f, last));
  }
  bind(GetDeviceTexture(index));
}

// The write mask is one state for the whole device, so it is cached in stage 0's word whichever
// stage applies it. A mask of 15 occupies bits 0x3C000 there.
void QyResTexture::SetColourWriteMask(std::uint32_t mask) {
  std::uint32_t& cached = QyDeviceState::Get().GetSamplerWords()[0];
  const std::uint32_t bits = (mask & 15u) << 14;
  if ((cached & (15u << 14)) == bits) return;
  cached = (cached & ~(15u << 14)) | bits;
  if (platform::GpuDevice* device = QyCurrentDevice())
    device->SetRenderState(platform::GPU_RS_COLORWRITEENABLE, mask & 15u);
}

// After this a bias or colour of 0 is taken as already set and not sent, so it fits only a device
// whose stages are back at their defaults of 0.
void QyResTexture::ForgetStageCaches() {
  std::fill(std::begin(g_lodBias), std::end(g_lodBias), 0u);
  std::fill(std::begin(g_borderColour), std::end(g_borderColour), 0u);
}

// Bits that differ from the stage's cached word: 0x24 against a cached 0x28 gives 0x0C, so only
// the minification filter is sent. A stage out of range reports no change.
std::uint32_t QyResTexture::ChangedBits(std::uint32_t stage, std::uint32_t word) {
  return stage < kStages ? word ^ QyDeviceState::Get().GetSamplerWords()[stage] : 0;
}

void QyResTexture::SetAddress(std::uint32_t stage, std::uint32_t type, std::uint32_t index) {
  if (platform::GpuDevice* device = QyCurrentDevice())
    device->SetSamplerState(stage, type, kAddressModes[index & 3u]);
}

void QyResTexture::SetSamplerFilter(std::uint32_t stage, std::uint32_t type, std::uint32_t index) {
  if (platform::GpuDevice* device = QyCurrentDevice()) device->SetSamplerState(stage, type, index & 3u);
}

void QyResTexture::SetAlphaRef(std::uint32_t value) {
  if (platform::GpuDevice* device = QyCurrentDevice())
    device->SetRenderState(platform::GPU_RS_ALPHAREF, value + 5);
}

void QyResTexture::SetLodBias(std::uint32_t stage) {
  std::uint32_t bits = 0;
  // The device takes the bias as the raw bits of the float (1.0 is 0x3F800000), so the cache
  // compares bits as well.
  std::memcpy(&bits, &m_fMipLodBias, sizeof bits);
  if (stage >= kStages || g_lodBias[stage] == bits) return;
  g_lodBias[stage] = bits;
  if (platform::GpuDevice* device = QyCurrentDevice())
    device->SetSamplerState(stage, platform::GPU_SAMP_MIPMAPLODBIAS, bits);
}

void QyResTexture::SetBorderColour(std::uint32_t stage) {
  const std::uint32_t colour = m_uiBorderColour;
  if (stage >= kStages || g_borderColour[stage] == colour) return;
  g_borderColour[stage] = colour;
  if (platform::GpuDevice* device = QyCurrentDevice())
    device->SetSamplerState(stage, platform::GPU_SAMP_BORDERCOLOR, colour);
}

// Sends the sampler word's fields that differ from what the stage last received. The fields are
// minification (bits 2-3), magnification (4-5), mip filter (6-7), address U and V (8-9, 10-11),
// write mask (14-17) and alpha reference (20-27).
void QyResTexture::ApplySamplerWord(std::uint32_t stage) {
  Bind(stage);
  // Alpha writes follow the bloom bit; a render target has no mip chain.
  m_uiSamplerWord =
      (m_uiSamplerWord & ~kAlphaWriteBit) | ((m_uiSamplerWord & kBloomBit) != 0 ? kAlphaWriteBit : 0u);
  if ((m_uiFlags & QY_TEXFLAG_RENDER_TARGET) != 0) m_uiSamplerWord &= ~kMipBits;
  std::uint32_t word = m_uiSamplerWord;
  if ((m_uiFlags & QY_TEXFLAG_BORDER) != 0) {
    // Sets both address indices to 3, which kAddressModes turns into 4, border. Only the local
    // copy changes, so the texture's own word keeps its address modes.
    word |= 0xF00u;
    SetBorderColour(stage);
  }
  // Runs before the comparison: it updates the mask bits in stage 0's cached word, so on stage 0
  // they no longer count as changed.
  SetColourWriteMask((word >> 14) & 15u);
  if (stage < kStages) {
    const std::uint32_t changed = ChangedBits(stage, word);
    if (changed != 0) {
      if ((changed & 0x300u) != 0) SetAddress(stage, platform::GPU_SAMP_ADDRESSU, (word >> 8) & 3u);
      if ((changed & 0xC00u) != 0) SetAddress(stage, platform::GPU_SAMP_ADDRESSV, (word >> 10) & 3u);
      if ((changed & 0x30u) != 0) SetSamplerFilter(stage, platform::GPU_SAMP_MAGFILTER, (word >> 4) & 3u);
      if ((changed & 0x0Cu) != 0) SetSamplerFilter(stage, platform::GPU_SAMP_MINFILTER, (word >> 2) & 3u);
      if ((changed & kMipBits) != 0) SetSamplerFilter(stage, platform::GPU_SAMP_MIPFILTER, (word >> 6) & 3u);
      if ((changed & 0x0FF00000u) != 0) SetAlphaRef((word >> 20) & 0xFFu);
      // Stored only after the changed fields have been sent; from here on the cached word stands
      // for what the stage holds.
      QyDeviceState::Get().GetSamplerWords()[stage] = word;
    }
  }
  SetLodBias(stage);
}

// Advances scroll, rotation and frame by `dt` seconds of speed and rebuilds the texture matrix
// from them. The record must exist, which ApplyStage checks first.
void QyResTexture::Animate(float dt, float range) {
  QyTextureDeviceRecord& d = *m_pRecord;
  QyMatrix44 t;
  for (int axis = 0; axis < 2; ++axis) {
    if (m_afScrollSpeed[axis] == 0.0f) continue;
    float& offset = d.m_afAccumulated[axis];
    offset += m_afScrollSpeed[axis] * dt;
    // Keeps the offset small so it does not lose precision over time: with a range of 1, 0.9 + 0.2
    // = 1.1 becomes 0.1. One range is taken off per call.
    if (offset > range) offset -= range;
    if (offset < -range) offset += range;
  }
  if (m_fRotationSpeed != 0.0f) {
    float& rotation = d.m_afAccumulated[2];
    rotation += m_fRotationSpeed * dt;
    if (rotation > QY_TWO_PI) rotation -= QY_TWO_PI;
    if (rotation < -QY_TWO_PI) rotation += QY_TWO_PI;
    t.SetRotationAxisAngle(QyVector3(0.0f, 0.0f, 1.0f), -QY_TWO_PI * rotation);
  }
  float column = 0.0f;
  float row = 0.0f;
  if (m_usFrameCount != 0) {
    const auto first = static_cast<float>(m_usFirstFrame);
    const auto last = static_cast<float>(m_usLastFrame);
    const std::uint32_t mode = m_usFrameMode & 7u;
    if (mode == 2) {
      // Random mode: time gathers at the frame rate, and a new frame is picked each time it passes
      // 1, the remainder being carried over.
      d.m_fFrameTime += m_fFrameRate * dt;
      if (d.m_fFrameTime > 1.0f) {
        d.m_fFrameTime -= 1.0f;
        d.m_fCurrentFrame = static_cast<float>(QyRandomIndex(
            static_cast<std::int32_t>(m_usLastFrame) - static_cast<std::int32_t>(m_usFirstFrame) + 1,
            static_cast<std::int32_t>(std::floor(d.m_fCurrentFrame))));
      }
    } else {
      const bool pingPong = mode == 1;
      // The frame is a float that moves by rate and direction; its whole part is the frame shown,
      // so the last frame lasts until last + 1.
      d.m_fCurrentFrame += m_fFrameRate * dt * d.m_fDirection;
      // With frames 0 to 3, reaching 4.0 restarts at 0, or in ping-pong mode turns back from 3.
      // Falling below 0 goes to 3, or in ping-pong mode turns forward from 1, as frame 0 has just
      // been shown.
      if (d.m_fCurrentFrame >= last + 1.0f) {
        if (pingPong) d.m_fDirection = -d.m_fDirection;
        d.m_fCurrentFrame = pingPong ? last : first;
      } else if (d.m_fCurrentFrame < first) {
        if (pingPong) d.m_fDirection = -d.m_fDirection;
        d.m_fCurrentFrame = pingPong ? first + 1.0f : last;
      }
    }
    // Frames as tiles of one texture, counted along the row first: with a tile width of 0.25 there
    // are n = 4 a row, so frame 5 is column 1, row 1.
    if ((m_usFrameMode & 8u) == 0) {
      // A tile width of 0 gives n = inf and offsets of 0 without a trap.
      const float n = 1.0f / m_afTileSize[0];
      const float f = std::floor(d.m_fCurrentFrame);
      column = std::floor(std::fmod(f, n));
      row = std::floor(f / n);
    }
  }
  // The offset is added here and taken off in `m`, so it cancels when there is no rotation and
  // otherwise acts as the point turned about.
  t.m[0][3] = d.m_afAccumulated[0] + m_afOffset[0] + m_afTileSize[0] * column;
  t.m[1][3] = 1.0f - m_afTileSize[1] * row + d.m_afAccumulated[1] + m_afOffset[1];
  QyMatrix44 m;
  m.m[0][3] = -m_afOffset[0];
  m.m[1][3] = -m_afOffset[1];
  d.m_mTexture = QyMatrix44::Multiply(t, m);
}

// Builds a matrix that maps directions as seen from the camera: the object's axes are expressed in
// a frame whose third axis points from the object to the camera. Used for projected textures in
// place of scrolling; needs the record and the section's camera matrix.
void QyResTexture::Project(const QyDeferredSection& section) {
  const auto* node = dynamic_cast<const QySgNode*>(section.m_pRenderNode);
  const QyMatrix44 world = node ? node->GetWorldMatrix() : QyMatrix44();
  const QyVector3 p(world.m[3][0], world.m[3][1], world.m[3][2]);
  const QyMatrix44& viewInverse = section.GetViewInverse();
  QyVector3 d(viewInverse.m[3][0] - p.x, viewInverse.m[3][1] - p.y, viewInverse.m[3][2] - p.z);
  const auto normalise = [](QyVector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector too short to have a direction is left as it is, which avoids dividing by zero when
    // the camera sits on the object.
    if (length > 1e-7f) v = QyVector3(v.x / length, v.y / length, v.z / length);
  };
  const auto cross = [](const QyVector3& a, const QyVector3& b) {
    return QyVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  };
  normalise(d);
  const QyVector3 up0(viewInverse.m[1][0], viewInverse.m[1][1], viewInverse.m[1][2]);
  // The cross products make `right` perpendicular to the view direction and `up` perpendicular to
  // both; their lengths are not 1 yet.
  const QyVector3 right = cross(d, up0);
  const QyVector3 up = cross(right, d);
  QyMatrix44 b;
  const QyVector3 rows[3] = {right, up, d};
  for (int r = 0; r < 3; ++r) {
    b.m[r][0] = rows[r].x;
    b.m[r][1] = rows[r].y;
    b.m[r][2] = rows[r].z;
    b.m[r][3] = 0.0f;
  }
  b.InverseAffine();
  // P: the world matrix with its 3x3 part times B's (into a copy, as the
  // product must not alias its inputs).
  QyMatrix44 projected;
  projected.Copy(world);
  projected.Multiply3x3(world, b);
  // Transposed because ApplyStage sends rows 0 and 1 as constants, and those have to hold what are
  // columns in the world matrix's layout.
  QyMatrix44 transposed;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) transposed.m[r][c] = projected.m[c][r];
  }
  for (int r = 0; r < 2; ++r) {
    QyVector3 axis(transposed.m[r][0], transposed.m[r][1], transposed.m[r][2]);
    normalise(axis);
    // Unit length times 0.5: the axis dotted with a unit vector stays within -0.5 to 0.5, a span
    // of one texture width.
    transposed.m[r][0] = axis.x * 0.5f;
    transposed.m[r][1] = axis.y * 0.5f;
    transposed.m[r][2] = axis.z * 0.5f;
  }
  m_pRecord->m_mTexture = transposed;
}

// Sets up the texture on a stage for one section. Binding comes first, so with one device texture
// per frame a step made by Animate shows at the next bind.
void QyResTexture::ApplyStage(const QyDeferredSection* section, std::uint32_t stage) {
  ApplySamplerWord(stage);
  if (!m_pRecord) return;
  QyTextureDeviceRecord& d = *m_pRecord;
  const bool animated =
      (GetBaseFlags() & 1u) != 0 && (m_fRotationSpeed != 0.0f || m_afScrollSpeed[0] != 0.0f ||
                                     m_afScrollSpeed[1] != 0.0f || m_usFrameCount != 0);
  // Read before the last bind is overwritten below. Without it a texture used by ten sections in a
  // frame would animate ten times too fast.
  const bool newFrame = d.m_uiLastBind != g_frameCounter;
  // Scroll offsets wrap at a full turn only for a single-level texture on stage 2, and at one
  // texture width elsewhere.
  const float range = (m_uiFlags & QY_TEXFLAG_SINGLE_LEVEL) != 0 && stage == 2 ? QY_TWO_PI : 1.0f;
  const bool projected = (m_uiSamplerWord & kProjectedBit) != 0;
  if (animated && newFrame && !projected) Animate(QyFrameState::GetFrameDelta(), range);
  if (projected && section && newFrame) Project(*section);
  d.m_uiLastBind = g_frameCounter;
  if (stage < kStages) {
    QyDeviceState& state = QyDeviceState::Get();
    // The matrix's first two rows go to separate blocks of constants, one register per stage:
    // stage 2 writes 37 and 45.
    state.SetVertexConstants(35 + stage, d.m_mTexture.m[0], 1);
    state.SetVertexConstants(43 + stage, d.m_mTexture.m[1], 1);
  }
}
