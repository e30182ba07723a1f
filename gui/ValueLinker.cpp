/*
 * Turns the link texts of a screen into connections and stored values. LinkEach pairs links with
 * members by name; LinkOutput and LinkInput then read the Value. An "owner.name" goes to the value
 * manager to be connected, while a quoted text goes to LinkLiteral, whose tag picks both the
 * parser and the input type it needs. Literals end in SetLiteral, which checks the type and
 * respects an existing source. Nothing is stored here: the results live in the inputs and the
 * manager.
 */
#include "gui/ValueLinker.h"

#include "gui/GuiColour.h"
#include "gui/GuiString.h"
#include "gui/LocalStringConversion.h"
#include "gui/Log.h"
#include "gui/NumberScan.h"
#include "gui/ValueIn.h"
#include "gui/ValueManager.h"
#include "gui/Vector2.h"

namespace Gui {

namespace {

// Splits "owner.name" at its first full stop; false unless both parts are
// there.
bool SplitLink(const GString<char>& value, GString<char>& owner, GString<char>& name) {
  // Mid takes a start and an end position, the end not included: "Game.Progress" has its stop at
  // 4, so the owner is 0 to 4 and the name 5 to 13. Further stops stay in the name, so "a.b.c"
  // gives "a" and "b.c".
  const std::int32_t stop = value.Find('.');
  if (stop < 0) return false;
  value.Mid(owner, 0, static_cast<std::uint32_t>(stop));
  value.Mid(name, static_cast<std::uint32_t>(stop) + 1, value.Length());
  return !owner.IsEmpty() && !name.IsEmpty();
}

void LogOtherValue(const ValueInBase* input) {
  Log("Gui::ValueManager; Incompatible Types, Tring to connect %s.%s to other value",
      input->GetName().c_str(), input->GetOwner().c_str());
}

// Stores a literal in an input of type T: a mismatch is logged by `mismatch`,
// an input with a source is left alone.
template <typename T, typename Mismatch>
void SetLiteral(ValueInBase* input, const T& value, Mismatch mismatch) {
  // The type is checked before the source, so a literal of the wrong type is logged even for a
  // connected input.
  ValueIn<T>* typed = AsValueIn<T>(input);
  if (!typed) {
    mismatch();
    return;
  }
  // A literal stored here would not last: Set marks the input changed, and the next Get would take
  // the source's value over it.
  if (typed->GetSource()) return;
  typed->Set(value);
}

template <typename T>
void SetLiteral(ValueInBase* input, const T& value) {
  SetLiteral(input, value, [input] { LogOtherValue(input); });
}

// Reads "%i,%i" style lists: every number and the commas between them.
bool ScanInts(const char* text, std::int32_t* out, int count) {
  // Each scan moves the text pointer past what it read. On failure the array may be partly filled,
  // so callers must drop it.
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !NumberScan::Expect(text, ',')) return false;
    if (!NumberScan::ScanInt(text, out[i])) return false;
  }
  return true;
}

bool ScanFloats(const char* text, float* out, int count) {
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !NumberScan::Expect(text, ',')) return false;
    if (!NumberScan::ScanFloat(text, out[i])) return false;
  }
  return true;
}

// For each link, the first member of the chain with the link's Name gets
// its Value.
template <typename T, typename Link>
void LinkEach(T* chain, const GuiArray<ValueInOutNameVal*>& links, Link link) {
  // Links run in array order. Two links of the same Name both reach the same member, so a later
  // literal replaces an earlier one.
  for (std::uint32_t i = 0; i < links.GetCount(); ++i) {
    for (T* member = chain; member; member = member->GetNext()) {
      if (member->GetName().Equals(links[i]->Name)) {
        link(member, links[i]->Value);
        // Stops at the first match, which leaves later members of the same name untouched; a link
        // that matches none is passed over without a log line.
        break;
      }
    }
  }
}

// Has to give the same hash as GString::GetHash gives for equal text, or no tag would be
// recognised.
std::uint32_t TagHash(const char* tag) {
  return GString<char>::ComputeHash(tag, GString<char>::Measure(tag));
}

}  // namespace

void ValueLinker::ConnectOutputLinks(ValueManager& manager, ValueOutBase* outputs,
                                     const GuiArray<ValueInOutNameVal*>& links) {
  LinkEach(outputs, links, [&manager](ValueOutBase* output, const GString<char>& value) {
    LinkOutput(manager, output, value);
  });
}

void ValueLinker::ConnectInputLinks(ValueManager& manager, ValueInBase* inputs,
                                    const GuiArray<ValueInOutNameVal*>& links) {
  LinkEach(inputs, links,
           [&manager](ValueInBase* input, const GString<char>& value) { LinkInput(manager, input, value); });
}

void ValueLinker::LinkOutput(ValueManager& manager, ValueOutBase* output, const GString<char>& value) {
  GString<char> owner;
  GString<char> name;
  if (!output || !SplitLink(value, owner, name)) return;
  manager.ConnectOutput(output, owner.c_str(), name.c_str());
}

void ValueLinker::LinkInput(ValueManager& manager, ValueInBase* input, const GString<char>& value) {
  // The emptiness check also protects the quote test below, where a length of 0 would make length
  // - 1 wrap round to a huge index.
  if (!input || value.IsEmpty()) return;
  const char* text = value.c_str();
  const std::uint32_t length = value.Length();
  // A lone quote passes as both the first and the last character; it is then dropped for having no
  // bracket.
  if (text[0] == '"' && text[length - 1] == '"') {
    const std::int32_t open = value.Find('(');
    if (open < 0) return;
    GString<char> tag;
    GString<char> literal;
    // For "I(12)" with its quotes the length is 7 and the bracket is at 2: the tag is 1 to 2, "I",
    // and the literal 3 to 5, "12". Only the first opening bracket counts, so a text may hold
    // brackets of its own.
    value.Mid(tag, 1, static_cast<std::uint32_t>(open));
    if (length >= 2) value.Mid(literal, static_cast<std::uint32_t>(open) + 1, length - 2);
    LinkLiteral(manager, input, tag, literal);
    return;
  }
  GString<char> owner;
  GString<char> name;
  if (!SplitLink(value, owner, name)) return;
  manager.ConnectInput(input, owner.c_str(), name.c_str());
}

void ValueLinker::LinkLiteral(ValueManager& manager, ValueInBase* input, const GString<char>& tag,
                              const GString<char>& value) {
  const std::uint32_t hash = tag.GetHash();
  const char* text = value.c_str();
  if (hash == TagHash("S")) {
    LinkLocalString(manager, input, text);
  } else if (hash == TagHash("SC")) {
    SetLiteral(input, value);
  } else if (hash == TagHash("B")) {
    // An empty value keeps the input as it is. Otherwise the first letter alone decides: "True"
    // and "t" are true, and anything else, "1" included, is false.
    if (value.IsEmpty()) return;
    SetLiteral(input, text[0] == 't' || text[0] == 'T');
  } else if (hash == TagHash("I")) {
    std::int32_t number = 0;
    if (!NumberScan::ScanInt(text, number)) return;
    SetLiteral(input, number, [input, number] {
      Log("Gui::ValueManager; Incompatible Types, Tring to connect %s.%s to %d", input->GetName().c_str(),
          input->GetOwner().c_str(), number);
    });
  } else if (hash == TagHash("D")) {
    double number = 0.0;
    if (!NumberScan::ScanDouble(text, number)) return;
    SetLiteral(input, number);
  } else if (hash == TagHash("F")) {
    float number = 0.0f;
    if (!NumberScan::ScanFloat(text, number)) return;
    SetLiteral(input, number);
  } else if (hash == TagHash("C")) {
    std::int32_t parts[4] = {};
    if (!ScanInts(text, parts, 4)) return;
    // Each part keeps only its low eight bits, so 257 becomes 1 and -1 becomes 255.
    SetLiteral(input, GuiColour{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                                static_cast<std::uint8_t>(parts[2]), static_cast<std::uint8_t>(parts[3])});
  } else if (hash == TagHash("V")) {
    std::int32_t parts[2] = {};
    if (!ScanInts(text, parts, 2)) return;
    // V reads whole numbers and VF fractions, but both need an input of type Vector2.
    SetLiteral(input, Vector2{static_cast<float>(parts[0]), static_cast<float>(parts[1])});
  } else if (hash == TagHash("VF")) {
    float parts[2] = {};
    if (!ScanFloats(text, parts, 2)) return;
    SetLiteral(input, Vector2{parts[0], parts[1]});
  }
}

void ValueLinker::LinkLocalString(ValueManager& manager, ValueInBase* input, const char* key) {
  if (!input) return;
  GString<char16_t> text;
  LocalStringConversion* conversion = manager.GetLocalStringConversion();
  if (conversion && key && *key) {
    if (!conversion->Translate(key, text))
      Log("Gui::ValueLinker could not translate %s to local string, check it exists", key);
    // Remembered even when the translation failed, so that ApplyLiterals can look the key up again
    // once the language has changed. Without a conversion the key is shown as it is and not
    // remembered.
    manager.AddLocalString(input, key);
  } else {
    ToWide(key, text);
  }
  SetText(input, text);
}

void ValueLinker::SetText(ValueInBase* input, const GString<char16_t>& text) {
  // The narrow copy is made only on a mismatch, for the log. Holding the text by reference is
  // fine, since SetLiteral calls this before it returns.
  SetLiteral(input, text, [input, &text] {
    GString<char> narrow;
    ToNarrow(text.c_str(), narrow);
    Log("Gui::ValueManager; Incompatible Types, Tring to connect %s.%s to %s", input->GetName().c_str(),
        input->GetOwner().c_str(), narrow.c_str());
  });
}

}  // namespace Gui
