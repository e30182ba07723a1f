#pragma once
// A reader of INI files: "[section]" lines, each followed by lines of a key,
// an equals sign and a value.

#include "xq/containers/CellArray.h"
#include "xq/containers/XQString.h"

/// Reads the named INI file on disk (not through the packs) at each query.
/// The name is a path as the data give it: '\' separates folders, and each
/// component may differ in ASCII case from the name on disk.
///
/// The format as read here: lines end at a line feed, a carriage return, or
/// both; blanks and tabs around a line are ignored, and empty lines skipped. A
/// line "[name]" starts a section (the name without its surrounding blanks);
/// lines before the first section belong to none. Within a section every other
/// line is kept, with the blanks around its first '=' removed. A name that
/// occurs twice lists twice; a section query takes the first. One thread at a
/// time per object.
class XQIniFile {
 public:
  /// A line of a section: the key, and the value behind the first '=' (no
  /// text when the line has no '=').
  struct KeyValuePair {
    XQString key;
    XQString value;
  };

  explicit XQIniFile(const char* fileName);
  ~XQIniFile();
  XQIniFile(const XQIniFile&) = delete;
  XQIniFile& operator=(const XQIniFile&) = delete;

  /// Appends the name of every section in file order. False when the file
  /// cannot be read or holds no section.
  bool GetSectionNames(CellArray<XQString>& names);

  /// Appends one pair per line of the section `sectionName` (found ignoring
  /// ASCII case), skipping lines whose first character is ';' (comments).
  /// False when the file cannot be read, or the section is missing or empty.
  bool GetSection(const char* sectionName, CellArray<KeyValuePair>& pairs);

  /// The file name as given.
  const char* GetFileName() const { return m_fileName.GetText(); }

 private:
  XQString m_fileName;
};
