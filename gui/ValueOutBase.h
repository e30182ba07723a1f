#pragma once
// The base of the GUI's value outputs: named values their owners set.

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/GuiLinkedList.h"
#include "gui/WantsRTTInfo.h"

namespace Gui {

class ValueInBase;
class ValueManager;

/// A named output registered with a value manager under (owner, name); it
/// marks its connected inputs when its owner changes it. Main thread only.
class ValueOutBase : public WantsRTTInfo, public GuiLinkedList<ValueOutBase> {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(nullptr);
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  ValueOutBase(ValueManager* manager, const char* owner, const char* name);
  /// Unregisters; the connected inputs keep their last values.
  ~ValueOutBase() override;

  /// Marks every connected input changed.
  void NotifyInputs();
  void AddInput(ValueInBase* input) { m_inputs.Append(input); }
  void RemoveInput(ValueInBase* input) { m_inputs.Remove(input); }

  const GString<char>& GetName() const { return m_name; }
  const GString<char>& GetOwner() const { return m_owner; }

 private:
  GString<char> m_name;
  GString<char> m_owner;
  GuiArray<ValueInBase*> m_inputs;
  ValueManager* m_pValueManager;
};

}  // namespace Gui
