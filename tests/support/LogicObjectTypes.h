#pragma once
// Object types the test worlds give their logic objects where the game's
// headers name none.

#include <cstdint>

/// A placed object with a model: a prop.
inline constexpr std::int32_t kPropType = 0x21000C;
