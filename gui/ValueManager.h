#pragma once
// The GUI root's registry of value outputs and inputs by owner name.

#include "gui/GString.h"
#include "gui/GuiSortedPtrArray.h"
#include "gui/VGroup.h"

namespace Gui {

class LocalStringConversion;
class ValueInBase;
class ValueOutBase;

/// Keeps every value output and input of a GUI root in groups by owner name
/// (sorted by the owner name's hash); the groups live until the manager
/// does. It never owns the values. Main thread only.
class ValueManager {
 public:
  ValueManager();
  virtual ~ValueManager();
  ValueManager(const ValueManager&) = delete;
  ValueManager& operator=(const ValueManager&) = delete;

  /// Registration by the constructors and destructors of the values; no
  /// duplicate check.
  void AddOutput(ValueOutBase* output);
  void AddInput(ValueInBase* input);
  void RemoveOutput(ValueOutBase* output);
  void RemoveInput(ValueInBase* input);

  /// The first member of that name (hash, then text) in the owner's group;
  /// null, silently, when there is none.
  ValueOutBase* FindOutput(const char* owner, const char* name) const;
  ValueInBase* FindInput(const char* owner, const char* name) const;
  /// The owner's group, or null.
  const VGroup<ValueOutBase>* FindOutputGroup(const GString<char>& owner) const {
    return m_outputs.Find(owner);
  }
  const VGroup<ValueInBase>* FindInputGroup(const GString<char>& owner) const { return m_inputs.Find(owner); }

  /// Connects the input to the output (owner, name); logs when there is no
  /// such output.
  void ConnectInput(ValueInBase* input, const char* owner, const char* name);
  /// Connects the input (owner, name) to the output; logs when there is no
  /// such input.
  void ConnectOutput(ValueOutBase* output, const char* owner, const char* name);

  /// Remembers the text key an input shows; an input keeps its first key.
  void AddLocalString(ValueInBase* input, const char* key);
  /// The key remembered for the input, or null.
  const char* FindLocalString(const ValueInBase* input) const;
  std::uint32_t GetLocalStringCount() const { return m_localStrings.GetCount(); }
  /// Gives every remembered input the text of its key again, in order (after
  /// a change of the text language).
  void ApplyLiterals();

  /// The game's text translation (not owned; null: none).
  void SetLocalStringConversion(LocalStringConversion* conversion) { m_pConversion = conversion; }
  LocalStringConversion* GetLocalStringConversion() const { return m_pConversion; }

  /// An input that shows a localised text, and its key.
  struct LocalStrValIn {
    ValueInBase* input = nullptr;
    GString<char> key;
  };

 private:
  GuiSortedPtrArray<VGroup<ValueOutBase>> m_outputs;
  GuiSortedPtrArray<VGroup<ValueInBase>> m_inputs;
  GuiArray<LocalStrValIn> m_localStrings;
  LocalStringConversion* m_pConversion = nullptr;
};

}  // namespace Gui
