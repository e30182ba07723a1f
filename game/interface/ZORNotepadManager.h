#pragma once
// The player characters' notepads.

#include <array>
#include <cstdint>
#include <memory>

#include "game/interface/ZORNotepad.h"

class ZORLogic;

/// The notepads of the game, at most three (one per player character), in
/// the order they were made, and the current one (the player's). One
/// manager at a time; owned by the game logic, which makes it anew for a
/// new game. The device and the save code reach the notepads by index.
/// Main thread only.
class ZORNotepadManager {
 public:
  /// The most notepads.
  static constexpr std::uint32_t kMaxNotepads = 3;

  /// Asserts the logic ("ptrLogicModule") and that no other manager lives
  /// ("!ms_ptrLogicModule").
  explicit ZORNotepadManager(ZORLogic* logic);
  ~ZORNotepadManager();
  ZORNotepadManager(const ZORNotepadManager&) = delete;
  ZORNotepadManager& operator=(const ZORNotepadManager&) = delete;

  /// The first notepad of exactly that name, or null; asserts the name
  /// ("notepadName", "strlen( notepadName ) > 0").
  ZORNotepad* FindNotepad(const char* name) const;
  /// Makes a notepad of that name unless there is one; a fourth is fatal
  /// ("Cannot create Notepad '%s' because we already have %d, which is the
  /// maximum") and makes nothing.
  void CreateNotepad(const char* name);
  /// The named notepad becomes current; a missing one is fatal ("Cannot
  /// find Notepad '%s' setting current (%d in list)") and changes nothing.
  void SetCurrentNotepad(const char* name);
  /// Asserts "m_ptrCurrentNotepad".
  ZORNotepad* GetCurrentNotepad() const;
  bool HasCurrentNotepad() const { return m_ptrCurrentNotepad != nullptr; }

  /// The notepad's DiscoverEntry; a name no notepad has is fatal ("Cannot
  /// find Notepad '%s' discovering entry '%s'").
  void DiscoverEntry(const char* notepadName, const char* tag);
  /// The notepad's DiscoverExternalEntry, with the same fatal error.
  void DiscoverExternalEntry(const char* notepadName, const char* externalName, const char* tag);

  /// The entry points of the notepad logic objects: both names are asserted
  /// given and not empty; a notepad the manager does not hold is fatal
  /// ("Cannot find Notepad '%s' writing back entries"). Nothing changes.
  void WriteBackEntries(const char* notepadScriptName, const char* notepadObjectName);
  void WriteBackEntriesForRefresh(const char* notepadScriptName, const char* notepadObjectName);

  std::uint32_t GetNumNotepads() const { return m_numNotepads; }
  /// Asserts "index<GetNumNotepads()"; null outside.
  ZORNotepad* GetNotepad(std::uint32_t index) const;

 private:
  static ZORLogic* ms_ptrLogicModule;

  std::array<std::unique_ptr<ZORNotepad>, kMaxNotepads> m_ptrNotepads;
  ZORNotepad* m_ptrCurrentNotepad = nullptr;
  std::uint32_t m_numNotepads = 0;
};
