#pragma once
// The effect placer: moves a named node to one of its children's places.

#include "engine/common/QyString.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

/// Moves the transform node named "NodeToPlace" (held with a reference) to
/// the local translation of one of its own children, picked at random, after
/// "InitialDelay", then every "Delay" + up to "DelayRandom" seconds (never
/// with a negative "Delay"), and at every Trigger. Main thread only.
class QySgSfxPlacer : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxPlacer();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSfxPlacer);

  /// Resolves the name and arms the countdown with "InitialDelay"; 1.
  int PostCreate() override;
  /// As `PostCreate`, then the node reset.
  int Reset() override;
  /// Counts down by the local delta; at 0 or below re-arms and places.
  void Update() override;
  /// Places, then sets Enabled, ActiveRender and ActiveUpdate; 1.
  int Trigger() override;
  /// Lets the held node go.
  void OnRelease() override;

  /// Holds the transform node named "NodeToPlace" (an unknown name or a
  /// node of another kind keeps the previous one; an empty name drops it).
  void ResolveNodeToPlace();
  /// Copies a random child's local translation into the held node's local
  /// matrix; nothing without a held node or children.
  void Place();

  QySgNode* GetHeldNode() const { return static_cast<QySgNode*>(m_pNode.Get()); }
  float GetCountdown() const { return m_fCountdown; }

  QyString m_strNodeToPlace;
  float m_fInitialDelay = 0.0f;
  float m_fDelay = 0.0f;
  float m_fDelayRandom = 0.0f;

 private:
  float m_fCountdown = 0.0f;
  QyNodePtr m_pNode;
};
