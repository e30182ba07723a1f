#pragma once
// The runtime lightning effect node.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/effects/QySfxLightningBolt.h"

class QyDefSfxLightningNode;

/// One bolt between two points of the scene, struck anew at each `Strike`,
/// shown for "StrikeLength" seconds with its flashes and fade, then hidden
/// for the delay; repeats by itself with "StrikeRepeat". The start and end
/// come from named nodes, else the first two children, else the attributes.
/// The named nodes (start, end, trigger) are held with counted references.
/// Main thread only.
class QySgSfxLightningNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgSfxLightningNode();
  ~QySgSfxLightningNode() override;

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSfxLightningNode);

  /// Runs `Setup`; 1.
  int PostCreate() override;
  /// The transform reset; clock, brightness and strike cleared, the bolt
  /// freed, the named nodes let go, then `Setup` again.
  int Reset() override;
  /// Advances the strike clock (not while the scene is paused) and trembles
  /// the bolt.
  void Update() override;
  /// Draws the bolt while a strike is shown.
  void Render() override;
  void DebugRender() override {}
  /// Sets Enabled, ActiveRender and ActiveUpdate, then `Strike` unless
  /// this node's own strike is triggering its chain (so bolts naming each
  /// other strike once per trigger); 1.
  int Trigger() override;
  /// Lets the named nodes go.
  void OnRelease() override;
  /// Lets the named nodes go (they may name this node back), then the
  /// tree's destroy.
  int Destroy(int withChildren) override;

  /// Sizes the bolt, takes the colours, thickness and jitter, draws the
  /// first delay and resolves the names; 0 when already set up.
  virtual int Setup();
  /// A new bolt: the trigger node triggered (a node naming this one
  /// triggers nothing back), the clock restarted, new end points and a new
  /// delay. Nothing when called again while its trigger node is triggered.
  virtual void Strike();

  bool IsStriking() const { return m_bStriking; }
  bool IsSetUp() const { return m_bSetUp; }
  float GetBrightness() const { return m_fBrightness; }
  float GetTime() const { return m_fTime; }
  float GetDelay() const { return m_fDelay; }
  const QySfxLightningBolt& GetBolt() const { return m_Bolt; }
  QySfxLightningBolt& GetBolt() { return m_Bolt; }
  QyNodeBase* GetStartNode() const { return m_pStartNode.Get(); }
  QyNodeBase* GetEndNode() const { return m_pEndNode.Get(); }
  QyNodeBase* GetTriggerNode() const { return m_pTriggerNode.Get(); }
  /// The start and end of the last strike, in world space.
  const QyVector3& GetStrikeStart() const { return m_StrikeStart; }
  const QyVector3& GetStrikeEnd() const { return m_StrikeEnd; }

  std::uint32_t m_uiNodeSpace = 1;
  QyVector3 m_StartPoint;
  QyVector3 m_EndPoint;
  QyString m_strUidStart;
  QyString m_strUidEnd;
  QyString m_strTriggerUid;

 protected:
  /// The definition as a lightning definition, or null.
  QyDefSfxLightningNode* GetLightningDef() const;
  /// The active camera's world matrix (the debug camera's without one);
  /// false without either.
  static bool CameraMatrix(QyMatrix44& out);
  /// The definition's material, looked up and stored on first use.
  static QyNodeBase* Material(QyDefSfxLightningNode& definition);
  /// A new delay: (rand % 1000) / 1000 x "StrikedelayRandom" + "StrikeDelay".
  static float NewDelay(const QyDefSfxLightningNode& definition);
  void ResolveEndNodes();
  void ResolveTriggerNode();

  bool m_bStriking = false;
  bool m_bSetUp = false;
  bool m_bInStrike = false;
  float m_fBrightness = 0.0f;
  QySfxLightningBolt m_Bolt;
  QyNodePtr m_pStartNode;
  QyNodePtr m_pEndNode;
  float m_fTime = 0.0f;
  float m_fDelay = 0.0f;
  QyNodePtr m_pTriggerNode;
  QyVector3 m_StrikeStart;
  QyVector3 m_StrikeEnd;
};
