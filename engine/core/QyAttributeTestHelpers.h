#pragma once
// Helpers shared by the attribute list and class description tests.

#include "engine/core/QyAttributeList.h"

/// A list whose records go with it.
struct OwnedAttributeList : QyAttributeList {
  ~OwnedAttributeList() override { DeleteChildren(); }
};
