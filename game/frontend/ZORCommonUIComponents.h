#pragma once
// What the in-game interface shares: its icons and the screen's scale.

#include <cstdint>

/// The icon textures the in-game interface shares and the factors from
/// screen pixels to the GUI's 1000 x 1000 reference size, followed each
/// frame. One instance, made on first use. The icons come with the
/// interface. Main thread only.
class ZORCommonUIComponents {
 public:
  /// The one instance, made on first use.
  static ZORCommonUIComponents& Instance();

  /// Follows the window manager's current size: when it changed, the
  /// factors become 1000 / width and 1000 / height.
  void Update();

  float GetHorizontalFactor() const { return m_horizontalFactor; }
  float GetVerticalFactor() const { return m_verticalFactor; }

 private:
  ZORCommonUIComponents() = default;

  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  float m_horizontalFactor = 0.0f;
  float m_verticalFactor = 0.0f;
};
