#pragma once
// The base of texture resources: the pixel description and animation
// parameters, as stored in data packages.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/QyResNode.h"

/// Texture resource flags.
enum : std::uint32_t {
  QY_TEXFLAG_FORMAT_MASK = 0x1F,
  QY_TEXFLAG_DXT = 0x400,
  QY_TEXFLAG_RENDER_TARGET = 0x2000,
  QY_TEXFLAG_SINGLE_LEVEL = 0x4000,
  QY_TEXFLAG_CUBE = 0x8000,
  QY_TEXFLAG_BORDER = 0x20000,
  QY_TEXFLAG_DYNAMIC = 0x40000,
  QY_TEXFLAG_DXT5 = 0x200000,
  QY_TEXFLAG_SCREEN = 0x400000,
  QY_TEXFLAG_SYSTEM_MEMORY = 0x800000,
  QY_TEXFLAG_LIGHT_MAP = 0x1000000,
};

/// The base of texture resources. A stored image is read field by field
/// (offsets 104 to 171 of a block of at least 176 bytes); its pixel data is
/// the part of the block from the pixel-data slot's target to the block's
/// end. Main thread only.
class QyResTextureBase : public QyResNode {
 public:
  /// Stored size of the texture part.
  static constexpr std::uint32_t STORED_SIZE = 176;
  static constexpr std::uint32_t STORED_PIXELS = 96;

  /// An object with the identity of its class's descriptor.
  QyResTextureBase();

  QY_DECLARE_CLASS(QyResTextureBase);

  /// Reads the texture fields and locates the pixel data; false when the
  /// block is shorter than the texture part.
  bool LoadStoredFields() override;

  /// The source pixels (all levels and frames back to back); for a stored
  /// image they end with the block.
  std::span<const std::uint8_t> GetPixelData() const { return m_PixelData; }
  /// Keeps a copy of `pixels` as the pixel data.
  void SetPixelData(std::span<const std::uint8_t> pixels);

  std::uint16_t m_usWidth = 0;
  std::uint16_t m_usHeight = 0;
  std::uint16_t m_usBitsPerPixel = 0;
  std::uint16_t m_usMipLevels = 0;
  std::uint32_t m_uiFlags = 0;
  float m_fMipLodBias = 0.0f;
  float m_afOffset[2] = {};
  float m_afScrollSpeed[2] = {};
  float m_fRotationSpeed = 0.0f;
  std::uint32_t m_uiSamplerWord = 0x1C528;
  float m_afTileSize[2] = {};
  float m_fFrameRate = 0.0f;
  std::uint16_t m_usFirstFrame = 0;
  std::uint16_t m_usLastFrame = 0;
  std::uint16_t m_usFrameCount = 0;
  std::uint16_t m_usFrameMode = 0;

 private:
  std::span<const std::uint8_t> m_PixelData;
  std::vector<std::uint8_t> m_aOwnedPixels;
};
