/*
 * Times, shapes and draws a lightning bolt. `Setup` copies the shape and colours from the
 * definition into the bolt once, `Strike` picks the end points and generates a path, `Update`
 * turns the strike clock into a brightness, and `Render` builds the ribbon towards the camera and
 * draws it. Strike length, flashes, fade and repeat are read from the definition at each unpaused
 * update, so a change shows at once, while iterations, jitter, thickness and colours wait for a
 * `Reset`.
 */
#include "engine/effects/QySgSfxLightningNode.h"

#include <cmath>
#include <numbers>

#include "engine/common/QyRand.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// The translation sits in row 3 of the world matrix. A null node, or one that is no `QySgNode`,
// fails the cast and gives the origin.
QyVector3 WorldPosition(const QyNodeBase* node) {
  const auto* sg = dynamic_cast<const QySgNode*>(node);
  if (!sg) return QyVector3::Zero;
  const QyMatrix44& world = sg->GetWorldMatrix();
  return QyVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

// Steps of 0.001 that stop short of 1, so an upper bound scaled by it is approached but not
// reached.
float RandomFraction() {
  return static_cast<float>(QyRand() % 1000) / 1000.0f;
}

// Each axis draws its own fraction: low -2, high 2 and fraction 0.25 add -1. Equal bounds make the
// offset fixed.
void AddRandomOffset(QyVector3& point, const QyVector3& low, const QyVector3& high) {
  point.x += low.x + RandomFraction() * (high.x - low.x);
  point.y += low.y + RandomFraction() * (high.y - low.y);
  point.z += low.z + RandomFraction() * (high.z - low.z);
}

/// Holds the runtime node named `name` in `slot` when the slot is empty.
void Resolve(QyNodePtr& slot, const QyString& name) {
  // A filled slot wins over a changed name, which is only looked up once the slot has been
  // released. A failed lookup leaves the slot empty for the next call to retry.
  if (slot || name.IsEmpty()) return;
  QySgNode* found = nullptr;
  if (QyApp::FindSgNodeByName(name.GetText(), &found) && found) slot.Reset(found);
}

}  // namespace

QySgSfxLightningNode::QySgSfxLightningNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxLightningNode::~QySgSfxLightningNode() = default;

QY_DEFINE_CLASS(QySgSfxLightningNode, QySgTransformNode, "QXLs", 708, QySfxManager::Find())

void QySgSfxLightningNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // Set before the null check, so the icons are registered even when no attribute list is passed.
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("NodeSpace", 0x404, &m_uiNodeSpace);
  attributes->AddValue("StartPoint", 14, &m_StartPoint);
  attributes->AddValue("EndPoint", 14, &m_EndPoint);
  attributes->AddValue("UidStart", 10, &m_strUidStart);
  attributes->AddValue("UidEnd", 10, &m_strUidEnd);
  attributes->AddValue("TriggerUid", 10, &m_strTriggerUid);
}

QyDefSfxLightningNode* QySgSfxLightningNode::GetLightningDef() const {
  return dynamic_cast<QyDefSfxLightningNode*>(GetDefinition());
}

int QySgSfxLightningNode::PostCreate() {
  Setup();
  return 1;
}

// With a delay of 0.5, a random part of 2 and a fraction of 0.25 the result is 1.0.
float QySgSfxLightningNode::NewDelay(const QyDefSfxLightningNode& definition) {
  return RandomFraction() * definition.m_fStrikeDelayRandom + definition.m_fStrikeDelay;
}

int QySgSfxLightningNode::Setup() {
  // `Update` calls again until this succeeds, so a definition that arrives after creation is still
  // picked up.
  if (m_bSetUp) return 0;
  QyDefSfxLightningNode* definition = GetLightningDef();
  if (!definition) return 0;
  QyNodePtr hold(definition);
  m_Bolt.Init(definition->m_uiIterations);
  m_Bolt.SetJitter(definition->m_fJitter);
  m_Bolt.SetThickness(definition->m_fThickness);
  m_Bolt.BuildColours(definition->m_StartColour, definition->m_EndColour, definition->m_uiMirrorColours != 0);
  m_bSetUp = true;
  m_fDelay = NewDelay(*definition);
  ResolveEndNodes();
  ResolveTriggerNode();
  return 1;
}

void QySgSfxLightningNode::ResolveEndNodes() {
  Resolve(m_pStartNode, m_strUidStart);
  Resolve(m_pEndNode, m_strUidEnd);
}

void QySgSfxLightningNode::ResolveTriggerNode() {
  Resolve(m_pTriggerNode, m_strTriggerUid);
}

int QySgSfxLightningNode::Trigger() {
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  // Reached again from the trigger chain of this node's own strike (bolts
  // naming each other): that strike is the one of this trigger.
  if (!m_bInStrike) Strike();
  return 1;
}

void QySgSfxLightningNode::Strike() {
  QyDefSfxLightningNode* definition = GetLightningDef();
  if (!definition || m_bInStrike) return;
  if (m_pTriggerNode) {
    const QyNodePtr trigger = m_pTriggerNode;  // the trigger may let this node go
    // Raised only around the partner's trigger: if the chain comes back to this node, `Trigger`
    // sees the flag and does not strike again.
    m_bInStrike = true;
    trigger->Trigger();
    m_bInStrike = false;
  }
  m_fTime = 0.0f;
  m_bStriking = true;
  // Drawn once per strike and counted from the end of the strike length, so later changes to the
  // delay wait for the next strike.
  m_fDelay = NewDelay(*definition);

  QyVector3 start = m_StartPoint;
  QyVector3 end = m_EndPoint;
  // A single child replaces the start only; the end then stays at the attribute point.
  if (const QySgNode* first = GetFirstChild()) {
    start = WorldPosition(first);
    if (const QySgNode* second = first->GetNextSibling()) end = WorldPosition(second);
  }
  // Looked up at each strike while still empty, because a named node may be created after this
  // one.
  ResolveEndNodes();
  if (m_pStartNode) start = WorldPosition(m_pStartNode.Get());
  if (m_pEndNode) end = WorldPosition(m_pEndNode.Get());
  AddRandomOffset(start, definition->m_StartPointRandMin, definition->m_StartPointRandMax);
  AddRandomOffset(end, definition->m_EndPointRandMin, definition->m_EndPointRandMax);
  // The random offset is already added here, so it turns and scales with the node. An end taken
  // from a named node is left in world space.
  if (m_uiNodeSpace) {
    if (!m_pStartNode) start = QyVector3::TransformPoint(start, GetWorldMatrix());
    if (!m_pEndNode) end = QyVector3::TransformPoint(end, GetWorldMatrix());
  }
  m_StrikeStart = start;
  m_StrikeEnd = end;
  m_Bolt.Generate(start, end, definition->m_fDrift);
}

void QySgSfxLightningNode::Update() {
  if (!m_bSetUp) Setup();
  ResolveTriggerNode();
  if (g_scenePaused) return;
  QyDefSfxLightningNode* definition = GetLightningDef();
  if (!definition) return;
  const float length = definition->m_fStrikeLength;
  // A negative length lasts: the clock stands still, so the strike neither ends nor repeats by
  // itself.
  if (length < 0.0f) {
    m_fBrightness = 1.0f;
  } else {
    m_fTime += QyGetSceneDelta();
    if (m_fTime >= length) {
      m_fBrightness = 0.0f;
      m_bStriking = false;
    }
    // With length 1 and delay 0.5 the bolt hides at 1.0 and strikes again at 1.5.
    if (m_fTime >= m_fDelay + length) {
      if (definition->m_uiStrikeRepeat == 1) {
        Strike();
      } else {
        m_bStriking = false;
        // Puts the clock back to the end of the strike, so switching repeat on later still waits a
        // full delay.
        m_fTime = length;
        m_fBrightness = 0.0f;
      }
    } else if (length == 0.0f) {
      m_fBrightness = 1.0f;
    } else if (m_fTime < length) {
      const float f = m_fTime / length;
      const float fade = definition->m_uiStrikeFade ? 1.0f - f : 1.0f;
      // The cosine is mapped to 0..1 and starts at full. Two flashes give 0 at a quarter of the
      // length and 1 at half; zero flashes leave the fade alone.
      const float flash =
          (std::cos(2.0f * std::numbers::pi_v<float> * definition->m_fStrikeFlashes * f) + 1.0f) * 0.5f *
          fade;
      m_fBrightness = flash < 0.0f ? 0.0f : flash;
    } else {
      m_fBrightness = 0.0f;
    }
  }
  m_Bolt.Rejitter();
}

bool QySgSfxLightningNode::CameraMatrix(QyMatrix44& out) {
  QyCameraManager* cameras = QyCameraManager::Find();
  QySgCameraNode* camera = cameras ? cameras->GetActiveCamera() : nullptr;
  if (!camera) return false;
  out = camera->GetWorldMatrix();
  return true;
}

QyNodeBase* QySgSfxLightningNode::Material(QyDefSfxLightningNode& definition) {
  // Stored in the definition, so nodes sharing it share one lookup. If neither manager supplies a
  // material, the next render tries again.
  if (!definition.GetMaterial()) {
    QyNodePtr found;
    if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
      found = materials->FindDefByName(QySfxManager::LIGHTNING_MATERIAL);
    }
    if (!found) {
      if (QyPrimManager* prims = QyPrimManager::Find()) found.Reset(prims->GetDebugMaterial3D());
    }
    definition.SetMaterial(found.Get());
  }
  return definition.GetMaterial().Get();
}

void QySgSfxLightningNode::Render() {
  if (!m_bSetUp || !m_bStriking) return;
  QyDefSfxLightningNode* definition = GetLightningDef();
  if (!definition) return;
  QyMatrix44 camera;
  // Without a camera the ribbon keeps the vertices built last.
  if (CameraMatrix(camera)) m_Bolt.BuildGeometry(camera);
  QyNodeBase* material = Material(*definition);
  if (m_fBrightness > 0.0f) m_Bolt.Draw(material, m_fBrightness);
}

int QySgSfxLightningNode::Reset() {
  const int result = QySgTransformNode::Reset();
  m_fTime = 0.0f;
  m_fBrightness = 0.0f;
  m_bStriking = false;
  m_Bolt.Clear();
  // Must be cleared before `Setup`, which otherwise returns at once. The bolt is cleared first
  // too, since it takes its size from `Init` only once.
  m_bSetUp = false;
  m_pStartNode.Release();
  m_pEndNode.Release();
  m_pTriggerNode.Release();
  Setup();
  return result;
}

int QySgSfxLightningNode::Destroy(int withChildren) {
  // Bolts naming each other (or themselves) hold each other: the scene's
  // teardown breaks those links as it breaks the tree's.
  m_pStartNode.Release();
  m_pEndNode.Release();
  m_pTriggerNode.Release();
  return QySgTransformNode::Destroy(withChildren);
}

void QySgSfxLightningNode::OnRelease() {
  m_pStartNode.Release();
  m_pEndNode.Release();
  m_pTriggerNode.Release();
  QySgTransformNode::OnRelease();
}
