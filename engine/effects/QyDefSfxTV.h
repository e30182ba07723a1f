#pragma once
// The definition of a TV screen effect.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyDefNode.h"

/// The definition of a TV screen effect: the name of the material of its
/// noise band and noise layer (empty: none).
class QyDefSfxTV : public QyDefNode {
 public:
  /// Stored form after the definition base: the text slot of "UidTrackMat".
  enum StoredOffset : std::uint32_t {
    STORED_TRACK_MATERIAL = STORED_DEF_SIZE,
    STORED_TV_SIZE = STORED_DEF_SIZE + 4,
  };

  /// An object with the identity of its class's descriptor.
  QyDefSfxTV();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSfxTV);

  /// Reads the tracking material's name; false for a block short of its
  /// slot or a slot whose text does not end inside the block.
  bool LoadStoredFields() override;
  /// A new `QySgSfxTV` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  QyString m_strUidTrackMat;
};
