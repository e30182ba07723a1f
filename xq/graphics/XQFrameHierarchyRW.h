#pragma once
// The frame hierarchy of runtime set objects.

#include <cstdint>

#include "xq/graphics/XQFrameHierarchy.h"

/// A frame hierarchy with one more value, 0 when made, that nothing in the
/// framework reads. Main thread only.
class XQFrameHierarchyRW : public XQFrameHierarchy {
 public:
  std::int32_t GetValue() const { return m_value; }
  void SetValue(std::int32_t value) { m_value = value; }

 private:
  std::int32_t m_value = 0;
};
