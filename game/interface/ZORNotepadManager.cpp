#include "game/interface/ZORNotepadManager.h"

#include <algorithm>
#include <cstring>

#include "xq/util/XQFatalError.h"

void ZORNotepad::AddEntry(std::uint32_t id) {
  if (std::find(m_entries.begin(), m_entries.end(), id) == m_entries.end()) m_entries.push_back(id);
}

void ZORNotepad::AddExternalEntry(const std::string& externalName, std::uint32_t id) {
  auto external = std::find_if(m_externals.begin(), m_externals.end(),
                               [&](const External& e) { return e.name == externalName; });
  if (external == m_externals.end()) {
    m_externals.push_back(External{externalName, {}});
    external = m_externals.end() - 1;
  }
  if (std::find(external->entries.begin(), external->entries.end(), id) == external->entries.end()) {
    external->entries.push_back(id);
  }
}

ZORNotepadManager::ZORNotepadManager() = default;
ZORNotepadManager::~ZORNotepadManager() = default;

ZORNotepad& ZORNotepadManager::AddNotepad(const std::string& name) {
  m_notepads.push_back(std::make_unique<ZORNotepad>(name));
  return *m_notepads.back();
}

ZORNotepad* ZORNotepadManager::GetNotepad(std::uint32_t i) const {
  return i < m_notepads.size() ? m_notepads[i].get() : nullptr;
}

ZORNotepad* ZORNotepadManager::FindNotepad(const char* name) const {
  if (!name) return nullptr;
  for (const auto& notepad : m_notepads) {
    if (std::strcmp(notepad->GetName(), name) == 0) return notepad.get();
  }
  return nullptr;
}

void ZORNotepadManager::WriteBackEntries(const char* notepadScriptName, const char* notepadObjectName) {
  if (!XQIsGivenAndNotEmpty(notepadObjectName, "notepadObjectName", "strlen( notepadObjectName ) > 0"))
    return;
  if (!XQIsGivenAndNotEmpty(notepadScriptName, "notepadScriptName", "strlen( notepadScriptName ) > 0"))
    return;
  if (!FindNotepad(notepadScriptName))
    XQFatalError(__FILE__, __LINE__, "Cannot find Notepad '%s' writing back entries", notepadScriptName);
}

void ZORNotepadManager::WriteBackEntriesForRefresh(const char* notepadScriptName,
                                                   const char* notepadObjectName) {
  WriteBackEntries(notepadScriptName, notepadObjectName);
}
