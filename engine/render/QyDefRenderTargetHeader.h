#pragma once
// The chunk header of a data package from which a render target definition is built.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/render/QyRenderParams.h"
#include "engine/scene/QyDefEntityNode.h"

/// The chunk header of a render-target node ("QTDH", 240 bytes): after the
/// common part, the transform word at 88, the local matrix at 92, the
/// horizontal and vertical field of view at 160 and 164 (degrees, default
/// 90), the near and far plane at 168 and 172 (0.01, 1000), the render block
/// at 176 and the fog at 208 (near, far, min, max, colour). Its definition is
/// a `QyDefRenderTargetNode` with the header's flag masks added, its names,
/// matrix, render block, fog and view. Main thread only.
class QyDefRenderTargetHeader : public QyChunkHeaderBase {
 public:
  enum StoredRenderTargetOffset : std::uint32_t {
    STORED_TRANSFORM_WORD = 88,
    STORED_MATRIX = 92,
    STORED_VIEW = 160,
    STORED_RENDER_BLOCK = 176,
    STORED_FOG = 208,
    /// Size of the stored header.
    STORED_RENDER_TARGET_SIZE = 240,
  };

  QyDefRenderTargetHeader() = default;

  /// Registered with tag "QTDH", instance size 240, the entity manager.
  QY_DECLARE_CLASS(QyDefRenderTargetHeader);

  /// The common part, then the render target's fields; false when the
  /// header does not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefRenderTargetNode` (see the class comment).
  void CreateDefNode() override;

  // The stored fields, also set by code that builds a header in memory.
  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_mLocal;
  float m_fHorizontalFov = 90.0f;
  float m_fVerticalFov = 90.0f;
  float m_fNear = 0.01f;
  float m_fFar = 1000.0f;
  /// Its node reference is released with the header.
  QyDefRenderParams m_RenderBlock;
  QyEntityFog m_Fog;
};
