/*
 * Checks an input's name and range when it is built and records its activity between updates.
 */
#include "xq/input/XQInput.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

XQInput::XQInput(const char* name, float minValue, float maxValue)
    : m_minValue(minValue), m_maxValue(maxValue), m_name(XQStrDup(name)) {
  XQ_ASSERT(m_name);
  XQ_ASSERT(m_minValue < m_maxValue);
}

XQInput::~XQInput() = default;

void XQInput::SetConsumed() {
  // Asks with false because true would consult the mark itself: a held input would then flip
  // between 1 and 0.
  m_consumed = IsActive(false) ? 1 : 0;
}
