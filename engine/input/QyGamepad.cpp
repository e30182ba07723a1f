/*
 * Turns the readings of a platform controller into raw axes and raw button bits, which the base
 * class then maps to logical ones. Create records the controller's objects in order with their
 * ranges; SetupControls picks the maps by product name. Poll fetches a reading once per call and
 * DecodeState walks the recorded objects to number axes and bits just as they were numbered when
 * recorded. A failed read leaves the gamepad cleared and not connected until a later poll
 * succeeds.
 */
#include "engine/input/QyGamepad.h"

#include <cstring>
#include <iterator>

#include "engine/common/QyString.h"
#include "platform/InputDevices.h"

namespace {

using ButtonMapEntry = QyInputDevice::ButtonMapEntry;
using AxisMapEntry = QyInputDevice::AxisMapEntry;
using AxisTransform = QyInputDevice::AxisTransform;

// Logical bits 0x1 to 0x8 are the directions of the controller's point of
// view (raw bits 0x1000 to 0x8000 on a pad with twelve buttons).
const ButtonMapEntry kDefaultButtons[] = {
    {0x1, 0x10},    {0x2, 0x80},    {0x4, 0x20},    {0x8, 0x40},    {0x10, 0x2000}, {0x20, 0x8000},
    {0x40, 0x1000}, {0x80, 0x4000}, {0x100, 0x800}, {0x200, 0x100}, {0x400, 0x200}, {0x800, 0x400},
    {0x1000, 0x1},  {0x2000, 0x8},  {0x4000, 0x2},  {0x8000, 0x4},
};
// Differs from the default for raw 0x200, 0x400 and 0x800, which give logical 0x400, 0x100 and
// 0x200 instead of 0x100, 0x200 and 0x400.
const ButtonMapEntry kButtonsA[] = {
    {0x1, 0x10},    {0x2, 0x80},    {0x4, 0x20},    {0x8, 0x40},    {0x10, 0x2000}, {0x20, 0x8000},
    {0x40, 0x1000}, {0x80, 0x4000}, {0x100, 0x800}, {0x200, 0x400}, {0x400, 0x100}, {0x800, 0x200},
    {0x1000, 0x1},  {0x2000, 0x8},  {0x4000, 0x2},  {0x8000, 0x4},
};
// Raw 0x800 has no entry.
const ButtonMapEntry kButtonsB[] = {
    {0x1, 0x40},    {0x2, 0x10},    {0x4, 0x20},    {0x8, 0x80},    {0x10, 0x4000},
    {0x20, 0x8000}, {0x40, 0x1000}, {0x80, 0x2000}, {0x100, 0x400}, {0x200, 0x800},
    {0x400, 0x100}, {0x1000, 0x1},  {0x2000, 0x8},  {0x4000, 0x2},  {0x8000, 0x4},
};

// Each pair is a raw axis and the logical axis it feeds. Raw 0 and 1 drive the first stick and raw
// 2 and 3 the second, the stick's second axis coming first.
const AxisMapEntry kDefaultAxes[] = {{0, 1}, {1, 0}, {2, 4}, {3, 3}};
// The sticks change places against the default: raw 0 and 1 drive the second, raw 2 and 3 the
// first.
const AxisMapEntry kAxesA[] = {{0, 4}, {1, 3}, {2, 1}, {3, 0}};
const AxisMapEntry kAxesB[] = {{0, 0}, {1, 1}, {2, 2}};

// Two sticks, (0, 1) and (3, 4), each with a round dead zone and its second
// axis inverted.
const AxisTransform kTransforms[] = {
    {0, QY_AXIS_CIRCULAR_DEAD_ZONE, 0.45f, 1},
    {1, QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED, 0.45f, 0},
    {2, QY_AXIS_KEEP, 0.0f, 0},
    {3, QY_AXIS_CIRCULAR_DEAD_ZONE, 0.45f, 4},
    {4, QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED, 0.45f, 3},
    {5, QY_AXIS_KEEP, 0.0f, 0},
};

const QyGamepad::ControlMap kDefaultMap{std::size(kDefaultButtons), kDefaultButtons, std::size(kDefaultAxes),
                                        kDefaultAxes};
const QyGamepad::ControlMap kMapA{std::size(kButtonsA), kButtonsA, std::size(kAxesA), kAxesA};
const QyGamepad::ControlMap kMapB{std::size(kButtonsB), kButtonsB, std::size(kAxesB), kAxesB};

bool StartsWithNoCase(const char* text, const char* prefix) {
  return QyStrNICmp(text, prefix, static_cast<std::uint32_t>(std::strlen(prefix))) == 0;
}

// The low 16 bits all set mean a centred point of view, so 0xFFFF and 0xFFFFFFFF both count.
constexpr std::uint32_t kPovCentredMask = 0xFFFF;

}  // namespace

QyGamepad::QyGamepad() = default;

QyGamepad::~QyGamepad() = default;

const QyGamepad::ControlMap& QyGamepad::DefaultMap() {
  return kDefaultMap;
}
const QyGamepad::ControlMap& QyGamepad::MapA() {
  return kMapA;
}
const QyGamepad::ControlMap& QyGamepad::MapB() {
  return kMapB;
}

const QyGamepad::ControlMap& QyGamepad::SelectMap(const char* productName) {
  if (!productName) return kDefaultMap;
  if (StartsWithNoCase(productName, "Dual PSX-USB")) return kMapA;
  // The first seven characters of "3 axis 12 button".
  if (StartsWithNoCase(productName, "3 axis ")) return kMapB;
  return kDefaultMap;
}

bool QyGamepad::Create(platform::InputDevices& input, std::uint64_t instance,
                       const platform::Window* window) {
  m_pDevice = input.OpenGamepad(instance, window);
  if (!m_pDevice) return false;
  platform::InputCapabilities capabilities;
  if (!m_pDevice->GetCapabilities(capabilities)) return true;  // no objects: its reads fail
  m_aObjectFormats.reserve(static_cast<size_t>(capabilities.axes) + capabilities.buttons + capabilities.povs);
  const std::vector<platform::InputObject>& objects = m_pDevice->Objects();
  // The index is the object's place in the controller's own list, counting objects that AddObject
  // leaves out, so the values of later objects are still found in a reading.
  for (std::uint32_t i = 0; i < objects.size(); ++i) AddObject(objects[i], i);
  m_bFormatSet = true;
  if (m_pDevice->Acquire() == platform::InputResult::Ok) SetConnected(1);
  return true;
}

// The name lists double as counters: their lengths are the next free raw axis and raw bit.
// AddObjectFormat therefore has to run before the name is added, or the range would be stored one
// axis too far.
void QyGamepad::AddObject(const platform::InputObject& object, std::uint32_t valueIndex) {
  const std::uint32_t axes = static_cast<std::uint32_t>(AxisNames().GetCount());
  const std::uint32_t bits = static_cast<std::uint32_t>(ButtonNames().GetCount());
  const QyString name(object.name.c_str());
  // Beyond 32 raw axes or 32 raw bits the model has no room: such objects
  // are left out (a point of view keeps its axis and the bits below 32).
  if (object.IsAxis()) {
    if (axes >= MAX_CONTROLS) return;
    AddObjectFormat(ObjectKind::Axis, valueIndex, object);
    AxisNames().Add(name);
  } else if (object.IsButton()) {
    if (bits >= MAX_CONTROLS) return;
    AddObjectFormat(ObjectKind::Button, valueIndex, object);
    ButtonNames().Add(name);
  } else if (object.IsPov()) {
    // With no axis left the point of view is dropped whole, its four direction bits included.
    if (axes >= MAX_CONTROLS) return;
    AddObjectFormat(ObjectKind::Pov, valueIndex, object);
    AxisNames().Add(QyString::ConcatText(name, "-Angle"));
    // Four names are added even past bit 31, to keep the count in step with DecodeState. After 30
    // buttons the count becomes 34, and later buttons are refused.
    ButtonNames().Add(QyString::ConcatText(name, "-Up"));
    ButtonNames().Add(QyString::ConcatText(name, "-Right"));
    ButtonNames().Add(QyString::ConcatText(name, "-Down"));
    ButtonNames().Add(QyString::ConcatText(name, "-Left"));
  }
}

void QyGamepad::AddObjectFormat(ObjectKind kind, std::uint32_t valueIndex,
                                const platform::InputObject& object) {
  m_aObjectFormats.push_back(ObjectFormat{kind, valueIndex});
  if (kind == ObjectKind::Button) return;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0xFFFF;
  // The defaults are set again on failure, in case the call has written to them.
  if (!m_pDevice->GetRange(object.id, minimum, maximum)) {
    minimum = 0;
    maximum = 0xFFFF;
  }
  // Stored under the number of the raw axis the object is about to become.
  const std::uint32_t axis = static_cast<std::uint32_t>(AxisNames().GetCount());
  m_afAxisMinimum[axis] = static_cast<float>(minimum);
  // Subtracted in 64 bits, since a range over all 32-bit values would overflow: -32768 to 32767
  // gives 65535, but -2147483648 to 2147483647 gives 4294967295.
  m_afAxisRange[axis] = static_cast<float>(static_cast<std::int64_t>(maximum) - minimum);
}

void QyGamepad::SetupControls() {
  const ControlMap& map = SelectMap(GetName().GetText());
  SetControlMaps(map.buttonCount, map.buttons, map.axisCount, map.axes);
}

void QyGamepad::ResetControls() {
  QyBaseGamepad::ResetControls();
  SetAxisTransforms(std::size(kTransforms), kTransforms);
}

void QyGamepad::Poll() {
  if (!m_pDevice) return;
  const platform::InputResult polled = m_pDevice->Poll();
  // A lost controller is acquired and polled again in the same call, so it can be read without
  // waiting for the next one. Other poll results are passed over, because GetState decides whether
  // the read succeeded.
  if ((polled == platform::InputResult::InputLost || polled == platform::InputResult::NotAcquired) &&
      m_pDevice->Acquire() == platform::InputResult::Ok) {
    m_pDevice->Poll();
  }
  if (!m_bFormatSet || m_pDevice->GetState(m_aValues) != platform::InputResult::Ok) {
    // The raw axes and raw bits are written by DecodeState alone, so they keep the last good
    // reading here.
    Clear();
    SetConnected(0);
    return;
  }
  SetConnected(1);
  DecodeState(m_aValues);
}

// The counters a and b must advance exactly as the name lists grow in AddObject: one axis, one
// button, or one axis and four bits for a point of view. Otherwise raw numbers and names no longer
// match. AddObject's limit keeps a below 32.
void QyGamepad::DecodeState(const std::vector<std::int32_t>& values) {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  std::uint32_t raw = 0;
  const auto setBit = [&raw](std::uint32_t bit) {
    // Shifting a 32-bit value by 32 or more is undefined, so direction bits past 31 are dropped
    // here.
    if (bit < 32) raw |= 1u << bit;
  };
  for (const ObjectFormat& format : m_aObjectFormats) {
    const std::int32_t value = format.value < values.size() ? values[format.value] : 0;
    switch (format.kind) {
      case ObjectKind::Axis:
        // A range of 0 has no position to scale to.
        m_afRawAxes[a] = m_afAxisRange[a] != 0.0f
                             ? (static_cast<float>(value) - m_afAxisMinimum[a]) / m_afAxisRange[a]
                             : 0.0f;
        ++a;
        break;
      case ObjectKind::Pov: {
        const std::uint32_t v = static_cast<std::uint32_t>(value);
        if ((v & kPovCentredMask) == kPovCentredMask) {
          m_afRawAxes[a] = 1.0f;
        } else {
          // Scaled by a full turn in hundredths of a degree, not by the reported range: 9000 gives
          // 0.25.
          m_afRawAxes[a] = static_cast<float>(v) / 36000.0f;
          // Both ends of a sector are included, so the exact diagonal 4500 sets up and right
          // together.
          if (v <= 4500 || v >= 31500) setBit(b);
          if (v >= 4500 && v <= 13500) setBit(b + 1);
          if (v >= 13500 && v <= 22500) setBit(b + 2);
          if (v >= 22500 && v <= 31500) setBit(b + 3);
        }
        ++a;
        b += 4;
        break;
      }
      case ObjectKind::Button:
        // Just the low byte tells whether the button is down: 0x80 counts as down, 0x100 does not.
        if ((value & 0xFF) != 0) setBit(b);
        ++b;
        break;
    }
  }
  m_uiRawButtons = raw;
  MapControls(raw, m_afRawAxes, MAX_CONTROLS);
}
