#pragma once
// The definition of an area: a region of a set, with its bounding box, fog
// and portals.

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "engine/common/QyBounds.h"
#include "engine/common/QyVector4.h"
#include "engine/draw/QyDefRenderNode.h"
#include "engine/draw/QyRenderParams.h"

class QyPortal;

/// An area definition (class tag "QDAN", owned by the area manager). The
/// class derives from the render node definition, but is registered with
/// the entity definition as its parent (to which the entity definition adds
/// no data), so the registry counts it as a kind of entity definition.
///
/// It holds the render block, the fog its instances copy (FogNear, FogFar,
/// FogMin, FogMax, FogColour), the area word, its bounds (empty until the
/// header or the mesh sets them), its portals (owned) and per-frame state
/// bits. It has no transform of its own. No class derives from it, which
/// lets `From` recognise it by its exact type. Main thread only.
class QyDefAreaNode final : public QyDefRenderNode {
 public:
  /// An area with the identity of its class's descriptor, empty bounds, no
  /// portals, area word 1 and no fog (near and far -1).
  QyDefAreaNode();
  ~QyDefAreaNode() override;

  /// Registered with tag "QDAN", the area manager; declares the fog.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAreaNode);

  /// State bit 0: the area was drawn this frame; bit 1: its box overlaps
  /// another area's.
  static constexpr std::uint32_t STATE_RENDERED = 0x1;
  static constexpr std::uint32_t STATE_OVERLAP = 0x2;

  /// Draws the instance being drawn: the bounds, carried by the world matrix
  /// of the shared render state, are tested against the active camera's
  /// view volume; when inside, the mesh resource draws and the rendered
  /// state bit is set.
  void Render() override;
  /// The mesh's debug drawing, then the bounds in a colour telling whether
  /// the area was drawn and whether it overlaps another; clears the rendered
  /// bit.
  void DebugRender() override;
  /// Frees the portals, then the definition's release.
  void OnRelease() override;
  int PostCreate() override { return 1; }
  /// None: an area definition has no transform of its own.
  const QyMatrix44* GetDefMatrix() const override { return nullptr; }
  /// A new `QySgAreaNode` through the common instancing; with a mesh, the
  /// definition's bounds become the mesh's; the instance takes the fog.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// `node` as an area definition, or null when it is none (or null). The
  /// area lookups and the portal walk ask this of every area they visit, so
  /// it compares the exact type instead of searching the class hierarchy.
  static const QyDefAreaNode* From(const QyNodeBase* node) {
    return node && typeid(*node) == typeid(QyDefAreaNode) ? static_cast<const QyDefAreaNode*>(node) : nullptr;
  }
  static QyDefAreaNode* From(QyNodeBase* node) {
    return const_cast<QyDefAreaNode*>(From(static_cast<const QyNodeBase*>(node)));
  }

  /// The area's bounds (the world box is the one tested). Changes go through
  /// the mutable form, which counts itself (`GetBoundsEdits`) so that the
  /// area manager's index of boxes knows to rebuild; readers take the const
  /// form.
  QyBounds& GetBounds() {
    ++ms_uiBoundsEdits;
    return m_Bounds;
  }
  const QyBounds& GetBounds() const { return m_Bounds; }
  /// How many times any area's bounds have been handed out for changing.
  static std::uint32_t GetBoundsEdits() { return ms_uiBoundsEdits; }
  std::uint32_t GetStateBits() const { return m_uiStateBits; }
  void SetStateBits(std::uint32_t bits) { m_uiStateBits = bits; }

  /// The portals (owned), `GetPortalCount` of them.
  QyPortal* GetPortals() const { return m_pPortals.get(); }
  std::uint32_t GetPortalCount() const { return m_uiPortalCount; }
  /// Portal `index`, or null.
  QyPortal* GetPortal(std::uint32_t index) const;
  /// Takes `count` new portals (the old ones are freed first).
  QyPortal* MakePortals(std::uint32_t count);

  QyDefRenderParams& GetRenderBlock() { return m_RenderBlock; }
  std::uint32_t GetAreaWord() const { return m_uiAreaWord; }
  void SetAreaWord(std::uint32_t word) { m_uiAreaWord = word; }
  std::uint32_t GetFogWord() const { return m_uiFogWord; }
  void SetFogWord(std::uint32_t word) { m_uiFogWord = word; }
  /// Near, far, min and max.
  void SetFog(float nearDistance, float farDistance, float minimum, float maximum, const QyVector4& colour);
  float GetFogNear() const { return m_fFogNear; }
  float GetFogFar() const { return m_fFogFar; }
  float GetFogMin() const { return m_fFogMin; }
  float GetFogMax() const { return m_fFogMax; }
  const QyVector4& GetFogColour() const { return m_vFogColour; }

 private:
  QyDefRenderParams m_RenderBlock;
  std::uint32_t m_uiFogWord = 0;
  float m_fFogNear = -1.0f;
  float m_fFogFar = -1.0f;
  float m_fFogMin = 0.0f;
  float m_fFogMax = 0.0f;
  QyVector4 m_vFogColour;
  std::uint32_t m_uiAreaWord = 1;
  QyBounds m_Bounds;
  std::unique_ptr<QyPortal[]> m_pPortals;
  std::uint32_t m_uiPortalCount = 0;
  std::uint32_t m_uiStateBits = 0;
  static inline std::uint32_t ms_uiBoundsEdits = 0;
};
