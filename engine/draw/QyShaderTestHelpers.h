#pragma once
// Helpers shared by the shader tests.

#include <cstdint>

#include "engine/draw/QyShaderKey.h"

/// The shader key of the four words.
inline QyShaderKey MakeShaderKey(std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3) {
  return QyShaderKey{{w0, w1, w2, w3}};
}
