/*
 * Each update rebuilds a light's colour from its definition, lets an animator channel replace or
 * scale parts of it, applies the instance's multiplier and then adds the light to the list of one
 * ancestor. The colour must be final before the light joins, and the steps run in that order.
 * Update, the scope search and the debug output all get the definition through one cached lookup
 * and do without the light's values when it is null. The debug shapes use the colour left by the
 * last update, while the debug text reads the definition's colour.
 */
#include "engine/scene/QySgLightNode.h"

#include <cmath>
#include <cstdio>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QyShortNodeName.h"

namespace {

constexpr std::uint32_t kLightLabelColour = 0x4F7F5F5F;
constexpr std::int32_t kRangeSegments = 16;
// Channel flags of an animated light: red, green and blue from words 12-14,
// an intensity from word 15.
constexpr std::uint32_t kChannelRed = 0x1000;
constexpr std::uint32_t kChannelGreen = 0x2000;
constexpr std::uint32_t kChannelBlue = 0x4000;
constexpr std::uint32_t kChannelIntensity = 0x8000;

// DebugRender indexes this table directly with the definition's type, so a type must lie in 0 to 7
// and the order must match the type values.
const char* const kTypeNames[8] = {
    "LightType_Ambient", "LightType_Directional", "LightType_Point", "LightType_Spot",
    "LightType_Radial",  "LightType_Area",        "LightType_6",     "LightType_7"};

// Maps 1.0 to 128, so values up to about 2 keep their differences: 0.5 gives 64, 1.5 gives 192,
// and 2.0 would be 256 and is held at 255. The negated test also sends NaN to 0, which a plain
// "scaled <= 0" would let through to the cast.
std::uint8_t ColourByte(float value) {
  const float scaled = value * 128.0f;
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
}

}  // namespace

QySgLightNode::QySgLightNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgLightNode, QySgTransformNode, "QSLN", 548, QyLightManager::Find())

void QySgLightNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_LIGHT_ICON, QY_LIGHT_ICON);
  if (!attributes) return;
  attributes->AddValue("ColourR", QY_DATATYPE_F32, &m_afColour[0]);
  attributes->AddValue("ColourG", QY_DATATYPE_F32, &m_afColour[1]);
  attributes->AddValue("ColourB", QY_DATATYPE_F32, &m_afColour[2]);
  attributes->AddValue("ColourA", QY_DATATYPE_F32, &m_afColour[3]);
  attributes->AddValue("IntensityMultiplier", QY_DATATYPE_F32, &m_fIntensityMultiplier);
}

// A change of either the pointer or the definition version triggers a new dynamic_cast. A failed
// cast is kept as well: a definition that is not a light costs one check and then returns the
// cached null. The cache members are mutable so that const callers can use this.
QyDefLightNode* QySgLightNode::GetLightDefinition() const {
  QyDefNode* definition = GetDefinition();
  const std::uint32_t version = QyManagerBase::GetSgDefinitionVersion();
  if (definition != m_pDefinitionSeen || version != m_uiDefinitionVersion) {
    m_pDefinitionSeen = definition;
    m_pLightDefinition = dynamic_cast<QyDefLightNode*>(definition);
    m_uiDefinitionVersion = version;
  }
  return m_pLightDefinition;
}

void QySgLightNode::SetColour(float r, float g, float b, float a) {
  m_afColour[0] = r;
  m_afColour[1] = g;
  m_afColour[2] = b;
  m_afColour[3] = a;
}

// The search starts at the parent, so a light is never its own scope. Local is tested first and
// wins when both flags are set. Neither ancestor search falls back to the root when it finds
// nothing.
QySgNode* QySgLightNode::FindScopeNode() const {
  const QyDefLightNode* definition = GetLightDefinition();
  if (!definition) return nullptr;
  const std::uint32_t flags = definition->GetFlags();
  QySgNode* parent = GetParent();
  if (flags & QY_LIGHTFLAG_SCOPE_LOCAL) {
    for (QySgNode* node = parent; node; node = node->GetParent()) {
      if (dynamic_cast<QySgRenderNode*>(node)) return node;
    }
    return nullptr;
  }
  if (flags & QY_LIGHTFLAG_SCOPE_PARENT_AREA) {
    for (QySgNode* node = parent; node; node = node->GetParent()) {
      if (dynamic_cast<QySgAreaNode*>(node)) return node;
    }
    return nullptr;
  }
  // With no parent the loop does not run and the result is null, so an unparented light joins no
  // list.
  QySgNode* root = parent;
  while (root && root->GetParent()) root = root->GetParent();
  return root;
}

void QySgLightNode::Update() {
  const QyDefLightNode* definition = GetLightDefinition();
  if (!definition) return;
  const float* colour = definition->GetColour();
  // All four components are overwritten before any scaling, so the multiplications below do not
  // build up from one frame to the next.
  SetColour(colour[0], colour[1], colour[2], colour[3]);

  // An animator channel may drive the colour; a channel outside the
  // animator's channels reads nothing.
  const std::int32_t channel = GetChannelIndex();
  auto* animator = dynamic_cast<QySgAnimatorNode*>(GetAnimator());
  // The sign is tested before the cast to unsigned; -1 stands for no channel and would otherwise
  // become a huge index. With two channels, only 0 and 1 pass.
  if (animator && channel >= 0 && static_cast<std::uint32_t>(channel) < animator->GetChannelCount()) {
    const QyAnimChannelState* states = animator->GetChannelStates(QyGetFrameBufferIndex());
    if (states) {
      const QyAnimChannelState& state = states[channel];
      const std::uint32_t flags = state.m_uiFlags;
      if (flags & kChannelRed) m_afColour[0] = state.GetComponent(12);
      if (flags & kChannelGreen) m_afColour[1] = state.GetComponent(13);
      if (flags & kChannelBlue) m_afColour[2] = state.GetComponent(14);
      // Intensity is applied after the replacements above, so it scales animated and definition
      // components alike, alpha included. For example, red 0.25 with component 15 at 50 and
      // falloff power 2 is scaled by 50 / 10000 = 0.005, giving 0.00125.
      if (flags & kChannelIntensity) {
        const float scale =
            state.GetComponent(15) / std::pow(100.0f, static_cast<float>(definition->GetFalloffPower()));
        for (int i = 0; i < 4; ++i) m_afColour[i] *= scale;
      }
      if (flags & (kChannelRed | kChannelGreen | kChannelBlue | kChannelIntensity))
        SetSecondFlags(GetSecondFlags() | QY_LIGHT_MASK_ANIMATED);
    }
  }
  // The multiplier applies with or without an animator and also scales alpha: a multiplier of 2
  // turns an alpha of 1 into 2.
  for (float& value : m_afColour) value *= m_fIntensityMultiplier;

  if (QySgNode* scope = FindScopeNode()) scope->GetLights().Add(this);
}

// The box has a fixed size that does not depend on the light's radius. It is added to what the
// caller's bounds already hold: a light at (1, 2, 3) adds (0, 1, 2) to (2, 3, 4).
int QySgLightNode::GetWorldBounds(QyBounds& bounds) const {
  if (!GetDefinition()) return 0;
  const QyMatrix44& world = GetWorldMatrix();
  const QyVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
  bounds.AddPoint(position - QyVector3(1.0f, 1.0f, 1.0f));
  bounds.AddPoint(position + QyVector3(1.0f, 1.0f, 1.0f));
  return 1;
}

QyString QySgLightNode::GetDebugText() {
  QyString text("QySgLightNode:\n");
  const QyDefLightNode* definition = GetLightDefinition();
  if (!definition) {
    text.Append("Missing Def!:");
    return text;
  }
  const std::uint32_t flags = definition->GetFlags();
  const float* colour = definition->GetColour();
  text.Append("\nLight Radius(m):");
  text.AppendFloat(m_fRadius);
  text.Append("\nIntensity:");
  // This is the mean of the definition's red, green and blue, without the animator or the
  // multiplier: (0.5, 1, 1.5) gives 1.
  text.AppendFloat((colour[0] + colour[1] + colour[2]) / 3.0f);
  text.Append("\n");
  if ((flags & QY_LIGHTFLAG_NO_RAY_TEST) == 0) text.Append("AllowRayCast");
  if (flags & QY_LIGHTFLAG_RUNTIME_ENTITY) text.Append(",RunTimeLightEntity");
  if (flags & QY_LIGHTFLAG_RUNTIME_AREA) text.Append(",RuntimeLightArea");
  if (flags & QY_LIGHTFLAG_SHADOW_CAST) text.Append(",ShadowCast");
  if (flags & QY_LIGHTFLAG_SCOPE_LOCAL) text.Append(",Scope:Local");
  if (flags & QY_LIGHTFLAG_SCOPE_PARENT_AREA) text.Append(",Scope:ParentArea");
  if ((flags & (QY_LIGHTFLAG_SCOPE_LOCAL | QY_LIGHTFLAG_SCOPE_PARENT_AREA)) == 0)
    text.Append(",Scope:Global");
  text.Append("\nLight Colour:");
  const char* const channels[3] = {"\nR:", "\nG:", "\nB:"};
  for (int i = 0; i < 3; ++i) {
    text.Append(channels[i]);
    text.AppendFloat(colour[i]);
  }
  if (flags & QY_LIGHTFLAG_SHADOW_CAST) {
    text.Append("\nShadow Intensity:");
    text.AppendFloat(definition->GetShadowIntensity());
    text.Append("\nShadow Ambient Colour Blend:");
    text.AppendFloat(definition->GetShadowBlend());
    text.Append("\nShadow Radius(m):");
    text.AppendInt(definition->GetShadowRadius());
  }
  return text;
}

void QySgLightNode::DebugRender() {
  const QyDefLightNode* definition = GetLightDefinition();
  if (!definition) return;
  const std::uint32_t type = definition->GetType();
  const QyMatrix44& world = GetWorldMatrix();
  const QyVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
  // The label and the shapes have separate targets, so the label is still drawn when there is no
  // debug draw.
  if (QyDebugTextTarget* overlay = QyDebugTextTarget::Find()) {
    char label[512];
    std::snprintf(label, sizeof label, "%s:(%s), %2.2f, %2.2f, %2.2f", kTypeNames[type],
                  QyShortNodeName(GetName()), static_cast<double>(position.x),
                  static_cast<double>(position.y), static_cast<double>(position.z));
    overlay->DrawText3D(kLightLabelColour, position, 0, label);
  }
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (!debug) return;
  const QyRGBA colour(ColourByte(m_afColour[0]), ColourByte(m_afColour[1]), ColourByte(m_afColour[2]),
                      ColourByte(m_afColour[3]));
  const QyLightManager* lights = QyLightManager::Find();
  const bool detail = lights && (lights->GetDetailFlags() & 0x1u) != 0;
  switch (type) {
    case QY_LIGHTTYPE_AMBIENT:
      debug->DrawRangeSphere(colour.value, colour.value, position, 0.2f, 1.2f, true, kRangeSegments);
      break;
    case QY_LIGHTTYPE_DIRECTIONAL: {
      // The sign is applied to the z row of a copy, so the node's world matrix keeps its
      // direction.
      QyMatrix44 arrow = world;
      const float sign = static_cast<float>(definition->GetDirectionSign());
      for (int i = 0; i < 3; ++i) arrow.m[2][i] *= sign;
      debug->DrawAxisArrow(arrow, colour, 1.2f, 2, 0);
      break;
    }
    case QY_LIGHTTYPE_POINT:
    case QY_LIGHTTYPE_RADIAL: {
      // With the detail bit set, the sphere has the light's own radius and a second colour of
      // alpha 0. Otherwise a small marker of fixed size shows the position, larger for radial
      // lights than for point lights.
      if (detail) {
        const QyRGBA outer(colour.Red(), colour.Green(), colour.Blue(), 0);
        debug->DrawRangeSphere(colour.value, outer.value, position, m_fRadius, 1.0f, false, kRangeSegments);
      } else if (type == QY_LIGHTTYPE_POINT) {
        debug->DrawRangeSphere(colour.value, colour.value, position, 0.2f, 1.2f, false, kRangeSegments);
      } else {
        debug->DrawRangeSphere(colour.value, colour.value, position, 0.4f, 1.4f, false, kRangeSegments);
      }
      break;
    }
    default:
      break;  // spot and area lights: the label only
  }
}
