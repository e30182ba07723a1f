#pragma once
// Reads the value links of the screen file and connects them.

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/ValueInOutNameVal.h"

namespace Gui {

class ValueInBase;
class ValueManager;
class ValueOutBase;

/// The link functions of the value bindings: a link's Value names the other
/// end as "owner.name" (split at the first full stop; both parts must be
/// there) or, for an input, gives a typed literal "TAG(value)" in double
/// quotes. Malformed texts are ignored silently; failures to find or to
/// match types are logged.
class ValueLinker {
 public:
  /// The control's ValueOut links: each gives the first output of the chain
  /// `outputs` with the link's Name to the input its Value names.
  static void ConnectOutputLinks(ValueManager& manager, ValueOutBase* outputs,
                                 const GuiArray<ValueInOutNameVal*>& links);
  /// The control's ValueIn links: each gives the first input of the chain
  /// `inputs` with the link's Name its Value (an output or a literal).
  static void ConnectInputLinks(ValueManager& manager, ValueInBase* inputs,
                                const GuiArray<ValueInOutNameVal*>& links);

  /// Connects the output to the input "owner.name".
  static void LinkOutput(ValueManager& manager, ValueOutBase* output, const GString<char>& value);
  /// Connects the input to the output "owner.name", or gives it a literal.
  static void LinkInput(ValueManager& manager, ValueInBase* input, const GString<char>& value);
  /// A literal of tag "S", "SC", "B", "I", "D", "F", "C", "V" or "VF" (told
  /// apart by name hash); any other tag, and a value that does not hold the
  /// numbers its tag reads, change nothing.
  static void LinkLiteral(ValueManager& manager, ValueInBase* input, const GString<char>& tag,
                          const GString<char>& value);
  /// Gives a wide-text input the text of a key in the current language (the
  /// key itself without a conversion), and remembers the key for
  /// `ValueManager::ApplyLiterals`.
  static void LinkLocalString(ValueManager& manager, ValueInBase* input, const char* key);
  /// The wide-text setter of the literals.
  static void SetText(ValueInBase* input, const GString<char16_t>& text);
};

}  // namespace Gui
