#pragma once
// The chunk header of a data package from which a light definition is built.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a light ("QLDH", 192 bytes): after the common part,
/// the transform word at 88, the local matrix at 92, the animation channel
/// index at 156, Flags at 160, the colour at 164, Radius at 180 and the inner
/// and outer cone angles at 184 and 188 (each also giving a shadow value).
/// Main thread only.
class QyDefLightHeader : public QyChunkHeaderBase {
 public:
  QyDefLightHeader() = default;

  /// Registered with tag "QLDH", instance size 192, the light manager.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefLightHeader);

  /// The common part, then the light's fields; false when the header does
  /// not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefLightNode` with the header's flags, names, transform and
  /// light values. The shadow intensity is the inner cone angle and the
  /// shadow blend the outer one, except that an inner angle of exactly 45
  /// gives intensity 0.4 and an outer angle of exactly 90 gives blend 0; a
  /// shadow radius of 0 or less becomes 4.
  void CreateDefNode() override;

 private:
  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_mLocal;
  std::int32_t m_iChannel = -1;
  std::uint32_t m_uiFlags = 0;
  float m_afColour[4] = {};
  float m_fRadius = 0.0f;
  float m_fInner = 0.0f;
  float m_fOuter = 0.0f;
};
