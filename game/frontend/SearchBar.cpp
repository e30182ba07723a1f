#include "game/frontend/SearchBar.h"

#include <cmath>

namespace Gui {

SearchBar::SearchBar(const ControlDef& definition) : ProgressBar(definition) {}

SearchBar::~SearchBar() = default;

void SearchBar::Init(const ControlDef& definition) {
  m_speed = 0.0f;
  AddMessageSlot("StartRamp", this, &SearchBar::OnStartRamp);
  ProgressBar::Init(definition);
}

void SearchBar::OnStartRamp(MessageFloat& message) {
  ValueIn<float>* value = GetValueInput();
  const bool linked = value && value->GetSource();
  const float seconds = message.value;
  // No time (or not a number, or one too small for a finite speed) has
  // nothing to ramp over: the bar is full at once.
  if (!(seconds > 0.0f) || !std::isfinite(1.0f / seconds)) {
    if (!linked && value) value->Set(1.0f);
    m_speed = 0.0f;
    return;
  }
  if (!linked && value) value->Set(0.0f);
  m_speed = 1.0f / seconds;
}

void SearchBar::Update(float seconds) {
  ValueIn<float>* value = GetValueInput();
  // Not linked, the input holds its own value: Peek keeps the changed flag
  // for the progress bar's update.
  if (value && !value->GetSource() && value->Peek() < 1.0f) value->Set(value->Peek() + m_speed * seconds);
  ProgressBar::Update(seconds);
}

}  // namespace Gui
