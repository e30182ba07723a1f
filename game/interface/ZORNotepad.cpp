/*
 * Collects discovered notes, for this notepad and for a limited number of external ones known by
 * name, and joins their texts for display. A tag is resolved to a text index through the state
 * variables, and the index to text through the logic core; Add then stores both in the next free
 * entry. The size of a notepad's object block sets its capacity. External slots are claimed from
 * the front on first use, so the first slot without a name marks the end of those in use. The
 * logic pointer is static and shared by all notepads, and the constructor must set it before any
 * lookup.
 */
#include "game/interface/ZORNotepad.h"

#include <algorithm>
#include <cstring>

#include "game/app/ZORApplication.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"

ZORLogic* ZORNotepad::ms_ptrLogicModule = nullptr;

namespace {

constexpr const char* kTextObjectPrefix = "notepad_text_";

}  // namespace

ZORNotepad::ZORNotepad(ZORLogic* logic, const char* name) {
  // Has to precede the VariableCount call below, which reads this static. A later notepad's
  // constructor replaces it for the earlier ones too.
  ms_ptrLogicModule = logic;
  if (!XQIsGivenAndNotEmpty(name, "notepadName", "strlen( notepadName ) > 0")) name = "";
  if (std::strlen(name) >= XQ_STRLEN_MEDIUM) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "strlen( notepadName ) < XQ_STRLEN_MEDIUM");
  }
  // If the report above returns, an overlong name is cut to XQ_STRLEN_MEDIUM - 1 characters, and
  // the cut name also forms the object name.
  m_name.assign(name, std::min<std::size_t>(std::strlen(name), XQ_STRLEN_MEDIUM - 1));
  m_textObjectName = std::string(kTextObjectPrefix) + m_name;
  m_own.m_maxEntries = m_name.empty() ? 0 : VariableCount(m_textObjectName.c_str());
  // Entries are made up front, so Add fills existing slots and m_numEntries alone tells how many
  // are in use.
  m_own.entries.resize(static_cast<std::size_t>(m_own.m_maxEntries));
}

ZORNotepad::~ZORNotepad() = default;

std::int32_t ZORNotepad::VariableCount(const char* objectName) {
  // A missing object (-1) takes no entries: its notepad stays empty.
  XQStateVariables* variables = ms_ptrLogicModule ? ms_ptrLogicModule->GetStateVariables() : nullptr;
  XQ_ASSERT(variables);
  if (!variables) return 0;
  const std::int32_t count = variables->FindObjectBlock(objectName);
  return count > 0 ? count : 0;
}

std::int32_t ZORNotepad::TextIndexOf(const char* objectName, const char* tag) {
  XQStateVariables* variables = ms_ptrLogicModule ? ms_ptrLogicModule->GetStateVariables() : nullptr;
  XQ_ASSERT(variables);
  if (!variables) return -1;
  return ZORApplication::ReadNotepadTextIndex(*variables, objectName, tag);
}

// Looks for a duplicate before testing the capacity, so an index already held gives kPresent even
// in a full record.
ZORNotepad::Added ZORNotepad::Add(Entries& record, std::int32_t textIndex) {
  for (std::int32_t i = 0; i < record.m_numEntries; ++i) {
    const std::int32_t held = record.entries[static_cast<std::size_t>(i)].textIndex;
    // Index 0 is exempt from the duplicate test: adding 0 twice takes two entries.
    if (held != 0 && held == textIndex) return Added::kPresent;
  }
  if (record.m_numEntries >= record.m_maxEntries) return Added::kFull;
  ZORLogicCore* core = ms_ptrLogicModule ? ms_ptrLogicModule->GetZORCore() : nullptr;
  XQ_ASSERT(core);
  const char16_t* text = core ? core->FindText(textIndex) : nullptr;
  // The entry is taken even when no text was found. It then keeps its index with an empty
  // optional, which readers have to allow for.
  Entry& entry = record.entries[static_cast<std::size_t>(record.m_numEntries++)];
  entry.textIndex = textIndex;
  if (text) {
    entry.text = std::u16string(text);
  } else {
    entry.text.reset();
  }
  return Added::kAdded;
}

void ZORNotepad::AddEntry(std::int32_t textIndex) {
  XQ_ASSERT(textIndex >= 0);
  if (textIndex < 0) return;
  // A duplicate is no error here; only a full notepad is reported.
  if (Add(m_own, textIndex) == Added::kFull) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_numEntries < m_maxEntries");
  }
}

void ZORNotepad::DiscoverEntry(const char* tag) {
  const std::int32_t textIndex = TextIndexOf(m_textObjectName.c_str(), tag);
  // A negative index means the tag gave no usable text, and the discovery is dropped without a
  // report.
  if (textIndex >= 0) AddEntry(textIndex);
}

// Finds the external notepad of that name or claims the first free slot for it; null means that
// all slots carry other names. Callers must rule out a null or empty name first, since an empty
// name is the mark of a free slot.
ZORNotepad::External* ZORNotepad::ExternalFor(const char* externalName) {
  for (External& external : m_externals) {
    // Slots are filled in order, so reaching a free one proves the name is not held further on.
    if (external.name.empty()) {
      external.name = externalName;
      const std::string object = std::string(kTextObjectPrefix) + externalName;
      // Capacity is read once, when the slot is claimed. A missing object gives 0, and the slot
      // then keeps its name but takes no entries.
      external.m_maxEntries = VariableCount(object.c_str());
      external.m_numEntries = 0;
      external.entries.assign(static_cast<std::size_t>(external.m_maxEntries), Entry{});
      return &external;
    }
    if (external.name == externalName) return &external;
  }
  return nullptr;
}

const ZORNotepad::External* ZORNotepad::FindExternal(const char* externalName) const {
  if (!externalName) return nullptr;
  for (const External& external : m_externals) {
    // The same front-to-back rule lets the search stop here. Unlike ExternalFor, this lookup does
    // not claim a slot.
    if (external.name.empty()) break;
    if (external.name == externalName) return &external;
  }
  return nullptr;
}

void ZORNotepad::AddExternalEntry(std::int32_t textIndex, const char* externalName) {
  // Leaves before ExternalFor, so a negative index cannot use up a slot.
  if (textIndex < 0) return;
  if (!XQIsGivenAndNotEmpty(externalName, "externalName", "strlen( externalName ) > 0")) return;
  External* external = ExternalFor(externalName);
  if (!external) {
    XQFatalError(__FILE__, __LINE__,
                 "Too many external notepads used, maximum is %d trying to add Notepad, %s",
                 kMaxExternalNotepads, externalName);
    return;
  }
  if (Add(*external, textIndex) == Added::kFull) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "pNotepad->m_numEntries < pNotepad->m_maxEntries");
  }
}

void ZORNotepad::DiscoverExternalEntry(const char* tag, const char* externalName) {
  if (!XQIsGivenAndNotEmpty(externalName, "externalName", "strlen( externalName ) > 0")) return;
  const std::string object = std::string(kTextObjectPrefix) + externalName;
  const std::int32_t textIndex = TextIndexOf(object.c_str(), tag);
  // The slot is claimed only once the tag has resolved, so an unknown tag does not create an
  // external notepad.
  if (textIndex >= 0) AddExternalEntry(textIndex, externalName);
}

bool ZORNotepad::RestoreEntry(std::int32_t textIndex) {
  // An entry already present counts as restored. A full notepad gives false instead of the report
  // AddEntry makes, leaving the response to the caller.
  return textIndex >= 0 && Add(m_own, textIndex) != Added::kFull;
}

bool ZORNotepad::RestoreExternalEntry(std::int32_t textIndex, const char* externalName) {
  if (textIndex < 0 || !externalName || externalName[0] == '\0') return false;
  // Claims a slot for a new name, so external notepads take their slots in the order in which they
  // are first restored.
  External* external = ExternalFor(externalName);
  return external && Add(*external, textIndex) != Added::kFull;
}

std::int32_t ZORNotepad::GetEntryTextIndex(std::int32_t i) const {
  XQ_ASSERT(i >= 0 && i < m_own.m_numEntries);
  // The 0 returned for a bad position can also be a stored index, so callers should stay within
  // the entry count.
  if (i < 0 || i >= m_own.m_numEntries) return 0;
  return m_own.entries[static_cast<std::size_t>(i)].textIndex;
}

const char16_t* ZORNotepad::GetEntryText(std::int32_t i) const {
  if (i < 0 || i >= m_own.m_numEntries) return nullptr;
  const Entry& entry = m_own.entries[static_cast<std::size_t>(i)];
  // Null means either a position out of range or an entry whose text was not found; otherwise the
  // pointer refers to the string held in the entry.
  return entry.text ? entry.text->c_str() : nullptr;
}

bool ZORNotepad::IsExternalIndex(std::int32_t i) const {
  if (i >= 0 && i < CountExternalNotepads()) return true;
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "i<GetNumExternalNotepads()");
  return false;
}

std::int32_t ZORNotepad::CountExternalNotepads() const {
  std::int32_t count = 0;
  while (count < kMaxExternalNotepads && !m_externals[static_cast<std::size_t>(count)].name.empty()) ++count;
  return count;
}

const char* ZORNotepad::GetExternalName(std::int32_t i) const {
  if (!IsExternalIndex(i)) return nullptr;
  return m_externals[static_cast<std::size_t>(i)].name.c_str();
}

std::int32_t ZORNotepad::GetExternalNumEntries(std::int32_t i) const {
  if (!IsExternalIndex(i)) return 0;
  return m_externals[static_cast<std::size_t>(i)].m_numEntries;
}

std::int32_t ZORNotepad::GetExternalMaxEntries(std::int32_t i) const {
  if (!IsExternalIndex(i)) return 0;
  return m_externals[static_cast<std::size_t>(i)].m_maxEntries;
}

std::int32_t ZORNotepad::GetExternalEntryTextIndex(std::int32_t i, std::int32_t entry) const {
  // A bad notepad index is reported there and gives a count of 0, so no entry number passes the
  // check below and m_externals is not read with it.
  const std::int32_t count = GetExternalNumEntries(i);
  XQ_ASSERT(entry >= 0 && entry < count);
  if (entry < 0 || entry >= count) return 0;
  return m_externals[static_cast<std::size_t>(i)].entries[static_cast<std::size_t>(entry)].textIndex;
}

void ZORNotepad::Join(const Entries& record, std::u16string& out) {
  out.clear();
  for (std::int32_t i = 0; i < record.m_numEntries; ++i) {
    // The separator depends on position, not on text: three entries with the middle one lacking
    // text give the first, four newlines, then the third.
    if (i > 0) out += u"\n\n";
    const Entry& entry = record.entries[static_cast<std::size_t>(i)];
    if (entry.text) out += *entry.text;
  }
}

void ZORNotepad::BuildText(std::u16string& out) const {
  Join(m_own, out);
}

bool ZORNotepad::BuildExternalText(std::u16string& out, const char* externalName) const {
  // Cleared before the lookup, so the caller's old text is gone even when the result is false.
  // True with empty text means the notepad exists but has nothing to show.
  out.clear();
  const External* external = FindExternal(externalName);
  if (!external) return false;
  Join(*external, out);
  return true;
}
