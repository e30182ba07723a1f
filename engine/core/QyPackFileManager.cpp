#include "engine/core/QyPackFileManager.h"

#include "engine/core/QyPackFile.h"
#include "engine/core/QyPackedFile.h"

QyPackFileManager::QyPackFileManager() = default;

QyPackFileManager::~QyPackFileManager() { Shutdown(); }

int QyPackFileManager::Init() { return 1; }

int QyPackFileManager::Shutdown() {
  while (m_head != nullptr) {
    QyPackFile* pack = m_head;
    m_head = pack->m_next;
    pack->m_next = nullptr;
    pack->Retire();
  }
  return 1;
}

QyPackFile* QyPackFileManager::AddPack(const QyString& name, QyFile* file) {
  auto* pack = new QyPackFile(name);
  if (!pack->ReadDirectory(file)) {
    delete pack;  // the file was not taken
    return nullptr;
  }
  pack->m_next = m_head;
  m_head = pack;
  return pack;
}

QyPackedFile* QyPackFileManager::OpenFile(const char* name) {
  for (QyPackFile* pack = m_head; pack != nullptr; pack = pack->m_next) {
    if (QyPackedFile* file = pack->OpenFile(name)) return file;
  }
  return nullptr;
}

QyPackFile* QyPackFileManager::GetNextPack(const QyPackFile* pack) { return pack ? pack->m_next : nullptr; }
