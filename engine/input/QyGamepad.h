#pragma once
// The engine's game controller over a platform game controller.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/QyBaseGamepad.h"
#include "platform/InputDevice.h"

namespace platform {
class InputDevices;
class Window;
}  // namespace platform

/// Reads a game controller: every axis and point of view becomes a raw axis
/// and every button a raw button bit, in the order the controller reports
/// its objects; a point of view also gives four raw bits (up, right, down,
/// left). At most 32 raw axes and 32 raw bits: objects beyond them are left
/// out. The maps are chosen by the product name (`SelectMap`); the
/// transforms give two sticks with a round dead zone of 0.45.
class QyGamepad final : public QyBaseGamepad {
 public:
  /// The button and axis maps of one sort of controller.
  struct ControlMap {
    std::uint32_t buttonCount;
    const ButtonMapEntry* buttons;
    std::uint32_t axisCount;
    const AxisMapEntry* axes;
  };

  QyGamepad();
  ~QyGamepad() override;

  /// Opens the controller `instance` for `window`; false when it cannot be
  /// opened. When its object counts cannot be read the gamepad keeps no
  /// objects and every read of it fails. Otherwise the objects are taken in
  /// with their ranges (0 to 0xFFFF where a range cannot be read) and names,
  /// and the gamepad is acquired (connected on success).
  bool Create(platform::InputDevices& input, std::uint64_t instance, const platform::Window* window);

  /// The maps of `SelectMap` for the product name.
  void SetupControls() override;
  /// The base reset, then the two sticks' transforms.
  void ResetControls() override;
  /// Reads the controller and updates the model; a failed read clears the
  /// model and marks the gamepad not connected.
  void Poll() override;

  /// The maps for a product name, compared ignoring case: one beginning with
  /// "Dual PSX-USB" gets map A, one beginning with "3 axis " map B, any other
  /// the default map.
  static const ControlMap& SelectMap(const char* productName);
  static const ControlMap& DefaultMap();
  static const ControlMap& MapA();
  static const ControlMap& MapB();

  /// Raw axis `index` (0 for 32 or more).
  float GetRawAxis(std::uint32_t index) const { return index < MAX_CONTROLS ? m_afRawAxes[index] : 0.0f; }
  /// Minimum and range of raw axis `index` as the controller reported them.
  float GetAxisMinimum(std::uint32_t index) const { return index < MAX_CONTROLS ? m_afAxisMinimum[index] : 0.0f; }
  float GetAxisRange(std::uint32_t index) const { return index < MAX_CONTROLS ? m_afAxisRange[index] : 0.0f; }
  /// The raw button bits of the last successful read.
  std::uint32_t GetRawButtons() const { return m_uiRawButtons; }

  /// Turns one reading (a value per object of the controller) into raw axes
  /// and bits, then maps them (`MapControls`).
  void DecodeState(const std::vector<std::int32_t>& values);

 private:
  enum class ObjectKind : std::uint8_t { Axis, Button, Pov };
  // One object taken in: its kind and the index of its value in a reading.
  struct ObjectFormat {
    ObjectKind kind;
    std::uint32_t value;
  };

  void AddObject(const platform::InputObject& object, std::uint32_t valueIndex);
  void AddObjectFormat(ObjectKind kind, std::uint32_t valueIndex, const platform::InputObject& object);

  std::unique_ptr<platform::GamepadDevice> m_pDevice;
  std::vector<ObjectFormat> m_aObjectFormats;
  bool m_bFormatSet = false;  // objects taken in: reads can succeed
  float m_afAxisMinimum[MAX_CONTROLS] = {};
  float m_afAxisRange[MAX_CONTROLS] = {};
  float m_afRawAxes[MAX_CONTROLS] = {};
  std::uint32_t m_uiRawButtons = 0;
  std::vector<std::int32_t> m_aValues;
};
