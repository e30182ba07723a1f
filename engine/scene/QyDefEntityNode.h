#pragma once
// The definition of an entity.

#include <cstdint>

#include "engine/render/QyDefRenderNode.h"

/// The definition of an entity.
class QyDefEntityNode : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefEntityNode();

  QY_DECLARE_CLASS(QyDefEntityNode);

  /// Entity flags: bit 0 = no ray-cast light visibility, bit 1 = fog is
  /// never applied to the entity's sections.
  std::uint32_t GetEntityFlags() const { return m_uiEntityFlags; }
  void SetEntityFlags(std::uint32_t flags) { m_uiEntityFlags = flags; }

 private:
  std::uint32_t m_uiEntityFlags = 0;
};
