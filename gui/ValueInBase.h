#pragma once
// The base of the GUI's value inputs: named values a control reads.

#include "gui/GString.h"
#include "gui/GuiLinkedList.h"
#include "gui/WantsRTTInfo.h"

namespace Gui {

class ValueManager;
class ValueOutBase;

/// A named input registered with a value manager under (owner, name), with
/// an optional source output. Main thread only.
class ValueInBase : public WantsRTTInfo, public GuiLinkedList<ValueInBase> {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(nullptr);
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  ValueInBase(ValueManager* manager, const char* owner, const char* name);
  /// Leaves the source's input list, then unregisters.
  ~ValueInBase() override;

  virtual void MarkDirty() = 0;
  /// Takes `output` as the source when it holds this input's type (after
  /// leaving any source it had) and marks the input changed; otherwise logs
  /// and changes nothing. Whether it was taken.
  virtual bool ConnectTo(ValueOutBase* output) = 0;
  /// Leaves the source, when there is one.
  virtual void Disconnect();
  /// The source is being destroyed: forget it.
  virtual void OnSourceDestroyed() { m_pSource = nullptr; }

  const GString<char>& GetName() const { return m_name; }
  const GString<char>& GetOwner() const { return m_owner; }
  ValueOutBase* GetSource() const { return m_pSource; }

 protected:
  /// The log line of a `ConnectTo` whose output holds another type.
  void LogIncompatibleSource(const ValueOutBase* output) const;

  ValueOutBase* m_pSource = nullptr;

 private:
  GString<char> m_name;
  GString<char> m_owner;
  ValueManager* m_pValueManager;
};

}  // namespace Gui
