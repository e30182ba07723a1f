/*
 * Keeps one process-wide list of class descriptors and answers lookups by class tag. Add fills the
 * list, the count and index accessors read it, and Destroy ends it. FindVTable does not use that
 * list: it walks the managers' own class arrays, so a descriptor that was only added here is not
 * found by it.
 */
#include "engine/core/QyClassRegistry.h"

#include "engine/common/QyArray.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyManagerBase.h"

namespace {
QyArray<QyClassDesc*>* g_pRegistry = nullptr;
}  // namespace

void QyClassRegistry::Add(QyClassDesc* desc) {
  if (!g_pRegistry) {
    g_pRegistry = new QyArray<QyClassDesc*>(16);
    g_pRegistry->Reserve(16);
  }
  g_pRegistry->Add(desc);
  desc->SetColour(0xD0, 0xF5, 0xF5);
}

void QyClassRegistry::Destroy() {
  if (!g_pRegistry) return;
  for (QyClassDesc* desc : *g_pRegistry) QyClassDesc::Teardown(desc);
  g_pRegistry->Clear();
  delete g_pRegistry;
  g_pRegistry = nullptr;
}

std::uint32_t QyClassRegistry::GetCount() {
  return g_pRegistry ? g_pRegistry->GetCount() : 0;
}

QyClassDesc* QyClassRegistry::GetAt(std::uint32_t index) {
  // GetCount gives 0 while no registry exists, so this one comparison also keeps the null pointer
  // from being dereferenced.
  return index < GetCount() ? (*g_pRegistry)[index] : nullptr;
}

int QyClassRegistry::FindVTable(QyClassDesc** found, std::uint32_t tag, std::uint32_t instanceSize) {
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QyClassDesc* desc : manager->GetClasses()) {
      if (!desc || desc->GetClassId().m_uiTag != tag) continue;
      // The first class with the tag decides; a size mismatch refuses the block.
      if (desc->GetClassId().m_uiInstanceSize != instanceSize) return 0;
      if (found) *found = desc;
      return 1;
    }
  }
  return 0;
}
