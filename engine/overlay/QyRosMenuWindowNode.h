#pragma once
// The overlay's popup menu.

#include <cstdint>
#include <vector>

#include "engine/common/QyString.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyNodePtr.h"
#include "engine/overlay/QyRosSgWindowNode.h"

/// A popup menu: entries, each a text with a message for the menu's target
/// node and for a node of the entry's own. It sizes itself to its entries
/// and highlights the entry under the cursor; the overlay manager shows it
/// while the right button is held and carries out the highlighted entry
/// (`ExecuteHighlighted`) when it is let go. Main thread only.
class QyRosMenuWindowNode : public QyRosSgWindowNode {
 public:
  /// One entry of the menu.
  struct Entry {
    QyString text;
    QyMessage message;
    QyNodePtr node;
  };

  /// No update.
  void Update() override {}
  /// Sizes the window, highlights the entry under the cursor (raw axis 2 of
  /// the input manager's first mouse; none without a mouse), writes the
  /// entries, then the frame.
  void RenderContents() override;

  /// The node every entry's message goes to (counted), or null.
  void SetTarget(QyNodeBase* target) { m_pTarget.Reset(target); }
  QyNodeBase* GetTarget() const { return m_pTarget.Get(); }
  /// Appends an entry.
  void AddEntry(const char* text, const QyMessage& message, QyNodeBase* node);
  /// Removes every entry; no entry highlighted.
  void ClearEntries();
  std::uint32_t GetEntryCount() const { return static_cast<std::uint32_t>(m_aEntries.size()); }

  /// The highlighted entry, -1 for none.
  std::int32_t GetHighlighted() const { return m_iHighlighted; }
  void SetHighlightedEntry(std::int32_t entry) { m_iHighlighted = entry; }
  /// Highlights the entry under a cursor at `cursorY` (virtual-screen
  /// units): rows a cell high below the first; none outside them.
  void UpdateHighlight(float cursorY);
  /// Sends the highlighted entry's message to the target and to the entry's
  /// node (each when present) and clears the highlight; nothing without one.
  void ExecuteHighlighted();
  /// The width of an entry's text in font texels: 16 less the glyph's
  /// spacing per character, 8 per blank.
  static std::uint32_t MeasureEntry(const char* text);

 private:
  QyNodePtr m_pTarget;
  std::vector<Entry> m_aEntries;
  std::int32_t m_iHighlighted = -1;
};
