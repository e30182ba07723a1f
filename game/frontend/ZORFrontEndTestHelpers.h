#pragma once

#include <cstdint>

#include "engine/core/QyNodeBase.h"

// Helpers the front-end tests share.
namespace ZORFrontEndTestHelpers {

// The flag of a node that takes part in the frame.
inline constexpr std::uint32_t kEnabled = QY_BASEFLAG_ENABLED;

}  // namespace ZORFrontEndTestHelpers
