/*
 * Numbers type records from one shared counter and tests kinship by following parent links until
 * they end.
 */
#include "gui/RTTInfo.h"

namespace Gui {

std::uint32_t RTTInfo::ms_uiNextId = 0;

RTTInfo::RTTInfo(const RTTInfo* parent) : m_uiId(ms_uiNextId++), m_pParent(parent) {}

bool RTTInfo::IsKindOf(const RTTInfo& other) const {
  for (const RTTInfo* record = this; record; record = record->m_pParent) {
    if (record == &other) return true;
  }
  return false;
}

}  // namespace Gui
