#pragma once
// Base of loaded resources: collision objects, meshes, textures, animation data.

#include <cstdint>

#include "engine/core/QyNodeBase.h"

class QyDefNode;

/// A resource a definition holds (`QyDefNode::SetResource`): mostly a block
/// read from a data package. It knows its owning definition without holding
/// a reference to it. Main thread only.
class QyResNode : public QyNodeBase {
 public:
  /// Offsets of the resource part of the stored form, after the node base's
  /// 80 bytes.
  enum StoredOffset : std::uint32_t {
    /// The owning definition's pointer slot; set on load, never read.
    STORED_OWNER = 80,
    /// Size of the resource base's stored form.
    STORED_RES_SIZE = 88,
  };

  QyResNode() = default;

  /// Renames the owning definition first (when there is one), then the
  /// resource itself.
  void SetName(const char* text) override;

  /// The owning definition (not counted), or null.
  QyDefNode* GetOwner() const { return m_pOwner; }
  /// Set by `QyDefNode::SetResource`.
  void SetOwner(QyDefNode* owner) { m_pOwner = owner; }

 private:
  QyDefNode* m_pOwner = nullptr;
};
