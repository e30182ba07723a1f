#include "engine/core/QyFileManager.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/common/QyFatal.h"
#include "engine/common/QyString.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefFileHandle.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QyPcDiskFile.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyStoredBlock.h"
#include "engine/core/QyTextFile.h"
#include "engine/core/QyWorkspaceManager.h"
#include "platform/posix/PathLookup.h"
#include "platform/posix/PlatformFile.h"

QyFileManager* QyFileManager::ms_pInstance = nullptr;

namespace {

constexpr std::uint32_t kFixedDataRoot = 0x1;
constexpr std::uint32_t kLooseFilesAllowed = 0x2;

// The editor icon of the file manager's classes.
constexpr const char* kFileManagerIcon = "Icons/QyFileNode.bmp";

// The class tag of a package's root block.
constexpr std::uint32_t kRootTag = QyMakeTag('Q', 'M', 'D', 'F');

// Index of the first occurrence of `part` in `text` at or after `from`,
// ignoring the case of ASCII letters; npos when there is none.
std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from) {
  if (part.empty() || part.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < part.size() && QyAsciiToLower(text[i + k]) == QyAsciiToLower(part[k])) ++k;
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

platform::PlatformFile OpenOnDisk(const std::string& name, bool forWriting, std::string* opened) {
  const std::optional<std::string> path = DiskName(name, forWriting);
  if (!path) return platform::PlatformFile();
  platform::PlatformFile file = forWriting ? platform::PlatformFile::CreateForWriting(path->c_str())
                                           : platform::PlatformFile::OpenForReading(path->c_str());
  if (file.IsOpen() && opened) *opened = *path;
  return file;
}

bool ExistsOnDisk(const std::string& name) {
  const std::optional<std::string> path = DiskName(name, false);
  return path && platform::PathLookup::Exists(path->c_str());
}

}  // namespace

QyFileManager::QyFileManager() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetPriority(QY_FILE_MANAGER_PRIORITY);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
  m_Thread.SetJob(this, 0);
}

QyFileManager::~QyFileManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyFileManager& QyFileManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyFileManager::Get: there is no file manager");
  return *ms_pInstance;
}

QY_DEFINE_CLASS_DESC(QyFileManager)

void QyFileManager::RegisterClass() {
  StaticClassDesc()->RegisterByIdentity("QyFileManager", QyManagerBase::StaticClassDesc(),
                                        QyClassId{QyMakeTag("QFIM")}, 208, 160);
  // The static file manager is made before its class is registered (the
  // package class names it as its manager); it carries the identity all the
  // same.
  if (ms_pInstance) ms_pInstance->SetClassIdentity(StaticClassDesc()->GetClassId());
}

int QyFileManager::Init() {
  SetName("QyFileManager");
  GetClasses().Add(QyDefFileNode::StaticClassDesc());
  StaticClassDesc()->SetIcons(kFileManagerIcon, kFileManagerIcon);
  return 1;
}

QyString QyFileManager::GetDataExtension() {
  return QyString(".Qpc");
}

QyFile* QyFileManager::OpenFile(const char* name, bool allowDisk) {
  if (!name) return nullptr;
  if (QyPackFileManager* packs = QyPackFileManager::Find()) {
    if (QyPackedFile* packed = packs->OpenFile(PackKey(name).c_str())) return packed;
  }
  if (!allowDisk && (AccessOptions() & kLooseFilesAllowed) == 0) return nullptr;
  return OpenDiskFile(name, false);
}

QyTextFile* QyFileManager::OpenTextFile(const char* name, bool allowDisk) {
  QyFile* file = OpenFile(name, allowDisk);
  return file ? new QyTextFile(file, 0) : nullptr;
}

QyFile* QyFileManager::OpenWithDiskAccess(const char* name) {
  QyApp& app = QyApp::Get();
  const std::uint32_t options = app.GetFileAccessOptions();
  app.SetFileAccessOptions(options | kLooseFilesAllowed);
  QyFile* file = OpenFile(name, false);
  // Only the loose-files bit is put back: whatever else changed meanwhile
  // stays.
  app.SetFileAccessOptions((app.GetFileAccessOptions() & ~kLooseFilesAllowed) |
                           (options & kLooseFilesAllowed));
  return file;
}

QyString QyFileManager::GetExistingPath(const char* name) {
  if (!name) return QyString();
  QyString path;
  const std::unique_ptr<QyPcDiskFile> file(OpenDiskFile(name, false, &path));
  return file ? path : QyString();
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

QyPcDiskFile* QyFileManager::OpenDiskFile(const char* name, bool forWriting, QyString* path) {
  std::string opened;
  platform::PlatformFile file = OpenOnDisk(Rewrite(name), forWriting, &opened);
  if (!file.IsOpen() && (AccessOptions() & kFixedDataRoot) == 0) file = OpenOnDisk(name, forWriting, &opened);
  if (!file.IsOpen()) return nullptr;
  if (path) *path = opened.c_str();
  return new QyPcDiskFile(std::move(file));
}

// --- Data packages
// ---------------------------------------------------------------------

void QyFileManager::Shutdown() {
  // A package that only the list and its own block hold goes now; one that
  // someone else still holds lives on until they let go.
  for (QyDefNode* definition = GetFirstDefNode(); definition;) {
    QyDefNode* next = definition->GetNextNode();
    if (dynamic_cast<QyDefFileNode*>(definition) && definition->GetRefCount() == 2) definition->Detach();
    definition = next;
  }
  QyManagerBase::Shutdown();
}

QyDefNode* QyFileManager::LoadFile(const char* name, std::uint32_t flags, QyNodePtr window, QyNodePtr parent,
                                   QyNodePtr* instance) {
  if (!name) return nullptr;
  // The extension, from the last '.', in upper case (ASCII).
  std::string extension;
  if (const char* dot = std::strrchr(name, '.')) {
    for (const char* c = dot; *c; ++c)
      extension += (*c >= 'a' && *c <= 'z') ? static_cast<char>(*c - 'a' + 'A') : *c;
  }
  if (extension == ".QVP") {
    QyProjectManager* projects = QyProjectManager::Find();
    return projects ? projects->LoadByName(name) : nullptr;
  }
  if (extension == ".QVW") {
    QyWorkspaceManager* workspaces = QyWorkspaceManager::Find();
    return workspaces ? workspaces->Load(name) : nullptr;
  }

  // A package loaded by this name is answered as it is.
  if (QyNodePtr loaded = FindDefByName(name)) return static_cast<QyDefNode*>(loaded.Get());

  QyDefFileHandle request;
  request.m_strName = name;
  request.m_uiFlags = flags;
  request.m_ptrWindow = std::move(window);
  request.m_ptrParent = std::move(parent);
  request.m_pInstance = instance;
  OnThreadCallback(request);
  // The definition list keeps the package alive once the request lets go.
  return static_cast<QyDefNode*>(request.m_ptrResult.Get());
}

void QyFileManager::OnThreadCallback(QyDefFileHandle& request) {
  request.m_ptrResult = nullptr;
  const char* name = request.m_strName.GetText();
  if (std::strlen(name) > MAX_PACKAGE_NAME) return;
  const std::string fileName = std::string(name) + GetDataExtension().GetText();

  // The root block: its head first, so that the block's class and size are
  // checked before anything is allocated for it.
  std::vector<std::uint8_t> block;
  QyClassDesc* desc = nullptr;
  {
    const std::unique_ptr<QyFile> file(OpenFile(fileName.c_str(), false));
    if (!file) return;
    const std::uint32_t fileSize = file->GetSize();
    if (fileSize < QY_BLOCK_HEADER_SIZE) return;
    std::array<std::uint8_t, QY_BLOCK_HEADER_SIZE> head;
    head.fill(0);
    std::memcpy(head.data() + QY_BLOCK_TAG, "QMUK", 4);
    if (!file->ReadExact(QY_BLOCK_HEADER_SIZE, head.data())) return;
    const QyByteReader headBytes(head);
    if (*headBytes.ReadU32LE(QY_BLOCK_TAG) != kRootTag) return;
    const std::uint32_t blockSize = *headBytes.ReadU32LE(QY_BLOCK_SIZE);
    const std::uint32_t instanceSize = *headBytes.ReadU32LE(QY_BLOCK_INSTANCE_SIZE);
    if (!QyClassRegistry::FindVTable(&desc, kRootTag, instanceSize) || !desc->GetClassId().m_pClass) return;
    if (blockSize < QY_BLOCK_HEADER_SIZE || blockSize < instanceSize || blockSize > fileSize) return;
    block.resize(blockSize);
    // The table slot means nothing in a file; the identity is kept.
    std::memcpy(block.data() + QY_BLOCK_TAG, head.data() + QY_BLOCK_TAG, QY_BLOCK_HEADER_SIZE - QY_BLOCK_TAG);
    if (!file->ReadExact(blockSize - QY_BLOCK_HEADER_SIZE, block.data() + QY_BLOCK_HEADER_SIZE)) return;
  }

  // Decoded into an object of its class; any fault discards it whole.
  std::unique_ptr<QyDummyBaseClass> made(desc->GetClassId().m_pClass->CreateNew());
  auto* root = dynamic_cast<QyDefFileNode*>(made.get());
  // The stored count is the block's own reference and nothing else: with
  // none the package would be freed while the definition list still holds
  // it, with more it could never be freed.
  if (!root || !root->LoadStoredBlock(std::move(block)) || root->GetRefCount() != 1 ||
      !root->FixupPointers() || !root->LoadStoredFields()) {
    return;
  }
  root->AddLoadFlags(request.m_uiFlags);
  if (root->GetFormatVersion() != QyDefFileNode::FORMAT_VERSION) return;
  static_cast<void>(made.release());  // its own stored count owns it now

  QyDefFileNode* const previous = m_pLoadingFile;
  m_pLoadingFile = root;
  root->SetName(nullptr);
  root->SetName(name);
  root->OnLoaded();
  root->SetBaseFlags(root->GetBaseFlags() | QY_BASEFLAG_CREATIONFROMFILE);

  if (request.m_uiFlags & QY_LOAD_INSTANCE_SCENES) {
    auto* window = dynamic_cast<QySgNode*>(request.m_ptrWindow.Get());
    auto* parent = dynamic_cast<QySgNode*>(request.m_ptrParent.Get());
    // A scene nested in another scene is instanced with it, once: only the
    // outermost scenes are instanced here.
    std::unordered_set<const QyDefNode*> scenes;
    for (std::uint32_t i = 0; i < root->GetHeaderCount(); ++i) {
      const QyChunkHeaderBase* header = root->GetHeader(i);
      if (header && header->GetDefinition() &&
          header->GetClassId().m_uiTag == QyDefFileNode::SCENE_HEADER_TAG)
        scenes.insert(header->GetDefinition());
    }
    auto inScene = [&scenes](const QyDefNode* definition) {
      // The chain is bounded by the package's depth limit.
      for (const QyDefNode* up = definition->GetParent(); up; up = up->GetParent()) {
        if (scenes.count(up) != 0) return true;
      }
      return false;
    };
    for (std::uint32_t i = 0; i < root->GetHeaderCount(); ++i) {
      const QyChunkHeaderBase* header = root->GetHeader(i);
      QyDefNode* definition = header ? header->GetDefinition() : nullptr;
      if (!definition || header->GetClassId().m_uiTag != QyDefFileNode::SCENE_HEADER_TAG) continue;
      if (inScene(definition)) continue;
      QyNodePtr instance;
      definition->CreateInstance(instance, 0, nullptr, nullptr);
      auto* node = dynamic_cast<QySgNode*>(instance.Get());
      if (!node) continue;
      if (request.m_pInstance) *request.m_pInstance = instance;
      const bool inWindow = window && window->AdoptSceneRoot(node);
      if (!inWindow && parent) parent->AddChildFirst(node);
      root->AddInstanceTree(node);
    }
  }

  request.m_ptrResult.Reset(root);
  m_pLoadingFile = previous;
}
