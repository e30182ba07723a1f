/*
 * Selects one of two stored copies by the lowest bit of a frame index, so index 3 gives copy 1.
 */
#include "engine/draw/QyFrameVector4.h"

#include "engine/core/QyFrameState.h"

void QyFrameVector4::Set(const QyVector4& value) {
  m_aValues[QyFrameState::GetUpdateBufferIndex() & 1u] = value;
}

const QyVector4& QyFrameVector4::Get() const {
  return m_aValues[QyGetFrameBufferIndex() & 1u];
}
