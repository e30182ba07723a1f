#pragma once
// The runtime audio director.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

class QyDefDirectorNode;

/// Director flags ("m_uiFlags").
enum : std::uint32_t {
  QY_DIRFLAG_AUTORETRIGGER = 1u << 0,
  QY_DIRFLAG_FIRSTACTIVATION = 1u << 2,
  QY_DIRFLAG_INITDELAYFROMDEF = 1u << 3,
  QY_DIRFLAG_DELAYFROMDEFRANGE = 1u << 4,
  QY_DIRFLAG_WAITFORCHILD = 1u << 5,
  QY_DIRFLAG_RESETTRIGGERLIMIT = 1u << 6,
  QY_DIRFLAG_DEFAULT = 0x64,
};

/// Director states ("CurrentState").
enum : std::uint32_t {
  QY_SGDIR_SUSPENDED = 0,
  QY_SGDIR_WAITINGTOACTIVATE = 1,
  QY_SGDIR_TRIGGERCONDITIONSNOTMET = 2,
  QY_SGDIR_WAITINGFORDELAY = 3,
  QY_SGDIR_ACTIVE = 4,
  QY_SGDIR_INACTIVE = 5,
};

/// The runtime audio director: when the listener is in range (or in its
/// parent's volume) and after its delay, it triggers its children all at
/// once, in order, back and forth or at random, and retriggers up to a
/// limit. The child it triggered last is its current sound (counted). Main
/// thread only.
///
/// A lone child under the random method is picked every other try (the
/// random index 1 names no child; the director tries again next frame).
class QySgDirectorNode : public QySgTransformNode {
 public:
  QySgDirectorNode();
  ~QySgDirectorNode() override;

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgDirectorNode);

  int Reset() override;
  void DebugRender() override;
  void Render() override {}
  void Update() override;
  /// Enables the director, waits to activate and runs Update twice; 1.
  int Trigger() override;
  int GetBounds(QyBounds& bounds) override;

  /// Triggers the next child by the schedule method; 1 when one was triggered.
  int ActivateNextChild();

  /// The sound node chosen last, or null.
  QySgNode* GetCurrentSound() const { return static_cast<QySgNode*>(m_ptrCurrentSound.Get()); }
  /// Holds `sound` (null clears) as the current sound node.
  void SetCurrentSound(QySgNode* sound) { m_ptrCurrentSound.Reset(sound); }

  QyDefDirectorNode* GetDirectorDefinition() const;

  std::uint32_t m_uiFlags = QY_DIRFLAG_DEFAULT;
  std::uint32_t m_uiState = QY_SGDIR_WAITINGTOACTIVATE;
  std::uint32_t m_uiTriggerCount = 0;
  float m_fTriggerDelay = 0.0f;
  float m_fCurrentActiveRadius = 0.0f;
  std::uint32_t m_uiRandomIndex = 0;
  std::uint32_t m_uiDirection = 0;
  float m_fMaxDistMul = 1.0f;
  std::uint32_t m_uiTriggerLimit = 0;

 private:
  float UpdateActiveRadius();
  bool InRange();
  bool ParentContainsListener();
  void RandomiseDelay();

  QyNodePtr m_ptrCurrentSound;
};
