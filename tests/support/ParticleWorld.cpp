/*
 * Builds particle systems from definitions, as opposed to placing records by hand, and steps them
 * by a chosen frame delta. MakeDefinitions links a system, an emitter and its types; the caller
 * may then change them before Instance creates the system. The ParticleScene accessors cast the
 * held nodes to their classes, so the instance side has something to return only after Instance.
 * Scenes and placed nodes stay in the fixture until TearDown.
 */
#include "tests/support/ParticleWorld.h"

#include "engine/common/QyRand.h"
#include "engine/core/QyNodeBase.h"
#include "engine/particles/QyDefBasicParticleNode.h"
#include "engine/particles/QyDefParticleEmitterExtendedNode.h"
#include "engine/particles/QyDefParticleEmitterNode.h"
#include "engine/particles/QyDefParticleEmitterRingNode.h"
#include "engine/particles/QyDefParticleSystemNode.h"
#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QySgBasicParticleNode.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyWindowManagerBase.h"

QyDefParticleSystemNode* ParticleScene::SystemDef() const {
  return static_cast<QyDefParticleSystemNode*>(systemDef.Get());
}
QyDefParticleEmitterNode* ParticleScene::EmitterDef() const {
  return static_cast<QyDefParticleEmitterNode*>(emitterDef.Get());
}
QyDefStaticParticleNode* ParticleScene::TypeDef(std::size_t i) const {
  // An index past the last type throws, as at() checks the range.
  return static_cast<QyDefStaticParticleNode*>(typeDefs.at(i).Get());
}
QySgParticleSystemNode* ParticleScene::System() const {
  return static_cast<QySgParticleSystemNode*>(system.Get());
}
// Each scene's definition has a single emitter, so the first instance is the one wanted. Null
// before the system is instanced or while it has no emitters.
QySgParticleEmitterNode* ParticleScene::Emitter() const {
  QySgParticleSystemNode* made = System();
  if (!made || made->GetEmitters().GetCount() == 0) return nullptr;
  return static_cast<QySgParticleEmitterNode*>(made->GetEmitters()[0]);
}
// Null without an emitter; otherwise i must be below the number of types the emitter has.
QySgStaticParticleNode* ParticleScene::Type(std::size_t i) const {
  QySgParticleEmitterNode* emitter = Emitter();
  return emitter
             ? static_cast<QySgStaticParticleNode*>(emitter->GetParticleTypes()[static_cast<std::int32_t>(i)])
             : nullptr;
}
QyParticleContainerStatic* ParticleScene::StaticPool() const {
  // Needs an instanced system, since the pool is looked up there by its registry index.
  return static_cast<QyParticleContainerStatic*>(
      System()->GetPool(QyParticleContainerStatic::GetStaticIndex()));
}

QyDefBasicParticleNode* ParticleScene::BasicDef(std::size_t i) const {
  // Valid only for scenes made by BuildBasic, because the cast doesn't check the class.
  return static_cast<QyDefBasicParticleNode*>(typeDefs.at(i).Get());
}
QySgBasicParticleNode* ParticleScene::BasicType(std::size_t i) const {
  return static_cast<QySgBasicParticleNode*>(Type(i));
}
QyParticleContainerBasic* ParticleScene::BasicPool() const {
  return static_cast<QyParticleContainerBasic*>(System()->GetPool(QyParticleContainerBasic::GetBasicIndex()));
}

void ParticleWorld::SetUp() {
  RenderQuadWorld::SetUp();
  // A fixed seed gives each test the same random sequence, whatever ran before it.
  QySRand(1);
  // Build returns references into this vector. Room for eight scenes keeps them valid; a ninth
  // would move the elements and leave earlier references dangling.
  m_scenes.reserve(8);
}

void ParticleWorld::TearDown() {
  // Placed nodes may hang under a scene's nodes, so they are detached first.
  for (QyNodePtr& node : m_placed) static_cast<QySgNode*>(node.Get())->Detach();
  m_placed.clear();
  for (ParticleScene& made : m_scenes) {
    // Instances go before the definitions they were made from. The system is null if it was never
    // instanced.
    if (QySgParticleSystemNode* system = made.System()) system->Detach();
    made.system.Release();
    if (made.systemDef) made.systemDef->Detach();
  }
  m_scenes.clear();
  // Undoes the delta left in shared state by Step.
  QyWindowManagerBase::SetFrameDelta(0.0f);
  RenderQuadWorld::TearDown();
}

// Returns null, and holds nothing, when the definition makes no instance.
QySgNode* ParticleWorld::Place(QyDefNode* definition, QySgNode* parent, const char* name) {
  QyNodePtr made;
  definition->CreateInstance(made, 0, name, parent ? parent : static_cast<QySgNode*>(scene.Get()));
  auto* node = static_cast<QySgNode*>(made.Get());
  if (!node) return nullptr;
  node->UpdateWorldMatrix();
  m_placed.push_back(made);
  return node;
}

ParticleScene& ParticleWorld::MakeDefinitions(EmitterKind kind, std::size_t types, bool basic) {
  ParticleScene& made = m_scenes.emplace_back();
  made.systemDef.Reset(new QyDefParticleSystemNode);
  made.systemDef->SetName("system");
  QyDefNode* emitter = nullptr;
  switch (kind) {
    case EmitterKind::Generic:
      emitter = new QyDefParticleEmitterNode;
      break;
    case EmitterKind::Ring:
      emitter = new QyDefParticleEmitterRingNode;
      break;
    case EmitterKind::Extended:
      emitter = new QyDefParticleEmitterExtendedNode;
      break;
  }
  // Held before the switch's choice matters to callers: EmitterDef casts this node to the generic
  // emitter definition for each kind.
  made.emitterDef.Reset(emitter);
  emitter->SetName("emitter");
  made.SystemDef()->AddChild(emitter);
  for (std::size_t i = 0; i < types; ++i) {
    QyDefStaticParticleNode* type = basic ? new QyDefBasicParticleNode : new QyDefStaticParticleNode;
    // Appended in the same order as the children, so TypeDef(i) is the emitter's i-th type
    // definition.
    made.typeDefs.emplace_back(type);
    emitter->AddChild(type);
  }
  return made;
}

void ParticleWorld::Instance(ParticleScene& made) {
  made.SystemDef()->CreateInstance(made.system, 0, "system", nullptr);
}

void ParticleWorld::Step(const ParticleScene& made, float delta) {
  // The delta is shared state, not an argument of the update, so it must be set before the pass.
  QyWindowManagerBase::SetFrameDelta(delta);
  made.System()->UpdateTree(QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE);
}
