/*
 * Freezes one player interaction so that scripts can read it in their own time. Trigger copies the
 * active map's kind, mode, action and names, then clears the map; while the event waits a further
 * Trigger does nothing, so the first snapshot stands. Record fills the same fields from its
 * arguments. OnDone and Reset end the event and empty the fields, and Reset also frees the map.
 */
#include "game/interface/ZORPlayerScriptEvent.h"

#include <optional>
#include <string>
#include <utility>

#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORLinearButtonMenu.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/util/XQFatalError.h"

namespace {

ZORLogic* GameLogic() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  // The null pointer is still returned after the report, so Trigger tests the result again.
  if (!logic) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "ms_ptrLogic");
  return logic;
}

}  // namespace

ZORPlayerScriptEvent& ZORPlayerScriptEvent::Instance() {
  static ZORPlayerScriptEvent event;
  return event;
}

void ZORPlayerScriptEvent::Clear() {
  m_interactionKind = 0;
  m_mode = 0;
  m_actionId = 0;
  m_interactor.clear();
  m_objectName.clear();
  m_itemName.clear();
  m_selectedItemName.clear();
  m_booked = false;
}

void ZORPlayerScriptEvent::Trigger() {
  if (IsWaiting()) return;
  ZORLogic* logic = GameLogic();
  if (!logic) return;
  ZORInteractMapBase* map = logic->FindInteractMap();
  if (!map) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pCurrentInteractMap");
    return;
  }
  // 1.
  XQScriptEvent::Trigger();
  // 2.
  m_interactionKind = map->GetInteractionKind();
  m_mode = map->GetRecordedMode();
  m_actionId = map->GetRecordedAction().m_actionID;
  // 3.
  const char* interactor = nullptr;
  logic->GetZORCore()->GetAliasManager()->ResolveName("player", interactor);
  if (!interactor) {
    XQFatalError(__FILE__, __LINE__, "%s", "Unable to find current 'player' getting current interactor");
  }
  // An empty string stands for no name here, which GetInteractorName hands out as null.
  m_interactor = interactor ? interactor : "";
  // 4.
  const char* objectName = map->GetCurrentObjectName();
  m_objectName = objectName ? objectName : "";
  // 5.
  const char* fallbackItem = nullptr;
  if (map->IsUsingInventoryItem()) {
    if (const ZORPointInteractMap* pointMap = map->AsPointInteractMap())
      fallbackItem = pointMap->GetUseInvName();
  }
  // Copied now because ClearInteraction in step 6 empties m_useInvName in the point map.
  std::string fallback = fallbackItem ? fallbackItem : "";
  // 6.
  map->ClearInteraction();
  // 7.
  m_itemName.clear();
  m_selectedItemName.clear();
  ZORInventoryManager* inventories = logic->GetInventoryManager();
  if (m_mode == ZOR_PLAYER_MODE_INVENTORY && inventories && inventories->HasCurrentInventory()) {
    ZORInventory* inventory = inventories->GetCurrentInventory();
    const ZORLinearButtonMenu& icons = inventory->GetIcons();
    const std::int32_t highlighted = icons.GetHighlight();
    // The highlight can be negative or past the end, and either leaves the record null. With 4
    // icons, 0 to 3 are read.
    const ZORIconMenuRecord* record =
        highlighted >= 0 && highlighted < icons.GetCount() ? icons.GetRecord(highlighted) : nullptr;
    if (record && record->GetNameCopy()) m_itemName = record->GetNameCopy();
    if (std::optional<std::string> selected = inventory->GetSelectedItemName())
      m_selectedItemName = std::move(*selected);
  }
  // 8.
  if (m_itemName.empty()) m_itemName = std::move(fallback);
}

// Does not ask IsWaiting, so it replaces a snapshot that still waits. m_mode and the booking keep
// their values.
void ZORPlayerScriptEvent::Record(std::int32_t actionId, const char* interactor, const char* objectName) {
  m_interactionKind = 1;
  m_actionId = actionId;
  m_interactor = interactor ? interactor : "";
  m_objectName = objectName ? objectName : "";
  m_itemName.clear();
  m_selectedItemName.clear();
  // The base trigger is called directly, because Trigger would overwrite these fields from the
  // map.
  XQScriptEvent::Trigger();
}

bool ZORPlayerScriptEvent::ObjectsSeen(std::uint32_t /*n*/) {
  return false;
}

void ZORPlayerScriptEvent::OnDone() {
  XQScriptEvent::OnDone();
  Clear();
}

// Uses the plain lookup instead of GameLogic(), so the event is cleared without a fatal error when
// no logic exists.
void ZORPlayerScriptEvent::Reset(std::int32_t onlyIfBooked) {
  if (onlyIfBooked != 0 && !m_booked) return;
  OnDone();
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  if (ZORInteractMapBase* map = logic ? logic->FindInteractMap() : nullptr) map->ResetRecorded();
}
