#pragma once
// The menu of entries with which a manager or node class offers to create nodes.

#include "engine/core/QyEditorMenuItem.h"

/// A tree of `QyEditorMenuItem` under a root item whose label is the title.
/// Filled by the classes' attribute registration. Main thread only.
class QyEditorMenu {
 public:
  /// Appends an entry to the root item; returns it.
  QyEditorMenuItem* AddItem(const QyEditorMenuItemDesc& description) { return m_root.AddItem(description); }
  /// Sets the root item's label.
  void SetTitle(const char* text) { m_root.SetLabel(text); }
  const QyString& GetTitle() const { return m_root.GetLabel(); }
  const QyEditorMenuItem& GetRoot() const { return m_root; }

 private:
  QyEditorMenuItem m_root;
};
