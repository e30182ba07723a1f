#pragma once
// The texture resource: its device textures and their animation record.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/draw/QyResTextureBase.h"
#include "platform/GpuDevice.h"

/// What a resource keeps while it has device textures.
struct QyTextureDeviceRecord {
  /// Bytes of the uploaded pixels (0 until the first upload).
  std::uint32_t m_uiByteSize = 0;
  float m_fDirection = 1.0f;
  float m_afAccumulated[3] = {};
  /// The frame counter value of the last bind.
  std::uint32_t m_uiLastBind = 0xFFFFFFF0u;
  float m_fCurrentFrame = 0.0f;
  float m_fFrameTime = 0.0f;
  QyMatrix44 m_mTexture;
};

/// The format of a pixel-format key: bytes per source pixel and the device
/// format.
struct QyTextureFormat {
  std::uint32_t m_uiSourceBytes;
  platform::GpuFormat m_Format;
};
/// Looks a pixel-format key up (keys 8, 5, 1, 2, 4, 6; any other gives the
/// last row).
QyTextureFormat QyLookUpTextureFormat(std::uint32_t key);

/// The texture resource. Main thread only (device calls under the device
/// lock).
class QyDeferredSection;

class QyResTexture : public QyResTextureBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyResTexture();
  ~QyResTexture() override;

  QY_DECLARE_CLASS(QyResTexture);

  /// Creates the device textures and uploads the pixel data; 0 on failure
  /// (no device texture is left then). A failed cube creation counts as
  /// success (with a debug line).
  int PostCreate() override;
  /// Releases the device textures and the record, and leaves the
  /// default-pool list.
  void OnRelease() override;

  /// Uploads `n` bytes from `data` into device texture `t`: false when the
  /// recorded size is known and `n` is smaller, or a lock fails.
  bool UploadPixels(const std::uint8_t* data, std::size_t n, std::uint32_t t);
  /// UploadPixels of the stored pixel data into texture 0.
  bool ReloadPixels();
  /// Releases the device textures without freeing anything else.
  void ReleaseDevice();
  bool LockLevel0(std::int32_t& pitch, void*& bits);
  void UnlockLevel0();
  /// Clears a render target (low three flag bits, colour, depth 1, stencil 0).
  void ClearTarget(std::uint32_t flags, std::uint32_t colour);
  /// True when bound in this frame or the previous one.
  bool IsScreenTextureInUse() const;
  /// Binds a device texture to `stage`: for a screen texture the screen grab
  /// (the post-process target of kind 7, size 512, marked as bound this
  /// frame), else the flipbook's current frame (clamped to the device
  /// textures) or texture 0. A texture without one binds nothing.
  void Bind(std::uint32_t stage);
  /// Binds, then applies the sampler word to `stage`: the alpha write bit
  /// follows the bloom bit, a render target never mips, border addressing
  /// sets the border colour; only the bits that differ from the stage's
  /// cached word reach the device; then the LOD bias.
  void ApplySamplerWord(std::uint32_t stage);
  /// Applies the sampler word, advances the animation once per frame
  /// (scroll, rotation, flipbook, atlas tile) or projects the texture from
  /// the camera for `section` (sampler-word bit 13), and sends the texture
  /// matrix's rows 0 and 1 to vertex registers 35 + stage and 43 + stage.
  void ApplyStage(const QyDeferredSection* section, std::uint32_t stage);
  /// The sampler word bits that differ from `stage`'s cached word.
  static std::uint32_t ChangedBits(std::uint32_t stage, std::uint32_t word);
  /// Sets the device's colour write mask (red 1, green 2, blue 4, alpha 8)
  /// when it differs from stage 0's cached word bits 14-17.
  static void SetColourWriteMask(std::uint32_t mask);
  /// Forgets the per-stage LOD bias and border colour caches.
  static void ForgetStageCaches();

  platform::GpuFormat GetFormat() const { return m_Format; }
  platform::GpuHandle GetDeviceTexture(std::uint32_t index = 0) const {
    return index < m_aDeviceTextures.size() ? m_aDeviceTextures[index] : 0;
  }
  std::uint32_t GetDeviceTextureCount() const { return static_cast<std::uint32_t>(m_aDeviceTextures.size()); }
  const QyTextureDeviceRecord* GetDeviceRecord() const { return m_pRecord.get(); }
  /// True while listed among the default-pool textures.
  bool IsInDefaultPool() const { return m_bInDefaultPool; }
  void SetInDefaultPool(bool listed) { m_bInDefaultPool = listed; }

  /// The border colour sent with border addressing (packed ARGB).
  std::uint32_t m_uiBorderColour = 0;

  /// The frame counter bind values compare against (advanced once per frame).
  static std::uint32_t GetFrameCounter();
  static void AdvanceFrameCounter();

 private:
  std::uint32_t Levels() const;
  void SetAddress(std::uint32_t stage, std::uint32_t type, std::uint32_t index);
  void SetSamplerFilter(std::uint32_t stage, std::uint32_t type, std::uint32_t index);
  void SetLodBias(std::uint32_t stage);
  void SetBorderColour(std::uint32_t stage);
  static void SetAlphaRef(std::uint32_t value);
  // The scroll, rotation, flipbook and atlas step of one frame.
  void Animate(float dt, float range);
  // The matrix that projects the texture from the camera for `section`.
  void Project(const QyDeferredSection& section);

  platform::GpuFormat m_Format = platform::GpuFormat::Unknown;
  std::vector<platform::GpuHandle> m_aDeviceTextures;
  std::unique_ptr<QyTextureDeviceRecord> m_pRecord;
  bool m_bInDefaultPool = false;
  bool m_bCreatedOnce = false;
};
