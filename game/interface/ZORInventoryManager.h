#pragma once
// The player's inventories.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// One inventory: its name, the items declared for it, which of them are in
/// its menu, and whether it can be opened.
class ZORInventory {
 public:
  explicit ZORInventory(std::string name) : m_name(std::move(name)) {}
  virtual ~ZORInventory() = default;
  ZORInventory(const ZORInventory&) = delete;
  ZORInventory& operator=(const ZORInventory&) = delete;

  const char* GetName() const { return m_name.c_str(); }

  /// Declares an item (not in the menu yet); its index.
  std::uint32_t AddItem(const std::string& name);
  std::uint32_t GetNumItems() const { return static_cast<std::uint32_t>(m_items.size()); }
  /// Null for an index past the items.
  const char* GetItemName(std::uint32_t i) const;
  bool IsItemInMenu(std::uint32_t i) const { return i < m_items.size() && m_items[i].inMenu; }
  void SetItemInMenu(std::uint32_t i, bool inMenu);

  /// An inventory whose flag is clear cannot be opened.
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  /// Opens the inventory when it may: true when it opened.
  virtual bool TryOpen();
  bool IsOpen() const { return m_open; }
  /// Whether the player browses its items (rather than using one).
  bool IsBrowsing() const { return m_open && m_browsing; }
  void SetBrowsing(bool browsing) { m_browsing = browsing; }
  /// At its next update the inventory closes.
  void RequestClose() { m_closeRequested = true; }
  bool IsCloseRequested() const { return m_closeRequested; }
  /// One logic step with a command (1 closes; 2 and 5 close with a result).
  virtual void Update(std::int32_t command, float dt);

 private:
  struct Item {
    std::string name;
    bool inMenu = false;
  };
  std::string m_name;
  std::vector<Item> m_items;
  bool m_enabled = false;
  bool m_open = false;
  bool m_browsing = true;
  bool m_closeRequested = false;
};

/// The inventories of the game, in the order they were made. Owned by the
/// game logic. Main thread only.
class ZORInventoryManager {
 public:
  ZORInventoryManager();
  ~ZORInventoryManager();
  ZORInventoryManager(const ZORInventoryManager&) = delete;
  ZORInventoryManager& operator=(const ZORInventoryManager&) = delete;

  /// Makes an inventory of that name at the end.
  ZORInventory& AddInventory(const std::string& name);
  std::uint32_t GetNumInventories() const { return m_numInventories; }
  /// Asserts "i < m_numInventories"; null when the reporter returns.
  ZORInventory* GetInventory(std::uint32_t i) const;
  /// The first inventory of exactly that name, or null.
  ZORInventory* FindInventory(const char* name) const;
  /// The player's inventory (null: none).
  ZORInventory* GetCurrentInventory() const { return m_current; }
  void SetCurrentInventory(ZORInventory* inventory) { m_current = inventory; }

 private:
  ZORInventory* m_current = nullptr;
  std::vector<std::unique_ptr<ZORInventory>> m_inventories;
  std::uint32_t m_numInventories = 0;
};
