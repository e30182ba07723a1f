#pragma once
// A named sheet of GUI controls, shown, hidden and faded as a whole.

#include <cstdint>
#include <memory>

#include "engine/core/QyNodePtr.h"
#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/ParameterSlot.h"
#include "gui/Signal.h"
#include "gui/ValueInOutNameVal.h"

namespace Gui {

class Control;
class Entry;
class EventManager;
class Gui;
class GuiFont;
class MouseState;
class QySgRenderTarget;
class ValueManager;

/// A layer of controls under a root control, with child layers drawn above
/// it (not owned: whoever deletes a layer deletes its children first with
/// `DeleteChildren`). Its alpha moves toward a target at DeltaAlpha units a
/// second; a named layer has the signals "FullyFadedOut" and "FullyFadedIn"
/// and the slots "HideLayer", "ShowLayer" and "ShowModal". It is in its GUI
/// root's layer registry from construction to destruction. Main thread only.
class Layer {
 public:
  /// Made by `Gui::CreateLayer`.
  explicit Layer(Gui* gui);
  /// Deletes its render target, links, signals, slots and root control,
  /// leaves the GUI root's modal list and layer registry; not its children.
  ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  /// Renames the layer (its signals and slots follow the name; none while
  /// the name is empty).
  void SetName(const char* name);
  const char* GetName() const { return m_name.c_str(); }
  const GString<char>& GetKeyName() const { return m_name; }

  // Visibility.
  void SetVisible(bool show);
  void SetVisibleRecursive(bool show);
  void Fade(bool in);
  void SetTargetAlpha(float alpha);
  void ShowModal();
  void SetAlwaysVisible(bool always);
  /// The game's names for SetVisible (true) and SetVisible (false).
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool IsVisible() const { return m_bVisible; }
  bool IsModal() const { return m_bModal; }
  bool IsAlwaysVisible() const { return m_bAlwaysVisible; }
  void SetEnabled(bool enabled) { m_bEnabled = enabled; }
  bool IsEnabled() const { return m_bEnabled; }

  /// Alpha 0..255 now, its target, and the fade speed (alpha units a second).
  float GetAlpha() const { return m_alpha; }
  /// Sets the alpha at once (no signal).
  void SetAlpha(float alpha) { m_alpha = alpha; }
  float GetTargetAlpha() const { return m_targetAlpha; }
  float GetFadeRate() const { return m_deltaAlpha; }
  void SetFadeRate(float rate) { m_deltaAlpha = rate; }
  /// alpha / 255 x the parent's effective alpha (0..1).
  float GetEffectiveAlpha() const { return m_effectiveAlpha; }

  // The tree.
  void AddChild(Layer* layer);
  const GuiArray<Layer*>& GetChildren() const { return m_children; }
  /// Takes a child out of the list without deleting it.
  void RemoveChild(Layer* layer) { m_children.Remove(layer); }
  /// Deletes the child layers, each after its own children; empties the list.
  void DeleteChildren();
  /// Depth-first search of the child layers (each before its own children).
  Layer* FindChild(const GString<char>& name) const;
  Entry* GetRootControl() const { return m_pRootControl.get(); }

  // Links and connections.
  void AddSignalLink(const char* name, const char* value);
  void RecursivelyConnectLinks(ValueManager& values, EventManager& events);

  // Per frame.
  void Update(float seconds, Layer* parent, bool force);
  void Render(bool force);
  bool HitTest(MouseState& mouse, Control*& out, bool queryOnly);
  Control* FindControlAt(MouseState& mouse);

  // Drawing into a texture.
  void CreateRenderTarget(const char* nodeName, const char* textureName, std::int32_t width,
                          std::int32_t height);
  void ReleaseRenderTarget();
  QySgRenderTarget* GetRenderTarget() const { return m_pRenderTarget; }
  void SetOffset(std::int32_t x, std::int32_t y) {
    m_offsetX = x;
    m_offsetY = y;
  }
  /// The cursor offset (where the cursor stands in the render target).
  std::int32_t GetOffsetX() const { return m_offsetX; }
  std::int32_t GetOffsetY() const { return m_offsetY; }
  void SetScalePos(bool scale) { m_bScalePos = scale; }
  bool GetScalePos() const { return m_bScalePos; }
  bool GetScaleSize() const { return m_bScaleSize; }
  const GuiArray<ValueInOutNameVal*>& GetSignalLinks() const { return m_signalLinks; }
  void SetScaleSize(bool scale) { m_bScaleSize = scale; }

  /// Process-wide drawing state during a Render: drawing into a render target,
  /// and the current ScalePos and ScaleSize flags (true outside any layer).
  static bool IsDrawingToRenderTarget() { return Drawing().renderTarget; }
  static bool GetCurrentScalePos() { return Drawing().scalePos; }
  static bool GetCurrentScaleSize() { return Drawing().scaleSize; }
  /// Tests: the state outside any Render.
  static void ResetDrawingState() { Drawing() = DrawingState{}; }

  /// A screen's font (not owned; null: none) and its font size value.
  GuiFont* GetFont() const { return m_pFont; }
  void SetFont(GuiFont* font) { m_pFont = font; }
  float GetFontSize() const { return m_fontSize; }
  void SetFontSize(float size) { m_fontSize = size; }

 private:
  struct DrawingState {
    bool renderTarget = false;
    bool scalePos = true;
    bool scaleSize = true;
  };
  static DrawingState& Drawing() {
    static DrawingState state;
    return state;
  }

  void ShowControls(bool show);
  void StepFade(float seconds, const Layer* parent);
  void LeaveModal();

  GuiArray<Layer*> m_children;
  std::unique_ptr<Entry> m_pRootControl;
  float m_deltaAlpha = 0.0f;
  float m_targetAlpha = 255.0f;
  float m_alpha = 255.0f;
  float m_effectiveAlpha = 1.0f;
  // The render-target node (counted) and the node itself.
  QyNodePtr m_renderTarget;
  QySgRenderTarget* m_pRenderTarget = nullptr;
  std::int32_t m_offsetX = -1;
  std::int32_t m_offsetY = -1;
  bool m_bScalePos = true;
  bool m_bScaleSize = true;
  bool m_bAlwaysVisible = false;
  bool m_bModal = false;
  bool m_bVisible = true;
  bool m_bEnabled = true;
  std::unique_ptr<Signal<MessageEmpty>> m_pFullyFadedOut;
  std::unique_ptr<Signal<MessageEmpty>> m_pFullyFadedIn;
  GuiArray<ValueInOutNameVal*> m_signalLinks;
  std::unique_ptr<ParameterSlot<Layer, bool>> m_pShowSlot;
  std::unique_ptr<ParameterSlot<Layer, bool>> m_pHideSlot;
  std::unique_ptr<MessageSlot<Layer, MessageEmpty>> m_pShowModalSlot;
  GString<char> m_name;
  Gui* m_pGui;
  GuiFont* m_pFont = nullptr;
  float m_fontSize = 0.0f;
};

}  // namespace Gui
