/*
 * Holds the ids one process watches in a short unsorted array, along with a pending mark and an
 * object-event flag that blocks it. Ids are found by a linear search over the slots in use.
 */
#include "xq/logic/XQEventRecord.h"

#include "xq/util/XQFatalError.h"

std::int32_t XQEventRecord::Find(std::int32_t id) const {
  for (std::uint32_t i = 0; i < m_numVarRegistrations; ++i) {
    if (m_varIds[i] == id) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void XQEventRecord::AddVariable(std::int32_t id) {
  // Tested before the capacity, so registering a known id again succeeds even when all slots are
  // taken.
  if (Find(id) >= 0) return;
  if (m_numVarRegistrations >= XQ_MAX_VAR_REGISTRATIONS) {
    XQFatalError(__FILE__, __LINE__, "No spare slots registering event %d for object", id);
    return;
  }
  m_varIds[m_numVarRegistrations++] = id;
}

void XQEventRecord::RemoveVariable(std::int32_t id) {
  const std::int32_t index = Find(id);
  if (index < 0) return;
  XQ_ASSERT(m_numVarRegistrations > 0);
  // Keeps the registration order: removing 2 from {1, 2, 3} moves 3 into slot 1.
  for (std::uint32_t i = static_cast<std::uint32_t>(index); i + 1 < m_numVarRegistrations; ++i) {
    m_varIds[i] = m_varIds[i + 1];
  }
  --m_numVarRegistrations;
}

void XQEventRecord::VariableChanged(std::int32_t id) {
  // A change during an object event is not remembered, so clearing the flag later does not bring
  // it back.
  if (m_isObjectEventSet) return;
  if (Find(id) >= 0) m_isEventPending = 1;
}

bool XQEventRecord::TakePendingEvent() {
  const bool result = m_isEventPending && !m_isObjectEventSet;
  m_isEventPending = 0;
  return result;
}

void XQEventRecord::Restore(bool pending, bool blocked, std::uint32_t numVarRegistrations,
                            const std::int32_t (&varIds)[XQ_MAX_VAR_REGISTRATIONS]) {
  XQ_ASSERT(numVarRegistrations <= XQ_MAX_VAR_REGISTRATIONS);
  if (numVarRegistrations > XQ_MAX_VAR_REGISTRATIONS) return;
  m_isEventPending = pending ? 1 : 0;
  m_isObjectEventSet = blocked ? 1 : 0;
  m_numVarRegistrations = numVarRegistrations;
  for (std::uint32_t i = 0; i < XQ_MAX_VAR_REGISTRATIONS; ++i) m_varIds[i] = varIds[i];
}
