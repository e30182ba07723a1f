/*
 * Loads per-character constants from an XML file and looks them up by model name. The first Find
 * triggers Load, which opens the file and passes it to LoadFromFile; ReadEntries then fills one
 * entry for each child of the root. An entry starts as a copy of the default one, and ReadFloat
 * overwrites only the values the file gives in usable form. A model that matches no entry gets the
 * default entry, so Find never returns null.
 */
#include "game/characters/ZORCharacterConstants.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/QyAttribute.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyTextFile.h"
#include "engine/core/QyXmlReader.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/util/XQMessageBuffer.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// Where the constants file's reports appear on screen, and in what colour.
constexpr std::int32_t kMessageX = 10;
constexpr std::int32_t kMessageY = 10;
constexpr XQColour kMessageColour{255, 255, 0, 255};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The key's number under `group` of the character element, when there is
// one: a text beginning (after blanks) with a finite decimal number.
// `positive` also refuses a number not above 0.
void ReadFloat(QyAttribute& character, const QyString& group, const char* key, float& value,
               bool positive = false) {
  QyAttribute* groupElement = character.FindXmlElementByName(group);
  if (!groupElement) return;
  QyAttribute* keyElement = groupElement->FindXmlElementByName(QyString(key));
  if (!keyElement) return;
  const char* text = keyElement->GetText().GetText();
  // The blanks are skipped by hand because from_chars accepts no leading white space.
  const char* end = text + std::strlen(text);
  while (text < end && IsBlank(*text)) ++text;
  float number = 0.0f;
  // Parsing stops at the first character that does not fit, so "1.5x" gives 1.5, while "+2" is
  // refused. A number out of float's range sets an error, and "inf" or "nan" parse but fail the
  // finite check; the old value then stays.
  const std::from_chars_result result = std::from_chars(text, end, number, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(number)) return;
  if (positive && !(number > 0.0f)) return;
  value = number;
}

}  // namespace

void ZORCharacterConstantsEntry::CopyValues(const ZORCharacterConstantsEntry& other) {
  // The assignment below overwrites the name too, so it is kept as a copy, not a reference.
  const std::string name = m_name;
  *this = other;
  m_name = name;
}

ZORCharacterConstants& ZORCharacterConstants::Instance() {
  static ZORCharacterConstants constants;
  return constants;
}

const ZORCharacterConstantsEntry* ZORCharacterConstants::Find(const char* modelName) {
  if (!m_loaded) {
    Load();
    // Set whatever Load returned: a missing file is not tried again on each lookup.
    m_loaded = true;
  }
  if (modelName) {
    // The entry's name need only occur within the model's name, and the first hit wins. With "man"
    // listed before "woman", the model "woman01" gets the entry "man", so the order in the file
    // matters.
    for (const std::unique_ptr<ZORCharacterConstantsEntry>& entry : m_entries)
      if (XQStrStrNoCase(modelName, entry->m_name.c_str())) return entry.get();
  }
  return &m_default;
}

bool ZORCharacterConstants::Load() {
  QyFileManager* files = QyFileManager::Find();
  const std::unique_ptr<QyTextFile> file(files ? files->OpenTextFile(kFileName, false) : nullptr);
  if (!file) {
    XQPostMessage(kMessageX, kMessageY, &kMessageColour, "Failed to open character constants file");
    return false;
  }
  return LoadFromFile(file.get());
}

bool ZORCharacterConstants::LoadFromFile(QyFile* file) {
  QyXmlReader reader;
  const bool parsed = file && reader.Load(file) != 0;
  // Entries change only after a successful parse; a broken file leaves the earlier values in
  // place.
  if (parsed) ReadEntries(reader.GetRoot());
  XQPostMessage(kMessageX, kMessageY, &kMessageColour, "Reloaded constants file (now %u times)", m_loadCount);
  ++m_loadCount;
  return parsed;
}

ZORCharacterConstantsEntry& ZORCharacterConstants::FindEntryForLoad(const char* name) {
  // This name must match in exact case, while the others match in any case.
  if (std::strcmp(name, "default") == 0) return m_default;
  for (const std::unique_ptr<ZORCharacterConstantsEntry>& entry : m_entries)
    if (XQStringsEqualNoCase(entry->m_name.c_str(), name)) return *entry;
  m_entries.push_back(std::make_unique<ZORCharacterConstantsEntry>());
  // The new entry has no name until ReadEntries sets it. Entries are held by pointer, so
  // references to them survive growth of the list.
  return *m_entries.back();
}

void ZORCharacterConstants::ReadEntries(QyAttribute& root) {
  const QyString speeds("AnimSpeeds");
  const QyString visemes("VisemeWeights");
  const QyArray<QyAttribute*>& characters = root.GetChildren();
  for (std::uint32_t i = 0; i < characters.GetCount(); ++i) {
    QyAttribute* character = characters[i];
    if (!character) continue;
    const char* name = character->GetName().GetText();
    ZORCharacterConstantsEntry& entry = FindEntryForLoad(name);
    if (&entry != &m_default) {
      // Starting from the defaults drops values of an earlier load that the file no longer gives.
      // Only defaults read so far are copied, so the "default" element has to come before the
      // characters meant to inherit from it.
      entry.CopyValues(m_default);
      entry.m_name = name;
    }
    ReadFloat(*character, speeds, "ladderCycleDistance", entry.m_ladderCycleDistance);
    ReadFloat(*character, speeds, "shimmyCycleDistance", entry.m_shimmyCycleDistance);
    ReadFloat(*character, speeds, "sidestepCycleDistance", entry.m_sidestepCycleDistance);
    ReadFloat(*character, speeds, "railingCycleDistance", entry.m_railingCycleDistance);
    // The top speeds must be above zero: a "0" or "-1" here keeps the default, whereas the
    // distances and weights accept both.
    ReadFloat(*character, speeds, "topSpeedCreeping", entry.m_topSpeedCreeping, true);
    ReadFloat(*character, speeds, "topSpeedWalking", entry.m_topSpeedWalking, true);
    ReadFloat(*character, speeds, "topSpeedRunning", entry.m_topSpeedRunning, true);
    ReadFloat(*character, visemes, "aaa", entry.m_aaa);
    ReadFloat(*character, visemes, "eee", entry.m_eee);
    ReadFloat(*character, visemes, "ooo", entry.m_ooo);
    ReadFloat(*character, visemes, "fvl", entry.m_fvl);
    ReadFloat(*character, visemes, "mbp", entry.m_mbp);
    ReadFloat(*character, visemes, "lll", entry.m_lll);
    ReadFloat(*character, visemes, "shh", entry.m_shh);
  }
}
