#pragma once
// The definition of an entity: a drawn mesh placed in scenes by its
// instances.

#include <cstdint>

#include "engine/common/QyVector4.h"
#include "engine/draw/QyDefRenderNode.h"
#include "engine/draw/QyRenderParams.h"

class QyResEntityBase;

/// The icon of the entity classes.
inline constexpr const char* QY_ENTITY_ICON = "Icons/QyEntityNode.bmp";

/// Base-flag bits with entity meaning, on definitions and instances alike.
enum : std::uint32_t {
  /// The entity takes dynamic lights.
  QY_BASEFLAG_RUNTIMELIGHT = 0x2000000,
  /// The entity's lighting is baked.
  QY_BASEFLAG_PRELIT = 0x4000000,
};

/// Entity flags of a definition.
enum : std::uint32_t {
  /// No ray-cast light visibility (and no "RayCastLight" in the debug text).
  QY_ENTITYFLAG_NO_RAYCAST_LIGHT = 0x1,
  /// Fog is never applied to the entity's sections.
  QY_ENTITYFLAG_NO_FOG = 0x2,
};

/// The low base-flag bits an instance takes from its definition's instance
/// flag word.
inline constexpr std::uint32_t QY_ENTITY_INSTANCE_FLAG_BITS = 0xFFF;

/// An entity's fog: near and far distance, intensity minimum and maximum and
/// colour. Near and far -1.0 is no fog of its own.
struct QyEntityFog {
  float m_fNear = -1.0f;
  float m_fFar = -1.0f;
  float m_fMin = 0.0f;
  float m_fMax = 0.0f;
  QyVector4 m_vColour;

  /// Gives an instance's render parameters this fog.
  void CopyInto(QyRenderParams& params) const {
    params.m_fFogNear = m_fNear;
    params.m_fFogFar = m_fFar;
    params.m_fFogMin = m_fMin;
    params.m_fFogMax = m_fMax;
    params.m_vFogColour = m_vColour;
  }
};

/// The definition of an entity (class tag "QMDE"): the shared part of its
/// instances. It holds a render block, a fog that each instance copies into
/// its render parameters, the entity flags and, in its transform part, the
/// instance flag word whose low 12 bits become the low 12 base-flag bits of
/// every instance. Its mesh is the resource attached through `SetResource`
/// (a `QyResEntityBase`), which draws each instance on its behalf while the
/// definition's current instance names it. Main thread only.
class QyDefEntityNode : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefEntityNode();

  /// Registered with tag "QMDE", the entity manager; its icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefEntityNode);

  /// The resource's `DebugRender`; nothing without one.
  void DebugRender() override;
  /// The resource's `Render` (it draws the current instance); nothing
  /// without one.
  void Render() override;
  /// A new `QySgEntityNode`: the common and the transform instancing (with
  /// the definition's channel), then its low 12 base-flag bits replaced by
  /// the instance flag word (but "FromFile", 0x2, which says where the node
  /// lives and stays its own) and the definition's fog copied into its
  /// render parameters.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// The attached resource as an entity resource, or null.
  QyResEntityBase* GetEntityResource() const;

  QyDefRenderParams& GetRenderBlock() { return m_RenderBlock; }
  const QyDefRenderParams& GetRenderBlock() const { return m_RenderBlock; }
  const QyEntityFog& GetFog() const { return m_Fog; }
  void SetFog(const QyEntityFog& fog) { m_Fog = fog; }
  /// Bit 0: no ray-cast light visibility; bit 1: no fog.
  std::uint32_t GetEntityFlags() const { return m_uiEntityFlags; }
  void SetEntityFlags(std::uint32_t flags) { m_uiEntityFlags = flags; }
  /// The word whose low 12 bits become every instance's low base-flag bits;
  /// those of a new node (0x381) until a header sets it.
  std::uint32_t GetInstanceFlags() const { return m_uiInstanceFlags; }
  void SetInstanceFlags(std::uint32_t flags) { m_uiInstanceFlags = flags; }
  /// A word of the transform part copied from the header and not read here.
  std::uint32_t GetExtraWord() const { return m_uiExtraWord; }
  void SetExtraWord(std::uint32_t word) { m_uiExtraWord = word; }

 private:
  QyDefRenderParams m_RenderBlock;
  QyEntityFog m_Fog;
  std::uint32_t m_uiEntityFlags = 0;
  std::uint32_t m_uiInstanceFlags = QY_BASEFLAG_DEFAULT & QY_ENTITY_INSTANCE_FLAG_BITS;
  std::uint32_t m_uiExtraWord = 0;
};
