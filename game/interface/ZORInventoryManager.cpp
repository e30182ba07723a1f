/*
 * Holds the inventories in a fixed array filled from the front and finds one by walking the used
 * slots and comparing names. The script operations share one path: look the inventory up, report
 * it if it is missing, otherwise hand the call to it. Adding, removing and asking for an item
 * check the item name first, while restoring and declaring pass it on as given. The current
 * inventory is a plain pointer into the array, so an inventory has to be created before it can
 * become current.
 */
#include "game/interface/ZORInventoryManager.h"

#include <cstring>

#include "game/interface/ZORInventoryUI.h"
#include "game/logic/ZORLogic.h"
#include "xq/util/XQFatalError.h"

// Doubles as the mark of a living manager: the constructor sets it, the destructor clears it.
ZORLogic* ZORInventoryManager::ms_ptrLogicModule = nullptr;

namespace {

bool CheckItem(const char* itemName) {
  return XQIsGivenAndNotEmpty(itemName, "itemName", "strlen( itemName )");
}

}  // namespace

ZORInventoryManager::ZORInventoryManager(ZORLogic* logic) {
  XQ_ASSERT(logic);
  // Has to come before the assignment. If the report throws, the constructor is left here and the
  // first manager's pointer stays in place.
  XQ_ASSERT(!ms_ptrLogicModule);
  ms_ptrLogicModule = logic;
}

ZORInventoryManager::~ZORInventoryManager() {
  // Points into the array, so it is cleared before the inventories go.
  m_ptrCurrentInventory = nullptr;
  for (std::unique_ptr<ZORInventory>& inventory : m_ptrInventories) inventory.reset();
  ms_ptrLogicModule = nullptr;
}

ZORInventory* ZORInventoryManager::FindInventory(const char* inventoryName) const {
  if (!XQIsGivenAndNotEmpty(inventoryName, "inventoryName", "strlen( inventoryName ) > 0")) return nullptr;
  // The bound is the count, not the array size, because slots from m_numInventories on are null.
  // The comparison respects case, so "bag" does not find "Bag".
  for (std::uint32_t i = 0; i < m_numInventories; ++i) {
    if (std::strcmp(m_ptrInventories[i]->GetName(), inventoryName) == 0) return m_ptrInventories[i].get();
  }
  return nullptr;
}

void ZORInventoryManager::CreateInventory(const char* inventoryName) {
  if (!XQIsGivenAndNotEmpty(inventoryName, "inventoryName", "strlen( inventoryName )")) return;
  // Asked before the limit, so that naming an existing inventory again is harmless even when both
  // slots are taken.
  if (FindInventory(inventoryName)) return;
  if (m_numInventories >= kMaxInventories) {
    XQFatalError(__FILE__, __LINE__,
                 "Cannot create Inventory '%s' because we already have %d, which is the maximum",
                 inventoryName, static_cast<int>(kMaxInventories));
    // Without this return, a report that comes back would let index 2 be written in an array of
    // two.
    return;
  }
  m_ptrInventories[m_numInventories] = std::make_unique<ZORInventory>(inventoryName);
  // Raised after the slot is filled, so the count does not cover a null slot if the construction
  // throws.
  ++m_numInventories;
}

ZORInventory* ZORInventoryManager::SetCurrentInventory(const char* inventoryName) {
  ZORInventory* inventory = FindInventory(inventoryName);
  // Set before the report, so the old inventory is no longer current even when the report throws.
  m_ptrCurrentInventory = inventory;
  if (!inventory) {
    XQFatalError(__FILE__, __LINE__, "Cannot find Inventory '%s' setting current (%d in list)",
                 inventoryName ? inventoryName : "", static_cast<int>(m_numInventories));
  }
  return inventory;
}

ZORInventory* ZORInventoryManager::GetCurrentInventory() const {
  XQ_ASSERT(m_ptrCurrentInventory);
  return m_ptrCurrentInventory;
}

ZORInventory* ZORInventoryManager::GetInventory(std::uint32_t i) const {
  XQ_ASSERT(i < m_numInventories);
  return i < m_numInventories ? m_ptrInventories[i].get() : nullptr;
}

ZORInventory* ZORInventoryManager::Named(const char* inventoryName) const {
  return FindInventory(inventoryName);
}

// A missing inventory's report; an empty name was reported by the look-up.
#define ZOR_REPORT_MISSING(inventoryName, format, ...)                     \
  do {                                                                     \
    if ((inventoryName) && (inventoryName)[0] != '\0')                     \
      XQFatalError(__FILE__, __LINE__, format, inventoryName, __VA_ARGS__, \
                   static_cast<int>(m_numInventories));                    \
  } while (0)

void ZORInventoryManager::AddItem(const char* inventoryName, const char* itemName) {
  if (!CheckItem(itemName)) return;
  ZORInventory* inventory = Named(inventoryName);
  if (!inventory) {
    // With two inventories, adding "key" to "box" reads "Cannot find Inventory 'box' adding item
    // 'key' (2 in list)".
    ZOR_REPORT_MISSING(inventoryName, "Cannot find Inventory '%s' adding item '%s' (%d in list)", itemName);
    return;
  }
  inventory->AddIcon(itemName, true);
}

void ZORInventoryManager::RemoveItem(const char* inventoryName, const char* itemName) {
  if (!CheckItem(itemName)) return;
  ZORInventory* inventory = Named(inventoryName);
  if (!inventory) {
    ZOR_REPORT_MISSING(inventoryName, "Cannot find Inventory '%s' removing item '%s' (%d in list)", itemName);
    return;
  }
  inventory->RemoveItem(itemName);
}

bool ZORInventoryManager::ContainsItem(const char* inventoryName, const char* itemName) {
  if (!CheckItem(itemName)) return false;
  ZORInventory* inventory = Named(inventoryName);
  if (!inventory) {
    ZOR_REPORT_MISSING(inventoryName,
                       "Cannot find Inventory '%s' checking if it contains item '%s' (%d in list)", itemName);
    // The same answer as for an item that is not there; the report alone tells the two apart.
    return false;
  }
  return inventory->ContainsItem(itemName);
}

void ZORInventoryManager::RestoreItem(const char* inventoryName, const char* itemName) {
  ZORInventory* inventory = Named(inventoryName);
  if (!inventory) {
    // A null item name becomes an empty string for the report, since %s must not be given null.
    ZOR_REPORT_MISSING(inventoryName, "Cannot find Inventory '%s' restoring '%s' (%d in list)",
                       itemName ? itemName : "");
    return;
  }
  inventory->DeclareItem(itemName);
}

void ZORInventoryManager::DeclareUseOnSelfItem(const char* inventoryName, const char* itemName) {
  ZORInventory* inventory = Named(inventoryName);
  if (!inventory) {
    ZOR_REPORT_MISSING(inventoryName,
                       "Cannot find Inventory '%s' declaring use-on-self item '%s' (%d in list)",
                       itemName ? itemName : "");
    return;
  }
  inventory->DeclareUseOnSelf(itemName);
}

void ZORInventoryManager::DeclareCombination(const char* inventoryName, const char* itemName1,
                                             const char* itemName2) {
  ZORInventory* inventory = Named(inventoryName);
  if (!inventory) {
    ZOR_REPORT_MISSING(inventoryName, "Cannot find Inventory '%s' declaring combination '%s,%s' (%d in list)",
                       itemName1 ? itemName1 : "", itemName2 ? itemName2 : "");
    return;
  }
  inventory->DeclareCombination(itemName1, itemName2);
}

#undef ZOR_REPORT_MISSING
