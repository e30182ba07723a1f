#pragma once
// The definition of a particle force base.

#include <cstdint>

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle force base.
class QyDefParticleForceBase : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceBase();

  QY_DECLARE_CLASS(QyDefParticleForceBase);

  /// "GlobalAffectorGroupId": the group of the force when it is global.
  std::uint32_t GetGlobalAffectorGroupId() const { return m_uiGlobalAffectorGroupId; }
  void SetGlobalAffectorGroupId(std::uint32_t id) { m_uiGlobalAffectorGroupId = id; }

 private:
  std::uint32_t m_uiGlobalAffectorGroupId = 0;
};
