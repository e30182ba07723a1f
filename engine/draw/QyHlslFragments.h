#pragma once
// The library of HLSL texts the shader generators assemble sources from.

#include <cstdint>

/// Number of fragments.
inline constexpr std::uint32_t QY_HLSL_FRAGMENT_COUNT = 88;
/// The marker character of named tokens in templates.
inline constexpr char QY_HLSL_TOKEN_MARKER = '\xAC';

/// Fragment `index` (0-87), or null beyond. Texts are Direct3D 9 style HLSL
/// ("VS_main" and "PS_main"); "%s" marks a positional slot. Fragment 0 is
/// the constants header that starts every source; 1-23 are templates, the
/// others pieces (see QyShaderSource.h for the selectors).
const char* QyHlslFragment(std::uint32_t index);
