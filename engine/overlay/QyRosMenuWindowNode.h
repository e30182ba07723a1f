#pragma once
// The overlay's popup menu.

#include <cstdint>
#include <memory>

#include "engine/core/QyEditorMenuItem.h"
#include "engine/core/QyNodePtr.h"
#include "engine/overlay/QyRosSgWindowNode.h"

/// A popup menu: entries, each an editor menu entry (`QyEditorMenuItem`:
/// a text with a message for the menu's target node and for a node of the
/// entry's own). It sizes itself to its entries and highlights the entry
/// under the cursor; the overlay manager shows it while the right button is
/// held and carries out the highlighted entry (`ExecuteHighlighted`) when it
/// is let go. Main thread only.
class QyRosMenuWindowNode : public QyRosSgWindowNode {
 public:
  /// No update.
  void Update() override {}
  /// Sizes the window, highlights the entry under the cursor (raw axis 2 of
  /// the input manager's first mouse; none without a mouse), writes the
  /// entries, then the frame.
  void RenderContents() override;

  /// The node every entry's message goes to (counted), or null.
  void SetTarget(QyNodeBase* target) { m_pTarget.Reset(target); }
  QyNodeBase* GetTarget() const { return m_pTarget.Get(); }
  /// Appends an entry made from the description (label, message, the
  /// entry's own node) and returns it.
  QyEditorMenuItem* AddEntry(const QyEditorMenuItemDesc& description);
  /// Removes every entry; no entry highlighted.
  void ClearEntries();
  std::uint32_t GetEntryCount() const { return Entries().GetCount(); }

  /// The highlighted entry, -1 for none.
  std::int32_t GetHighlighted() const { return m_iHighlighted; }
  void SetHighlightedEntry(std::int32_t entry) { m_iHighlighted = entry; }
  /// Highlights the entry under a cursor at `cursorY` (virtual-screen
  /// units): rows a cell high below the first; none outside them.
  void UpdateHighlight(float cursorY);
  /// Clears the highlight and chooses the entry that was highlighted
  /// (`QyEditorMenuItem::Dispatch` with the target as owner: its message goes
  /// to the target and to the entry's node, each when present); nothing
  /// without one.
  void ExecuteHighlighted();
  /// The width of an entry's text in font texels: 16 less the glyph's
  /// spacing per character, 8 per blank.
  static std::uint32_t MeasureEntry(const char* text);

 private:
  const QyArray<QyEditorMenuItem*>& Entries() const { return m_pEntries->GetChildren(); }

  QyNodePtr m_pTarget;
  // The entries are the children of a root item without a message.
  std::unique_ptr<QyEditorMenuItem> m_pEntries = std::make_unique<QyEditorMenuItem>();
  std::int32_t m_iHighlighted = -1;
};
