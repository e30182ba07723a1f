#include "game/interface/ZORInventoryManager.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

std::uint32_t ZORInventory::AddItem(const std::string& name) {
  m_items.push_back(Item{name, false});
  return static_cast<std::uint32_t>(m_items.size() - 1);
}

const char* ZORInventory::GetItemName(std::uint32_t i) const {
  return i < m_items.size() ? m_items[i].name.c_str() : nullptr;
}

void ZORInventory::SetItemInMenu(std::uint32_t i, bool inMenu) {
  if (i < m_items.size()) m_items[i].inMenu = inMenu;
}

ZORInventoryManager::ZORInventoryManager() = default;
ZORInventoryManager::~ZORInventoryManager() = default;

ZORInventory& ZORInventoryManager::AddInventory(const std::string& name) {
  m_inventories.push_back(std::make_unique<ZORInventory>(name));
  m_numInventories = static_cast<std::uint32_t>(m_inventories.size());
  return *m_inventories.back();
}

ZORInventory* ZORInventoryManager::GetInventory(std::uint32_t i) const {
  XQ_ASSERT(i < m_numInventories);
  return i < m_numInventories ? m_inventories[i].get() : nullptr;
}

ZORInventory* ZORInventoryManager::FindInventory(const char* name) const {
  if (!name) return nullptr;
  for (const auto& inventory : m_inventories) {
    if (std::strcmp(inventory->GetName(), name) == 0) return inventory.get();
  }
  return nullptr;
}

bool ZORInventory::TryOpen() {
  if (!m_enabled || m_open) return false;
  m_open = true;
  m_browsing = true;
  m_closeRequested = false;
  return true;
}

void ZORInventory::Update(std::int32_t command, float /*dt*/) {
  // Commands 1, 2 and 5 close the inventory; so does a close request.
  if (m_closeRequested || command == 1 || command == 2 || command == 5) {
    m_open = false;
    m_closeRequested = false;
  }
}
