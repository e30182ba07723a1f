#pragma once
// The definition of a light.

#include <cstdint>

#include "engine/core/QyDefTransformNode.h"

/// The icon of the light classes.
inline constexpr const char* QY_LIGHT_ICON = "Icons/QyLightNode.bmp";

/// Light types (bits 0-2 of a light's Flags).
inline constexpr std::uint32_t QY_LIGHTTYPE_AMBIENT = 0;
inline constexpr std::uint32_t QY_LIGHTTYPE_DIRECTIONAL = 1;
inline constexpr std::uint32_t QY_LIGHTTYPE_POINT = 2;
inline constexpr std::uint32_t QY_LIGHTTYPE_SPOT = 3;
inline constexpr std::uint32_t QY_LIGHTTYPE_RADIAL = 4;
inline constexpr std::uint32_t QY_LIGHTTYPE_AREA = 5;

/// Single-bit fields of a light's Flags.
inline constexpr std::uint32_t QY_LIGHTFLAG_PRELIGHT_AREA = 1u << 3;
inline constexpr std::uint32_t QY_LIGHTFLAG_PRELIGHT_ENTITY = 1u << 4;
inline constexpr std::uint32_t QY_LIGHTFLAG_RUNTIME_AREA = 1u << 5;
inline constexpr std::uint32_t QY_LIGHTFLAG_RUNTIME_ENTITY = 1u << 6;
inline constexpr std::uint32_t QY_LIGHTFLAG_SHADOW_CAST = 1u << 7;
inline constexpr std::uint32_t QY_LIGHTFLAG_SCOPE_LOCAL = 1u << 8;
inline constexpr std::uint32_t QY_LIGHTFLAG_FORCED_OUTPUT = 1u << 12;
/// No ray test for this light.
inline constexpr std::uint32_t QY_LIGHTFLAG_NO_RAY_TEST = 1u << 23;
/// No fading: the light leaves an entity's records at once.
inline constexpr std::uint32_t QY_LIGHTFLAG_INSTANT = 1u << 24;
inline constexpr std::uint32_t QY_LIGHTFLAG_SCOPE_PARENT_AREA = 1u << 25;
/// The ray test runs the whole distance to the light.
inline constexpr std::uint32_t QY_LIGHTFLAG_FULL_RAY = 1u << 26;

/// A light definition (class tag "QDLN", owned by the light manager): a
/// transform definition with the light's Flags, colour, radius, cone angles
/// and shadow values. The Flags word holds bit fields: Type (bits 0-2),
/// AllowPreLightArea (3), AllowPreLightEntity (4), AllowRuntimeLightArea (5),
/// AllowRuntimeLightEntity (6), AllowShadowCast (7), Scope_Local (8),
/// FalloffPower (9-11), ForcedOutput (12), the direction sign of a
/// directional light (13-14, signed), the shadow radius in metres (15-22,
/// signed), no ray test (23), instant (24), Scope_ParentArea (25) and the
/// full-length ray (26). Main thread only.
class QyDefLightNode : public QyDefTransformNode {
 public:
  /// Flags 0x22001 (a directional light, sign +1, shadow radius 4), colour
  /// (1, 1, 1, 1), radius 1, cone angles 45 and 90, shadow intensity 0.4 and
  /// ambient colour blend 0.5.
  QyDefLightNode();

  /// Registered with tag "QDLN", the light manager; declares the Flags
  /// fields, the colour, Radius and the cone angles.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefLightNode);

  int PostCreate() override { return 1; }
  void DebugRender() override {}
  void Render() override {}
  /// A new `QySgLightNode`: the common and the transform instancing, then
  /// the colour and the radius copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  std::uint32_t GetFlags() const { return m_uiFlags; }
  void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
  std::uint32_t GetType() const { return m_uiFlags & 0x7u; }
  std::uint32_t GetFalloffPower() const { return (m_uiFlags >> 9) & 0x7u; }
  /// The direction sign (bits 13-14, signed: -2..1).
  std::int32_t GetDirectionSign() const;
  void SetDirectionSign(std::int32_t sign);
  /// The shadow radius in metres (bits 15-22, signed: -128..127).
  std::int32_t GetShadowRadius() const;
  void SetShadowRadius(std::int32_t radius);

  const float* GetColour() const { return m_afColour; }
  void SetColour(float r, float g, float b, float a);
  float GetRadius() const { return m_fRadius; }
  void SetRadius(float radius) { m_fRadius = radius; }
  float GetInnerConeAngle() const { return m_fInnerConeAngle; }
  float GetOuterConeAngle() const { return m_fOuterConeAngle; }
  void SetConeAngles(float inner, float outer) {
    m_fInnerConeAngle = inner;
    m_fOuterConeAngle = outer;
  }
  float GetShadowIntensity() const { return m_fShadowIntensity; }
  float GetShadowBlend() const { return m_fShadowBlend; }
  void SetShadowValues(float intensity, float blend) {
    m_fShadowIntensity = intensity;
    m_fShadowBlend = blend;
  }

 private:
  std::uint32_t m_uiFlags = 0x22001u;
  float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_fRadius = 1.0f;
  float m_fInnerConeAngle = 45.0f;
  float m_fOuterConeAngle = 90.0f;
  float m_fShadowIntensity = 0.4f;
  float m_fShadowBlend = 0.5f;
};
