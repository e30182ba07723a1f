#pragma once
// The GUI root: layers, signals, the mouse state and the per-frame calls the
// game makes on its GUI.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GString.h"

namespace Gui {

class Control;
class GuiFont;
class LocalStringConversion;

/// A full-screen layer of GUI controls: shown or hidden, with an alpha that
/// moves toward its target at a rate (units a second).
class Layer {
 public:
  explicit Layer(const char* name) : m_name(name) {}

  const char* GetName() const { return m_name.c_str(); }
  void Show() { m_bVisible = true; }
  void Hide() { m_bVisible = false; }
  bool IsVisible() const { return m_bVisible; }

  /// The alpha now, 0..255.
  std::int32_t GetAlpha() const { return m_alpha; }
  void SetAlpha(std::int32_t alpha) { m_alpha = alpha; }
  /// The alpha the layer moves toward, 0..255.
  std::int32_t GetTargetAlpha() const { return m_targetAlpha; }
  void SetTargetAlpha(std::int32_t alpha) { m_targetAlpha = alpha; }
  /// How fast the alpha moves, in alpha units a second.
  float GetFadeRate() const { return m_fadeRate; }
  void SetFadeRate(float rate) { m_fadeRate = rate; }
  /// Fades the layer in (`in`) or out.
  void Fade(bool in) { m_targetAlpha = in ? 255 : 0; }

  /// A screen's font (not owned; null: none) and its font size value.
  GuiFont* GetFont() const { return m_pFont; }
  void SetFont(GuiFont* font) { m_pFont = font; }
  float GetFontSize() const { return m_fontSize; }
  void SetFontSize(float size) { m_fontSize = size; }

 private:
  GString<char> m_name;
  GuiFont* m_pFont = nullptr;
  float m_fontSize = 0.0f;
  bool m_bVisible = true;
  std::int32_t m_alpha = 255;
  std::int32_t m_targetAlpha = 255;
  float m_fadeRate = 0.0f;
};

/// A named signal of an owner; controls listen to it.
class Signal {
 public:
  Signal(const char* owner, const char* name) : m_owner(owner), m_name(name) {}
  const char* GetOwner() const { return m_owner.c_str(); }
  const char* GetName() const { return m_name.c_str(); }
  /// Sends the signal (an empty message) to its listeners.
  void Emit() { ++m_emitted; }
  /// How often the signal was sent.
  std::uint32_t GetEmitCount() const { return m_emitted; }

  /// Sends a text message (null sends the empty text) or an integer
  /// message; the last of each is kept for the listeners.
  void Emit(const char* text) {
    m_lastText.Assign(text ? text : "");
    ++m_emitted;
  }
  void Emit(std::int32_t value) {
    m_lastValue = value;
    ++m_emitted;
  }
  const char* GetLastText() const { return m_lastText.c_str(); }
  std::int32_t GetLastValue() const { return m_lastValue; }

 private:
  GString<char> m_owner;
  GString<char> m_name;
  std::uint32_t m_emitted = 0;
  GString<char> m_lastText;
  std::int32_t m_lastValue = 0;
};

/// What the mouse did this frame, as the GUI sees it.
class MouseState {
 public:
  /// Takes the frame's mouse: whether the game's mouse is active, its
  /// position and wheel, and the three buttons as bits 0..2.
  void Update(bool active, std::int32_t x, std::int32_t y, std::int32_t wheel, std::uint32_t buttons) {
    m_bActive = active;
    m_x = x;
    m_y = y;
    m_wheel = wheel;
    m_buttons = buttons;
  }
  bool IsActive() const { return m_bActive; }
  std::int32_t GetX() const { return m_x; }
  std::int32_t GetY() const { return m_y; }
  std::int32_t GetWheel() const { return m_wheel; }
  std::uint32_t GetButtons() const { return m_buttons; }

 private:
  bool m_bActive = false;
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_wheel = 0;
  std::uint32_t m_buttons = 0;
};

/// A handler in the GUI's chain of mouse-input policies: each mouse-button
/// event that no control took is offered to the policies in turn until one
/// says it handled it. The defaults handle nothing.
class InputPolicy {
 public:
  virtual ~InputPolicy() = default;
  virtual void OnLeftPressed() {}
  virtual void OnMiddlePressed() {}
  virtual void OnRightPressed() {}
  virtual void OnLeftHeld() {}
  virtual void OnMiddleHeld() {}
  virtual void OnRightHeld() {}
  virtual void OnLeftReleased() {}
  virtual void OnMiddleReleased() {}
  virtual void OnRightReleased() {}
  virtual void OnWheel(std::int32_t /*movement*/) {}
  /// Whether the event is handled here (no later policy is asked).
  virtual bool IsHandled() const { return false; }
  /// The start of a frame's input.
  virtual void BeginFrame() {}
};

/// The GUI root. It owns its layers and signals. Until screen files are
/// read, every layer name is answered with a layer of that name. The frame
/// calls are virtual so that tests can watch them. Main thread only.
class Gui {
 public:
  Gui() = default;
  virtual ~Gui() = default;
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  /// The folder of the GUI's images and the further folders searched.
  void SetImageFolder(const char* folder) { m_imageFolder.Assign(folder); }
  const char* GetImageFolder() const { return m_imageFolder.c_str(); }
  void AddSearchFolder(const char* folder) { m_searchFolders.emplace_back(folder); }
  const std::vector<GString<char>>& GetSearchFolders() const { return m_searchFolders; }
  /// The converter of text keys (not owned; null: none).
  void SetLocalStringConversion(LocalStringConversion* conversion) { m_pConversion = conversion; }
  LocalStringConversion* GetLocalStringConversion() const { return m_pConversion; }
  /// The size the screen files are laid out for.
  void SetReferenceSize(std::int32_t width, std::int32_t height) {
    m_referenceWidth = width;
    m_referenceHeight = height;
  }
  std::int32_t GetReferenceWidth() const { return m_referenceWidth; }
  std::int32_t GetReferenceHeight() const { return m_referenceHeight; }
  void SetScreenSize(std::int32_t width, std::int32_t height) {
    m_screenWidth = width;
    m_screenHeight = height;
  }
  std::int32_t GetScreenWidth() const { return m_screenWidth; }
  std::int32_t GetScreenHeight() const { return m_screenHeight; }

  /// Reads a screen file; true when it was read.
  virtual bool LoadScreenFile(const char* fileName);
  /// Makes the layers of the screen files read so far part of the screen.
  virtual void AttachLoadedLayers() {}
  /// The layer of that name (not owned), or null.
  virtual Layer* FindLayer(const char* name);
  /// A signal of the owner, made on first use and kept (not owned).
  Signal* CreateSignal(const char* owner, const char* name);

  virtual void ConnectGlobalEvents() {}
  virtual void ConnectLinks(Layer* /*layer*/) {}
  virtual void ConnectRootLinks() {}
  /// The game's input filter (not owned; null: none).
  virtual void SetInputPolicy(InputPolicy* policy) { m_pInputPolicy = policy; }
  InputPolicy* GetInputPolicy() const { return m_pInputPolicy; }
  virtual void ProcessInput() {}
  virtual void Update(float /*seconds*/) {}
  virtual void Render() {}
  virtual void OnKeyPress(std::int32_t /*keyCode*/) {}

  MouseState& GetMouseState() { return m_mouseState; }

  /// The screens: the top layers of the screen files, each with its font.
  /// `AddScreen` takes the layer (null is ignored); `FindScreen` gives the
  /// screen of that name or null (not owned).
  void AddScreen(std::unique_ptr<Layer> screen);
  Layer* FindScreen(const char* name) const;
  /// The screen shown now (one of the screens, not owned), or null.
  Layer* GetCurrentScreen() const { return m_pCurrentScreen; }
  void SetCurrentScreen(Layer* screen) { m_pCurrentScreen = screen; }

  /// The control registry: every control of this root, by name. Controls
  /// enter it when made and leave it when destroyed.
  void RegisterControl(Control* control);
  void UnregisterControl(Control* control);
  /// The first control of that name (not owned), or null.
  Control* FindControl(const char* name) const;

 private:
  GString<char> m_imageFolder;
  std::vector<GString<char>> m_searchFolders;
  LocalStringConversion* m_pConversion = nullptr;
  InputPolicy* m_pInputPolicy = nullptr;
  std::int32_t m_referenceWidth = 0;
  std::int32_t m_referenceHeight = 0;
  std::int32_t m_screenWidth = 0;
  std::int32_t m_screenHeight = 0;
  std::vector<GString<char>> m_screenFiles;
  std::map<std::string, std::unique_ptr<Layer>> m_layers;
  std::map<std::string, std::unique_ptr<Signal>> m_signals;
  MouseState m_mouseState;
  std::vector<std::unique_ptr<Layer>> m_screens;
  Layer* m_pCurrentScreen = nullptr;
  std::vector<Control*> m_controls;
};

}  // namespace Gui
