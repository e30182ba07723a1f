#pragma once
// The base of entity resources: bounds, the draw-node tree, the part chain,
// visibility and the submission of one deferred section per visible draw node.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/common/QyBounds.h"
#include "engine/common/QyFrustum.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyResNode.h"
#include "engine/draw/QyMeshPart.h"

class QyCameraView;
class QyDeferredSection;
class QySgNode;

/// Resource flags (the 16-bit word of an entity resource).
enum : std::uint16_t {
  /// Tested as a whole: an invisible world box draws nothing; runtime
  /// lighting is selected for the instance.
  QY_RESENTITY_WHOLE = 0x1,
  QY_RESENTITY_REFLECTION_RENDER = 0x2,
  QY_RESENTITY_RENDER_TARGET_RENDER = 0x4,
  QY_RESENTITY_SHADOW_CAST = 0x8,
  QY_RESENTITY_SHADOW_RECEIVE = 0x10,
  QY_RESENTITY_PROJECTOR_RECEIVE = 0x20,
  /// The instance hands its world matrix to the shadow manager.
  QY_RESENTITY_SHADOW_MATRIX = 0x40,
  /// Skinned: bounds follow the animator's root channel and every draw node
  /// is drawn.
  QY_RESENTITY_SKINNED = 0x100,
  /// Morph targets: the morph channels' weights go into each section.
  QY_RESENTITY_MORPH = 0x200,
  /// Dynamic vertex buffers (runtime geometry, rotating render streams).
  QY_RESENTITY_DYNAMIC = 0x800,
};

/// One node of an entity resource's draw tree: its bounds, its siblings and
/// children by index, and the primitive groups it draws (its mesh part: the
/// kind word is the draw node's flag word, bit 3 = bounds follow the
/// animator's root channel, bits 5-12 = render bucket).
struct QyEntityDrawNode : QyMeshPart {
  static constexpr std::uint16_t FLAG_ROOT_BOUNDS = 0x8;

  QyBounds m_Bounds;
  /// Next sibling and first child, -1 none.
  std::int16_t m_sNext = -1;
  std::int16_t m_sChild = -1;

  std::uint16_t GetFlags() const { return m_usKind; }
  std::uint32_t GetBucket() const { return (m_usKind >> 5) & 0xFFu; }
};

/// The base of entity resources. Holds the bounds record, the draw-node
/// tree and the part chain (each part a resource of its own, chained behind
/// the first); draws one instance per `Render` (the scene-graph manager's
/// current node is the instance). Main thread only.
class QyResEntityBase : public QyResNode {
 public:
  /// Visits `primitive` of `resource` with the caller's value.
  using PrimitiveCallback = void (*)(QyResEntityBase& resource, QyPrimitiveRun& primitive, void* user);

  /// An object with the identity of its class's descriptor.
  QyResEntityBase();
  ~QyResEntityBase() override;

  /// Registered by name only; never made by class.
  QY_DECLARE_UNCREATABLE_CLASS(QyResEntityBase);

  /// Draws the instance being drawn (`QySharedRenderState::m_pCurrentNode`):
  /// tests the part's bounds, walks the draw-node tree submitting one
  /// section per visible node, then draws the next part.
  void Render() override;
  /// Refreshes the world boxes of the visible draw nodes (submitting
  /// nothing), then the next part's.
  void DebugRender() override;

  /// Every primitive of every group of every draw node, depth first, no
  /// visibility test.
  virtual void ForEachPrimitive(PrimitiveCallback callback, void* user);
  /// Number of streams of a type (0 positions, 1 normals, 2 colours, 3
  /// texture coordinates, 4 index lists, 5 blend indices, 6 blend weights).
  virtual std::uint32_t GetStreamCount(std::uint32_t type) const = 0;
  /// Vertex count of every vertex stream.
  virtual std::uint32_t GetVertexCount() const = 0;

  /// One deferred section for draw node `index` of the instance being drawn,
  /// added to the current window's bucket (nothing for an index beyond the
  /// tree or a window-less draw).
  void SubmitDrawNode(std::uint32_t index);
  /// Whether this part's sections for the instance being drawn (`section`
  /// prepared for it) are offered for projected and shadow copies: false
  /// only when neither manager could copy them, with none of their flags
  /// (shadow casting or receiving, receiving projections) in this part nor
  /// in the instance's resource, the first part. The draw decides once per
  /// part and instance, so a section of a mesh without the flags costs one
  /// test.
  bool IsOfferedForCopies(const QyDeferredSection& section) const;
  /// Offers `section`, just added to its bucket, to the projector manager
  /// and then the shadow manager for their copies.
  static void OfferForCopies(const QyDeferredSection& section);
  /// Recomputes `bounds`' world box with the draw matrix of the instance
  /// being drawn and tests it against the view volume of the pass: inside an
  /// area pass any of the area's view volumes, else the active camera's. `root`
  /// asks for the animator's root channel (a skinned whole-resource test or a
  /// draw node with flag bit 3).
  bool IsDrawNodeVisible(QyBounds& bounds, bool root) const;
  /// The matrix the instance's geometry is drawn with: its world matrix, the
  /// animator's root world matrix (`root`), or that of its channel.
  static void GetDrawMatrix(const QySgNode* instance, bool root, QyMatrix44& out);

  // --- Fields ---------------------------------------------------------------------------

  std::uint16_t GetResourceFlags() const { return m_usFlags; }
  /// Changes what the copy managers read: noted in
  /// `QyManagerBase::GetSgDefinitionVersion`.
  void SetResourceFlags(std::uint16_t flags);
  bool IsSkinned() const { return (m_usFlags & QY_RESENTITY_SKINNED) != 0; }
  /// The bounds record (local box; the world box of the last test).
  QyBounds& GetBounds() { return m_Bounds; }
  const QyBounds& GetBounds() const { return m_Bounds; }
  std::uint32_t GetDrawNodeCount() const { return static_cast<std::uint32_t>(m_aDrawNodes.size()); }
  QyEntityDrawNode* GetDrawNode(std::uint32_t index) {
    return index < m_aDrawNodes.size() ? &m_aDrawNodes[index] : nullptr;
  }
  const std::vector<QyEntityDrawNode>& GetDrawNodes() const { return m_aDrawNodes; }
  /// For changing them: noted as a change in
  /// `QyManagerBase::GetSgDefinitionVersion`.
  std::vector<QyEntityDrawNode>& GetDrawNodes();
  /// Replaces the draw-node tree (runtime geometry); the walk's stack is
  /// sized for it. False, keeping no nodes, for a tree whose indices are out
  /// of range or that reaches a node twice.
  bool SetDrawNodes(std::vector<QyEntityDrawNode> nodes);
  /// Frees the draw-node array (a runtime definition's release).
  void ClearDrawNodes();
  std::uint32_t GetPartIndex() const { return m_uiPartIndex; }
  std::uint32_t GetFirstMorphChannel() const { return m_uiFirstMorphChannel; }
  std::uint32_t GetMorphChannelCount() const { return m_uiMorphChannelCount; }
  void SetMorphChannels(std::uint32_t first, std::uint32_t count) {
    m_uiFirstMorphChannel = first;
    m_uiMorphChannelCount = count;
  }
  /// The next part, or null.
  QyResEntityBase* GetNextPart() const { return static_cast<QyResEntityBase*>(m_ptrNext.Get()); }
  std::uint32_t GetWord84() const { return m_uiWord84; }

  /// Checks a draw-node tree: sibling and child indices in range, every node
  /// reached at most once from node 0. Gives the most pending indices its
  /// walk holds (for sizing the stack); false for a bad tree.
  static bool CheckDrawTree(const std::vector<QyEntityDrawNode>& nodes, std::uint32_t& deepest);

 protected:
  /// What one walk of the tree reads for every node: the instance's draw
  /// matrices and the view volume.
  struct WalkState {
    QyMatrix44 m_Draw;
    QyMatrix44 m_Root;
    const QyCameraView* m_pCamera = nullptr;
    /// Inside an area pass, the area's view volumes (tested in place of the
    /// camera's when there are any).
    std::span<const QyFrustum> m_AreaVolumes;
    bool m_bSectionReady = false;
    /// The prepared section is offered for copies (`IsOfferedForCopies`).
    bool m_bOffer = false;
  };
  // The draw matrices of the instance being drawn and the camera.
  static void BeginWalk(WalkState& walk);
  // Recomputes `bounds`' world box with the walk's matrix and tests it.
  static bool TestBounds(const WalkState& walk, QyBounds& bounds, bool root);
  // Walks the tree from node 0: submits (`submit`) or only refreshes bounds.
  void WalkDrawNodes(WalkState& walk, bool submit, bool descendInvisible);
  // Fills the section every draw node of this part shares for the instance
  // being drawn; false when nothing can be recorded (no instance or window).
  bool PrepareSection(QyDeferredSection& section) const;
  // Records draw node `index` from the prepared section, offering it for
  // copies when `offer`.
  void SubmitPrepared(QyDeferredSection& section, const QyCameraView* camera, std::uint32_t index,
                      bool offer);
  /// The device streams the sections of this resource draw from.
  virtual const QyRenderStreamSet* GetRenderStreamSet() const { return nullptr; }

  std::uint32_t m_uiWord84 = 0;
  std::uint32_t m_uiWord88 = 0;
  QyBounds m_Bounds;
  std::vector<QyEntityDrawNode> m_aDrawNodes;
  std::uint16_t m_usOwnsDrawNodes = 0;
  std::uint16_t m_usFlags = 0;
  std::uint32_t m_uiPartIndex = 0;
  std::uint32_t m_uiFirstMorphChannel = 0;
  std::uint32_t m_uiMorphChannelCount = 0;
  QyNodePtr m_ptrNext;
  std::uint32_t m_uiWord188 = 0;
  /// The walk's pending indices, sized when the tree is set.
  std::vector<std::int16_t> m_aWalkStack;
};
