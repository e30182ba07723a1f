#pragma once
// The projector manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"

class QyDeferredSection;
class QySgNode;

/// Owns the projectors and the stack of projectors active while a node draws. One static object, made by the
/// engine's bootstrap; the first one made is the one `Find` answers. Its Init names it "QyProjectorManager"
/// and lists its classes.
///
/// So far it carries its place in the manager order, its class registration, its class list and the
/// projector stack that drawn nodes push their projectors onto around their subtree; the rest comes with the
/// renderer. Main thread only.
class QyProjectorManager : public QyManagerBase {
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
  void PushProjectors(QySgNode* node);
  /// Restores the stack top saved in `node`.
  void PopProjectors(QySgNode* node);
  /// An entity's section, right after it went to its own bucket: one
  /// projected copy per active projector when the section's mesh receives
  /// projections. Until the projectors draw there are no copies to make.
  virtual void SubmitProjectedSections(const QyDeferredSection& /*section*/) {}
  std::uint32_t GetActiveProjectorCount() const { return m_uiActiveCount; }
  QySgNode* GetActiveProjector(std::uint32_t index) const {
    return index < m_uiActiveCount ? m_apActive[index] : nullptr;
  }

 private:
  static QyProjectorManager* ms_pInstance;
  QySgNode* m_apActive[MAX_ACTIVE_PROJECTORS] = {};
  std::uint32_t m_uiActiveCount = 0;
};
