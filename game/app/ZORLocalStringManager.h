#pragma once
// The game's translation of GUI text keys.

#include "gui/LocalStringConversion.h"

/// The GUI's text converter: a key's text is the global translated text the
/// application finds for it (`ZORApplication::GetTranslatedText`). It holds
/// no data; the one instance lives from `Create` to the end of the process.
/// Main thread only.
class ZORLocalStringManager : public Gui::LocalStringConversion {
 public:
  /// Builds the instance; asserts "!m_pInstance" (the application makes it
  /// once).
  static ZORLocalStringManager* Create();
  /// The instance; asserts "m_pInstance".
  static ZORLocalStringManager* Instance();
  /// The instance, or null before `Create` (tests).
  static ZORLocalStringManager* Find() { return m_pInstance; }

  /// The text of `key` and true when there is one; else the key's own
  /// characters, each widened as an unsigned byte, and false.
  bool Translate(const char* key, Gui::GString<char16_t>& text) override;
  /// The text of a key that must have one (asserts "pResult"); null for a
  /// null key.
  const char16_t* FindText(const char* key);

 private:
  ZORLocalStringManager() = default;

  static ZORLocalStringManager* m_pInstance;
};
