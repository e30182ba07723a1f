#pragma once
// The control of a linear menu: the inventory's and the speech menu's rows of items.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/interface/JOVLinearMenuEntry.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

class MessageBool;
class MessageInt;
class MessageLinear;
class Texture;
template <typename M>
class Signal;

/// The control of a linear menu: a strip of item icons, as many as fit its
/// width, centred, scrolling sideways with wrap-around when there are more
/// items than fit. The inventory's and the speech menu's views fill it
/// through "OnMessage" and hear its "OnHighlight", "OnLeftSelect",
/// "OnRightSelect" and "OnScrollEnable" signals; arrow buttons drive
/// "MoveLeftStart", "MoveRightStart" and "MoveStop". Every index it answers
/// or draws lies among its entries. Made by the game's control factory for
/// the type "JOVLinearMenu". Main thread only.
class JOVLinearMenu : public Control {
 public:
  /// An entry's width and height.
  static constexpr float kEntrySize = 94.0f;
  /// Entries scrolled per second.
  static constexpr float kScrollEntriesPerSecond = 6.0f;
  static constexpr float kRestScale = 0.8f;
  static constexpr float kHoverScale = 1.0f;
  static constexpr float kScaleRate = 2.0f;

  explicit JOVLinearMenu(const ControlDef& definition);
  ~JOVLinearMenu() override;

  void OnLeftReleased() override;
  void OnRightReleased() override;
  void OnMouseExit() override;
  void Update(float seconds) override;
  void Render() override;
  void OnMouseMove(const MouseState& mouse) override;
  /// The background texture is the definition's first; the slots and
  /// signals are made; no entries.
  void Init(const ControlDef& definition) override;

  // The slots.
  /// The entry in the middle of the visible ones (0 with no entries).
  void GetMiddleArrayId(MessageInt& message);
  /// -1 scrolls earlier entries in from the left, 1 later ones from the
  /// right, 0 lets the entry under way finish.
  void Move(std::int32_t parameter);
  void OnMessage(MessageLinear& message);
  void SetSelect(MessageInt& message);
  void AllowInteract(MessageBool& message);

  void AddEntry(const char* name);
  void ClearEntries();
  /// Moves the first visible entry by `n` while interaction is allowed;
  /// keeps it among the entries whatever the flag.
  void Scroll(std::int32_t n);

  std::int32_t GetEntryCount() const { return static_cast<std::int32_t>(m_entries.size()); }
  const JOVLinearMenuEntry& GetEntry(std::int32_t index) const {
    return *m_entries[static_cast<std::size_t>(index)];
  }
  std::int32_t GetFirst() const { return m_first; }
  std::int32_t GetDrawStart() const { return m_drawStart; }
  std::int32_t GetDrawCount() const { return m_drawCount; }
  std::int32_t GetFit() const { return m_fit; }
  std::int32_t GetVisible() const { return m_visible; }
  float GetMargin() const { return m_margin; }
  float GetScrollOffset() const { return m_scrollOffset; }
  std::int32_t GetScrollDirection() const { return m_scrollDirection; }
  std::int32_t GetHighlighted() const { return m_highlighted; }
  std::int32_t GetSelected() const { return m_selected; }
  bool IsInteractAllowed() const { return m_interactAllowed != 0; }

 private:
  /// `index` taken round the entries; 0 with none.
  std::int32_t Wrap(std::int32_t index) const;
  bool IsEntry(std::int32_t index) const { return index >= 0 && index < GetEntryCount(); }
  bool AllFit() const { return GetEntryCount() <= m_fit; }
  void SetEntryScale(std::int32_t index, float scale);
  void EmitInt(Signal<MessageInt>* signal, std::int32_t value);

  std::vector<std::unique_ptr<JOVLinearMenuEntry>> m_entries;
  std::uint8_t m_interactAllowed = 1;
  float m_scrollInput = 0.0f;
  std::int32_t m_highlighted = -1;
  std::int32_t m_selected = -1;
  std::int32_t m_scrollDirection = 0;
  float m_margin = 0.0f;
  float m_scrollOffset = 0.0f;
  std::uint8_t m_continuous = 0;
  Signal<MessageInt>* m_pOnHighlight = nullptr;
  Signal<MessageInt>* m_pOnLeftSelect = nullptr;
  Signal<MessageInt>* m_pOnRightSelect = nullptr;
  Signal<MessageBool>* m_pOnScrollEnable = nullptr;
  Texture* m_pBackground = nullptr;
  std::int32_t m_first = 0;
  std::int32_t m_drawStart = 0;
  std::int32_t m_drawCount = 0;
  std::int32_t m_fit = 0;
  std::int32_t m_visible = 0;
  std::uint8_t m_refresh = 0;
};

}  // namespace Gui
