#pragma once
// The chunk header of a data package from which a camera definition is built.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a camera definition is built; class tag "QCEH", owned by the
/// camera manager.
///
/// Its own part of the stored header (184 bytes in all): +96 `VertFov`,
/// +100 `HorizFov`, +104 `NearZ`, +108 `FarZ` (floats), +112 the transform
/// word, +116..+179 the local matrix (16 floats), +180 the animation channel
/// (signed, -1 for none). The floats are used as stored. Main thread only.
class QyDefCameraHeader : public QyChunkHeaderBase {
 public:
  QyDefCameraHeader() = default;

  /// Registered with tag "QCEH", instance size 184, manager the camera
  /// manager, and a new prototype.
  QY_DECLARE_CLASS(QyDefCameraHeader);

  /// The common head, then the camera fields.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// Builds the `QyDefCameraNode` with the stored lens, transform word,
  /// matrix and channel, aspect ratio 0.75.
  void CreateDefNode() override;

 private:
  float m_afLens[4] = {60.0f, 60.0f, 0.01f, 1000.0f};
  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_mLocal;
  std::int32_t m_iChannel = -1;
};
