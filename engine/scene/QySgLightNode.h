#pragma once
// The runtime light node.

#include <cstdint>

#include "engine/common/QyBounds.h"
#include "engine/core/QySgTransformNode.h"

class QyDefLightNode;

/// Bit 31 of a light instance's mask word (second flags): its colour came
/// from an animator channel this frame.
inline constexpr std::uint32_t QY_LIGHT_MASK_ANIMATED = 0x80000000u;

/// A placed light (class tag "QSLN", owned by the light manager). Every
/// update it recomputes its colour (the definition's, overridden by an
/// animator channel, times IntensityMultiplier) and joins the local light
/// list of the node its scope names: with Scope_Local its nearest ancestor
/// that is a render node, else with Scope_ParentArea its nearest area
/// ancestor, else the root of its tree. The lists are emptied by the update
/// walk before a node's children update, so a light joins afresh each frame;
/// a light whose scope finds no node lights nothing that frame. Main thread
/// only.
class QySgLightNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor: colour (1, 1, 1,
  /// 1), radius 1, intensity multiplier 1.
  QySgLightNode();

  /// Registered with tag "QSLN", the light manager; declares the colour and
  /// IntensityMultiplier.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgLightNode);

  int PostCreate() override { return 1; }
  /// The label "type:(name), x, y, z", a direction arrow for a directional
  /// light and range spheres for ambient, point and radial lights.
  void DebugRender() override;
  /// "QySgLightNode:\n" with the radius, intensity, switches, colour and
  /// shadow values; "Missing Def!:" without a definition.
  QyString GetDebugText() override;
  void Render() override {}
  /// The colour and the scope (see the class comment); nothing without a
  /// definition.
  void Update() override;

  /// Grows `bounds` (world box) by the world position -/+ (1, 1, 1); 1, or 0
  /// without a definition.
  int GetWorldBounds(QyBounds& bounds) const;

  /// The definition as a light definition, or null (looked up again only
  /// after the node was given another definition).
  QyDefLightNode* GetLightDefinition() const;
  /// The colour computed by the last update (red, green, blue, alpha).
  const float* GetColour() const { return m_afColour; }
  void SetColour(float r, float g, float b, float a);
  float GetRadius() const { return m_fRadius; }
  void SetRadius(float radius) { m_fRadius = radius; }
  float GetIntensityMultiplier() const { return m_fIntensityMultiplier; }
  void SetIntensityMultiplier(float value) { m_fIntensityMultiplier = value; }

  /// The node whose local light list the light joins this frame, or null.
  QySgNode* FindScopeNode() const;

 private:
  float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_fRadius = 1.0f;
  float m_fSpare0 = 0.0f;
  float m_fSpare1 = 1.0f;
  float m_fIntensityMultiplier = 1.0f;
  // The last definition looked up, its light form and the definition
  // version then: every entity's light selection asks, so the type check
  // is made once per definition.
  mutable const QyDefNode* m_pDefinitionSeen = nullptr;
  mutable QyDefLightNode* m_pLightDefinition = nullptr;
  mutable std::uint32_t m_uiDefinitionVersion = 0;
};
