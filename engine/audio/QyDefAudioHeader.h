#pragma once
// The chunk header of a data package from which an audio definition is built.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of an audio definition ("QAUH", 160 bytes): after the
/// common part, the transform word at 88, the local matrix at 92 and the
/// animation channel at 156. Its definition is a `QyDefAudioNode` with the
/// header's flag masks ORed in, its names and these fields, appended to the
/// audio manager's definitions. Main thread only.
class QyDefAudioHeader : public QyChunkHeaderBase {
 public:
  QyDefAudioHeader() = default;

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAudioHeader);

  /// The common part, then the fields; false when the header does not fit.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  void CreateDefNode() override;

  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_mLocal;
  std::int32_t m_iChannel = -1;
};
