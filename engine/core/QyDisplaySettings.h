#pragma once
// The display settings block the shell, the renderer and the game share.

#include <cstdint>

/// Nine 32-bit values, in this order. The shell uses only the width and the
/// height (for the first window size); the renderer and the game read and
/// change the rest.
struct QyDisplaySettings {
  std::uint32_t m_uiWidth = 1024;
  std::uint32_t m_uiHeight = 768;
  std::uint32_t m_uiColourBits = 32;
  /// A second bit count; nothing gives it a further meaning.
  std::uint32_t m_uiSecondBits = 32;
  std::uint32_t m_uiVSync = 1;
  std::uint32_t m_uiRefreshRate = 60;
  std::uint32_t m_uiWindowed = 1;
  /// While 0 the renderer shows the main window at start; nothing changes it.
  std::uint32_t m_uiShowWindowOff = 0;
  /// Index into the renderer's list of multisample modes.
  std::uint32_t m_uiAntiAlias = 0;
};
