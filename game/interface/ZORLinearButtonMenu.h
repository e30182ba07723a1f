#pragma once
// The icons of a linear menu.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/interface/ZORButtonMapAction.h"
#include "game/interface/ZORIconMenuRecord.h"

/// The icon list a linear menu owns: 32 records made at construction, the
/// first `GetCount` of them in use, the rest empty and reused, and the
/// highlighted item. Main thread only.
class ZORLinearButtonMenu {
 public:
  ZORLinearButtonMenu();
  ~ZORLinearButtonMenu();
  ZORLinearButtonMenu(const ZORLinearButtonMenu&) = delete;
  ZORLinearButtonMenu& operator=(const ZORLinearButtonMenu&) = delete;

  /// Loads the item's icon from "data/global/ui/script_icons/" and puts the
  /// item at `index` (0 <= index < count; the later items move up) or at
  /// the end. A name that is not a plain file name, a failed load or a full
  /// list is reported and adds nothing.
  void AddIcon(const char* itemName, const char16_t* displayName, std::int32_t index);
  /// Asserts "index >= 0 && index < ZOR_ICON_MENU_MAX_ITEMS"; null outside.
  ZORIconMenuRecord* GetRecord(std::int32_t index) const;
  /// The record's place among all 32, or -1.
  std::int32_t IndexOfRecord(const ZORIconMenuRecord* record) const;
  /// The first item in use of that name, ignoring case, or -1.
  std::int32_t IndexOf(const char* itemName) const;
  /// Asserts "itemName".
  bool Contains(const char* itemName) const;
  /// Removes every item of that name, keeping the others' order.
  void RemoveItem(const char* itemName);
  /// Exchanges two records (both within the 32).
  void Swap(std::int32_t i, std::int32_t j);

  std::int32_t GetCount() const { return m_count; }
  std::int32_t GetHighlight() const { return m_highlighted; }
  void SetHighlight(std::int32_t i) { m_highlighted = i; }
  void ClearHighlight() { m_highlighted = -1; }
  /// None under mouse control, the first item under button control.
  void ResetHighlight(std::int32_t mouseControl) { m_highlighted = mouseControl ? -1 : 0; }

  /// The folder of the script icons.
  static const char* IconFolder();

 private:
  std::array<std::unique_ptr<ZORIconMenuRecord>, ZOR_ICON_MENU_MAX_ITEMS> m_items;
  std::int32_t m_count = 0;
  std::int32_t m_highlighted = 0;
};
