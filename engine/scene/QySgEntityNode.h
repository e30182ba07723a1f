#pragma once
// The runtime node of an entity (a drawn, possibly animated model).

#include <cstdint>

#include "engine/common/QyBounds.h"
#include "engine/common/QyMatrix44.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QySgRenderNode.h"

class QyDefEntityNode;
class QyDeferredSection;
class QyResEntityBase;
class QySgAnimatorNode;

/// A placed entity (class tag "QSEN", owned by the entity manager): an
/// instance of a `QyDefEntityNode`, whose resource draws it. Its render
/// parameters carry the render-stream override the face animator attaches
/// (first reference), the fog copied from the definition, and the light
/// records and ambient colour of the per-entity light selection.
///
/// The draw matrix of its geometry, and of its bounds, is chosen in this
/// order: the animator's root world matrix for a skinned resource with an
/// animator link; the world matrix of the followed channel when there is an
/// animator link and the channel is one of the animator's transform
/// channels (any other channel counts as none); else the node's own matrix.
/// A skinned resource with an animator gives the draw its bone palette: the
/// animator's transform channels, each bone's skinning matrix in the space
/// of that draw matrix.
/// Main thread only.
class QySgEntityNode : public QySgRenderNode, public QyBoneSource {
 public:
  /// An entity with the identity of its class's descriptor and no
  /// animator.
  QySgEntityNode();
  ~QySgEntityNode() override;

  /// Registered with tag "QSEN", the entity manager; its icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgEntityNode);

  /// "ColourMulA": the alpha of the entity's colour multiplier.
  float GetColourMulA() const { return m_fColourMulA; }
  void SetColourMulA(float alpha) { m_fColourMulA = alpha; }

  /// While the node is enabled: its label "(name), x, y, z" at its world
  /// position (colour 0x4F5F5F7F) and its axes (length 0.2), then the
  /// resource's debug drawing with this node as the instance drawn.
  void DebugRender() override;
  /// "QySgEntityNode:\n", then what is missing ("Missing Def!:" or "Missing
  /// Res!:") or the lighting and resource flags (see the source).
  QyString GetDebugText() override;
  /// Draws the node: nothing without definition or resource; the render-
  /// stream override's cursor back to its start; in a reflection window (the
  /// window being recorded has window word 0x80) only
  /// a resource marked ReflectionRender draws; then the node render step
  /// (shared draw matrices, the definition's and so the resource's Render).
  void Render() override;
  /// Hands the shadow manager this frame's world matrix (resource flag 0x40)
  /// and joins its casters (ProjectedShadowCast, 0x8).
  void Update() override;
  /// The entity's world bounds: the resource's bounds record with its world
  /// box recomputed by the draw matrix (the node's local matrix in place of
  /// its world matrix); 1, or 0 without definition or resource (`bounds`
  /// unchanged).
  int GetBounds(QyBounds& bounds) override;
  /// 1 when the world bounds exist and hold the point, faces included.
  int ContainsPoint(const QyVector3& point) override;

  /// The entity's world bounds (`GetBounds`).
  int GetWorldBounds(QyBounds& bounds) { return GetBounds(bounds); }

  // --- Lights (the per-entity light selection fills them) ---------------------------------

  /// Copies the node's ambient colour and light records into `section`,
  /// grouped by type (directional, point, spot, radial, each in held order),
  /// with the counts per type (4 bits each) and the total (bits 16-19). The
  /// number of records copied (none into a section pointing at no records).
  std::uint32_t CopyLightsToSection(QyDeferredSection& section) const;
  /// After each light selection: the ambient colour moves towards the
  /// selection's sum, visible chosen lights join the node's records (at most
  /// three), and every record fades in or out by the scene frame time over
  /// half a second (at once while the clock stands still; an instant light
  /// goes the frame it leaves the selection). Records are identified by
  /// their light; a record whose weight falls below 0 is dropped.
  void UpdateRuntimeLights();

  // --- Links ----------------------------------------------------------------------------------

  /// The definition as an entity definition, or null.
  QyDefEntityNode* GetEntityDefinition() const;
  /// The resource of the node's definition, or null.
  QyResEntityBase* GetResource() const;
  /// The animator that drives the entity (its animator link, when that is a
  /// `QySgAnimatorNode`), or null. The animator's arrays are the entity's
  /// animation state, which saved games copy as they are.
  QySgAnimatorNode* GetAnimatorNode() const;
  /// The animator channel whose matrix places the geometry: the channel
  /// index when there is an animator and it names one of its transform
  /// channels, else -1.
  std::int32_t GetDrawChannel() const;

  // --- Skinning ---------------------------------------------------------------------------------

  /// The animator's transform channels for a skinned resource with an
  /// animator; else 0, and the draw sends no palette.
  std::uint32_t GetBoneCount() const override;
  /// The bone's inverse bind x model-space matrix of frame copy `frame`
  /// (0 or 1), relative to the root channel's (the space the mesh is drawn
  /// in, with the root's world matrix); the identity for no such bone or
  /// without animation data.
  QyMatrix44 GetSkinMatrix(std::uint32_t bone, std::uint32_t frame) const override;

 private:
  // The alpha of the colour multiplier.
  float m_fColourMulA = 1.0f;
};
