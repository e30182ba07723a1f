#pragma once
// The projector manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/draw/QyProjectorStack.h"

class QyDeferredSection;
class QyNodeBase;
class QySgEntityNode;
class QySgNode;

/// Owns the projectors and the stack of projectors active while a node draws. One static object, made by the
/// engine's bootstrap; the first one made is the one `Find` answers. Its Init names it "QyProjectorManager"
/// and lists its classes.
///
/// Drawn nodes push their projectors onto its stack around their subtree;
/// every entity section drawn meanwhile whose mesh receives projections
/// gets one projected copy per stacked projector, in layer 7. The stack is
/// empty between frames. Main thread only.
class QyProjectorManager : public QyManagerBase, public QyProjectorStack {
 public:
  QyProjectorManager();
  ~QyProjectorManager() override;

  /// The projector manager, or null.
  static QyProjectorManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyProjectorManager);

  /// Names the manager and lists its classes; 1.
  int Init() override;

  /// Room of the projector stack.
  static constexpr std::uint32_t MAX_ACTIVE_PROJECTORS = 128;
  /// Saves the stack top in `node` (its projector stack mark), then pushes
  /// each of the node's listed projectors whose enabled flag (base flag 0x1)
  /// is set; projectors beyond a full stack are ignored.
  void PushProjectors(QySgNode* node) override;
  /// Restores the stack top saved in `node`.
  void PopProjectors(QySgNode* node) override;
  /// Layer of the projected copies.
  static constexpr std::uint32_t PROJECTION_LAYER = 7;
  /// An entity's section, right after it went to its own bucket: when the
  /// stack holds projectors and the section's mesh receives projections
  /// (resource flag 0x20), one copy per stacked projector, bottom to top,
  /// into layer 7 of the window being recorded: world matrix field = the
  /// transpose of (source node's world matrix x the projector's texture
  /// matrix); a temporary material with the projector material's shader
  /// key, state word (`BlendFunc` 3) and constant alpha, key word 0 keeping
  /// bit 0 with generator 6, and one stage with the projector material's
  /// first stage word and texture; colour multiplier (0.075, 0.125, 0.075,
  /// 1), addend 0; projection vector = the centre of the source node's world
  /// box in the drawn node's object space, w 0; no light records. A
  /// projector without material or texture adds nothing.
  void SubmitProjectedSections(const QyDeferredSection& section) override;
  std::uint32_t GetActiveProjectorCount() const { return m_uiActiveCount; }
  QySgNode* GetActiveProjector(std::uint32_t index) const {
    return index < m_uiActiveCount ? m_apActive[index] : nullptr;
  }

 private:
  // The last section's node as a receiving entity (null when it is none),
  // kept while `QyManagerBase::GetSgDefinitionVersion` and the stack stay
  // the same.
  struct SourceDecision {
    bool valid = false;
    const QyNodeBase* renderNode = nullptr;
    std::uint32_t version = 0;
    QySgEntityNode* receiver = nullptr;
  };

  // The section's copies once the quick test let it through: the decision
  // made again when stale (`version` the definition version now), then a
  // copy per projector for a receiving node.
  void SubmitToProjectors(const QyDeferredSection& section, std::uint32_t version);

  static QyProjectorManager* ms_pInstance;
  QySgNode* m_apActive[MAX_ACTIVE_PROJECTORS] = {};
  std::uint32_t m_uiActiveCount = 0;
  SourceDecision m_LastSource;
};
