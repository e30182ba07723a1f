#pragma once
// The chunk header of a data package from which an audio definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which an audio definition is built.
class QyDefAudioHeader : public QyChunkHeaderBase {
 public:
  QyDefAudioHeader() = default;

  QY_DECLARE_CLASS(QyDefAudioHeader);
};
