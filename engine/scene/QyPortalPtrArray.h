#pragma once
// A list of portals, refilled every frame.

#include "engine/common/QyRefillArray.h"

class QyPortal;

/// Portal pointers (not owned), refilled without giving back their
/// storage; growth step 16. Main thread only.
class QyPortalPtrArray : public QyRefillArray<QyPortal*> {
 public:
  using QyRefillArray<QyPortal*>::QyRefillArray;
};
