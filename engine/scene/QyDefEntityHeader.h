#pragma once
// The chunk header of a data package from which an entity definition is built.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/draw/QyRenderParams.h"
#include "engine/scene/QyDefEntityNode.h"

/// The chunk header of an entity ("QEDH", 240 bytes): after the common part,
/// the transform word at 88, the local matrix at 92 (16 floats, row by row),
/// the animation channel at 156, the instance flag word at 160, the entity
/// flags at 164, the render block at 168 (id, four values, flags, a node
/// slot, a word), the fog at 200 (near, far, min, max, colour) and a word of
/// the transform part at 232.
///
/// Its definition loses Enabled, ActiveRender and ActiveUpdate (0x181) before
/// the header's base-flag mask is added, and the five low bits of its second
/// flag word are replaced by the header's; the mesh resource is attached
/// afterwards by the package loader. Main thread only.
class QyDefEntityHeader : public QyChunkHeaderBase {
 public:
  enum StoredEntityOffset : std::uint32_t {
    STORED_TRANSFORM_WORD = 88,
    STORED_MATRIX = 92,
    STORED_CHANNEL = 156,
    STORED_INSTANCE_FLAGS = 160,
    STORED_ENTITY_FLAGS = 164,
    STORED_RENDER_BLOCK = 168,
    STORED_FOG = 200,
    STORED_EXTRA_WORD = 232,
    /// Size of the stored header.
    STORED_ENTITY_SIZE = 240,
  };

  QyDefEntityHeader() = default;

  /// Registered with tag "QEDH", instance size 240, the entity manager.
  QY_DECLARE_CLASS(QyDefEntityHeader);

  /// The common part, then the entity's fields; false when the header does
  /// not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefEntityNode` (see the class comment) appended to the entity
  /// manager's definitions, with the header's names, render block, fog,
  /// transform and flags.
  void CreateDefNode() override;

  // The stored fields, also set by code that builds a header in memory.
  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_mLocal;
  std::int32_t m_iChannel = -1;
  std::uint32_t m_uiInstanceFlags = 0;
  std::uint32_t m_uiEntityFlags = 0;
  QyDefRenderParams m_RenderBlock;
  QyEntityFog m_Fog;
  std::uint32_t m_uiExtraWord = 0;
};
