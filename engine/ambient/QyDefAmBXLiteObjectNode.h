#pragma once
// The definition of an ambient source placed in the scene.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefTransformNode.h"

/// A positioned light or wind source whose contribution the device mixing
/// adds to the devices: its category (light 2, wind 4; others feed nothing),
/// falloff type (AMB, PNT, DIR), falloff power and values (red, green, blue
/// for a light; red for a fan).
///
/// Stored form after the transform definition's 268 bytes:
///
/// | offset | size | field                               |
/// |--------|------|-------------------------------------|
/// | 268    | 4    | "FalloffType"                       |
/// | 272    | 4    | "FalloffPower"                      |
/// | 276    | 4    | "Category"                          |
/// | 280    | 16   | "Values": red, green, blue, alpha   |
class QyDefAmBXLiteObjectNode : public QyDefTransformNode {
 public:
  enum StoredObjectOffset : std::uint32_t {
    STORED_FALLOFF_TYPE = 268,
    STORED_FALLOFF_POWER = 272,
    STORED_CATEGORY = 276,
    STORED_VALUES = 280,
    STORED_OBJECT_SIZE = 296,
  };

  QyDefAmBXLiteObjectNode();
  /// The icon, "Category", "FalloffType", "FalloffPower" and "Values" (with
  /// its colour and vector views).
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAmBXLiteObjectNode);

  /// A new `QySgAmBXLiteObjectNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part, then the fields above; refused (false) for a block
  /// shorter than 296 bytes.
  bool LoadStoredFields() override;

  std::uint32_t GetCategory() const { return m_uiCategory; }
  std::uint32_t GetFalloffType() const { return m_uiFalloffType; }
  std::uint32_t GetFalloffPower() const { return m_uiFalloffPower; }
  const QyfRGBA& GetValues() const { return m_Values; }
  void SetSource(std::uint32_t category, std::uint32_t type, std::uint32_t power, const QyfRGBA& values) {
    m_uiCategory = category;
    m_uiFalloffType = type;
    m_uiFalloffPower = power;
    m_Values = values;
  }

 private:
  std::uint32_t m_uiFalloffType = 0;
  std::uint32_t m_uiFalloffPower = 0;
  std::uint32_t m_uiCategory = 0;
  QyfRGBA m_Values;
};
