#pragma once
// The engine's light manager.

#include <cstdint>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"
#include "engine/draw/QyLightStack.h"
#include "engine/draw/QyRenderParams.h"

class QyDefLightNode;
class QySgEntityNode;
class QySgLightNode;
class QySgNode;

/// Owns the light nodes and the stack of lights active while a node draws.
/// Made by its class registration, which writes it to the pointer `Find`
/// answers; the light classes registered after it take it as their manager,
/// and it lives until its class is torn down at its shutdown. Its Init names
/// it "QyLightManager" and lists its classes (itself among them).
///
/// It holds the word that each definition draw resets, the active light
/// list that drawn nodes push their local lights onto, the per-entity light
/// selection (`SelectLightsForEntity`) and the fog state: the fog stack that scene, window and render nodes
/// push their fog onto while they draw, the target fog that entity drawing takes from the stack, and the
/// current fog, which follows the target (gradually while blending is on). Entity sections take fog only
/// while `m_uiEnableFog` is set. Main thread only.
class QyLightManager : public QyManagerBase, public QyLightStack {
 public:
  /// The first light manager made is the one `Find` answers.
  QyLightManager();
  ~QyLightManager() override;

  /// The light manager, or null.
  static QyLightManager* Find() { return static_cast<QyLightManager*>(ms_pInstance); }

  QY_DECLARE_MANAGER_CLASS(QyLightManager);

  /// Names the manager, takes its class's identity and lists its classes; 1.
  int Init() override;
  /// The settings m_uiMaxDynamicVertexLightsPerEntity,
  /// m_uiMaxDynamicPixelLightsPerEntity, m_uiEnableFog and
  /// m_uiAllowRayCasting, the class icons and the menu entry "Add Light".
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Blends the current fog towards the target: while blending is on,
  /// near, far, min, max and the colour's red, green and blue move by
  /// (target - current) x frame time x the blend rate, and the colour's alpha
  /// becomes 0; with blending off the current fog becomes the target.
  void Update() override;

  /// A per-draw word of the light set-up; reset to 0 after each definition
  /// draws (`QySgNode::Render`). The word is the frame state's, which nodes
  /// reach without the light manager.
  std::uint32_t GetDrawField() const { return QyFrameState::GetLightDrawField(); }
  void SetDrawField(std::uint32_t value) { QyFrameState::SetLightDrawField(value); }

  // --- Active lights ------------------------------------------------------------------

  /// Room of the active light list.
  static constexpr std::uint32_t MAX_ACTIVE_LIGHTS = 128;
  /// Remembers the list's end in `node` (its light stack mark), then appends
  /// the node's enabled local lights until the list is full.
  void PushNodeLights(QySgNode* node) override;
  /// Restores the list's end remembered in `node`.
  void PopNodeLights(QySgNode* node) override;
  /// Empties the active light list (before a window records).
  void ClearActiveLights() { m_uiActiveLightCount = 0; }
  std::uint32_t GetActiveLightCount() const { return m_uiActiveLightCount; }
  QySgNode* GetActiveLight(std::uint32_t index) const {
    return index < m_uiActiveLightCount ? m_apActiveLights[index] : nullptr;
  }

  // --- Per-entity light selection ----------------------------------------------------

  /// Room of each candidate table and of the selection output.
  static constexpr std::uint32_t MAX_CANDIDATES = 10;
  /// Chooses the dynamic lights of `entity` from the active light list:
  /// sums the ambient lights, collects the directional, point and radial
  /// lights it allows within reach, tests each with a ray against the
  /// collision world (a hidden directional light stays with visible 0, a
  /// hidden point or radial light is dropped), sorts each type by strength
  /// and takes up to the vertex-light maximum (at most 3) in turns by type.
  /// The result is the selection output, grouped by type. A disabled
  /// manager clears the output and the selection flag.
  void SelectLightsForEntity(QySgEntityNode* entity);
  /// The ambient colour summed by the last selection (alpha 1).
  const QyVector4& GetAmbientAccumulator() const { return m_vAmbient; }
  /// The records chosen by the last selection.
  const QyShadowLightRecord* GetSelection() const { return m_aSelection; }
  /// The number of records in the selection output: the per-draw word
  /// (`GetDrawField`), which the node render step clears once a node is
  /// drawn.
  std::uint32_t GetSelectionCount() const { return GetDrawField(); }
  /// Light counts of the last selection per type (4 bits each: directional,
  /// point, spot, radial).
  std::uint32_t GetSelectionCounts() const { return m_uiSelectionCounts; }
  /// Entities take new lights only while the selection flag is set (the
  /// entity draw sets it before each selection).
  std::uint32_t GetSelectionFlag() const { return m_uiSelectionFlag; }
  void SetSelectionFlag(std::uint32_t flag) { m_uiSelectionFlag = flag; }
  std::uint32_t GetMaxVertexLights() const { return m_uiMaxDynamicVertexLightsPerEntity; }
  void SetMaxVertexLights(std::uint32_t count) { m_uiMaxDynamicVertexLightsPerEntity = count; }
  /// m_uiMaxDynamicPixelLightsPerEntity: the most lights a normal-mapped
  /// shader built afterwards takes (the shader generators read it).
  std::uint32_t GetMaxPixelLights() const { return m_uiMaxDynamicPixelLightsPerEntity; }
  void SetMaxPixelLights(std::uint32_t count) { m_uiMaxDynamicPixelLightsPerEntity = count; }
  /// The global ray-test switch, normally on; the shadow manager turns it
  /// off around its own selections.
  static bool GetGlobalRayTest() { return ms_bGlobalRayTest; }
  static void SetGlobalRayTest(bool on) { ms_bGlobalRayTest = on; }

  // --- Fog ------------------------------------------------------------------------------

  /// Pushes a fog block (not owned: the pusher pops it before it goes).
  void PushFog(const QyFogBlock* fog) override { m_aFogStack.push_back(fog); }
  /// Pops the top fog block; nothing on an empty stack.
  void PopFog() override;
  std::uint32_t GetFogStackSize() const override { return static_cast<std::uint32_t>(m_aFogStack.size()); }
  /// The top of the fog stack, or null.
  const QyFogBlock* GetTopFog() const;
  /// Both fog states back to near and far -1.0 with the rest 0; the next
  /// target is taken at once.
  void ResetFrameState();
  /// The target fog becomes `fog`; the current fog is set to it as well on
  /// the first call after a reset and always while blending is off.
  void SetFogTarget(const QyFogBlock& fog);
  /// Whether the current fog follows the target gradually (1 from
  /// construction).
  std::uint32_t GetFogBlending() const { return m_uiFogBlending; }
  void SetFogBlending(std::uint32_t blending) { m_uiFogBlending = blending; }
  /// The share of the remaining difference the current fog moves per second.
  static constexpr float FOG_BLEND_RATE = 0.4f;
  /// Entity sections take fog only while this is non-zero (1 from
  /// construction; a settings attribute).
  std::uint32_t GetEnableFog() const { return m_uiEnableFog; }
  void SetEnableFog(std::uint32_t enable) { m_uiEnableFog = enable; }
  const QyFogBlock& GetCurrentFog() const { return m_CurrentFog; }
  const QyFogBlock& GetTargetFog() const { return m_TargetFog; }
  std::uint32_t GetFogFirstTime() const { return m_uiFogFirstTime; }

  /// The debug draw option: bit 0 makes point and radial lights draw their
  /// range spheres at their radius.
  std::uint32_t GetDetailFlags() const { return m_uiDetailFlags; }
  void SetDetailFlags(std::uint32_t flags) { m_uiDetailFlags = flags; }
  /// m_uiAllowRayCasting: the selection's ray tests run only while it is
  /// set (1 from construction; the debug keys switch it between 1 and 0).
  std::uint32_t GetSwitchWord() const { return m_uiAllowRayCasting; }
  void SetSwitchWord(std::uint32_t value) { m_uiAllowRayCasting = value; }

 private:
  /// The manager the class registration made (the pointer it fills).
  static QyManagerBase* ms_pInstance;
  static bool ms_bGlobalRayTest;
  std::uint32_t m_uiDetailFlags = 0;
  QySgNode* m_apActiveLights[MAX_ACTIVE_LIGHTS] = {};
  // Each active light as a light node (null for another kind), found once
  // when pushed rather than once per entity selecting.
  QySgLightNode* m_apActiveLightNodes[MAX_ACTIVE_LIGHTS] = {};
  std::uint32_t m_uiActiveLightCount = 0;
  // A light that passed the selection's tests: what its record is made of
  // once it is chosen (most candidates are not).
  struct Candidate {
    float strength = 0.0f;
    std::uint32_t visible = 1;
    const QySgLightNode* light = nullptr;
    const QyDefLightNode* definition = nullptr;
    QyVector3 position;  // world position, or the unit direction of a directional light
    float distanceSquared = 0.0f;
    float reachSquared = 0.0f;
  };
  // The selection state: the ambient sum, a candidate table per type
  // (directional, point, spot, radial) with its count and its strongest
  // three in order, the output.
  QyVector4 m_vAmbient{0.0f, 0.0f, 0.0f, 1.0f};
  // The most lights a selection takes, of all types together.
  static constexpr std::uint32_t RANKED = 3;
  Candidate m_aCandidates[4][MAX_CANDIDATES];
  std::uint8_t m_aauiCandidateOrder[4][RANKED] = {};
  std::uint32_t m_auiCandidateCounts[4] = {};
  QyShadowLightRecord m_aSelection[MAX_CANDIDATES];
  std::uint32_t m_uiSelectionCounts = 0;
  std::uint32_t m_uiSelectionFlag = 0;
  std::vector<const QyFogBlock*> m_aFogStack;
  QyFogBlock m_CurrentFog;
  QyFogBlock m_TargetFog;
  std::uint32_t m_uiFogFirstTime = 1;
  std::uint32_t m_uiFogBlending = 1;
  std::uint32_t m_uiMaxDynamicVertexLightsPerEntity = 3;
  std::uint32_t m_uiMaxDynamicPixelLightsPerEntity = 2;
  std::uint32_t m_uiEnableFog = 1;
  std::uint32_t m_uiAllowRayCasting = 1;
};
