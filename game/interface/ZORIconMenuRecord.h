#pragma once
// One item of an icon menu: the inventory's and the speech menu's icons.

#include <cstdint>
#include <memory>

#include "xq/util/XQStrLen.h"

class XQTexture;

/// One item of an icon menu: an owned copy of the item name, the name
/// handle the caller passed (look-ups compare against it), a display name
/// of up to 255 wide characters held inline, and an owned icon texture.
/// Main thread only.
class ZORIconMenuRecord {
 public:
  ZORIconMenuRecord();
  ~ZORIconMenuRecord();
  ZORIconMenuRecord(const ZORIconMenuRecord&) = delete;
  ZORIconMenuRecord& operator=(const ZORIconMenuRecord&) = delete;

  /// The shared empty name: what an empty record or an empty name reports.
  static const char* EmptyName();

  /// Copies the name (exact length plus terminator) and keeps the handle;
  /// an empty name reports `EmptyName` so no look-up for a real item finds
  /// it. Asserts "name"; a null name changes nothing.
  void SetName(const char* name);
  /// Copies the display name into the record. Asserts "displayName" and
  /// "XQwstrlen( displayName ) < XQ_STRLEN_LARGE"; a longer text keeps its
  /// first 255 characters.
  void SetDisplayName(const char16_t* displayName);
  /// Takes ownership of the icon texture (null: none); the old one is deleted.
  void SetTexture(XQTexture* texture);

  /// The handle the caller passed, or `EmptyName`.
  const char* GetName() const { return m_name; }
  /// The owned copy of the name; null in an empty record.
  const char* GetNameCopy() const { return m_nameCopy.get(); }
  const char16_t* GetDisplayName() const { return m_displayName; }
  XQTexture* GetTexture() const { return m_texture.get(); }

  /// Releases the name copy and the texture and empties the names.
  void Clear();

 private:
  std::unique_ptr<char[]> m_nameCopy;
  const char* m_name;
  char16_t m_displayName[XQ_STRLEN_LARGE] = {};
  std::unique_ptr<XQTexture> m_texture;
};
