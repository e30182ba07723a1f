#pragma once
// The engine's pause flag.

#include <cstdint>

/// Set while the application window is minimised and toggled by the overlay's
/// pause key; particle pools, affectors and effects keep their state while it
/// is set. Main thread only.
inline std::uint32_t g_scenePaused = 0;
