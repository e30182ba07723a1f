#pragma once
// A GUI control for tests that records what it was asked to do.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// Adds one line per call to a shared log: "<name>.<call>" ("Update",
/// "Render 1" with the GUI's drawing flag, "LayerVisible 0", "MouseEnter",
/// "LeftPressed", "Key 57", "Destroyed", ...). Hooks let a test act inside a
/// handler. Built with `Make`, as the factory would: constructor, members,
/// Init, and adoption by the parent.
class RecordingControl : public Gui::Control {
 public:
  using Log = std::vector<std::string>;

  RecordingControl(const Gui::ControlDef& definition, Log* log) : Gui::Control(definition), m_log(log) {}
  ~RecordingControl() override;

  /// A control of `gui` under `parent` (none for null) at (x, y) of size
  /// (w, h), with its common members unless `isStatic`.
  static RecordingControl* Make(Gui::Gui* gui, Gui::Control* parent, const char* name, Log* log,
                                float x = 0.0f, float y = 0.0f, float w = 0.0f, float h = 0.0f,
                                bool isStatic = false);

  void OnHoverStart() override;
  void OnHoverStop() override { Add("HoverStop"); }
  void OnPressSound() override;
  bool HandleKey(std::int32_t keyCode) override {
    Add("Key " + std::to_string(keyCode));
    return keyAnswer;
  }
  void OnLeftPressed() override;
  void OnLeftReleased() override;
  void OnLeftHeld() override { Add("LeftHeld"); }
  void OnRightPressed() override { Add("RightPressed"); }
  void OnRightReleased() override { Add("RightReleased"); }
  void OnRightHeld() override { Add("RightHeld"); }
  void OnMouseEnter() override { Add("MouseEnter"); }
  void OnMouseExit() override { Add("MouseExit"); }
  void OnFocusGained() override { Add("FocusGained"); }
  void OnFocusLost() override { Add("FocusLost"); }
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return interactive; }
  void OnLayerVisible(bool shown) override { Add(shown ? "LayerVisible 1" : "LayerVisible 0"); }
  void OnMouseMove(const Gui::MouseState& mouse) override;
  void Init(const Gui::ControlDef& /*definition*/) override { Add("Init"); }

  bool interactive = true;
  bool keyAnswer = false;
  bool logUpdates = true;
  bool logMouseMoves = false;
  /// Run inside the handlers of that name, after the log line.
  std::function<void()> onLeftPressed;
  std::function<void()> onLeftReleased;
  std::function<void()> onDestroyed;

 private:
  void Add(const std::string& call) {
    if (m_log) m_log->push_back(std::string(GetName()) + "." + call);
  }
  Log* m_log;
};
