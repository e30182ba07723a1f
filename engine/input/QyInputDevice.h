#pragma once
// The engine's uniform model of an input device: 32 logical buttons with
// pressed and released edges and 32 logical axes, reached from the device's
// raw controls through a button map, an axis map and a list of axis
// transforms.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/common/QyStringArray.h"

/// Kinds of input devices.
enum : std::uint32_t {
  QY_INPUT_DEVICE_NONE = 0,
  QY_INPUT_DEVICE_MOUSE = 1,
  QY_INPUT_DEVICE_KEYBOARD = 2,
  QY_INPUT_DEVICE_GAMEPAD = 3,
};

/// Types of axis transforms (v: the axis, p: the parameter, c = 2(v - 0.5)).
enum : std::uint32_t {
  QY_AXIS_KEEP = 0,                   ///< v (so is every type above 9)
  QY_AXIS_INVERT = 1,                 ///< -v
  QY_AXIS_DEAD_ZONE = 2,              ///< (v - p) / (1 - p) above p, else 0
  QY_AXIS_DEAD_ZONE_INVERTED = 3,     ///< type 2 negated
  QY_AXIS_CENTRE = 4,                 ///< c: 0..1 becomes -1..1
  QY_AXIS_CENTRED_DEAD_ZONE = 5,      ///< c with a dead zone of p either side of 0
  QY_AXIS_CIRCULAR_DEAD_ZONE = 6,     ///< the pair (axis, second) centred, with a round dead zone of radius p
  QY_AXIS_CENTRE_INVERTED = 7,        ///< -c
  QY_AXIS_CENTRED_DEAD_ZONE_INVERTED = 8,  ///< type 5 negated
  QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED = 9, ///< type 6 with the first axis negated
};

/// An input device of the engine: the base of the mouse, keyboard, gamepad
/// and null devices. Not a node: the input manager owns its devices.
///
/// Each poll ends with `MapControls`, which turns the raw button bits and
/// raw axes into the logical model. Main thread only.
class QyInputDevice {
 public:
  /// Logical buttons and axes; also the most entries of each map.
  static constexpr std::uint32_t MAX_CONTROLS = 32;

  /// Raw button bits (any of `rawMask`) that set logical bits.
  struct ButtonMapEntry {
    std::uint32_t rawMask;
    std::uint32_t logicalBits;
  };
  /// A raw axis copied to a logical axis.
  struct AxisMapEntry {
    std::uint32_t rawAxis;
    std::uint32_t logicalAxis;
  };
  /// A transform of a logical axis (`secondAxis`: the pair's other axis of
  /// the circular types).
  struct AxisTransform {
    std::uint32_t axis;
    std::uint32_t type;
    float parameter;
    std::uint32_t secondAxis;
  };

  /// No name, not connected, empty maps, cleared.
  explicit QyInputDevice(std::uint32_t kind = QY_INPUT_DEVICE_NONE);
  virtual ~QyInputDevice();
  QyInputDevice(const QyInputDevice&) = delete;
  QyInputDevice& operator=(const QyInputDevice&) = delete;

  /// Declares the maps; nothing here.
  virtual void SetupControls() {}
  /// Drops the transforms.
  virtual void ResetControls() { m_uiTransformCount = 0; }
  /// Reads the device and updates the model; nothing here.
  virtual void Poll() {}

  /// Button bits, pressed and released become 0, and every logical axis 0.
  void Clear();

  /// Copies the maps: as many button entries as the device has button names
  /// (at most `buttonCount` and 32), as many axis entries as it has axis names.
  void SetControlMaps(std::uint32_t buttonCount, const ButtonMapEntry* buttons, std::uint32_t axisCount,
                      const AxisMapEntry* axes);
  /// Stores up to 32 transforms. A circular transform (type 6 or 9) on the
  /// second axis of an earlier circular one is computed by that one: it is
  /// stored as a plain one, {axis, 0} from type 6 and {axis, 1} (invert)
  /// from type 9, parameter and second axis 0.
  void SetAxisTransforms(std::uint32_t count, const AxisTransform* transforms);
  /// The mapping step of every poll: the logical buttons from `rawBits`
  /// through the button map (with their edges), the mapped logical axes from
  /// `rawAxes` (`rawAxisCount` of them; map entries outside are skipped),
  /// then the transforms in order.
  void MapControls(std::uint32_t rawBits, const float* rawAxes, std::uint32_t rawAxisCount);

  std::uint32_t GetKind() const { return m_uiKind; }
  /// Logical buttons held, and those that became held or stopped being held
  /// at the last update.
  std::uint32_t GetButtons() const { return m_uiButtons; }
  std::uint32_t GetPressed() const { return m_uiPressed; }
  std::uint32_t GetReleased() const { return m_uiReleased; }
  /// Logical axis `index`; 0 for an index of 32 or more.
  float GetAxis(std::uint32_t index) const { return index < MAX_CONTROLS ? m_afAxes[index] : 0.0f; }
  const float* GetAxes() const { return m_afAxes; }

  /// One name per raw button and per raw axis, in the order the device
  /// reported its objects.
  const QyStringArray& GetButtonNames() const { return m_aButtonNames; }
  const QyStringArray& GetAxisNames() const { return m_aAxisNames; }

  /// The product name.
  const QyString& GetName() const { return m_strName; }
  void SetName(const QyString& name) { m_strName = name; }
  /// 1 when the last read succeeded.
  std::uint32_t IsConnected() const { return m_uiConnected; }

  std::uint32_t GetButtonMapCount() const { return m_uiButtonMapCount; }
  const ButtonMapEntry& GetButtonMapEntry(std::uint32_t i) const { return m_aButtonMap[i]; }
  std::uint32_t GetAxisMapCount() const { return m_uiAxisMapCount; }
  const AxisMapEntry& GetAxisMapEntry(std::uint32_t i) const { return m_aAxisMap[i]; }
  std::uint32_t GetTransformCount() const { return m_uiTransformCount; }
  const AxisTransform& GetTransform(std::uint32_t i) const { return m_aTransforms[i]; }

 protected:
  void SetConnected(std::uint32_t connected) { m_uiConnected = connected; }
  QyStringArray& ButtonNames() { return m_aButtonNames; }
  QyStringArray& AxisNames() { return m_aAxisNames; }

 private:
  std::uint32_t m_uiButtons = 0;
  std::uint32_t m_uiPressed = 0;
  std::uint32_t m_uiReleased = 0;
  float m_afAxes[MAX_CONTROLS] = {};
  QyStringArray m_aButtonNames;
  QyStringArray m_aAxisNames;
  std::uint32_t m_uiKind;
  QyString m_strName;
  std::uint32_t m_uiConnected = 0;
  std::uint32_t m_uiButtonMapCount = 0;
  ButtonMapEntry m_aButtonMap[MAX_CONTROLS] = {};
  std::uint32_t m_uiAxisMapCount = 0;
  AxisMapEntry m_aAxisMap[MAX_CONTROLS] = {};
  std::uint32_t m_uiTransformCount = 0;
  AxisTransform m_aTransforms[MAX_CONTROLS] = {};
};
