#pragma once
// The runtime death trigger particle node.

#include <cstdint>
#include <string>

#include "engine/common/QyString.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QySgBasicParticleNode.h"

struct QySgBasicParticle;

/// The runtime node of death-trigger particles: basic particles in the
/// system's death-trigger pool. When one of them is removed, the transform
/// nodes named "TriggerNode1" .. "TriggerNode5" are placed at its position
/// (with "PlaceTriggerNode" exactly 1), triggered and (with
/// "UpdateTriggerNode") updated. The nodes found are held by counted
/// references, looked up again while a name finds nothing. Main thread only.
class QySgDeathTriggerParticleNode : public QySgBasicParticleNode {
 public:
  static constexpr int TRIGGERS = 5;

  /// An object with the identity of its class's descriptor.
  QySgDeathTriggerParticleNode();

  /// "PlaceTriggerNode", "UpdateTriggerNode", "TriggerNode1" ..
  /// "TriggerNode5" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgDeathTriggerParticleNode);

  /// The five nodes let go and looked up afresh; 1.
  int PostCreate() override;
  /// The five nodes let go and looked up afresh, then the particle type's
  /// reset.
  int Reset() override;
  /// Lets the five nodes go.
  void OnRelease() override;
  /// Lets the five nodes go (they may hold this node in turn: its own
  /// system or emitter), then leaves the scene as any node.
  int Detach() override;
  /// As the basic type, into the death-trigger pool, ending with
  /// `InitTriggerParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The basic set-up; nothing else.
  virtual void InitTriggerParticle(QySgBasicParticle* record);

  /// The node of trigger `index` (0 to 4): looked up by exact name while
  /// none is held and the name is given, held only when it is a transform
  /// node; none for another index.
  QyNodePtr GetTriggerNode(int index);
  /// Places, triggers and updates the five nodes for a particle removed at
  /// `position`.
  void FireTriggers(const QyVector3& position);

  std::uint32_t m_uiPlaceTriggerNode = 1;
  std::uint32_t m_uiUpdateTriggerNode = 0;
  QyString m_strTriggerNodes[TRIGGERS];

 private:
  void ResolveAll();

  QyNodePtr m_aTriggerNodes[TRIGGERS];
  // A name that found no transform node is looked up again only once the
  // runtime nodes or their names may have changed (`QyApp::GetSgNamingVersion`)
  // or the name itself has: what the last lookup found nothing for.
  struct Miss {
    bool valid = false;
    std::uint32_t version = 0;
    std::string name;
  };
  Miss m_aMisses[TRIGGERS];
};
