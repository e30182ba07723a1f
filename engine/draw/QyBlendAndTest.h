#pragma once
// The alpha bits of a material's render-state word.

#include <cstdint>

/// Alpha testing and alpha blending (`AlphaTest` and `AlphaBlend`) of a state word.
inline constexpr std::uint32_t QY_MATERIAL_BLEND_AND_TEST = 0x18;
