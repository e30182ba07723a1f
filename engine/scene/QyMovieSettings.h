#pragma once
// The settings a movie definition gives the nodes that play it.

#include <cstdint>

/// Bits of a movie's settings flag word.
enum : std::uint32_t {
  /// The node has opened its movie (its settings are its own copy).
  QY_MOVIE_OPENED = 0x1,
  /// The movie starts again from the beginning when it ends.
  QY_MOVIE_LOOP = 0x80,
  /// The node plays.
  QY_MOVIE_PLAYING = 0x200,
  /// The node is paused (the playing bit stays set).
  QY_MOVIE_PAUSED = 0x4000,
};

/// Seven words held by a movie definition and copied into a node when it
/// opens its movie: the flag word (word 0), the volume (word 4, 1.0 full)
/// and five words no player reads (words 1, 2, 3, 5, 6: 0, 0, -1, 0, 0).
struct QyMovieSettings {
  std::uint32_t m_uiFlags = 0;
  std::uint32_t m_uiWord1 = 0;
  std::uint32_t m_uiWord2 = 0;
  std::uint32_t m_uiWord3 = 0xFFFFFFFFu;
  float m_fVolume = 1.0f;
  std::uint32_t m_uiWord5 = 0;
  std::uint32_t m_uiWord6 = 0;
};
