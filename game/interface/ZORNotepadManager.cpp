/*
 * Keeps up to three notepads in an array filled from the front and finds them by exact name with a
 * linear search. A script call names a notepad, which is looked up here and handed the discovery.
 * A name that finds nothing is a fatal error, followed by a return so that a null notepad is not
 * used if the reporter comes back. The current notepad is a plain pointer to one of the owned
 * notepads and is null until SetCurrentNotepad succeeds.
 */
#include "game/interface/ZORNotepadManager.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

ZORLogic* ZORNotepadManager::ms_ptrLogicModule = nullptr;

ZORNotepadManager::ZORNotepadManager(ZORLogic* logic) {
  XQ_ASSERT(logic);
  XQ_ASSERT(!ms_ptrLogicModule);
  ms_ptrLogicModule = logic;
}

ZORNotepadManager::~ZORNotepadManager() {
  for (std::unique_ptr<ZORNotepad>& notepad : m_ptrNotepads) notepad.reset();
  ms_ptrLogicModule = nullptr;
}

ZORNotepad* ZORNotepadManager::FindNotepad(const char* name) const {
  if (!XQIsGivenAndNotEmpty(name, "notepadName", "strlen( notepadName ) > 0")) return nullptr;
  // The slots below m_numNotepads are filled, so they are dereferenced without a null test.
  for (std::uint32_t i = 0; i < m_numNotepads; ++i) {
    if (std::strcmp(m_ptrNotepads[i]->GetName(), name) == 0) return m_ptrNotepads[i].get();
  }
  return nullptr;
}

void ZORNotepadManager::CreateNotepad(const char* name) {
  // Checked here too, because FindNotepad also returns null for a bad name; that would read as
  // "not there yet" and go on to make a notepad.
  if (!XQIsGivenAndNotEmpty(name, "notepadName", "strlen( notepadName ) > 0")) return;
  if (FindNotepad(name)) return;
  if (m_numNotepads >= kMaxNotepads) {
    XQFatalError(__FILE__, __LINE__,
                 "Cannot create Notepad '%s' because we already have %d, which is the maximum", name,
                 static_cast<int>(kMaxNotepads));
    return;
  }
  // The count rises only once the notepad exists: if its constructor throws, the slot stays empty
  // and out of reach of the searches.
  m_ptrNotepads[m_numNotepads] = std::make_unique<ZORNotepad>(ms_ptrLogicModule, name);
  ++m_numNotepads;
}

void ZORNotepadManager::SetCurrentNotepad(const char* name) {
  ZORNotepad* notepad = FindNotepad(name);
  // A null name also arrives here, since FindNotepad reports it and returns null; the message then
  // prints an empty string, as %s must not be given a null pointer.
  if (!notepad) {
    XQFatalError(__FILE__, __LINE__, "Cannot find Notepad '%s' setting current (%d in list)",
                 name ? name : "", static_cast<int>(m_numNotepads));
    return;
  }
  // Notepads are neither removed nor replaced while the manager lives, so the pointer stays valid
  // until the destructor.
  m_ptrCurrentNotepad = notepad;
}

ZORNotepad* ZORNotepadManager::GetCurrentNotepad() const {
  XQ_ASSERT(m_ptrCurrentNotepad);
  return m_ptrCurrentNotepad;
}

void ZORNotepadManager::DiscoverEntry(const char* notepadName, const char* tag) {
  ZORNotepad* notepad = FindNotepad(notepadName);
  if (!notepad) {
    XQFatalError(__FILE__, __LINE__, "Cannot find Notepad '%s' discovering entry '%s'",
                 notepadName ? notepadName : "", tag ? tag : "");
    return;
  }
  notepad->DiscoverEntry(tag);
}

void ZORNotepadManager::DiscoverExternalEntry(const char* notepadName, const char* externalName,
                                              const char* tag) {
  ZORNotepad* notepad = FindNotepad(notepadName);
  if (!notepad) {
    XQFatalError(__FILE__, __LINE__, "Cannot find Notepad '%s' discovering entry '%s'",
                 notepadName ? notepadName : "", tag ? tag : "");
    return;
  }
  notepad->DiscoverExternalEntry(tag, externalName);
}

void ZORNotepadManager::WriteBackEntries(const char* notepadScriptName, const char* notepadObjectName) {
  if (!XQIsGivenAndNotEmpty(notepadObjectName, "notepadObjectName", "strlen( notepadObjectName ) > 0"))
    return;
  if (!XQIsGivenAndNotEmpty(notepadScriptName, "notepadScriptName", "strlen( notepadScriptName ) > 0"))
    return;
  bool found = false;
  for (std::uint32_t i = 0; i < m_numNotepads; ++i) {
    if (std::strcmp(m_ptrNotepads[i]->GetName(), notepadScriptName) == 0) found = true;
  }
  if (!found)
    XQFatalError(__FILE__, __LINE__, "Cannot find Notepad '%s' writing back entries", notepadScriptName);
}

void ZORNotepadManager::WriteBackEntriesForRefresh(const char* notepadScriptName,
                                                   const char* notepadObjectName) {
  WriteBackEntries(notepadScriptName, notepadObjectName);
}

ZORNotepad* ZORNotepadManager::GetNotepad(std::uint32_t index) const {
  if (index >= m_numNotepads) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "index<GetNumNotepads()");
    return nullptr;
  }
  return m_ptrNotepads[index].get();
}
