/*
 * Puts a definition's parameters back to their starting values, dropping the reference.
 */
#include "engine/draw/QyRenderParams.h"

void QyDefRenderParams::Init() {
  m_pReference.Release();
  m_iId = -1;
  for (float& value : m_afValues) value = -1.0f;
  m_uiFlags = 0;
}
