#pragma once
// The navigation-mesh manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtrArray.h"
#include "engine/scene/QyNavMeshMessageHandler.h"

/// Owns the navigation meshes and their definitions and plays the sounds of
/// character events through its message handler. One static object for the
/// program, made by the engine's bootstrap before its classes register.
/// Named "QyNavmeshManager" from construction; its class list holds
/// `QyResNavMesh`, `QyDefNavMeshHeader` and itself.
///
/// The sound pools: one array of counted references per event position
/// (0-11) and ground material (0-14), pool (e, m) at e x 15 + m; they grow as
/// events arrive and are emptied at PreShutdown. The current test material
/// ("CurrentTestMaterial") picks the ground material; it is set from the
/// debug overlay or a settings file and may hold any value, so users check
/// it against `GROUND_MATERIAL_COUNT`. Main thread only.
class QyNavMeshManager : public QyManagerBase {
 public:
  static constexpr std::uint32_t GROUND_MATERIAL_COUNT = 15;
  static constexpr std::uint32_t EVENT_POOL_COUNT = 12;

  /// Lists the classes, names the manager, material 0 (GENERIC), and puts
  /// the handler on the handler list. The first one made is the one `Find`
  /// answers.
  QyNavMeshManager();
  ~QyNavMeshManager() override;

  /// The navigation-mesh manager, or null.
  static QyNavMeshManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyNavMeshManager);
  /// The icon "Icons/QyLogicNode.bmp", the button "Default Handler
  /// Material" (no storage, no action) and "CurrentTestMaterial", an
  /// enumeration over the ground-material names.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Empties every sound pool, then the base's PreShutdown.
  void PreShutdown() override;
  /// `DebugRender` on every definition: each mesh draws its triangles.
  void DebugRenderNodes() override;
  void Update() override {}
  /// Takes its class's identity and sets the class descriptor's flag word
  /// to 30; 1.
  int Init() override;

  /// Ground material `index` ("GENERIC" .. "LEAVES"); null beyond 14.
  static const char* GetGroundMaterialName(std::uint32_t index);

  std::uint32_t GetCurrentTestMaterial() const { return m_uiCurrentTestMaterial; }
  void SetCurrentTestMaterial(std::uint32_t material) { m_uiCurrentTestMaterial = material; }
  /// Pool (event, material); both must be in range (asserted).
  QyNodePtrArray& GetPool(std::uint32_t event, std::uint32_t material);
  QyNavMeshMessageHandler& GetMessageHandler() { return m_Handler; }
  /// The handler of "NAV_CHARACTER_EVENTS" the engine finds by name: the
  /// manager's own, or one a game put in its place.
  QyNavMeshMessageHandler* GetCharacterEventHandler() const { return m_pCharacterEventHandler; }
  /// Puts `handler` (not owned; null: the manager's own) in the place of
  /// the current one on the handler list, so the name resolves to it and
  /// the running index of every later handler stays.
  void SetCharacterEventHandler(QyNavMeshMessageHandler* handler);

 private:
  static QyNavMeshManager* ms_pInstance;

  std::uint32_t m_uiCurrentTestMaterial = 0;
  QyNodePtrArray m_aPools[EVENT_POOL_COUNT * GROUND_MATERIAL_COUNT];
  QyNavMeshMessageHandler m_Handler;
  QyNavMeshMessageHandler* m_pCharacterEventHandler = &m_Handler;
};
