/*
 * Plays a timed scene around one entity: particle systems, areas and lightning are switched on
 * step by step while the camera cuts between presets and shakes. Reset only arms the set-up;
 * Update carries it out as soon as a configuration and the entity exist, then counts down to the
 * next cut, walks the step table and runs each step's event once. Events leave their effect in
 * shared fields such as shake, drift, mode and weights, which later Updates fade and Render turns
 * into an eye offset and, in mode 2, a flash. The configuration is one static slot for all nodes
 * of the class.
 */
#include "engine/effects/QySgJovCentrifuge.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// The duration is in the unit of the scene delta. The next value is both the index of the
// following step and the number of the event run on entering it.
struct Step {
  float duration;
  std::uint32_t next;
};

// Entry 0 runs out after 1.0 and starts event 1. The first seven durations add up to 44, so event
// 7 comes about then. The last entry names itself, so event 20 comes again every 4.5 until a new
// set-up.
constexpr Step kSteps[QySgJovCentrifuge::STEPS] = {
    {1.0f, 1},  {4.0f, 2},  {3.0f, 3},   {2.0f, 4},   {1.0f, 5},  {3.0f, 6},  {30.0f, 7},
    {1.5f, 8},  {1.5f, 9},  {1.5f, 10},  {3.5f, 11},  {6.5f, 12}, {2.5f, 13}, {4.5f, 14},
    {8.0f, 15}, {2.0f, 16}, {10.5f, 17}, {18.5f, 18}, {7.5f, 19}, {6.5f, 20}, {4.5f, 20},
};

// A static inside the function is built at the first call, so it does not depend on the order in
// which other statics are initialised.
std::optional<QyJovCentrifugeConfig>& ConfigSlot() {
  static std::optional<QyJovCentrifugeConfig> config;
  return config;
}

// A missing manager gives an empty handle, just like a name that is not found, so callers need no
// check of their own.
QyNodePtr Find(QyManagerBase* manager, const char* name) {
  return manager ? manager->FindSgByName(name) : QyNodePtr();
}

// Changes the enabled bit only and keeps the other flags; an empty handle is skipped, which lets
// events name nodes the scene lacks.
void Switch(const QyNodePtr& node, bool on) {
  if (!node) return;
  const std::uint32_t flags = node->GetBaseFlags();
  node->SetBaseFlags(on ? flags | QY_BASEFLAG_ENABLED
                        : flags & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
}

// (R mod 500) / 500.
float Fraction500() {
  // The remainder stops at 499, so the result never reaches 1.
  return static_cast<float>(QyRand() % 500) / 500.0f;
}

}  // namespace

QySgJovCentrifuge::QySgJovCentrifuge() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetName("QySgJovCentrifuge");
}

QySgJovCentrifuge::~QySgJovCentrifuge() = default;

QY_DEFINE_CLASS(QySgJovCentrifuge, QySgNode, "QXAf", 364, QySfxManager::Find())

void QySgJovCentrifuge::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
}

// Takes the configuration as a whole or not at all: entity and area names must not be empty, and
// every field of view and matrix value must be finite.
bool QySgJovCentrifuge::SetConfiguration(const QyJovCentrifugeConfig& config) {
  bool valid = !config.m_strEntity.empty();
  for (const std::string& area : config.m_astrAreas) valid = valid && !area.empty();
  for (const QyJovCentrifugePreset& preset : config.m_aPresets) {
    valid = valid && std::isfinite(preset.m_fHorizFov) && std::isfinite(preset.m_fVertFov);
    for (const auto& row : preset.m_mPlacement.m) {
      for (const float value : row) valid = valid && std::isfinite(value);
    }
  }
  if (!valid) {
    // A rejected configuration also removes the one before it, so nodes wait instead of starting
    // with old values.
    ConfigSlot().reset();
    return false;
  }
  ConfigSlot() = config;
  return true;
}

void QySgJovCentrifuge::ClearConfiguration() {
  ConfigSlot().reset();
}

// Points into the shared slot: a later SetConfiguration changes what it shows and clearing ends
// it, so it is fetched anew for each use.
const QyJovCentrifugeConfig* QySgJovCentrifuge::GetConfiguration() {
  return ConfigSlot() ? &*ConfigSlot() : nullptr;
}

// Leaves the entity handle alone. If it is already filled, the next set-up skips the search and
// the seeding and only restores the starting state.
int QySgJovCentrifuge::Reset() {
  SetLocalTime(0.0f);
  m_uiSetUpPending = 1;
  return 1;
}

void QySgJovCentrifuge::OnRelease() {
  // The list holds copies of the handles below, so it has to be emptied as well.
  m_aControlled.clear();
  m_ptrEntity.Release();
  for (QyNodePtr& node : m_ptrAreas) node.Release();
  for (QyNodePtr& node : m_ptrFloorSystems) node.Release();
  m_ptrRefractFloor.Release();
  for (QyNodePtr& node : m_ptrSystems) node.Release();
  for (QyNodePtr& node : m_ptrEmitters) node.Release();
  m_ptrVortex.Release();
  for (QyNodePtr& node : m_ptrLightning) node.Release();
  QySgNode::OnRelease();
}

// Needs the entity handle filled beforehand, since it becomes the first controlled node. The
// emitters stay out of the controlled list; set-up switches them on separately.
void QySgJovCentrifuge::LookUp(const QyJovCentrifugeConfig& config) {
  QyManagerBase* areas = QyAreaManager::Find();
  QyManagerBase* particles = QyParticleManager::Find();
  QyManagerBase* effects = QySfxManager::Find();
  for (int i = 0; i < 3; ++i) m_ptrAreas[i] = Find(areas, config.m_astrAreas[i].c_str());
  m_ptrFloorSystems[0] = Find(particles, "PSysFloorEmitter:0");
  m_ptrFloorSystems[1] = Find(particles, "PSysFloorEmitter:1");
  m_ptrRefractFloor = Find(particles, "PQyRefractFloor:0");
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    m_ptrSystems[i] = Find(particles, ("PSysCentrifuge:" + n).c_str());
    m_ptrEmitters[i] = Find(particles, ("PEmitterCentrifuge:" + n).c_str());
  }
  m_ptrVortex = Find(particles, "PForcePoint_MasterVortex:0");
  for (int i = 0; i < 3; ++i) {
    m_ptrLightning[i] = Find(effects, ("QyDefSfxLightningNode0:" + std::to_string(i)).c_str());
  }
  // A node the scene lacks keeps an empty place: the events skip it.
  m_aControlled = {m_ptrEntity,          m_ptrAreas[0],        m_ptrAreas[1],     m_ptrAreas[2],
                   m_ptrFloorSystems[0], m_ptrFloorSystems[1], m_ptrSystems[3],   m_ptrSystems[2],
                   m_ptrSystems[1],      m_ptrSystems[0],      m_ptrSystems[4],   m_ptrVortex,
                   m_ptrRefractFloor,    m_ptrLightning[0],    m_ptrLightning[1], m_ptrLightning[2]};
}

void QySgJovCentrifuge::SetForceMultiplier(float value) {
  // The cast gives null for a node that is no force, which is then left alone.
  if (auto* force = dynamic_cast<QySgParticleForceBase*>(m_ptrVortex.Get())) force->SetForceMultiplier(value);
}

float QySgJovCentrifuge::GetEntityAlpha() const {
  const auto* render = dynamic_cast<const QySgRenderNode*>(m_ptrEntity.Get());
  return render ? render->GetRenderParams().m_ColourMul.w : 0.0f;
}

void QySgJovCentrifuge::SetEntityAlpha(float alpha) {
  if (auto* render = dynamic_cast<QySgRenderNode*>(m_ptrEntity.Get()))
    render->GetRenderParams().m_ColourMul.w = alpha;
}

// Checks everything before touching the camera, so a call that cannot be carried out changes
// neither the view nor the last preset.
void QySgJovCentrifuge::SetCameraPreset(std::uint32_t n) {
  const QyJovCentrifugeConfig* config = GetConfiguration();
  QyCameraManager* cameras = QyCameraManager::Find();
  if (!config || !cameras || n >= QyJovCentrifugeConfig::PRESETS) return;
  const QyNodePtr held = cameras->GetDefaultCamera();
  auto* camera = dynamic_cast<QySgCameraNode*>(held.Get());
  if (!camera) return;
  const QyJovCentrifugePreset& preset = config->m_aPresets[n];
  if (QyMatrix44* local = camera->GetLocalMatrixForWrite()) *local = preset.m_mPlacement;
  camera->SetHorizFov(preset.m_fHorizFov);
  camera->SetVertFov(preset.m_fVertFov);
  m_iLastPreset = static_cast<std::int32_t>(n);
}

// The order within a frame matters: set-up, random cut, step change, event, fading. An event comes
// after the random cut, so the preset it chooses wins.
void QySgJovCentrifuge::Update() {
  const float dt = QyGetSceneDelta();
  // While the configuration or the entity is missing, the early returns keep the set-up pending:
  // it is tried again each frame and the clock stands still.
  if (m_uiSetUpPending) {
    const QyJovCentrifugeConfig* config = GetConfiguration();
    if (!m_ptrEntity) {
      if (!config) return;
      m_ptrEntity = Find(QyEntityManager::Find(), config->m_strEntity.c_str());
      if (!m_ptrEntity) return;
      // A fixed seed starts the cuts and the shake from the same series; it is set only when the
      // entity is first found.
      QySRand(2);
      LookUp(*config);
    }
    // Starting at 0, the countdown falls below zero with the first positive delta, so a preset is
    // chosen at once.
    m_fCutCountdown = 0.0f;
    m_fPulsePhase = 0.0f;
    m_fPulseWeight = 0.0f;
    m_fFlashPhase = 0.0f;
    m_fFlashWeight = 0.0f;
    m_fDrift = 0.0f;
    m_fShake = 0.0f;
    m_uiStep = 0;
    m_uiPendingEvent = 0;
    m_uiMode = 0;
    m_fCutBase = 4.0f;
    m_fStepTimer = 0.0f;
    SetEntityAlpha(1.0f);
    // Everything goes off first because the entity and the vortex are in this list too and are
    // switched on again just below.
    for (const QyNodePtr& node : m_aControlled) Switch(node, false);
    Switch(m_ptrEntity, true);
    for (int i : {3, 2, 1, 0, 4}) Switch(m_ptrEmitters[i], true);
    Switch(m_ptrVortex, true);
    // The vortex is enabled but has no pull until event 7 raises the multiplier to 1.
    SetForceMultiplier(0.0f);
    m_uiSetUpPending = 0;
  }

  m_fCutCountdown -= dt;
  if (m_fCutCountdown < 0.0f) {
    // Adds up to 1.4985 to the base: with 4.0 a view lasts between 4 and about 5.5.
    m_fCutCountdown = static_cast<float>(QyRand() % 1000) / 1000.0f * 1.5f + m_fCutBase;
    // Converting before taking the remainder keeps the index from being negative.
    std::uint32_t n = static_cast<std::uint32_t>(QyRand()) % QyJovCentrifugeConfig::PRESETS;
    // The last wide view is kept for the finale.
    if (n == 19 && m_uiStep < 15) n = 18;
    SetCameraPreset(n);
  }
  SetLocalTime(GetLocalTime() + dt);
  m_fDrift += dt * 0.0003f;
  m_fStepTimer += dt;
  if (m_fStepTimer > kSteps[m_uiStep].duration) {
    // The overrun is dropped and one frame moves at most one step, so a long frame delays the
    // scene but skips no event.
    m_fStepTimer = 0.0f;
    m_uiStep = kSteps[m_uiStep].next;
    m_uiPendingEvent = m_uiStep;
  }
  RunEvent(m_uiPendingEvent, dt);
  // Fades by frame, not by time, and in the same Update as the event: a shake of 2.5 reaches
  // Render as 2.25.
  m_fShake *= 0.9f;
  m_uiPendingEvent = 0;
  if (m_uiMode == 1) {
    // Brings the sine from -1..1 to 0..1. The phase advances only in this mode, so the pulse
    // starts at half alpha.
    SetEntityAlpha((std::sin(m_fPulsePhase) + 1.0f) * 0.5f * m_fPulseWeight);
    m_fPulsePhase += dt;
  } else if (m_uiMode == 2) {
    m_fDrift *= 0.99f;
  }
}

// Called every frame, mostly with 0, which does nothing. Other numbers arrive for a single frame,
// so a case sets values that the following frames carry on.
void QySgJovCentrifuge::RunEvent(std::uint32_t event, float dt) {
  const auto push = [&]() { m_fDrift += dt * 0.001f; };
  switch (event) {
    case 1:
      m_fCutBase = 1.0f;
      m_fShake = 0.05f;
      push();
      Switch(m_ptrSystems[3], true);
      break;
    case 2:
      m_fShake = 0.15f;
      push();
      Switch(m_ptrSystems[2], true);
      break;
    case 3:
      m_fCutBase = 3.0f;
      m_fShake = 0.25f;
      push();
      Switch(m_ptrSystems[1], true);
      break;
    case 4:
      m_fShake = 0.35f;
      push();
      Switch(m_ptrSystems[0], true);
      break;
    case 5:
      m_fShake = 0.45f;
      push();
      Switch(m_ptrSystems[4], true);
      Switch(m_ptrRefractFloor, true);
      break;
    case 6:
      m_fCutBase = 4.0f;
      // Holds the preset set next for 6.0 before random cuts go on.
      m_fCutCountdown = 6.0f;
      SetCameraPreset(8);
      m_fShake = 0.6f;
      push();
      Switch(m_ptrAreas[2], true);
      break;
    case 7:
      SetForceMultiplier(1.0f);
      m_fCutCountdown = 6.0f;
      SetCameraPreset(8);
      m_fShake = 1.1f;
      push();
      Switch(m_ptrAreas[1], true);
      break;
    case 8:
      Switch(m_ptrAreas[1], false);
      break;
    case 9:
    case 10:
    case 11:
      if (event == 9) m_fCutBase = 1.0f;
      m_fShake = 0.5f;
      push();
      // Events 9, 10 and 11 switch on lightning 0, 1 and 2.
      Switch(m_ptrLightning[event - 9], true);
      break;
    case 12:
      m_fCutBase = 4.0f;
      m_fShake = 0.5f;
      push();
      Switch(m_ptrFloorSystems[0], true);
      break;
    case 13:
      m_fShake = 0.1f;
      push();
      Switch(m_ptrFloorSystems[1], true);
      break;
    case 14:
      // With a base of 0 each new view lasts less than 1.5.
      m_fCutBase = 0.0f;
      m_uiMode = 1;
      m_fPulseWeight = 1.0f;
      break;
    case 15:
      SetForceMultiplier(0.0f);
      // From here Render, not the pulse in Update, writes the entity's alpha.
      m_uiMode = 2;
      m_fFlashWeight = 1.0f;
      m_fShake = 2.5f;
      push();
      m_fPulseWeight = 1.0f;
      Switch(m_ptrAreas[0], true);
      break;
    case 16:
      m_fCutCountdown = 6.0f;
      SetCameraPreset(19);
      m_fCutBase = 4.0f;
      SetEntityAlpha(0.0f);
      m_fPulseWeight = 0.0f;
      // The mode stays 2, so Render goes on writing the alpha; only a weight of 0 keeps the entity
      // at the 0 set above.
      m_fFlashWeight = 0.0f;
      // Addresses, because a list of handles would copy each one.
      for (const QyNodePtr* node :
           {&m_ptrFloorSystems[0], &m_ptrFloorSystems[1], &m_ptrLightning[0], &m_ptrLightning[1],
            &m_ptrLightning[2], &m_ptrAreas[2], &m_ptrRefractFloor}) {
        Switch(*node, false);
      }
      break;
    case 17:
      // Events 17 to 20 stop the emitters in the order in which events 1 to 5 started the systems:
      // 3, 2, 1, then 0 and 4.
      Switch(m_ptrEmitters[3], false);
      break;
    case 18:
      m_fCutBase = 6.0f;
      Switch(m_ptrEmitters[2], false);
      break;
    case 19:
      Switch(m_ptrEmitters[1], false);
      break;
    case 20:
      Switch(m_ptrEmitters[0], false);
      Switch(m_ptrEmitters[4], false);
      break;
    default:
      break;
  }
}

void QySgJovCentrifuge::Render() {
  if (m_uiSetUpPending || !m_ptrEntity) return;
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    const QyNodePtr debugCamera = cameras->GetDebugCamera();
    QySgCameraNode* camera = cameras->GetActiveCamera();
    // The debug camera stands in when none is active; its handle is kept outside this block so
    // that the pointer stays good until the offset is set.
    if (!camera) camera = dynamic_cast<QySgCameraNode*>(debugCamera.Get());
    if (camera) {
      const QyMatrix44& world = camera->GetWorldMatrix();
      QyVector3 offset;
      for (int axis = 0; axis < 3; ++axis) {
        const float a = Fraction500();
        const float b = Fraction500();
        const QyVector3 row(world.m[axis][0], world.m[axis][1], world.m[axis][2]);
        // Built along the rows of the camera's world matrix, so the shake turns with the view.
        offset = offset + QyVector3::Scale(2.0f * a - b, row);
      }
      // Set anew each frame rather than added up, so the eye returns as shake and drift fade.
      camera->SetEyeOffset(QyVector3::Scale(m_fShake + m_fDrift, offset));
    }
  }
  if (m_uiMode != 2) return;
  // Step 15 lasts 2.0, so the sine climbs from 0 to 1 at about 1.57 and is still near 0.91 when
  // event 16 sets the weight to 0.
  SetEntityAlpha(std::sin(m_fFlashPhase) * m_fFlashWeight);
  m_fFlashPhase += QyGetSceneDelta();
  const auto* render = dynamic_cast<const QySgRenderNode*>(m_ptrEntity.Get());
  QyDebugManager* debug = QyDebugManager::Find();
  if (!render || !debug) return;
  const QyVector4& mul = render->GetRenderParams().m_ColourMul;
  // Uses the alpha written just above, so the screen fill follows the entity's flash; alpha goes
  // into the top byte, then x, y and z.
  const std::uint32_t colour = (QyPostEffect::Byte(mul.w, 128.0f) << 24) |
                               (QyPostEffect::Byte(mul.x, 128.0f) << 16) |
                               (QyPostEffect::Byte(mul.y, 128.0f) << 8) | QyPostEffect::Byte(mul.z, 128.0f);
  debug->DrawScreenFill(colour, 3);
}
