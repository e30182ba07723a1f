#pragma once
// The definition of a screen flash.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefNode.h"

/// The definition of a screen flash: its length, colour, alpha and fade.
class QyDefSfxScreenFlash : public QyDefNode {
 public:
  /// Stored form after the definition base (little-endian words).
  enum StoredOffset : std::uint32_t {
    STORED_FLASH_LENGTH = STORED_DEF_SIZE,
    STORED_COLOUR = STORED_DEF_SIZE + 4,
    STORED_FADE_STRATEGY = STORED_DEF_SIZE + 20,
    STORED_FLASH_SIZE = STORED_DEF_SIZE + 24,
  };

  /// An object with the identity of its class's descriptor.
  QyDefSfxScreenFlash();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSfxScreenFlash);

  /// Reads the length, colour, alpha and fade; false for a block short of
  /// them.
  bool LoadStoredFields() override;
  /// A new `QySgSfxScreenFlash` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// Seconds from the trigger until the flash is gone.
  float m_fFlashLength = 1.0f;
  /// The flash colour; its alpha is "ColourAlpha", the alpha at full strength.
  QyfRGBA m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
  /// 1: a sine swell; anything else: a linear fade out.
  std::uint32_t m_uiFadeStrategy = 0;
};
