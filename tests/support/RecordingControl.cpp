/*
 * Logs the events a GUI control receives. Hover and press-sound events go on to the base control,
 * while left press and release run the test's callback instead. Updates and mouse moves are logged
 * only when their flags are set, which keeps frequent calls out of the log.
 */
#include "tests/support/RecordingControl.h"

#include "gui/Gui.h"
#include "gui/MouseState.h"

RecordingControl::~RecordingControl() {
  Add("Destroyed");
  if (onDestroyed) onDestroyed();
}

RecordingControl* RecordingControl::Make(Gui::Gui* gui, Gui::Control* parent, const char* name, Log* log,
                                         float x, float y, float w, float h, bool isStatic) {
  Gui::ControlDef definition(gui, name, "Recording", x, y, w, h);
  definition.SetStatic(isStatic);
  auto* control = new RecordingControl(definition, log);
  control->RegisterMembers(definition);
  // With a null parent the control is returned unattached.
  if (parent) parent->AddChild(control);
  return control;
}

void RecordingControl::OnHoverStart() {
  Add("HoverStart");
  Gui::Control::OnHoverStart();
}

void RecordingControl::OnPressSound() {
  Add("PressSound");
  Gui::Control::OnPressSound();
}

void RecordingControl::OnLeftPressed() {
  // Logged first, so entries made by the callback follow this one.
  Add("LeftPressed");
  if (onLeftPressed) onLeftPressed();
}

void RecordingControl::OnLeftReleased() {
  Add("LeftReleased");
  if (onLeftReleased) onLeftReleased();
}

void RecordingControl::Update(float /*seconds*/) {
  if (logUpdates) Add("Update");
}

void RecordingControl::Render() {
  Gui::Gui* gui = GetGui();
  // A control without a GUI logs "Render 0", the same as one whose GUI isn't drawing.
  Add(std::string("Render ") + (gui && gui->IsDrawing() ? "1" : "0"));
}

void RecordingControl::OnMouseMove(const Gui::MouseState& mouse) {
  if (logMouseMoves) Add("MouseMove " + std::to_string(mouse.GetX()) + " " + std::to_string(mouse.GetY()));
}
