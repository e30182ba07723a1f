#pragma once
// What a standard GUI control needs around it in a test: a GUI root whose
// data manager holds sized textures, the engine's drawing recorded, the
// GUI's sounds recorded, and helpers that build and run controls as the
// factory and the layers would.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/GuiSoundCallback.h"
#include "gui/MouseState.h"
#include "gui/Slot.h"
#include "gui/ValueIn.h"
#include "gui/ValueManager.h"
#include "tests/support/GuiDrawWorld.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"

/// A sound callback that logs "hover", "press", "play <name>" and
/// "stop <name>".
class RecordingSoundCallback : public Gui::GuiSoundCallback {
 public:
  void PlayHoverSound() override { sounds.emplace_back("hover"); }
  void PlayPressSound() override { sounds.emplace_back("press"); }
  void PlaySound(const Gui::GString<char>& name) override {
    sounds.push_back("play " + std::string(name.c_str()));
  }
  void StopSound(const Gui::GString<char>& name) override {
    sounds.push_back("stop " + std::string(name.c_str()));
  }

  std::vector<std::string> sounds;
};

/// A GUI root with a recording sound callback over recorded drawing.
class GuiControlWorld {
 public:
  GuiControlWorld();
  ~GuiControlWorld();
  GuiControlWorld(const GuiControlWorld&) = delete;
  GuiControlWorld& operator=(const GuiControlWorld&) = delete;

  /// Registers a whole texture `name` of `width` x `height` texels.
  void AddTexture(const char* name, std::uint16_t width, std::uint16_t height);
  /// Registers `name` as a `width` x `height` piece of a 256 x 256 sheet.
  void AddPiece(const char* name, std::int32_t width, std::int32_t height);

  /// Loads a font `name` from "ui\UIData\": a glyph per letter A-Z and a-z,
  /// each 8 x 20 pixels (the blank has none); the first becomes the
  /// default font.
  Gui::GuiFont* AddFont(const char* name);

  /// A control of type T built as the factory builds one (constructor,
  /// common members, Init), with the Data names and Fonts given; owned by
  /// `parent` when given (as its last child), else by the world.
  template <typename T>
  T* Make(const char* name, float x, float y, float width, float height,
          std::initializer_list<const char*> data = {}, std::initializer_list<const char*> fonts = {},
          Gui::Control* parent = nullptr) {
    Gui::ControlDef definition(&gui, name, "", x, y, width, height);
    definition.SetStatic(false);
    for (const char* entry : data) definition.GetData().Append(Gui::GString<char>(entry));
    for (const char* entry : fonts) definition.GetFonts().Append(Gui::GString<char>(entry));
    auto* control = new T(definition);
    control->RegisterMembers(definition);
    if (parent) {
      parent->AddChild(control);
    } else {
      m_controls.emplace_back(control);
    }
    return control;
  }

  /// One frame of `control`'s tree: the GUI's frame time, the update, then
  /// the drawing (recorded afresh).
  std::vector<GuiDrawWorld::Draw> Frame(Gui::Control* control, float seconds = 0.0f);
  /// The frame's mouse at (x, y) with `wheel` and `buttons`, then
  /// `control`'s mouse move.
  void MoveMouse(Gui::Control* control, std::int32_t x, std::int32_t y, std::int32_t wheel = 0,
                 std::uint32_t buttons = 0);
  /// Invokes the slot `slot` of `control` with `message`; false when it
  /// has no slot of that name and message type.
  template <typename M>
  bool Send(Gui::Control* control, const char* slot, M message) {
    Gui::Slot<M>* typed = Gui::AsSlot<M>(gui.GetEventManager().FindSlot(control->GetName(), slot));
    if (!typed) return false;
    typed->Invoke(message);
    return true;
  }
  /// The value input `value` of `control`, or null.
  template <typename T>
  Gui::ValueIn<T>* Input(Gui::Control* control, const char* value) {
    return Gui::AsValueIn<T>(gui.GetValueManager().FindInput(control->GetName(), value));
  }

  GuiLogRecorder log;
  MemoryGuiFiles files;
  GuiDrawWorld draws;
  Gui::Gui gui;
  RecordingSoundCallback sounds;

 private:
  std::vector<std::unique_ptr<Gui::Control>> m_controls;
};
