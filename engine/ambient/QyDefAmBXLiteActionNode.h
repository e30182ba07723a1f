#pragma once
// The definition of a one-off ambient effect: a light flash or a rumble.

#include <cstdint>

#include "engine/common/QyVector4.h"
#include "engine/core/QyDefNode.h"

/// Action word bits: 0-8 the rumble's device locations ("PosN" ... "PosC"),
/// 9-16 "ActionType" (0 rumble, 1 flash, others nothing), 17-24 "SubType"
/// (the rumble effect, 0-7).
///
/// Stored form after the definition's 184 bytes:
///
/// | offset | size | field                                   |
/// |--------|------|-----------------------------------------|
/// | 184    | 4    | "Duration" (f32, seconds)               |
/// | 188    | 4    | the action word ("m_uiActionFlags")     |
/// | 192    | 16   | "Values": red, green, blue, (unused)    |
class QyDefAmBXLiteActionNode : public QyDefNode {
 public:
  enum StoredActionOffset : std::uint32_t {
    STORED_DURATION = 184,
    STORED_ACTION_WORD = 188,
    STORED_VALUES = 192,
    STORED_ACTION_SIZE = 208,
  };
  static constexpr std::uint32_t ACTION_RUMBLE = 0;
  static constexpr std::uint32_t ACTION_FLASH = 1;

  QyDefAmBXLiteActionNode();
  /// The icon, "Duration", the action word with its bit views, "Values".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAmBXLiteActionNode);

  /// A new `QySgAmBXLiteActionNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The definition part, then the fields above; refused (false) for a block
  /// shorter than 208 bytes.
  bool LoadStoredFields() override;

  float GetDuration() const { return m_fDuration; }
  std::uint32_t GetActionWord() const { return m_uiActionFlags; }
  const QyVector4& GetValues() const { return m_vValues; }
  void SetAction(float duration, std::uint32_t word, const QyVector4& values) {
    m_fDuration = duration;
    m_uiActionFlags = word;
    m_vValues = values;
  }
  /// The word's parts.
  std::uint32_t GetActionType() const { return (m_uiActionFlags >> 9) & 0xFFu; }
  std::uint32_t GetSubType() const { return (m_uiActionFlags >> 17) & 0xFFu; }
  std::uint32_t GetLocations() const { return m_uiActionFlags & 0x3FFu; }

 private:
  float m_fDuration = 1.0f;
  std::uint32_t m_uiActionFlags = 0;
  QyVector4 m_vValues{1.0f, 1.0f, 1.0f, 1.0f};
};
