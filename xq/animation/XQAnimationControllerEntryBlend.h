#pragma once
// An entry of the blending controllers.

#include "xq/animation/XQAnimationControllerEntry.h"

/// An entry with a cross-fade: `m_blendStartTimeDelay` counts down the
/// seconds until it starts, `m_blendDuration` is its length. Saved in a chunk
/// "ACE_____" through the entry's list and these two (32 bytes).
class XQAnimationControllerEntryBlend : public XQAnimationControllerEntry {
 public:
  using XQAnimationControllerEntry::XQAnimationControllerEntry;

  /// The list "XQAnimationControllerEntryBlend" (parent
  /// "XQAnimationControllerEntry").
  XQSaveItems& GetSaveItems() override;

  float m_blendStartTimeDelay = 0.0f;
  float m_blendDuration = 0.0f;
};
