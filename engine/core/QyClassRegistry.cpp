#include "engine/core/QyClassRegistry.h"

#include "engine/common/QyArray.h"
#include "engine/core/QyClassDesc.h"

namespace {
QyArray<QyClassDesc*>* g_pRegistry = nullptr;
}  // namespace

void QyClassRegistry::Add(QyClassDesc* desc) {
  if (!g_pRegistry) {
    g_pRegistry = new QyArray<QyClassDesc*>(16);
    g_pRegistry->Reserve(16);
  }
  g_pRegistry->Add(desc);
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
