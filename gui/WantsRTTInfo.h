#pragma once
// The interface of the GUI's objects that carry a type record.

#include "gui/RTTInfo.h"

namespace Gui {

/// An object that names its class's type record (messages, slots, values).
class WantsRTTInfo {
 public:
  virtual const RTTInfo& GetRTTInfo() const = 0;
  virtual ~WantsRTTInfo() = default;
};

/// True when the object's record is `record` or derives from it (false for null).
inline bool IsKindOf(const WantsRTTInfo* object, const RTTInfo& record) {
  return object && object->GetRTTInfo().IsKindOf(record);
}

}  // namespace Gui
