#pragma once
// The player characters' inventories.

#include <array>
#include <cstdint>
#include <memory>

#include "game/interface/ZORInventory.h"

class ZORLogic;

/// The inventories of the game, at most two (one per playable character),
/// found by exact name, and the current one (the player's). It carries the
/// operations the script functions call, each naming its inventory and
/// reporting a missing one itself. One manager at a time; owned by the game
/// logic, which makes it anew for a new game. Main thread only.
class ZORInventoryManager {
 public:
  /// The most inventories.
  static constexpr std::uint32_t kMaxInventories = 2;

  /// Asserts the logic ("ptrLogicModule") and that no other manager lives
  /// ("!ms_ptrLogicModule").
  explicit ZORInventoryManager(ZORLogic* logic);
  ~ZORInventoryManager();
  ZORInventoryManager(const ZORInventoryManager&) = delete;
  ZORInventoryManager& operator=(const ZORInventoryManager&) = delete;

  /// The inventory of exactly that name, or null; asserts the name
  /// ("inventoryName", "strlen( inventoryName ) > 0").
  ZORInventory* FindInventory(const char* inventoryName) const;
  /// Makes an inventory of that name unless there is one; a third is fatal
  /// ("Cannot create Inventory '%s' because we already have %d, which is the
  /// maximum") and makes nothing.
  void CreateInventory(const char* inventoryName);
  /// The named inventory becomes current; a missing one is fatal ("Cannot
  /// find Inventory '%s' setting current (%d in list)") and leaves none.
  ZORInventory* SetCurrentInventory(const char* inventoryName);
  /// Asserts "m_ptrCurrentInventory".
  ZORInventory* GetCurrentInventory() const;
  bool HasCurrentInventory() const { return m_ptrCurrentInventory != nullptr; }

  // The script-facing operations.
  /// Puts the declared item into the strip (view refreshed, flashed).
  void AddItem(const char* inventoryName, const char* itemName);
  void RemoveItem(const char* inventoryName, const char* itemName);
  bool ContainsItem(const char* inventoryName, const char* itemName);
  /// Declares the item (held items go back into the strip).
  void RestoreItem(const char* inventoryName, const char* itemName);
  void DeclareUseOnSelfItem(const char* inventoryName, const char* itemName);
  void DeclareCombination(const char* inventoryName, const char* itemName1, const char* itemName2);

  std::uint32_t GetNumInventories() const { return m_numInventories; }
  /// Asserts "i < m_numInventories"; null outside.
  ZORInventory* GetInventory(std::uint32_t i) const;

 private:
  // The named inventory, or null (the caller reports it).
  ZORInventory* Named(const char* inventoryName) const;

  static ZORLogic* ms_ptrLogicModule;

  std::array<std::unique_ptr<ZORInventory>, kMaxInventories> m_ptrInventories;
  std::uint32_t m_numInventories = 0;
  ZORInventory* m_ptrCurrentInventory = nullptr;
};
