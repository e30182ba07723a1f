/*
 * Turns one poll's raw button bits and axis values into held buttons, press and release edges and
 * transformed logical axes. The two setters store the configuration, and the names a device has
 * added limit the size of its button and axis maps. MapControls then applies the button map, the
 * axis map and the transforms, in that order. Transforms read and write the logical axis array in
 * place, so a later entry works on what an earlier one left there.
 */
#include "engine/input/QyInputDevice.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// 0..1 centred to -1..1.
float Centre(float v) { return 2.0f * (v - 0.5f); }

// Rescales what lies beyond the zone so that the output grows from 0 at the edge instead of
// jumping to p: with p = 0.5, v = 0.75 gives 0.25 / 0.5 = 0.5, and v = 1 still gives 1.
float DeadZone(float v, float p) { return v > p ? (v - p) / (1.0f - p) : 0.0f; }

float CentredDeadZone(float v, float p) {
  const float c = Centre(v);
  if (c > p) return (c - p) / (1.0f - p);
  if (c < -p) return (c + p) / (1.0f - p);
  return 0.0f;
}

bool IsCircular(std::uint32_t type) {
  return type == QY_AXIS_CIRCULAR_DEAD_ZONE || type == QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED;
}

}  // namespace

QyInputDevice::QyInputDevice(std::uint32_t kind) : m_uiKind(kind) { Clear(); }

QyInputDevice::~QyInputDevice() = default;

void QyInputDevice::Clear() {
  m_uiButtons = 0;
  m_uiPressed = 0;
  m_uiReleased = 0;
  std::fill(std::begin(m_afAxes), std::end(m_afAxes), 0.0f);
}

void QyInputDevice::SetControlMaps(std::uint32_t buttonCount, const ButtonMapEntry* buttons, std::uint32_t axisCount,
                                   const AxisMapEntry* axes) {
  // Names must be added before this call: with no button names the count becomes 0 and no entry is
  // copied, whatever the caller passes.
  m_uiButtonMapCount = std::min({buttonCount, static_cast<std::uint32_t>(m_aButtonNames.GetCount()), MAX_CONTROLS});
  m_uiAxisMapCount = std::min({axisCount, static_cast<std::uint32_t>(m_aAxisNames.GetCount()), MAX_CONTROLS});
  std::copy_n(buttons, m_uiButtonMapCount, m_aButtonMap);
  std::copy_n(axes, m_uiAxisMapCount, m_aAxisMap);
}

void QyInputDevice::SetAxisTransforms(std::uint32_t count, const AxisTransform* transforms) {
  m_uiTransformCount = count > MAX_CONTROLS - 1 ? MAX_CONTROLS : count;
  for (std::uint32_t i = 0; i < m_uiTransformCount; ++i) {
    AxisTransform transform = transforms[i];
    if (IsCircular(transform.type)) {
      // The second axis of a circular pair is written by the pair's first
      // entry; its own entry only keeps or inverts that result.
      for (std::uint32_t j = 0; j < i; ++j) {
        // Compares with the caller's entries, not the stored ones, so an earlier entry that was
        // itself rewritten still counts as circular here.
        if (IsCircular(transforms[j].type) && transforms[j].secondAxis == transform.axis) {
          const std::uint32_t type =
              transform.type == QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED ? QY_AXIS_INVERT : QY_AXIS_KEEP;
          transform = AxisTransform{transform.axis, type, 0.0f, 0};
          break;
        }
      }
    }
    m_aTransforms[i] = transform;
  }
}

void QyInputDevice::MapControls(std::uint32_t rawBits, const float* rawAxes, std::uint32_t rawAxisCount) {
  std::uint32_t buttons = 0;
  for (std::uint32_t i = 0; i < m_uiButtonMapCount; ++i) {
    if ((m_aButtonMap[i].rawMask & rawBits) != 0) buttons |= m_aButtonMap[i].logicalBits;
  }
  // Both edges compare the new bits with those of the previous call, so they must be taken before
  // m_uiButtons is overwritten.
  m_uiPressed = buttons & ~m_uiButtons;
  m_uiReleased = m_uiButtons & ~buttons;
  m_uiButtons = buttons;

  for (std::uint32_t i = 0; i < m_uiAxisMapCount; ++i) {
    const AxisMapEntry& entry = m_aAxisMap[i];
    if (entry.rawAxis < rawAxisCount && entry.logicalAxis < MAX_CONTROLS) {
      m_afAxes[entry.logicalAxis] = rawAxes[entry.rawAxis];
    }
  }

  for (std::uint32_t i = 0; i < m_uiTransformCount; ++i) {
    const AxisTransform& transform = m_aTransforms[i];
    if (transform.axis >= MAX_CONTROLS) continue;
    const float v = m_afAxes[transform.axis];
    const float p = transform.parameter;
    float result = v;
    switch (transform.type) {
      case QY_AXIS_INVERT:
        result = -v;
        break;
      case QY_AXIS_DEAD_ZONE:
        result = DeadZone(v, p);
        break;
      case QY_AXIS_DEAD_ZONE_INVERTED:
        result = -DeadZone(v, p);
        break;
      case QY_AXIS_CENTRE:
        result = Centre(v);
        break;
      case QY_AXIS_CENTRED_DEAD_ZONE:
        result = CentredDeadZone(v, p);
        break;
      case QY_AXIS_CENTRED_DEAD_ZONE_INVERTED:
        result = -CentredDeadZone(v, p);
        break;
      case QY_AXIS_CENTRE_INVERTED:
        result = -Centre(v);
        break;
      case QY_AXIS_CIRCULAR_DEAD_ZONE:
      case QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED: {
        // An entry with its second axis out of range is skipped whole, leaving its first axis
        // unchanged too.
        if (transform.secondAxis >= MAX_CONTROLS) continue;
        const float h = Centre(v);
        const float m = Centre(m_afAxes[transform.secondAxis]);
        const float lengthSquared = h * h + m * m;
        if (lengthSquared <= p * p) {
          result = 0.0f;
          m_afAxes[transform.secondAxis] = 0.0f;
        } else {
          // Keeps the direction and rescales only the length. With p = 0.45 and both axes at 0.75,
          // h = m = 0.5, the length is about 0.707 and s about 0.468, so each axis becomes about
          // 0.331. A corner at (1, 1) has length 1.414, which is why s is capped.
          const float theta = std::atan2(m, h);
          const float s = std::min((std::sqrt(lengthSquared) - p) / (1.0f - p), 1.0f);
          result = std::cos(theta) * s;
          m_afAxes[transform.secondAxis] = std::sin(theta) * s;
        }
        if (transform.type == QY_AXIS_CIRCULAR_DEAD_ZONE_INVERTED) result = -result;
        break;
      }
      default:
        break;
    }
    m_afAxes[transform.axis] = result;
  }
}
