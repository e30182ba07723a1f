#pragma once
// The list of view volumes through which an area is seen.

#include "engine/common/QyFrustum.h"
#include "engine/common/QyRefillArray.h"

/// View volumes (copies), refilled every frame without giving back their
/// storage; growth step 16. Main thread only.
class QyFrustumList : public QyRefillArray<QyFrustum> {
 public:
  using QyRefillArray<QyFrustum>::QyRefillArray;
};
