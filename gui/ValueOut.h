#pragma once
// A value output of one type.

#include "gui/ValueOutBase.h"

namespace Gui {

/// An output holding a T; its owner sets it with `Set`.
template <typename T>
class ValueOut : public ValueOutBase {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(&ValueOutBase::StaticRTTInfo());
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  ValueOut(ValueManager* manager, const char* owner, const char* name) : ValueOutBase(manager, owner, name) {}

  /// Stores the value and marks the connected inputs.
  void Set(const T& value) {
    m_value = value;
    NotifyInputs();
  }
  const T& GetValue() const { return m_value; }

 private:
  T m_value{};
};

/// The output as a `ValueOut<T>` when its type chain holds it, else null.
template <typename T>
ValueOut<T>* AsValueOut(ValueOutBase* output) {
  return IsKindOf(output, ValueOut<T>::StaticRTTInfo()) ? static_cast<ValueOut<T>*>(output) : nullptr;
}

}  // namespace Gui
