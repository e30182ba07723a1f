/*
 * Hosts a particle effect inside a GUI control. The constructor makes sure the shared project is
 * loaded, and Init then looks up three nodes by name; a node that is not found stays null and the
 * steps that need it are skipped. Update feeds the control's centre, the mouse position and the
 * drawn alpha into those nodes, and Render draws the particle system. The project reference is
 * static, so destroying one control affects the others of this type.
 */
#include "game/frontend/ZORQyvernNode.h"

#include <memory>

#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySgNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleNodeBase.h"
#include "game/app/ZORApplication.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "gui/ControlHelpers.h"
#include "gui/Gui.h"
#include "gui/GuiFileBase.h"
#include "gui/GuiSoundCallback.h"

QyNodePtr ZORQyvernNode::ms_ptrProject;

namespace {

// Sets the translation row of the node's local matrix (x, y, keeping z).
void SetTranslation(QyNodeBase* node, float x, float y) {
  // A null node and one that is not a scene node both end up as a null pointer here, so callers
  // need not check the type.
  auto* sg = dynamic_cast<QySgNode*>(node);
  QyMatrix44* matrix = sg ? sg->GetLocalMatrixForWrite() : nullptr;
  if (!matrix) return;
  matrix->m[3][0] = x;
  matrix->m[3][1] = y;
}

}  // namespace

ZORQyvernNode::ZORQyvernNode(const Gui::ControlDef& definition) : Gui::Control(definition) {
  // ReleaseSharedProject can empty the reference, in which case the next control constructed tries
  // to load the project again. A failed load is likewise retried by the next one.
  if (ms_ptrProject) return;
  // The file object serves only to test that the project exists; it is freed on leaving the
  // constructor, and the manager loads by name.
  const std::unique_ptr<Gui::GuiFileBase> file(Gui::GuiFileBase::Create(kProjectFile));
  if (!file || !file->Exists()) return;
  if (QyProjectManager* projects = QyProjectManager::Find())
    ms_ptrProject.Reset(projects->LoadByName(kProjectFile));
}

ZORQyvernNode::~ZORQyvernNode() {
  ReleaseSharedProject();
  m_ptrParticleSystem.Release();
  m_ptrForcePoint.Release();
  m_ptrParticleDef.Release();
}

void ZORQyvernNode::ReleaseSharedProject() {
  // Nothing to detach when no file was found or another control went first.
  if (ms_ptrProject) ms_ptrProject.DetachAndRelease();
}

void ZORQyvernNode::Init(const Gui::ControlDef& /*definition*/) {
  QyParticleManager* particles = QyParticleManager::Find();
  m_ptrParticleSystem = particles ? particles->FindSgByName(kSystemName) : nullptr;
  m_ptrForcePoint = particles ? particles->FindSgByName(kForcePointName) : nullptr;
  m_ptrParticleDef = particles ? particles->FindSgByName(kParticleDefName) : nullptr;
}

void ZORQyvernNode::OnHoverStart() {
  if (Gui::Gui* gui = GetGui()) gui->GetSoundCallback()->PlaySound(Gui::GString<char>(kHoverSound));
}

void ZORQyvernNode::OnHoverStop() {
  if (Gui::Gui* gui = GetGui()) gui->GetSoundCallback()->StopSound(Gui::GString<char>(kHoverSound));
}

void ZORQyvernNode::OnLayerVisible(bool shown) {
  if (QyNodeBase* system = m_ptrParticleSystem.Get()) {
    system->Reset();
    // The flags are read after the reset, so whatever the reset leaves in them is kept. Hiding
    // clears only the enabled bit; showing sets both the enabled and the active-render bit.
    const std::uint32_t flags = system->GetBaseFlags();
    system->SetBaseFlags(shown ? flags | QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER
                               : flags & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
    // Places the system right away instead of waiting for the next Update.
    PlaceSystem();
  }
  if (m_ptrParticleDef) m_ptrParticleDef->Reset();
  if (m_ptrForcePoint) m_ptrForcePoint->Reset();
}

void ZORQyvernNode::PlaceSystem() {
  Gui::Gui* gui = GetGui();
  const Gui::Vector2 scale = gui ? gui->GetCoordSystem().GetScale() : Gui::Vector2{1.0f, 1.0f};
  // The centre is in layout units and is multiplied by the coordinate scale: a centre of 100 at
  // scale 2 lands at 200.
  SetTranslation(m_ptrParticleSystem.Get(), static_cast<float>(GetCentreX()) * scale.x,
                 static_cast<float>(GetCentreY()) * scale.y);
}

void ZORQyvernNode::Update(float /*seconds*/) {
  if (m_ptrParticleSystem) PlaceSystem();
  // If the application, its input controller or the mouse controller is missing, the force point
  // stays where it was. The mouse position is used unscaled, unlike the control's centre.
  if (m_ptrForcePoint) {
    const ZORApplication* application = ZORApplication::Find();
    const ZORInputController* input = application ? application->GetInputController() : nullptr;
    if (const ZORMouseController* mouse = input ? input->GetMouseController() : nullptr)
      SetTranslation(m_ptrForcePoint.Get(), static_cast<float>(mouse->GetX()),
                     static_cast<float>(mouse->GetY()));
  }
  if (auto* type = dynamic_cast<QySgParticleNodeBase*>(m_ptrParticleDef.Get())) {
    // The multiplier is read back first so that only its alpha changes and the red, green and blue
    // set elsewhere survive.
    QyfRGBA colour = type->GetColourMul();
    colour.a = Gui::DrawnAlpha(*this);
    type->SetColourMul(colour);
  }
}

void ZORQyvernNode::Render() {
  if (m_ptrParticleSystem) m_ptrParticleSystem->Render();
}
