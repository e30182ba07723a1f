#pragma once
// The chunk header of a data package from which a render target definition is built.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/draw/QyRenderParams.h"
#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/scene/QyDefEntityNode.h"

class QyByteReader;

/// The fields that the headers of render-to-texture definitions (render
/// targets, projectors, reflectors, cube maps) store after the common part:
/// the transform word at 88, the local matrix at 92, the horizontal and
/// vertical field of view at 160 and 164 (degrees, default 90), the near and
/// far plane at 168 and 172 (0.01, 1000), the render block at 176 and the
/// fog at 208 (near, far, min, max, colour), in a block of 240 bytes.
struct QyStoredTargetView {
  enum StoredOffset : std::uint32_t {
    STORED_TRANSFORM_WORD = 88,
    STORED_MATRIX = 92,
    STORED_VIEW = 160,
    STORED_RENDER_BLOCK = 176,
    STORED_FOG = 208,
    /// Size of the stored fields with the common part.
    STORED_SIZE = 240,
  };

  /// Reads the fields of the header at `offset`; false when the 240 bytes
  /// do not fit.
  bool Load(const QyByteReader& bytes, std::uint32_t offset);
  /// Gives `definition` the render block (with its node reference), fog,
  /// transform word and local matrix.
  void ApplyTo(QyDefEntityNode& definition) const;

  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_mLocal;
  QyDefViewSettings m_View;
  /// Its node reference is released with the header.
  QyDefRenderParams m_RenderBlock;
  QyEntityFog m_Fog;
};

/// The chunk header of a render-target node ("QTDH", 240 bytes; the fields
/// of `QyStoredTargetView`). Its definition is a `QyDefRenderTargetNode`
/// with the header's flag masks added, its names, matrix, render block, fog
/// and view. Main thread only.
class QyDefRenderTargetHeader : public QyChunkHeaderBase {
 public:
  QyDefRenderTargetHeader() = default;

  /// Registered with tag "QTDH", instance size 240, the entity manager.
  QY_DECLARE_CLASS(QyDefRenderTargetHeader);

  /// The common part, then the render target's fields; false when the
  /// header does not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefRenderTargetNode` (see the class comment).
  void CreateDefNode() override;

  /// The stored fields, also set by code that builds a header in memory.
  QyStoredTargetView m_Stored;
};
