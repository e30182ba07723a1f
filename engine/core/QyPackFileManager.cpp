/*
 * Keeps packs in a list linked through each pack's `m_next`, newest at the head, so a walk from
 * the head meets later packs first. A pack joins the list once its directory was read. Both
 * `Shutdown` and the destructor empty the list through `ReleasePacks`; the second run finds a null
 * head and does nothing.
 */
#include "engine/core/QyPackFileManager.h"

#include "engine/common/QyFatal.h"
#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackedFile.h"

QyPackFileManager* QyPackFileManager::ms_pInstance = nullptr;

QyPackFileManager::QyPackFileManager() {
  SetPriority(QY_PACK_FILE_MANAGER_PRIORITY);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyPackFileManager::~QyPackFileManager() {
  ReleasePacks();
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyPackFileManager& QyPackFileManager::Get() {
  if (!ms_pInstance)
    QyReportFatal(__FILE__, __LINE__, "QyPackFileManager::Get: there is no pack-file manager");
  return *ms_pInstance;
}

int QyPackFileManager::Init() {
  return 1;
}

void QyPackFileManager::Shutdown() {
  ReleasePacks();
  QyManagerBase::Shutdown();
}

void QyPackFileManager::ReleasePacks() {
  while (m_pHead != nullptr) {
    QyPackFile* pack = m_pHead;
    // The next pack is fetched before `Retire`, which deletes this one at once when no packed file
    // is open on it.
    m_pHead = pack->m_next;
    pack->m_next = nullptr;
    pack->Retire();
  }
}

QyPackFile* QyPackFileManager::AddPack(const QyString& name, QyFile* file) {
  auto* pack = new QyPackFile(name);
  if (!pack->ReadDirectory(file)) {
    delete pack;  // the file was not taken
    return nullptr;
  }
  pack->m_next = m_pHead;
  m_pHead = pack;
  return pack;
}

QyPackedFile* QyPackFileManager::OpenFile(const char* name) {
  for (QyPackFile* pack = m_pHead; pack != nullptr; pack = pack->m_next) {
    if (QyPackedFile* file = pack->OpenFile(name)) return file;
  }
  return nullptr;
}

QyPackFile* QyPackFileManager::GetNextPack(const QyPackFile* pack) {
  return pack ? pack->m_next : nullptr;
}
