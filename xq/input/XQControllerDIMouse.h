#pragma once
// The mouse as a controller of named buttons, axes and the wheel.

#include <cstdint>
#include <vector>

#include "platform/InputDevice.h"
#include "xq/containers/XQPtrArray.h"
#include "xq/input/XQControllerDI.h"

class XQInputDIMouseAxis;
class XQInputDIMouseButton;
class XQInputDIMouseWheel;

/// Reads the system mouse (movement of x, y and the wheel, eight buttons)
/// and updates its inputs. Owns the inputs it makes. Main thread only.
class XQControllerDIMouse : public XQControllerDI {
 public:
  /// Offsets of the axes in the mouse state.
  static constexpr std::int32_t OFFSET_X = 0;
  static constexpr std::int32_t OFFSET_Y = 4;
  static constexpr std::int32_t OFFSET_Z = 8;

  /// The system mouse for `window` (the game gives non-exclusive and
  /// foreground); its axis objects are copied.
  XQControllerDIMouse(const platform::Window* window, std::uint32_t cooperativeFlags);
  /// Destroys the inputs.
  ~XQControllerDIMouse() override;

  /// Acquires the mouse and, when that succeeds, clears the stored state and
  /// reads it; a failure of either counts as no input. Each button input is
  /// then marked consumed and pressed while its button is down, each axis
  /// input and the wheel consumed and given its movement (0 without input).
  void Update(float seconds) override;

  /// A new input for button `id` (asserts "id < 8" and "buttonInput").
  XQInputDIMouseButton* AddButton(const char* name, std::uint32_t id);
  /// A new input for the axis of `type`; null when the mouse has no axis of
  /// that type (asserts "anAxisInput").
  XQInputDIMouseAxis* AddAxis(const char* name, platform::InputObjectType type);
  /// The wheel input (asserts "!m_wheelInput": there is at most one); null
  /// when the mouse has no wheel. Its granularity is read from the mouse; a
  /// failure reports "DirectInput: GetDevice()->GetProperty() failed!".
  XQInputDIMouseWheel* AddWheel(const char* name);

  /// The mouse's axis objects.
  const std::vector<platform::InputObject>& GetAxisObjects() const { return m_axisObjects; }
  /// Whether the machine lists a mouse among its attached devices. The
  /// system mouse opens without one, so its device alone does not tell.
  bool IsMouseAttached() const;
  /// The state of the last read.
  const platform::MouseState& GetState() const { return m_state; }

  /// The offset in the mouse state of an axis of `type`: x 0, y 4, the wheel
  /// (z) 8, any other -1.
  static std::int32_t OffsetOf(platform::InputObjectType type);

 private:
  const platform::InputObject* FindAxis(platform::InputObjectType type) const;

  std::vector<platform::InputObject> m_axisObjects;
  XQPtrArray<XQInputDIMouseButton> m_buttonInputs;
  XQPtrArray<XQInputDIMouseAxis> m_axisInputs;
  XQInputDIMouseWheel* m_wheelInput = nullptr;
  platform::MouseState m_state;
};
