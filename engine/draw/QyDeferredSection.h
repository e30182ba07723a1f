#pragma once
// One captured draw: what a draw call needs, copied when a render node
// decides to draw (what many draws share is pointed at), drawn one frame
// later from a bucket.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector4.h"
#include "engine/draw/QyRenderParams.h"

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

class QySectionWithLights;

/// A deferred section. A new one is all zero (render parameters included:
/// no references, flags 0, no lights, ambient colour and multiplier zero)
/// with stream override -1, so a submitter always copies a render-parameters
/// block in. A copy copies every field and adds the render parameters' three
/// references anew; the render-node reference is added by
/// `QySgWindowBaseNode::AddDeferredSection`, not by a copy.
///
/// What many draws share is pointed at, not copied: the camera's world
/// matrix and the light records. A section being filled points at the
/// render state's camera matrix and at light records of its own
/// (`QySectionWithLights`); a bucket keeps one copy of each camera matrix
/// and the records in use of each section it records, and points its
/// records at them until it is emptied. A new section points at none: its
/// camera matrix reads as zero, and it has no valid lights. A copy
/// (construction) points at what its source points at; an assignment keeps
/// the records it points at and copies those in use into them.
///
/// A section starts on a cache line and fills whole ones: a frame writes
/// and reads back thousands, each touching no line of another.
class alignas(64) QyDeferredSection : public QyBaseDefferedRenderCommand {
 public:
  static constexpr std::uint32_t MORPH_TARGETS = 8;

  QyDeferredSection();
  QyDeferredSection(const QyDeferredSection&) = default;
  /// A copy of a section that is about to go would point at its light
  /// records after they are gone.
  QyDeferredSection(QySectionWithLights&&) = delete;
  QyDeferredSection& operator=(const QyDeferredSection&) = default;
  ~QyDeferredSection() override = default;

  float GetSortValue() const override { return m_fSortValue; }

  /// Releases the render parameters' references and the render node's
  /// (after drawing or when a bucket is emptied).
  void ReleaseAll();

  /// The camera's world matrix (the view's inverse), zero when none is
  /// pointed at.
  const QyMatrix44& GetViewInverse() const;

  QyMatrix44 m_matWVP;
  QyMatrix44 m_WorldIT;
  QyMatrix44 m_matW;
  QyVector4 m_ProjectionVector;
  QyVector4 m_eyePos;
  /// The camera's world matrix (not owned), or null; see the class.
  const QyMatrix44* m_pViewI = nullptr;
  /// The submitting node; a reference is held from submission to drawing.
  QyNodeBase* m_pRenderNode = nullptr;
  /// The geometry (not counted).
  const QyRenderStreamSet* m_pStreamSet = nullptr;
  QySectionRenderParams m_RenderParams;
  std::int32_t m_iStreamOverride = -1;
  std::uint16_t m_usMorphCount = 0;
  std::uint16_t m_ausMorphIndices[MORPH_TARGETS] = {};
  float m_afMorphWeights[MORPH_TARGETS] = {};
  /// The drawable part (not counted); none draws nothing.
  const QyMeshPart* m_pMeshPart = nullptr;
  float m_fSortValue = 0.0f;
  QyVector4 m_FogConstants;
  QyVector4 m_Ps_FogColour;
  std::uint32_t m_uiSecondFlags = 0;
};

/// A section keeping light records of its own, which its render parameters
/// point at: a section being filled before it is recorded. A copy points at
/// its own records, into which those in use are copied.
class QySectionWithLights : public QyDeferredSection {
 public:
  QySectionWithLights() { m_RenderParams.m_aLights = m_aOwnLights; }
  explicit QySectionWithLights(const QyDeferredSection& from) : QySectionWithLights() {
    QyDeferredSection::operator=(from);
  }
  QySectionWithLights(const QySectionWithLights& from)
      : QySectionWithLights(static_cast<const QyDeferredSection&>(from)) {}
  QySectionWithLights& operator=(const QyDeferredSection& from) {
    QyDeferredSection::operator=(from);
    return *this;
  }
  QySectionWithLights& operator=(const QySectionWithLights& from) {
    if (this != &from) QyDeferredSection::operator=(from);
    return *this;
  }
  ~QySectionWithLights() override = default;

 private:
  QyShadowLightRecord m_aOwnLights[QySectionRenderParams::LIGHT_RECORDS];
};

/// An object whose after-draw operation runs right after a section that
/// names it is drawn.
class QyAfterDrawObject {
 public:
  virtual ~QyAfterDrawObject() = default;
  virtual void AfterDraw(const QyDeferredSection& section) = 0;
};
