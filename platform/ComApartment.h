#pragma once
// The per-thread component-object initialisation the system asks for when it
// opens its window. Nothing here needs it, so it only reports success.

namespace platform {

/// Prepares the calling thread for component objects; always true.
bool InitialiseComApartment();

}  // namespace platform
