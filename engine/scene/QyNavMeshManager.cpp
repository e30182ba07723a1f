/*
 * Sets up the navigation-mesh manager, its ground-material names, its sound pools and the handler
 * that receives character events. The constructor lists the classes and puts the built-in handler
 * on the handler list; `Init` later completes the class identity. `SetCharacterEventHandler` swaps
 * handlers in that same list, and `GetPool` maps an event and a material to one array of a flat
 * table.
 */
#include "engine/scene/QyNavMeshManager.h"

#include "engine/common/QyFatal.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/scene/QyDefNavMeshHeader.h"
#include "engine/scene/QyResNavMesh.h"

namespace {

constexpr const char* kIcon = "Icons/QyLogicNode.bmp";

// The order is the material number: it labels the values of "CurrentTestMaterial" and selects the
// pool within an event. Moving a name changes what a stored number means, and a new one needs
// `GROUND_MATERIAL_COUNT` raised, which also enlarges the pool table.
constexpr const char* kGroundMaterials[QyNavMeshManager::GROUND_MATERIAL_COUNT] = {
    "GENERIC", "CARPET", "STONE", "WOOD",  "WATER",       "GRAVEL",  "METAL", "GRASS",
    "SOIL",    "MUD",    "SAND",  "GLASS", "BROKENGLASS", "PLASTIC", "LEAVES"};

}  // namespace

QyNavMeshManager* QyNavMeshManager::ms_pInstance = nullptr;

QyNavMeshManager::QyNavMeshManager() : m_Handler(this) {
  if (!ms_pInstance) ms_pInstance = this;
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyResNavMesh::StaticClassDesc());
  classes.Add(QyDefNavMeshHeader::StaticClassDesc());
  classes.Add(QyNavMeshManager::StaticClassDesc());
  SetName("QyNavmeshManager");
  m_uiCurrentTestMaterial = 0;
  // Lists the same address that `m_pCharacterEventHandler` starts with; `SetCharacterEventHandler`
  // relies on that match to find the entry to replace.
  GetMessageHandlers().Add(&m_Handler);
}

QyNavMeshManager::~QyNavMeshManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

// The stored size follows the fields' 32-bit layout: the manager base (160),
// the material (4), 180 arrays (16 each) and the handler (28).
QY_DEFINE_MANAGER_CLASS(QyNavMeshManager, QyManagerBase, "QNMM", 3072)

void QyNavMeshManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(kIcon, kIcon);
  if (!attributes) return;
  attributes->AddAction("Default Handler Material",
                        QyAttrType(QY_DATATYPE_NONE, QY_ATTRKIND_ACTION, QY_ATTRFLAG_NOCOLLECT), 0);
  QyAttribute* material = attributes->AddValue(
      "CurrentTestMaterial", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_ENUM), &m_uiCurrentTestMaterial);
  for (const char* name : kGroundMaterials) material->GetTexts().Add(QyString(name));
}

void QyNavMeshManager::PreShutdown() {
  for (QyNodePtrArray& pool : m_aPools) pool.Clear();
  QyManagerBase::PreShutdown();
}

void QyNavMeshManager::DebugRenderNodes() {
  for (QyDefNode* definition = GetFirstDefNode(); definition;) {
    // Read before the call, so the walk does not depend on the definition still being linked
    // afterwards.
    QyDefNode* next = definition->GetNextNode();
    definition->DebugRender();
    definition = next;
  }
}

int QyNavMeshManager::Init() {
  // Made before its class registered, the manager takes its identity now.
  SetClassIdentity(StaticClassDesc()->GetClassId());
  StaticClassDesc()->SetClassFlag(30);
  return 1;
}

const char* QyNavMeshManager::GetGroundMaterialName(std::uint32_t index) {
  return index < GROUND_MATERIAL_COUNT ? kGroundMaterials[index] : nullptr;
}

void QyNavMeshManager::SetCharacterEventHandler(QyNavMeshMessageHandler* handler) {
  QyNavMeshMessageHandler* next = handler ? handler : &m_Handler;
  // Overwrites the matching entry where it stands instead of removing and adding, which would
  // shift the handlers after it. The replaced handler is not deleted.
  for (QyMessageHandlerBase*& listed : GetMessageHandlers()) {
    if (listed == m_pCharacterEventHandler) listed = next;
  }
  m_pCharacterEventHandler = next;
}

QyNodePtrArray& QyNavMeshManager::GetPool(std::uint32_t event, std::uint32_t material) {
  QY_ASSERT(event < EVENT_POOL_COUNT && material < GROUND_MATERIAL_COUNT);
  // One row of 15 materials per event: event 2 with material 4 is pool 2 x 15 + 4 = 34, and the
  // last pair, (11, 14), is pool 179.
  return m_aPools[event * GROUND_MATERIAL_COUNT + material];
}
