#pragma once
// A texture definition: an image the renderer samples.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/QyDefNode.h"

/// Resource flag of a texture that is a render target.
inline constexpr std::uint32_t QY_TEXTURE_RENDER_TARGET = 0x8000;

/// A texture definition.
///
/// So far it carries its class registration, its resource's size, resource
/// flags and, for a texture made from pixels, those pixels (32-bit texels,
/// row by row). Main thread only.
class QyDefTextureNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefTextureNode();

  QY_DECLARE_CLASS(QyDefTextureNode);

  /// The resource's size in texels.
  std::uint32_t GetWidth() const { return m_uiWidth; }
  std::uint32_t GetHeight() const { return m_uiHeight; }
  void SetSize(std::uint32_t width, std::uint32_t height) {
    m_uiWidth = width;
    m_uiHeight = height;
  }
  /// The resource's flags (`QY_TEXTURE_RENDER_TARGET`).
  std::uint32_t GetResourceFlags() const { return m_uiResourceFlags; }
  void SetResourceFlags(std::uint32_t flags) { m_uiResourceFlags = flags; }
  bool IsRenderTarget() const { return (m_uiResourceFlags & QY_TEXTURE_RENDER_TARGET) != 0; }

  /// Binds the texture to `stage` for a draw of `section` (or none): the
  /// resource applies its stage state and animation, the texture manager
  /// records this definition as the stage's, and a bloom-source texture
  /// marks the window being drawn. Nothing without a resource.
  void Bind(const class QyDeferredSection* section, std::uint32_t stage);

  /// Forward to the resource (`QyResTexture`); nothing without one.
  bool UploadPixels(const std::uint8_t* data, std::size_t bytes, std::uint32_t index);
  bool ReloadPixels();

  /// The texels the texture was made from (empty for other textures).
  const std::vector<std::uint32_t>& GetPixels() const { return m_aPixels; }
  void SetPixels(std::vector<std::uint32_t> pixels) { m_aPixels = std::move(pixels); }

 private:
  std::uint32_t m_uiWidth = 0;
  std::uint32_t m_uiHeight = 0;
  std::uint32_t m_uiResourceFlags = 0;
  std::vector<std::uint32_t> m_aPixels;
};
