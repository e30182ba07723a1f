#pragma once
// The game's logic core.

#include <string>

#include "xq/logic/XQLogicForChaptersForSetsCore.h"

/// The game's logic core: it finds the game's logic data files. Data paths
/// are "data/SECTION/logic/NAMEEXTENSION" and, for translated text,
/// "data/SECTION/logic/LANG/NAMEEXTENSION", where SECTION is the current
/// section or "global" for global data and LANG the folder of the platform's
/// language. A missing file is fatal. It plays chapters in sets; the change
/// itself and its request are the game's own still to come.
class ZORLogicCore : public XQLogicForChaptersForSetsCore {
 public:
  explicit ZORLogicCore(XQLogic* ptrLogicModule) : XQLogicForChaptersForSetsCore(ptrLogicModule) {}

  /// Fatal "GetLogicDataFile: file \"%s\" not found.\n" when it cannot be opened.
  XQFile* GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) override;
  /// Asserts "sectionName"; fatal "GetLogicDataTranslatedFile: file \"%s\" not
  /// found.\n" when it cannot be opened.
  XQFile* GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                     const char* extension) override;

  /// The path of a logic data file (empty after a failed assertion).
  std::string LogicDataPath(const char* fileName, bool isSectionData, const char* extension) const;
  /// The path of a translated logic data file (empty after a failed assertion).
  std::string LogicDataTranslatedPath(const char* fileName, bool isSectionData, const char* extension) const;

  /// Opens the text table of a section (null: the global data) in the
  /// platform's language: "data/SECTION/logic/LANGUAGE/text.txt", or
  /// "sections_text.txt" in the same folder when that file does not exist,
  /// LANGUAGE being the language's upper-case name ("ENGLISH" .. "ITALIAN").
  /// The caller owns the open file; null when it cannot be opened or the
  /// section is not a plain name.
  virtual XQFile* LoadSectionText(const char* sectionName);
  /// The path of a section's text table called `fileName` (empty when the
  /// section is not a plain name).
  static std::string SectionTextPath(const char* sectionName, const char* fileName);
};
