#pragma once
// The chunk header of a movie in a data package.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a movie: it carries only the common head and builds
/// nothing (movie definitions come from `QyMovieManager::CreateMovieDef`);
/// class tag "QMOH", owned by the movie manager. Main thread only.
class QyDefMovieHeader : public QyChunkHeaderBase {
 public:
  QyDefMovieHeader() = default;

  QY_DECLARE_CLASS(QyDefMovieHeader);
};
