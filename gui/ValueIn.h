#pragma once
// A value input of one type.

#include "gui/ValueInBase.h"
#include "gui/ValueOut.h"

namespace Gui {

/// An input holding a T and a changed flag (set at construction). `Get`
/// clears the flag and, while the flag was set, takes a source's value.
template <typename T>
class ValueIn : public ValueInBase {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(&ValueInBase::StaticRTTInfo());
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  ValueIn(ValueManager* manager, const char* owner, const char* name, const T& value)
      : ValueInBase(manager, owner, name), m_value(value) {}

  void MarkDirty() override { m_bChanged = true; }
  bool ConnectTo(ValueOutBase* output) override {
    ValueOut<T>* typed = AsValueOut<T>(output);
    if (!typed) {
      LogIncompatibleSource(output);
      return false;
    }
    if (m_pSource) m_pSource->RemoveInput(this);
    m_pSource = typed;
    typed->AddInput(this);
    MarkDirty();
    return true;
  }
  bool IsChanged() const { return m_bChanged; }

  /// The value, refreshed from the source when changed.
  const T& Get() {
    if (m_bChanged) {
      m_bChanged = false;
      if (m_pSource) m_value = static_cast<ValueOut<T>*>(m_pSource)->GetValue();
    }
    return m_value;
  }
  /// The value as it stands, without refreshing.
  const T& Peek() const { return m_value; }
  /// Stores a value and marks the input changed.
  void Set(const T& value) {
    m_value = value;
    m_bChanged = true;
  }

 private:
  T m_value;
  bool m_bChanged = true;
};

/// The input as a `ValueIn<T>` when its type chain holds it, else null.
template <typename T>
ValueIn<T>* AsValueIn(ValueInBase* input) {
  return IsKindOf(input, ValueIn<T>::StaticRTTInfo()) ? static_cast<ValueIn<T>*>(input) : nullptr;
}

}  // namespace Gui
