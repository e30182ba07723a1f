/*
 * Lays icon entries side by side across the control and scrolls them sideways, wrapping from one
 * end of the list to the other. Slots and mouse events change the entry list or leave requests in
 * m_scrollDirection, m_continuous and m_scrollInput. Update turns these into the scroll offset,
 * the first entry and the rectangles' places, and Render draws the range Update left behind. The
 * fit and visible counts date from the last Update, so slots and mouse code answer for that
 * layout.
 */
#include "game/interface/JOVLinearMenu.h"

#include <cmath>

#include "game/interface/MessageLinear.h"
#include "gui/DataManager.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/GuiColour.h"
#include "gui/MouseState.h"
#include "gui/Signal.h"

namespace Gui {

namespace {

constexpr GuiColour kWhite{255, 255, 255, 255};
constexpr GuiColour kSelectedTint{255, 255, 255, 100};

}  // namespace

JOVLinearMenu::JOVLinearMenu(const ControlDef& definition) : Control(definition) {}

JOVLinearMenu::~JOVLinearMenu() = default;

void JOVLinearMenu::Init(const ControlDef& definition) {
  const GuiArray<GString<char>>& textures = definition.GetData();
  m_pBackground = textures.GetCount() > 0 && GetGui()
                      ? GetTexture(GetGui()->GetDataManager(), textures[0].c_str())
                      : nullptr;
  AddMessageSlot("GetMiddleArrayId", this, &JOVLinearMenu::GetMiddleArrayId);
  AddParameterSlot("MoveLeftStart", this, &JOVLinearMenu::Move, -1);
  AddParameterSlot("MoveRightStart", this, &JOVLinearMenu::Move, 1);
  AddParameterSlot("MoveStop", this, &JOVLinearMenu::Move, 0);
  AddMessageSlot("OnMessage", this, &JOVLinearMenu::OnMessage);
  AddMessageSlot("SetSelect", this, &JOVLinearMenu::SetSelect);
  AddMessageSlot("AllowInteract", this, &JOVLinearMenu::AllowInteract);
  EventManager* events = GetGui() ? &GetGui()->GetEventManager() : nullptr;
  m_pOnHighlight = new Signal<MessageInt>(events, GetName(), "OnHighlight");
  AddSignal(m_pOnHighlight);
  m_pOnLeftSelect = new Signal<MessageInt>(events, GetName(), "OnLeftSelect");
  AddSignal(m_pOnLeftSelect);
  m_pOnRightSelect = new Signal<MessageInt>(events, GetName(), "OnRightSelect");
  AddSignal(m_pOnRightSelect);
  m_pOnScrollEnable = new Signal<MessageBool>(events, GetName(), "OnScrollEnable");
  AddSignal(m_pOnScrollEnable);
  ClearEntries();
}

std::int32_t JOVLinearMenu::Wrap(std::int32_t index) const {
  const std::int32_t count = GetEntryCount();
  if (count <= 0) return 0;
  // The remainder takes the sign of index, so a negative one is lifted by count: with 5 entries,
  // -1 stays -1 and then becomes 4, while 7 gives 2.
  const std::int32_t wrapped = index % count;
  return wrapped < 0 ? wrapped + count : wrapped;
}

void JOVLinearMenu::EmitInt(Signal<MessageInt>* signal, std::int32_t value) {
  if (!signal) return;
  MessageInt message(value);
  signal->Send(message);
}

void JOVLinearMenu::SetEntryScale(std::int32_t index, float scale) {
  if (!IsEntry(index)) return;
  JOVLinearMenuEntry& entry = *m_entries[static_cast<std::size_t>(index)];
  entry.background.SetScale(scale);
  entry.icon.SetScale(scale);
}

// --- Slots --------------------------------------------------------------------------------------------

void JOVLinearMenu::GetMiddleArrayId(MessageInt& message) {
  // With 6 entries, 5 visible and m_first at 5, 5 + 2 = 7 wraps to entry 1. An even number of
  // visible entries yields the one right of the centre.
  message.value = Wrap(m_first + m_visible / 2);
}

void JOVLinearMenu::Move(std::int32_t parameter) {
  if (m_interactAllowed == 0 || AllFit()) return;
  if (parameter == 0) {
    // The direction is left set, so Update carries the strip on to the next entry boundary before
    // it stops.
    m_continuous = 0;
    return;
  }
  // The sign flips because the direction is that of the strip's own movement: asking for earlier
  // entries (-1) gives 1, which moves the icons right.
  m_scrollDirection = -parameter;
  // Update clears this flag at its end, so a held button has to call again before each Update to
  // scroll past the next boundary.
  m_continuous = 1;
}

void JOVLinearMenu::OnMessage(MessageLinear& message) {
  switch (message.kind) {
    case MessageLinear::KIND_ADD:
      AddEntry(message.text.c_str());
      break;
    case MessageLinear::KIND_CLEAR_TO_START:
      ClearEntries();
      m_first = 0;
      break;
    case MessageLinear::KIND_CLEAR:
      // m_first is kept so that a refill before the next Update shows the same place; if the new
      // list is too short for it, Scroll(0) there sets it to 0.
      ClearEntries();
      break;
    default:
      break;
  }
}

void JOVLinearMenu::SetSelect(MessageInt& message) {
  if (IsEntry(m_selected)) m_entries[static_cast<std::size_t>(m_selected)]->icon.SetColour(kWhite);
  m_selected = message.value;
  if (IsEntry(m_selected)) m_entries[static_cast<std::size_t>(m_selected)]->icon.SetColour(kSelectedTint);
}

void JOVLinearMenu::AllowInteract(MessageBool& message) {
  m_interactAllowed = message.value ? 1 : 0;
  if (!message.value || !GetGui()) return;
  const MouseState& mouse = GetGui()->GetMouseState();
  const Vector2 corner = GetAbsolutePosition();
  const Vector2 size = GetSize();
  const auto x = static_cast<float>(mouse.GetX());
  const auto y = static_cast<float>(mouse.GetY());
  const bool over = x >= corner.x && x < corner.x + size.x && y >= corner.y && y < corner.y + size.y;
  // The mouse may have left while its events were ignored, leaving an old highlight. The flag is
  // set above first because OnMouseExit keeps the highlight without it.
  if (!over) OnMouseExit();
}

// --- Entries ------------------------------------------------------------------------------------------

void JOVLinearMenu::AddEntry(const char* name) {
  auto entry = std::make_unique<JOVLinearMenuEntry>(GetGui());
  if (m_pBackground) {
    entry->background.AddTexture(m_pBackground);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (entry->background.GetTextureSize(width, height)) entry->background.SetSize(width, height);
    entry->background.SetScale(kRestScale);
  }
  entry->icon.SetSize(static_cast<std::int32_t>(kEntrySize), static_cast<std::int32_t>(kEntrySize));
  if (name && name[0] != '\0') entry->icon.AddTextureByName(name);
  entry->icon.SetScale(kRestScale);
  m_entries.push_back(std::move(entry));
  m_refresh = 1;
}

void JOVLinearMenu::ClearEntries() {
  m_entries.clear();
  // Both indices would otherwise refer to entries just destroyed. Listeners get no OnHighlight for
  // this reset.
  m_selected = -1;
  m_highlighted = -1;
  m_refresh = 1;
}

void JOVLinearMenu::Scroll(std::int32_t n) {
  if (m_interactAllowed != 0) m_first += n;
  // Kept among the entries even while interaction is off: a rebuild may
  // have shortened the list.
  if (m_first < 0) {
    // A step past either end lands on the opposite end: with 5 entries, -1 becomes 4 and 5 becomes
    // 0. An empty list gives 0.
    m_first = GetEntryCount() > 0 ? GetEntryCount() - 1 : 0;
  } else if (m_first >= GetEntryCount()) {
    m_first = 0;
  }
  if (n != 0 && m_interactAllowed != 0) {
    // Undoes the partial scales Update gave the entering and leaving entries during the step.
    for (std::int32_t i = 0; i < GetEntryCount(); ++i) SetEntryScale(i, kRestScale);
  }
}

// --- Mouse --------------------------------------------------------------------------------------------

void JOVLinearMenu::OnMouseMove(const MouseState& mouse) {
  // While the strip moves, the slots do not line up with the entries, so hovering waits until it
  // rests.
  if (m_interactAllowed == 0 || m_scrollDirection != 0) return;
  m_scrollInput = static_cast<float>(mouse.GetWheel());
  const std::int32_t relative = mouse.GetX() - static_cast<std::int32_t>(GetAbsolutePosition().x);
  const auto width = static_cast<std::int32_t>(kEntrySize);
  const auto margin = static_cast<std::int32_t>(m_margin);
  std::int32_t index = -1;
  // Needed because integer division rounds towards zero: 10 units left of the first slot, -10 / 94
  // would be 0 and pick that slot.
  if (relative >= margin) {
    const std::int32_t slot = (relative - margin) / width;
    if (slot < m_visible) index = Wrap(m_first + slot);
  }
  if (!IsEntry(index)) index = -1;
  if (index == m_highlighted) return;
  if (IsEntry(m_highlighted))
    m_entries[static_cast<std::size_t>(m_highlighted)]->icon.SetTargetScale(kRestScale, kScaleRate);
  m_highlighted = index;
  EmitInt(m_pOnHighlight, index);
  if (IsEntry(index))
    m_entries[static_cast<std::size_t>(index)]->icon.SetTargetScale(kHoverScale, kScaleRate);
}

void JOVLinearMenu::OnMouseExit() {
  if (m_interactAllowed != 0) {
    if (IsEntry(m_highlighted))
      m_entries[static_cast<std::size_t>(m_highlighted)]->icon.SetTargetScale(kRestScale, kScaleRate);
    m_highlighted = -1;
    EmitInt(m_pOnHighlight, -1);
  }
  m_scrollInput = 0.0f;
}

void JOVLinearMenu::OnLeftReleased() {
  if (m_interactAllowed != 0 && m_highlighted != -1) EmitInt(m_pOnLeftSelect, m_highlighted);
}

void JOVLinearMenu::OnRightReleased() {
  // Unlike the left button, this also reports a release over no entry, as -1.
  if (m_interactAllowed != 0) EmitInt(m_pOnRightSelect, m_highlighted);
}

// --- The frame ----------------------------------------------------------------------------------------

void JOVLinearMenu::Update(float seconds) {
  const std::int32_t count = GetEntryCount();
  // 1.
  const float width = GetSize().x;
  // A width of 400 fits 4 entries and leaves 400 - 376 = 24, so with 4 visible the margin is 12 on
  // each side.
  m_fit = width >= kEntrySize ? static_cast<std::int32_t>(width / kEntrySize) : 0;
  m_visible = count < m_fit ? count : m_fit;
  m_margin = (width - kEntrySize * static_cast<float>(m_visible)) / 2.0f;
  if (!(m_margin > 0.0f)) m_margin = 0.0f;
  // 2.
  if (m_refresh != 0 || SizeChanged()) {
    m_refresh = 0;
    if (m_pOnScrollEnable) {
      MessageBool message(m_fit < count);
      m_pOnScrollEnable->Send(message);
    }
  }
  // 3.
  Scroll(0);
  m_drawStart = m_first;
  float x = m_scrollOffset + m_margin;
  // An emptied strip has nothing to scroll.
  if (count == 0) {
    m_scrollDirection = 0;
    m_scrollOffset = 0.0f;
  }
  // 4.
  const float speed = kScrollEntriesPerSecond * kEntrySize;
  if (m_scrollInput != 0.0f) {
    if (m_interactAllowed != 0 && !AllFit()) {
      // The wheel acts like a button held for one Update: it starts a scroll that then runs to the
      // next entry boundary.
      m_scrollDirection = m_scrollInput > 0.0f ? 1 : -1;
      m_continuous = 1;
    }
    m_scrollInput = 0.0f;
  }
  // 5.-6.
  if (m_scrollDirection == 1) {
    m_scrollOffset += seconds * speed;
    // A long frame can cross several boundaries. At 564 units a second, two frames of 0.1 s reach
    // 112.8: one step is taken, and the remaining 18.8 carries over if scrolling continues or is
    // dropped if it stops.
    while (m_scrollOffset > kEntrySize) {
      Scroll(-1);
      m_scrollOffset -= kEntrySize;
      if (m_continuous == 0) {
        m_scrollDirection = 0;
        m_scrollOffset = 0.0f;
        break;
      }
    }
    m_drawStart = m_first;
    x = m_scrollOffset + m_margin;
    if (m_scrollDirection != 0) {
      // The entering entry lies before m_first, so drawing begins one entry earlier and one width
      // further left. At offset 56.4 and margin 12, x is -25.6.
      m_drawStart = Wrap(m_drawStart - 1);
      x -= kEntrySize;
    }
  } else if (m_scrollDirection == -1) {
    m_scrollOffset -= seconds * speed;
    while (m_scrollOffset < -kEntrySize) {
      Scroll(1);
      m_scrollOffset += kEntrySize;
      if (m_continuous == 0) {
        m_scrollDirection = 0;
        m_scrollOffset = 0.0f;
        break;
      }
    }
    m_drawStart = m_first;
    x = m_scrollOffset + m_margin;
  }
  // 7.
  m_continuous = 0;
  // 8. While scrolling one more entry is drawn, never more than there are.
  m_drawCount = m_visible + (m_scrollDirection != 0 ? 1 : 0);
  if (m_drawCount > count) m_drawCount = count;
  if (m_scrollDirection != 0 && m_drawCount > 0) {
    const float e = std::fabs(m_scrollOffset / kEntrySize);
    const std::int32_t firstDrawn = m_drawStart;
    const std::int32_t lastDrawn = Wrap(m_drawStart + m_drawCount - 1);
    const std::int32_t entering = m_scrollDirection == 1 ? firstDrawn : lastDrawn;
    const std::int32_t leaving = m_scrollDirection == 1 ? lastDrawn : firstDrawn;
    // At offset 56.4, e is 0.6: the leaving entry shrinks to 0.32 and the entering one grows to
    // 0.48. A single drawn entry is both, and the later call decides.
    SetEntryScale(leaving, (1.0f - e) * kRestScale);
    SetEntryScale(entering, e * kRestScale);
  }
  // 9.
  const Vector2 corner = GetAbsolutePosition();
  const float alpha = IsDisabled() ? GetAlpha() * 0.5f : GetAlpha();
  for (std::int32_t i = 0; i < m_drawCount; ++i) {
    JOVLinearMenuEntry& entry = *m_entries[static_cast<std::size_t>(Wrap(m_drawStart + i))];
    for (RenderRect* rect : {&entry.background, &entry.icon}) {
      rect->SetPosition(static_cast<std::int32_t>(corner.x + x), static_cast<std::int32_t>(corner.y));
      rect->SetAlpha(alpha);
      rect->SetSize(static_cast<std::int32_t>(kEntrySize), static_cast<std::int32_t>(kEntrySize));
    }
    x += kEntrySize;
  }
}

void JOVLinearMenu::Render() {
  // Entries may have been cleared since Update computed m_drawCount, so the present count limits
  // the loop too.
  for (std::int32_t i = 0; i < m_drawCount && i < GetEntryCount(); ++i) {
    JOVLinearMenuEntry& entry = *m_entries[static_cast<std::size_t>(Wrap(m_drawStart + i))];
    if (m_pBackground) entry.background.Render();
    entry.icon.Render();
  }
}

}  // namespace Gui
