#pragma once
// The base of every GUI control.

#include <cstdint>

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/GuiColour.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/ParameterSlot.h"
#include "gui/ValueIn.h"
#include "gui/ValueInOutNameVal.h"
#include "gui/ValueOut.h"
#include "gui/Vector2.h"

namespace Gui {

class ControlDef;
class EventManager;
class Gui;
class Layer;
class MouseState;
class RenderRect;
class SignalBase;
class SingleTexture;
class ValueManager;

/// A GUI control: a name, a place in a tree under a layer, position and size
/// in layout units, alpha, visibility and a disabled state, the common
/// values and slots, the screen file's links, and the per-frame update,
/// drawing and hit test of its tree. It is in its GUI root's control
/// registry from construction to destruction and owns its children, values,
/// signals and slots. A control that must vanish inside its own event
/// handler goes through `Gui::DeleteLater`. Main thread only.
class Control {
 public:
  /// Change bits of one frame.
  static constexpr std::uint32_t kPositionChanged = 0x1;
  static constexpr std::uint32_t kSizeChanged = 0x2;
  static constexpr std::uint32_t kMirroredChanged = 0x4;
  static constexpr std::uint32_t kAlphaChanged = 0x8;
  static constexpr std::uint32_t kVisibilityChanged = 0x10;

  /// Name and GUI from the definition, entry into the control registry, then
  /// the definition's position and size truncated to whole units.
  explicit Control(const ControlDef& definition);
  /// Leaves its parent's children, deletes its children and members, drops
  /// the mouse capture and the input policy's references to it and leaves
  /// the registry.
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Input and per-frame operations of the types.
  virtual void OnHoverStart();
  virtual void OnHoverStop() {}
  virtual void OnPressSound();
  virtual bool HandleKey(std::int32_t /*keyCode*/) { return false; }
  virtual Control* AsDragReceiver() { return nullptr; }
  virtual void OnLeftPressed() {}
  virtual void OnLeftReleased() {}
  virtual void OnLeftHeld() {}
  virtual void OnRightPressed() {}
  virtual void OnRightReleased() {}
  virtual void OnRightHeld() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseExit() {}
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  virtual void Update(float seconds) = 0;
  virtual void Render() = 0;
  virtual bool IsInteractive() const { return true; }
  virtual void OnLayerVisible(bool /*shown*/) {}
  virtual void OnMouseMove(const MouseState& /*mouse*/) {}
  virtual void Init(const ControlDef& definition) = 0;

  /// Recreates the common values and, unless the definition is static, the
  /// common slots; then Init.
  void RegisterMembers(const ControlDef& definition);

  // The tree.
  /// A control made by the GUI's factory, appended (or put first) among the
  /// children; null when the factory makes none.
  Control* CreateChild(const ControlDef& definition);
  Control* CreateChildAtFront(const ControlDef& definition);
  void AddChild(Control* control);
  /// Takes a child out of the list without deleting it.
  void RemoveChild(Control* control);
  /// Takes the first occurrence out, deletes it and clears the pointer.
  void DeleteChild(Control*& control);
  /// Empties the child list without deleting or re-parenting the children
  /// (the drag layer lends its root's list).
  void ForgetChildren() {
    m_children.Clear();
    m_children.Grow(2);
  }
  Control* GetParent() const { return m_pParent; }
  const GuiArray<Control*>& GetChildren() const { return m_children; }

  // Placement (layout units).
  void SetPosition(float x, float y);
  void JumpTo(float x, float y);
  void SetSize(float width, float height);
  /// Moves to (x, y) in `seconds`; seconds of 0 or less jump at once.
  void MoveTo(std::int32_t x, std::int32_t y, float seconds);
  void SizeToTexture(const RenderRect& rect, bool force);
  Vector2 GetPosition() const { return m_position; }
  Vector2 GetAbsolutePosition() const { return m_absolute; }
  Vector2 GetSize() const { return m_size; }
  std::int32_t GetCentreX() const { return m_centreX; }
  std::int32_t GetCentreY() const { return m_centreY; }
  bool IsMoving() const { return m_bMoving; }

  // State.
  void SetVisible(bool visible);
  void SetDisabled(bool disabled);
  void SetAlpha(float alpha);
  void SetMirrored(bool mirrored);
  void SetRotation(float rotation);
  void MarkPositionChanged() { m_changes |= kPositionChanged; }
  void SetIgnoreInput(bool ignore) { m_bIgnoreInput = ignore; }
  bool IsVisible() const { return m_bVisible; }
  bool IsDisabled() const { return m_bDisabled; }
  bool IsStatic() const { return m_bStatic; }
  bool IsMirrored() const { return m_bMirrored; }
  bool IgnoresInput() const { return m_bIgnoreInput; }
  float GetAlpha() const { return m_alpha; }
  bool PositionChanged() const { return (m_changes & kPositionChanged) != 0; }
  bool SizeChanged() const { return (m_changes & kSizeChanged) != 0; }
  bool MirroredChanged() const { return (m_changes & kMirroredChanged) != 0; }
  bool AlphaChanged() const { return (m_changes & kAlphaChanged) != 0; }
  bool DisabledChanged() const { return (m_changes & kVisibilityChanged) != 0; }
  bool ColourChanged() const { return m_pColour && m_pColour->IsChanged(); }
  bool IsRotationDirty() const { return m_pRotation && m_pRotation->IsChanged(); }
  std::uint32_t GetChanges() const { return m_changes; }

  // Members (owner = the control's name).
  template <typename T>
  ValueIn<T>* CreateValueIn(const char* name, const T& value);
  template <typename T>
  ValueOut<T>* CreateValueOut(const char* name);
  template <typename Owner, typename M>
  void AddMessageSlot(const char* name, Owner* object, void (Owner::*handler)(M&));
  template <typename Owner, typename P>
  void AddParameterSlot(const char* name, Owner* object, void (Owner::*handler)(P), P parameter);
  /// Takes a signal into the control's chain.
  void AddSignal(SignalBase* signal);
  /// Whether `signal` is in the control's chain.
  bool OwnsSignal(const SignalBase* signal) const;
  ValueIn<GuiColour>* GetColourInput() const { return m_pColour; }
  ValueIn<GString<char16_t>>* GetTooltipInput() const { return m_pTooltip; }
  ValueIn<float>* GetRotationInput() const { return m_pRotation; }

  // Links of the screen file.
  void AddValueOutLink(const char* name, const char* value);
  /// Replaces the Value of the link of that Name, or appends one.
  void SetValueInLink(const char* name, const char* value);
  void AddSlotLink(const char* name, const char* value);
  const GuiArray<ValueInOutNameVal*>& GetValueOutLinks() const { return m_valueOutLinks; }
  const GuiArray<ValueInOutNameVal*>& GetValueInLinks() const { return m_valueInLinks; }
  const GuiArray<ValueInOutNameVal*>& GetSlotLinks() const { return m_slotLinks; }

  // Per frame.
  void UpdateTree(float seconds, Layer* layer, bool force);
  void RenderTree(bool force);
  bool HitTest(const MouseState& mouse, Control*& out, bool queryOnly);
  void UpdateRenderRect(RenderRect& rect);
  void NotifyLayerVisible(bool shown);

  // Connections.
  void ConnectLinks(ValueManager& values, EventManager& events);
  void ConnectLinksRecursive(ValueManager& values, EventManager& events);

  const char* GetName() const { return m_name.c_str(); }
  const GString<char>& GetKeyName() const { return m_name; }
  Gui* GetGui() const { return m_pGui; }

  /// The picture the control shows (not owned), or null.
  SingleTexture* GetImage() const { return m_pImage; }
  void SetImage(SingleTexture* image) { m_pImage = image; }

 private:
  void StepMove(float seconds);
  void UpdateCentre();
  void DeleteMembers(bool values, bool events);
  EventManager* GetEventManager() const;
  ValueManager* GetValueManager() const;
  void AddSlotToChain(SlotBase* slot);

  void OnSetDisabled(MessageBool& message) { SetDisabled(message.value); }
  void OnEnableVisible(MessageBool& message) { SetVisible(message.value); }
  void OnPositionCenter(MessageVector2& message) {
    SetPosition(message.value.x - m_size.x / 2.0f, message.value.y - m_size.y / 2.0f);
  }
  void OnPosition(MessageVector2& message) { SetPosition(message.value.x, message.value.y); }

  Control* m_pParent = nullptr;
  GuiArray<Control*> m_children;
  ValueInBase* m_pInputs = nullptr;
  ValueOutBase* m_pOutputs = nullptr;
  SignalBase* m_pSignals = nullptr;
  SlotBase* m_pSlots = nullptr;
  ValueIn<GuiColour>* m_pColour = nullptr;
  ValueIn<GString<char16_t>>* m_pTooltip = nullptr;
  ValueIn<float>* m_pRotation = nullptr;
  std::int32_t m_centreX = 0;
  std::int32_t m_centreY = 0;
  Vector2 m_position;
  Vector2 m_absolute;
  Vector2 m_size;
  Vector2 m_moveTarget;
  Vector2 m_moveSpeed;
  float m_alpha = 1.0f;
  std::uint32_t m_changes = 0;
  bool m_bDisabled = false;
  bool m_bMoving = false;
  bool m_bIgnoreInput = false;
  bool m_bVisible = true;
  bool m_bStatic = false;
  bool m_bMirrored = false;
  GString<char> m_name;
  Gui* m_pGui;
  GuiArray<ValueInOutNameVal*> m_valueOutLinks;
  GuiArray<ValueInOutNameVal*> m_valueInLinks;
  GuiArray<ValueInOutNameVal*> m_slotLinks;
  SingleTexture* m_pImage = nullptr;
};

template <typename T>
ValueIn<T>* Control::CreateValueIn(const char* name, const T& value) {
  auto* input = new ValueIn<T>(GetValueManager(), m_name.c_str(), name, value);
  if (m_pInputs) {
    m_pInputs->Append(input);
  } else {
    m_pInputs = input;
  }
  return input;
}

template <typename T>
ValueOut<T>* Control::CreateValueOut(const char* name) {
  auto* output = new ValueOut<T>(GetValueManager(), m_name.c_str(), name);
  if (m_pOutputs) {
    m_pOutputs->Append(output);
  } else {
    m_pOutputs = output;
  }
  return output;
}

template <typename Owner, typename M>
void Control::AddMessageSlot(const char* name, Owner* object, void (Owner::*handler)(M&)) {
  AddSlotToChain(new MessageSlot<Owner, M>(GetEventManager(), m_name.c_str(), name, object, handler));
}

template <typename Owner, typename P>
void Control::AddParameterSlot(const char* name, Owner* object, void (Owner::*handler)(P), P parameter) {
  AddSlotToChain(
      new ParameterSlot<Owner, P>(GetEventManager(), m_name.c_str(), name, object, handler, parameter));
}

}  // namespace Gui
