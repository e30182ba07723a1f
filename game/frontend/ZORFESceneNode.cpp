/*
 * Copies the control's drawn alpha to the 3D scene node and to the flame particle systems on every
 * update. Both are looked up afresh each time through their managers and no pointer is kept, so
 * nodes may appear or vanish between updates, and a missing manager or node is passed over.
 */
#include "game/frontend/ZORFESceneNode.h"

#include <cstring>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/scene/QyAreaManager.h"
#include "gui/ControlHelpers.h"

namespace {

constexpr const char* kSceneTag = "fe_scene";

// Whether the node's definition carries the tag ("NoTag" without one).
bool IsTagged(const QySgNode* node, const char* tag) {
  const QyDefNode* definition = node->GetDefinition();
  const char* own = definition ? definition->GetSecondName() : nullptr;
  // The whole tag must match: "fe_scene_camera" is not "fe_scene".
  return std::strcmp(own ? own : "NoTag", tag) == 0;
}

}  // namespace

ZORFESceneNode::ZORFESceneNode(const Gui::ControlDef& definition) : Gui::Control(definition) {}

ZORFESceneNode::~ZORFESceneNode() = default;

void ZORFESceneNode::Update(float /*seconds*/) {
  const float alpha = Gui::DrawnAlpha(*this);
  if (const QyAreaManager* areas = QyAreaManager::Find()) {
    for (QySgNode* node = areas->GetFirstSgNode(); node; node = node->GetNextNode()) {
      if (!IsTagged(node, kSceneTag)) continue;
      if (auto* scene = dynamic_cast<QySgRenderNode*>(node)) scene->GetRenderParams().m_ColourMul.w = alpha;
      // The first tagged node ends the search even when it is no render node, in which case no
      // scene is faded.
      break;
    }
  }
  QyParticleManager* particles = QyParticleManager::Find();
  if (!particles) return;
  for (const char* name : kFlameSystems) {
    const QyNodePtr found = particles->FindSgByName(name);
    if (auto* system = dynamic_cast<QySgParticleSystemNode*>(found.Get())) system->SetColourMulAlpha(alpha);
  }
}
