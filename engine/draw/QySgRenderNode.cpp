/*
 * Gives a drawn node its render parameters and wraps its subtree in its own fog, lights and
 * projectors during the render walk. The outer begin pushes fog and lights, the inner begin
 * projectors; the matching ends undo this after the subtree, so each begin needs its end.
 * `m_bFogPushed` links the two outer calls, and a manager that does not exist is skipped.
 */
#include "engine/draw/QySgRenderNode.h"

#include "engine/core/QyAttribute.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyLightStack.h"
#include "engine/draw/QyProjectorStack.h"

namespace {

// A float colour with its editor button, and the same kept from the editor.
constexpr std::uint32_t kColour = QY_DATATYPE_FRGBA;
constexpr std::uint32_t kHiddenColour = QY_DATATYPE_FRGBA | 0x20000u;

// The six attributes of one colour of the render parameters: the whole
// colour hidden, its four channels, the colour with its button.
void AddColour(QyAttributeList* attributes, const char* hiddenName, const char* const channels[4],
               const char* name, QyVector4& colour) {
  // The six records are given addresses within one colour, so the whole colour and its channels
  // are views of the same four floats, not copies.
  attributes->AddValue(hiddenName, kHiddenColour, &colour.x);
  float* channel[4] = {&colour.x, &colour.y, &colour.z, &colour.w};
  for (int i = 0; i < 4; ++i) attributes->AddValue(channels[i], QY_DATATYPE_F32, channel[i]);
  attributes->AddValue(name, kColour, &colour.x);
}

}  // namespace

QySgRenderNode::QySgRenderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_RenderParams.Init();
}

QY_DEFINE_UNMANAGED_CLASS(QySgRenderNode, QySgTransformNode, "QSRN", 1868)

void QySgRenderNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  // The base class goes first, so this node's attributes follow the inherited ones in the list. It
  // is called before the null check and so receives a null list too.
  QySgTransformNode::RegisterAttributes(attributes, menu);
  if (!attributes) return;
  static const char* const kAdd[4] = {"ColourAddR", "ColourAddG", "ColourAddB", "ColourAddA"};
  static const char* const kMul[4] = {"ColourMulR", "ColourMulG", "ColourMulB", "ColourMulA"};
  AddColour(attributes, "m_ColourAdd", kAdd, "ColourAdd", m_RenderParams.m_ColourAdd);
  AddColour(attributes, "m_ColourMul", kMul, "ColourMul", m_RenderParams.m_ColourMul);
  attributes->AddValue("FogNear", QY_DATATYPE_F32, &m_RenderParams.m_fFogNear);
  attributes->AddValue("FogFar", QY_DATATYPE_F32, &m_RenderParams.m_fFogFar);
  attributes->AddValue("FogMin", QY_DATATYPE_F32, &m_RenderParams.m_fFogMin);
  attributes->AddValue("FogMax", QY_DATATYPE_F32, &m_RenderParams.m_fFogMax);
  attributes->AddValue("FogColour", kColour, &m_RenderParams.m_vFogColour.x);
  attributes->AddValue("FogColourA", QY_DATATYPE_F32, &m_RenderParams.m_vFogColour.w);
}

void QySgRenderNode::OnRelease() {
  // The parameters let go of their references while the node is still whole, before the base class
  // release.
  m_RenderParams.ReleaseReferences();
  QySgTransformNode::OnRelease();
}

void QySgRenderNode::BeginRenderOuter() {
  QyLightStack* lights = QyLightStack::Find();
  // Cleared before the early return, so a flag left from an earlier walk can't cause a pop without
  // a push.
  m_bFogPushed = false;
  if (!lights) return;
  if (m_RenderParams.m_fFogFar > 0.0f) {
    // The stack is given the address of this entry, so it is a member: a local would be gone
    // before the subtree draws.
    m_PushedFog.m_fNear = m_RenderParams.m_fFogNear;
    m_PushedFog.m_fFar = m_RenderParams.m_fFogFar;
    m_PushedFog.m_fMin = m_RenderParams.m_fFogMin;
    m_PushedFog.m_fMax = m_RenderParams.m_fFogMax;
    const QyVector4& colour = m_RenderParams.m_vFogColour;
    m_PushedFog.m_afColour[0] = colour.x;
    m_PushedFog.m_afColour[1] = colour.y;
    m_PushedFog.m_afColour[2] = colour.z;
    m_PushedFog.m_afColour[3] = colour.w;
    lights->PushFog(&m_PushedFog);
    m_bFogPushed = true;
  }
  lights->PushNodeLights(this);
}

void QySgRenderNode::BeginRenderInner() {
  if (QyProjectorStack* projectors = QyProjectorStack::Find()) projectors->PushProjectors(this);
}

void QySgRenderNode::EndRenderInner() {
  if (QyProjectorStack* projectors = QyProjectorStack::Find()) projectors->PopProjectors(this);
}

void QySgRenderNode::EndRenderOuter() {
  QyLightStack* lights = QyLightStack::Find();
  if (!lights) return;
  // The fog pushed at the start is popped, even when the subtree changed
  // FogFar meanwhile: the stack is left as it was found.
  if (m_bFogPushed && lights->GetFogStackSize() > 0) lights->PopFog();
  m_bFogPushed = false;
  // Runs whether or not fog was pushed, just as the outer begin pushes the lights in both cases.
  lights->PopNodeLights(this);
}
