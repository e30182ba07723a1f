/*
 * Turns a texture's flags, size and pixel block into textures on the GPU device and binds them for
 * drawing. PostCreate picks the device format and kind, makes one device texture per frame (or a
 * single cube) and has UploadPixels fill the levels. Bind later chooses which frame goes on a
 * stage, and ReleaseDevice gives the handles back. SourceBytes and UploadPixels work out level
 * sizes separately, so a change to one must be matched in the other. A frame counter shared by all
 * textures links Bind to IsScreenTextureInUse.
 */
#include "engine/render/QyResTexture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDeviceState.h"
#include "engine/render/QyTextureManager.h"

namespace {

// Shared by all textures and changed only by AdvanceFrameCounter. Bind stamps it into the device
// record, and IsScreenTextureInUse compares against that stamp.
std::uint32_t g_frameCounter = 0;

// Largest edge of a render target, cube or dynamic texture read from a package.
constexpr std::uint32_t kMaxStoredTargetSize = 2048;

// The device is asked for at each use rather than stored, and the result may be null, so callers
// test it first.
platform::GpuDevice* Device() {
  return QyDeviceState::Get().GetDevice();
}

// Counts levels until both edges have shifted down to zero, so the longer edge decides: 256 x 64
// gives 9 levels. A size of 0 x 0 still returns 1, which is why PostCreate tests for a zero size
// separately.
std::uint32_t FullChain(std::uint32_t width, std::uint32_t height) {
  std::uint32_t levels = 1;
  while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
  return levels;
}

// Bytes one device texture takes from the source data.
std::uint64_t SourceBytes(platform::GpuFormat format, std::uint32_t sourceBytes, std::uint32_t width,
                          std::uint32_t height, std::uint32_t levels) {
  std::uint64_t total = 0;
  if (platform::GpuIsBlockCompressed(format)) {
    // Edges are counted in whole blocks and then shifted, so the smallest levels add nothing. A 16
    // x 16 texture with 5 levels has 16 + 4 + 1 + 0 + 0 = 21 blocks, or 168 bytes at 8 bytes a
    // block. The sum is 64 bits wide so that large sizes do not wrap.
    for (std::uint32_t i = 0; i < levels; ++i) {
      total += static_cast<std::uint64_t>((width / 4) >> i) * ((height / 4) >> i) *
               platform::GpuBlockBytes(format);
    }
    return total;
  }
  // Here the size follows the source's bytes per texel, not the device format's: a 4 x 4 texture
  // with 3 levels and 3 source bytes takes 48 + 12 + 3 = 63 bytes.
  for (std::uint32_t i = 0; i < levels; ++i) {
    total += static_cast<std::uint64_t>(width) * height * sourceBytes;
    width /= 2;
    height /= 2;
  }
  return total;
}

}  // namespace

// Pairs the bytes a texel takes in the source data with the device format it is stored in. The two
// can differ: key 8 brings 3 bytes a texel for a 4-byte format, which UploadPixels has to widen.
// An unknown key reports 0 source bytes.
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
      return {0, platform::GpuFormat::R5G6B5};
  }
}

// The base constructor has already set the identity of its own class; this call replaces it with
// that of QyResTexture.
QyResTexture::QyResTexture() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// PostCreate hands this object's address to the manager's default pool, so the entry has to go
// before the memory does. The manager may already be gone, hence the null test.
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

int QyResTexture::PostCreate() {
  platform::GpuDevice* device = Device();
  // A stored level count of zero means one level. It is normalised first because the check below
  // and the later level arithmetic use it.
  if (m_usMipLevels == 0) m_usMipLevels = 1;
  // The zero-size tests stand before the chain test because FullChain returns 1 even for an empty
  // texture, which would let a single level pass.
  if (m_usWidth == 0 || m_usHeight == 0 || m_usMipLevels > FullChain(m_usWidth, m_usHeight)) {
    QyDebugLine(
        "QyResTexture::PostCreate: a texture without size or with more levels than its size allows\n");
    return 0;
  }
  const QyTextureFormat format = QyLookUpTextureFormat(m_uiFlags & QY_TEXFLAG_FORMAT_MASK);
  m_Format = format.m_Format;
  const bool target = (m_uiFlags & QY_TEXFLAG_RENDER_TARGET) != 0;
  // Render targets get an alpha channel even where the key asks for the format without one.
  if (target && m_Format == platform::GpuFormat::X8R8G8B8) m_Format = platform::GpuFormat::A8R8G8B8;
  // Taken before the switch to a compressed format below, so it keeps the bits of the uncompressed
  // one: key 8 gives 32, not the 24 of its source data.
  m_usBitsPerPixel = static_cast<std::uint16_t>(platform::GpuBytesPerTexel(m_Format) * 8);
  if ((m_uiFlags & QY_TEXFLAG_DXT) != 0) {
    if (m_Format == platform::GpuFormat::A8R8G8B8) {
      // Sampler bits 0 and 1 choose the compression: only with bit 0 clear and bit 1 set does the
      // texture get Dxt3 or Dxt5. Every other combination takes Dxt1.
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

  platform::GpuTextureDesc desc;
  desc.width = m_usWidth;
  desc.height = m_usHeight;
  desc.format = m_Format;
  desc.levels = Levels();
  const bool dynamic = (m_uiFlags & QY_TEXFLAG_DYNAMIC) != 0;
  // The kind is chosen in order of precedence: render target, dynamic, system memory, managed.
  // Only the managed kind can keep more than one level, and UploadPixels repeats this rule when it
  // counts levels.
  if (target || dynamic) {
    desc.kind = target ? platform::GpuTextureKind::RenderTarget : platform::GpuTextureKind::Dynamic;
    desc.levels = 1;
    desc.usage = target ? platform::GPU_USAGE_RENDERTARGET : platform::GPU_USAGE_DYNAMIC;
    // Joining the pool is tied to the first creation, so a later PostCreate on the same object
    // does not add it a second time.
    if (!m_bCreatedOnce) {
      if (QyTextureManager* manager = QyTextureManager::Find()) manager->AddToDefaultPool(this);
    }
  } else if ((m_uiFlags & QY_TEXFLAG_SYSTEM_MEMORY) != 0) {
    desc.kind = platform::GpuTextureKind::SystemMemory;
    desc.levels = 1;
    desc.usage = platform::GPU_USAGE_DYNAMIC;
  } else {
    desc.kind = platform::GpuTextureKind::Managed;
    // Usage is decided from the declared level count, before the single-level flag cuts it. A
    // texture declared with 5 levels and that flag ends up with 1 level and no automatic mipmaps,
    // while one declared with 1 level gets them if it is uncompressed.
    desc.usage = !platform::GpuIsBlockCompressed(m_Format) && desc.levels == 1
                     ? std::uint32_t{platform::GPU_USAGE_AUTOGENMIPMAP}
                     : 0u;
    if ((m_uiFlags & QY_TEXFLAG_SINGLE_LEVEL) != 0) desc.levels = 1;
  }
  m_bCreatedOnce = true;

  // The record must exist before the upload below, since UploadPixels refuses to work without one.
  m_pRecord = std::make_unique<QyTextureDeviceRecord>();
  m_pRecord->m_fCurrentFrame = m_usFirstFrame;
  // Without bit 3 of the frame mode the stored frame count is ignored. With it, a count of zero
  // still makes one texture.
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
    // Cube faces are square, so the width stands for both edges.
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
      // An unknown format key has 0 source bytes and would need no data at all; the minimum of 1
      // keeps such a stored texture from passing the check for free.
      const std::uint32_t perTexel = std::max<std::uint32_t>(format.m_uiSourceBytes, stored ? 1u : 0u);
      // One frame's whole level chain times the frame count: two frames of 256 x 256 with one
      // level and 4 source bytes need 524288 bytes.
      const std::uint64_t needed =
          SourceBytes(m_Format, perTexel, m_usWidth, m_usHeight, desc.levels) * count;
      if (needed > pixels.size()) {
        QyDebugLine("QyResTexture::PostCreate: the pixel data is shorter than the texture\n");
        m_pRecord.reset();
        return 0;
      }
    }
    // Any texture that cannot be made undoes the ones before it, so the list holds either all
    // frames or none.
    for (std::uint32_t i = 0; i < count; ++i) {
      const platform::GpuHandle texture = device ? device->CreateTexture(desc) : 0;
      if (!texture) {
        ReleaseDevice();
        return 0;
      }
      m_aDeviceTextures.push_back(texture);
    }
    if (!target && !pixels.empty()) {
      // Frames lie one after another, each with its full level chain. The position moves on by the
      // computed size of one frame, while UploadPixels is given all the bytes that remain.
      std::size_t position = 0;
      for (std::uint32_t i = 0; i < count; ++i) {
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
  // Two 2-bit fields of the sampler word, at bits 2 and 4, get the value 2 where they are zero;
  // set fields are kept. A word of 0 becomes 0x28.
  if ((m_uiSamplerWord & 0x0Cu) == 0) m_uiSamplerWord |= 2u << 2;
  if ((m_uiSamplerWord & 0x30u) == 0) m_uiSamplerWord |= 2u << 4;
  if (QyTextureManagerBase* manager = QyTextureManagerBase::Find()) {
    manager->CountTexture(platform::GpuIsBlockCompressed(m_Format),
                          target ? static_cast<std::uint32_t>(m_usWidth) * m_usHeight * 4u : 0u);
  }
  // Targets receive no pixel data, so they start as opaque black instead of undefined contents.
  if (target) ClearTarget(platform::GPU_CLEAR_TARGET, 0xFF000000u);
  return 1;
}

// Fills the levels of device texture t from n bytes at data, largest level first. The source is
// tightly packed, while the device side advances by the lock's pitch. A failure part way leaves
// the levels already written as they are.
bool QyResTexture::UploadPixels(const std::uint8_t* data, std::size_t n, std::uint32_t t) {
  if (!m_pRecord) return false;
  if (m_pRecord->m_uiByteSize != 0 && n < m_pRecord->m_uiByteSize) return false;
  platform::GpuDevice* device = Device();
  // With no such frame, no data or no device there is nothing to fill, and that counts as success;
  // only a missing record, short data or a failed lock reports failure.
  if (t >= m_aDeviceTextures.size() || !data || !device) return true;
  const platform::GpuHandle texture = m_aDeviceTextures[t];
  const QyTextureFormat format = QyLookUpTextureFormat(m_uiFlags & QY_TEXFLAG_FORMAT_MASK);
  std::uint32_t levels = Levels();
  // These flags made PostCreate create a single level, so there are no others to lock, whatever
  // the declared count says.
  if ((m_uiFlags & (QY_TEXFLAG_RENDER_TARGET | QY_TEXFLAG_DYNAMIC | QY_TEXFLAG_SYSTEM_MEMORY |
                    QY_TEXFLAG_SINGLE_LEVEL)) != 0) {
    levels = 1;
  }
  std::size_t read = 0;
  std::uint64_t written = 0;
  if (platform::GpuIsBlockCompressed(m_Format)) {
    const std::uint32_t block = platform::GpuBlockBytes(m_Format);
    for (std::uint32_t i = 0; i < levels; ++i) {
      // The same rounding as in SourceBytes. Once a level has no whole block it copies nothing,
      // though it is still locked and unlocked.
      const std::size_t w4 = (m_usWidth / 4u) >> i;
      const std::size_t h4 = (m_usHeight / 4u) >> i;
      const std::size_t bytes = w4 * h4 * block;
      // read never passes n, so the subtraction cannot wrap. The test stands before the lock, so a
      // refusal leaves no level locked.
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
        // Widens 3-byte texels to 4 without changing the byte order and sets the fourth byte to
        // 255: 10 20 30 40 50 60 becomes 10 20 30 255 40 50 60 255.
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
        read += rowBytes;
        out += locked.pitch;
      }
      device->UnlockTexture(texture, 0, i);
      written += static_cast<std::uint64_t>(static_cast<std::uint32_t>(locked.pitch)) * height;
      width /= 2;
      height /= 2;
    }
  }
  if (m_pRecord->m_uiByteSize == 0) {
    // A sum beyond 32 bits is stored as the largest value instead of wrapping to a small one.
    m_pRecord->m_uiByteSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(written, 0xFFFFFFFFu));
    if (QyTextureManagerBase* manager = QyTextureManagerBase::Find())
      manager->CountBytes(m_pRecord->m_uiByteSize);
  }
  return true;
}

// Refills frame 0 from the pixel data. A texture without pixel data has nothing to reload and
// reports success.
bool QyResTexture::ReloadPixels() {
  const std::span<const std::uint8_t> pixels = GetPixelData();
  if (pixels.empty()) return true;
  return UploadPixels(pixels.data(), pixels.size(), 0);
}

// Clearing the list makes a second call harmless, which matters because both OnRelease and the
// destructor come through here. The device record is left alone.
void QyResTexture::ReleaseDevice() {
  if (platform::GpuDevice* device = Device()) {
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

// Locks the top level of the first frame. After a true result the caller owes a call to
// UnlockLevel0; after false, pitch and bits are unchanged.
bool QyResTexture::LockLevel0(std::int32_t& pitch, void*& bits) {
  platform::GpuDevice* device = Device();
  if (!device || m_aDeviceTextures.empty()) return false;
  platform::GpuLockedRect locked;
  if (device->LockTexture(m_aDeviceTextures[0], 0, 0, 0, locked) != platform::GpuResult::Ok) return false;
  pitch = locked.pitch;
  bits = locked.bits;
  return true;
}

void QyResTexture::UnlockLevel0() {
  platform::GpuDevice* device = Device();
  if (device && !m_aDeviceTextures.empty()) device->UnlockTexture(m_aDeviceTextures[0], 0, 0);
}

// Clears the first device texture by making it the render target for a moment. It works only for
// render targets and cubes, and puts the previous target, depth surface and viewport back
// afterwards.
void QyResTexture::ClearTarget(std::uint32_t flags, std::uint32_t colour) {
  platform::GpuDevice* device = Device();
  if (!device || m_aDeviceTextures.empty() || (m_uiFlags & (QY_TEXFLAG_RENDER_TARGET | QY_TEXFLAG_CUBE)) == 0)
    return;
  // Held until the function returns, so it spans the temporary changes as well as the restoring
  // calls.
  auto guard = device->Guard();
  QyDeviceState& state = QyDeviceState::Get();
  const platform::GpuHandle depth = device->GetDepthStencil();
  const platform::GpuHandle previous = device->GetRenderTarget();
  const platform::GpuViewport viewport = device->GetViewport();
  device->SetRenderState(platform::GPU_RS_ZENABLE, 0);
  // The current depth surface belongs with the previous target and need not fit this one's size,
  // so it is detached during the clear.
  device->SetDepthStencil(0);
  device->SetRenderTarget(m_aDeviceTextures[0], 0);
  device->SetViewport(platform::GpuViewport{0, 0, m_usWidth, m_usHeight, 0.0f, 1.0f});
  device->Clear(flags & 7u, colour, 1.0f, 0);
  device->SetDepthStencil(depth);
  device->SetRenderTarget(previous, 0);
  device->SetRenderState(platform::GPU_RS_ZENABLE, 1);
  device->SetViewport(viewport);
  // The target was switched on the device directly, so the state object is told which surface is
  // current again.
  state.SetColourSurface(previous);
  // The device's viewport is the saved one again; the shadow never saw the
  // temporary one.
}

bool QyResTexture::IsScreenTextureInUse() const {
  if (!m_pRecord) return false;
  const std::uint32_t counter = g_frameCounter;
  // True for a bind in this frame or the one before: at counter 10, stamps 10 and 9 count and 8
  // does not. The unsigned subtraction also holds when the counter wraps, as 0 - 1 gives the last
  // value before the wrap.
  return m_pRecord->m_uiLastBind == counter || m_pRecord->m_uiLastBind == counter - 1;
}

void QyResTexture::Bind(std::uint32_t stage) {
  QyTextureManagerBase* manager = QyTextureManagerBase::Find();
  if (m_pRecord) m_pRecord->m_uiLastBind = g_frameCounter;
  std::uint32_t index = 0;
  // Only frame-mode textures with a non-negative rate choose a frame; the fraction is cut off, so
  // 2.7 shows frame 2. An index past the list falls back to 0 below.
  if ((m_usFrameMode & 8u) != 0 && m_pRecord && m_fFrameRate >= 0.0f) {
    index = static_cast<std::uint32_t>(m_pRecord->m_fCurrentFrame);
  }
  const platform::GpuHandle texture = GetDeviceTexture(index < m_aDeviceTextures.size() ? index : 0);
  // The manager is preferred so that it knows what each stage holds; the device is set directly
  // only when there is no manager.
  if (manager) {
    manager->BindDeviceTexture(stage, texture);
  } else if (platform::GpuDevice* device = Device()) {
    device->SetTexture(stage, texture);
  }
}

// Only the low four bits, one for each colour channel, reach the device: 0x1F is set as 0x0F.
void QyResTexture::SetColourWriteMask(std::uint32_t mask) {
  if (platform::GpuDevice* device = Device())
    device->SetRenderState(platform::GPU_RS_COLORWRITEENABLE, mask & 15u);
}
