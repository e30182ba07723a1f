/*
 * Keeps an ordered icon list in a pool of records whose owning pointers are moved about, so a
 * record keeps its address while its place changes. Adding fills the first empty record and
 * rotates it into position; removing clears a record and rotates it to the back. The used records
 * therefore stay together at the front, which is the part a name lookup scans, while a lookup by
 * record pointer covers the whole pool.
 */
#include "game/interface/ZORLinearButtonMenu.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "xq/graphics/XQTexture.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQPlainName.h"

ZORLinearButtonMenu::ZORLinearButtonMenu() {
  for (auto& item : m_items) item = std::make_unique<ZORIconMenuRecord>();
}

ZORLinearButtonMenu::~ZORLinearButtonMenu() = default;

const char* ZORLinearButtonMenu::IconFolder() {
  // Built on the first call and then kept, so the returned pointer stays valid for later callers.
  static const std::string folder = [] {
    char text[64];
    std::snprintf(text, sizeof text, "%s/%s/%s/%s/", "data", "global", "ui", "script_icons");
    return std::string(text);
  }();
  return folder.c_str();
}

void ZORLinearButtonMenu::AddIcon(const char* itemName, const char16_t* displayName, std::int32_t index) {
  const char* folder = IconFolder();
  const char* shownName = itemName ? itemName : "";
  // Past this check m_count is at most 31, so the record at m_count is empty and the rotation's
  // end, m_count + 1, stays within the array.
  if (m_count >= ZOR_ICON_MENU_MAX_ITEMS) {
    XQFatalError(__FILE__, __LINE__, "Linear Menu full, failed to load icon '%s' from '%s'", shownName,
                 folder);
    return;
  }
  // The name comes from a script and becomes part of a path.
  XQTexture* texture = nullptr;
  if (itemName && XQIsPlainName(itemName)) {
    XQPlatform* platform = XQPlatform::GetPlatform();
    XQLoaderQy* loader = platform ? platform->GetLoader() : nullptr;
    if (loader) {
      loader->SetTextureDirectory(folder);
      texture = loader->LoadTexture(itemName, itemName);
    }
  }
  // A null or non-plain name, an absent platform or loader and a failed load all end here, before
  // the list has changed.
  if (!texture) {
    XQFatalError(__FILE__, __LINE__, "Linear Menu failed to load icon '%s' from '%s'", shownName, folder);
    return;
  }
  // With 5 items and index 2, record 5 goes to place 2 and records 2 to 4 become 3 to 5. A
  // negative index, or one at or past the count, appends instead.
  if (index >= 0 && index < m_count) {
    // The empty record at the end moves to `index`.
    std::rotate(m_items.begin() + index, m_items.begin() + m_count, m_items.begin() + m_count + 1);
  } else {
    index = m_count;
  }
  ZORIconMenuRecord& record = *m_items[static_cast<std::size_t>(index)];
  record.SetName(itemName);
  if (displayName) record.SetDisplayName(displayName);
  record.SetTexture(texture);
  ++m_count;
}

ZORIconMenuRecord* ZORLinearButtonMenu::GetRecord(std::int32_t index) const {
  if (index < 0 || index >= ZOR_ICON_MENU_MAX_ITEMS) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "index >= 0 && index < ZOR_ICON_MENU_MAX_ITEMS");
    return nullptr;
  }
  return m_items[static_cast<std::size_t>(index)].get();
}

std::int32_t ZORLinearButtonMenu::IndexOfRecord(const ZORIconMenuRecord* record) const {
  // Covers the unused records too, so a record that RemoveItem has emptied is still found.
  for (std::int32_t i = 0; i < ZOR_ICON_MENU_MAX_ITEMS; ++i) {
    if (m_items[static_cast<std::size_t>(i)].get() == record) return i;
  }
  return -1;
}

std::int32_t ZORLinearButtonMenu::IndexOf(const char* itemName) const {
  if (!itemName) return -1;
  for (std::int32_t i = 0; i < m_count; ++i) {
    const char* name = m_items[static_cast<std::size_t>(i)]->GetNameCopy();
    if (name && strcasecmp(name, itemName) == 0) return i;
  }
  return -1;
}

bool ZORLinearButtonMenu::Contains(const char* itemName) const {
  XQ_ASSERT(itemName);
  return IndexOf(itemName) >= 0;
}

void ZORLinearButtonMenu::RemoveItem(const char* itemName) {
  XQ_ASSERT(itemName);
  // Each pass searches afresh because the rotation has shifted the later items down by one.
  for (std::int32_t i = IndexOf(itemName); i >= 0; i = IndexOf(itemName)) {
    // The removed record, cleared, becomes the last of the 32.
    m_items[static_cast<std::size_t>(i)]->Clear();
    std::rotate(m_items.begin() + i, m_items.begin() + i + 1, m_items.end());
    --m_count;
  }
}

void ZORLinearButtonMenu::Swap(std::int32_t i, std::int32_t j) {
  // GetRecord serves as the range check here and reports a bad index itself.
  if (!GetRecord(i) || !GetRecord(j)) return;
  std::swap(m_items[static_cast<std::size_t>(i)], m_items[static_cast<std::size_t>(j)]);
}
