#include "engine/core/QyFileManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/common/QyFatal.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QyPcDiskFile.h"
#include "platform/PathLookup.h"
#include "platform/PlatformFile.h"

QyFileManager* QyFileManager::ms_pInstance = nullptr;

namespace {

constexpr std::uint32_t kFixedDataRoot = 0x1;
constexpr std::uint32_t kLooseFilesAllowed = 0x2;

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Index of the first occurrence of `part` in `text` at or after `from`,
// ignoring the case of ASCII letters; npos when there is none.
std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from) {
  if (part.empty() || part.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < part.size() && FoldAscii(text[i + k]) == FoldAscii(part[k])) ++k;
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}

std::uint32_t AccessOptions() {
  return QyApp::Get().GetFileAccessOptions();
}

// The name without base path 1, from base path 2 on.
std::string Rewrite(const char* name) {
  QyApp& app = QyApp::Get();
  const std::string_view base1 = app.GetBasePath(1).GetText();
  const std::string_view base2 = app.GetBasePath(2).GetText();
  const std::string_view text = name ? name : "";
  std::string rewritten;
  std::size_t from = 0;
  for (std::size_t at; (at = FindNoCase(text, base1, from)) != std::string_view::npos;
       from = at + base1.size()) {
    rewritten.append(text.substr(from, at - from));
  }
  rewritten.append(text.substr(from));
  const std::size_t root = FindNoCase(rewritten, base2, 0);
  if (root != std::string::npos) rewritten.erase(0, root);
  return rewritten;
}

// The key under which the packs are asked for the name.
std::string PackKey(const char* name) {
  std::string key = QyApp::Get().GetBasePath(1).GetText();
  key += '/';
  key += Rewrite(name);
  return key;
}

// A loose file's name on this system: '/' separators, each component spelled
// as on disk where it exists.
std::optional<std::string> DiskName(std::string name, bool forWriting) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return platform::PathLookup::Resolve(name, forWriting);
}

platform::PlatformFile OpenOnDisk(const std::string& name, bool forWriting) {
  const std::optional<std::string> path = DiskName(name, forWriting);
  if (!path) return platform::PlatformFile();
  return forWriting ? platform::PlatformFile::CreateForWriting(path->c_str())
                    : platform::PlatformFile::OpenForReading(path->c_str());
}

bool ExistsOnDisk(const std::string& name) {
  const std::optional<std::string> path = DiskName(name, false);
  return path && platform::PathLookup::Exists(path->c_str());
}

}  // namespace

QyFileManager::QyFileManager() {
  SetPriority(QY_FILE_MANAGER_PRIORITY);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyFileManager::~QyFileManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyFileManager& QyFileManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyFileManager::Get: there is no file manager");
  return *ms_pInstance;
}

QyFile* QyFileManager::OpenFile(const char* name, bool allowDisk) {
  if (!name) return nullptr;
  if (QyPackFileManager* packs = QyPackFileManager::Find()) {
    if (QyPackedFile* packed = packs->OpenFile(PackKey(name).c_str())) return packed;
  }
  if (!allowDisk && (AccessOptions() & kLooseFilesAllowed) == 0) return nullptr;
  return OpenDiskFile(name, false);
}

QyPcDiskFile* QyFileManager::CreateDiskFile(const char* name) {
  if (!name) return nullptr;
  return OpenDiskFile(name, true);
}

bool QyFileManager::FileExists(const char* name) {
  if (!name) return false;
  if (QyPackFileManager* packs = QyPackFileManager::Find()) {
    const std::unique_ptr<QyPackedFile> packed(packs->OpenFile(PackKey(name).c_str()));
    if (packed) return true;
  }
  const std::uint32_t options = AccessOptions();
  if ((options & kLooseFilesAllowed) == 0) return false;
  if (ExistsOnDisk(Rewrite(name))) return true;
  return (options & kFixedDataRoot) == 0 && ExistsOnDisk(name);
}

QyPcDiskFile* QyFileManager::OpenDiskFile(const char* name, bool forWriting) {
  platform::PlatformFile file = OpenOnDisk(Rewrite(name), forWriting);
  if (!file.IsOpen() && (AccessOptions() & kFixedDataRoot) == 0) file = OpenOnDisk(name, forWriting);
  if (!file.IsOpen()) return nullptr;
  return new QyPcDiskFile(std::move(file));
}
