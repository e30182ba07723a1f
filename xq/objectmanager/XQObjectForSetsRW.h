#pragma once
// A placed object of the sets level with an object animator.

#include "xq/objectmanager/XQObjectForSets.h"

class XQObjectAnimator;

/// A placed object with a router and an object animator (owned).
class XQObjectForSetsRW : public XQObjectForSets {
 public:
  XQObjectForSetsRW() = default;
  /// Deletes the object animator.
  ~XQObjectForSetsRW() override;

  /// The list "XQObjectForSetsRW" (parent "XQObjectForSets", 128 bytes): the
  /// object animator's chunk number ("ANIMATOR").
  XQSaveItems& GetSaveItems() override;

  XQObjectAnimator* m_objectAnimator = nullptr;
};
