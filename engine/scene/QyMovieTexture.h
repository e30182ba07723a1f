#pragma once
// The texture a movie player draws its frames into.

#include <cstdint>

#include "engine/core/QyNodePtr.h"

/// Texture flags of a movie texture: pixel format 5 (32-bit, no alpha).
inline constexpr std::uint32_t QY_MOVIE_TEXTURE_FLAGS = 5;

/// Lets a movie's texture go with everything that holds it for the player:
/// the stages it is bound to (the texture manager holds the last definition
/// drawn with at each stage until another replaces it) and the texture
/// manager's definition list. The definition, its resource and its device
/// texture then go with the player's reference; `texture` is left empty.
void QyReleaseMovieTexture(QyNodePtr& texture);
