#pragma once
// A fresh directory for one test, removed with everything in it at scope end.

#include <string>

/// Makes a unique directory under the system's temporary folder.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& Path() const { return m_path; }
  /// Path + "/" + name.
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};
