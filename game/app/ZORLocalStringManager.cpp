/*
 * Turns text keys into UTF-16 text through the application's lookup, behind a single shared
 * instance that Create must set up before Instance is called.
 */
#include "game/app/ZORLocalStringManager.h"

#include <string>

#include "game/app/ZORApplication.h"
#include "xq/util/XQFatalError.h"

ZORLocalStringManager* ZORLocalStringManager::m_pInstance = nullptr;

ZORLocalStringManager* ZORLocalStringManager::Create() {
  XQ_ASSERT(!m_pInstance);
  if (!m_pInstance) {
    // Built on the first call only, so the pointer stays valid until program exit and nobody
    // deletes it.
    static ZORLocalStringManager instance;
    m_pInstance = &instance;
  }
  return m_pInstance;
}

ZORLocalStringManager* ZORLocalStringManager::Instance() {
  XQ_ASSERT(m_pInstance);
  return m_pInstance;
}

bool ZORLocalStringManager::Translate(const char* key, Gui::GString<char16_t>& text) {
  if (key) {
    if (const char16_t* found = ZORApplication::GetTranslatedText(key)) {
      text.Assign(found);
      return true;
    }
  }
  // The key itself, widened by zero extension: 0xE9 stays 0x00E9.
  std::u16string wide;
  // Where char is signed, dropping the unsigned char step would turn 0xE9 into 0xFFE9. A null key
  // gives empty text.
  for (const char* c = key ? key : ""; *c; ++c)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
  text.Assign(wide.c_str());
  return false;
}

// Unlike Translate, there is no fallback to the key: an unknown key trips the assertion, while a
// null key just returns null.
const char16_t* ZORLocalStringManager::FindText(const char* key) {
  if (!key) return nullptr;
  const char16_t* pResult = ZORApplication::GetTranslatedText(key);
  XQ_ASSERT(pResult);
  return pResult;
}
