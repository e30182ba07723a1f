#pragma once
// One captured draw: everything a draw call needs, copied by value when a
// render node decides to draw, drawn one frame later from a bucket.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector4.h"
#include "engine/render/QyRenderParams.h"

class QyMeshPart;
class QyNodeBase;
struct QyRenderStreamSet;

/// The interface of a deferred render command.
class QyBaseDefferedRenderCommand {
 public:
  virtual ~QyBaseDefferedRenderCommand() = default;
  /// Empty.
  virtual void OnExecute() {}
  /// 0.0.
  virtual float GetSortValue() const { return 0.0f; }

 protected:
  QyBaseDefferedRenderCommand() = default;
  QyBaseDefferedRenderCommand(const QyBaseDefferedRenderCommand&) = default;
  QyBaseDefferedRenderCommand& operator=(const QyBaseDefferedRenderCommand&) = default;
};

/// A deferred section. A new one is all zero (render parameters included:
/// no references, flags 0, no lights, ambient colour and multiplier zero)
/// with stream override -1, so a submitter always copies a render-parameters
/// block in. A copy copies every field and adds the render parameters' three
/// references anew; the render-node reference is added by
/// `QySgWindowBaseNode::AddDeferredSection`, not by a copy.
class QyDeferredSection : public QyBaseDefferedRenderCommand {
 public:
  static constexpr std::uint32_t MORPH_TARGETS = 8;

  QyDeferredSection();
  QyDeferredSection(const QyDeferredSection&) = default;
  QyDeferredSection& operator=(const QyDeferredSection&) = default;
  ~QyDeferredSection() override = default;

  float GetSortValue() const override { return m_fSortValue; }

  /// Releases the render parameters' references and the render node's
  /// (after drawing or when a bucket is emptied).
  void ReleaseAll();

  QyMatrix44 m_matWVP;
  QyMatrix44 m_WorldIT;
  QyMatrix44 m_ViewI;
  QyMatrix44 m_matW;
  QyVector4 m_ProjectionVector;
  QyVector4 m_eyePos;
  /// The submitting node; a reference is held from submission to drawing.
  QyNodeBase* m_pRenderNode = nullptr;
  std::uint32_t m_uiReserved0 = 0;
  /// The geometry (not counted).
  const QyRenderStreamSet* m_pStreamSet = nullptr;
  QySectionRenderParams m_RenderParams;
  std::int32_t m_iStreamOverride = -1;
  std::uint16_t m_usMorphCount = 0;
  std::uint16_t m_ausMorphIndices[MORPH_TARGETS] = {};
  float m_afMorphWeights[MORPH_TARGETS] = {};
  /// The drawable part (not counted); none draws nothing.
  const QyMeshPart* m_pMeshPart = nullptr;
  std::uint32_t m_uiReserved1 = 0;
  float m_fSortValue = 0.0f;
  QyVector4 m_FogConstants;
  QyVector4 m_Ps_FogColour;
  std::uint32_t m_uiSecondFlags = 0;
};

/// An object whose after-draw operation runs right after a section that
/// names it is drawn.
class QyAfterDrawObject {
 public:
  virtual ~QyAfterDrawObject() = default;
  virtual void AfterDraw(const QyDeferredSection& section) = 0;
};
