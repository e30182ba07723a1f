#include "xq/graphics/XQFrame.h"

#include "xq/util/XQFatalError.h"

XQFrame::~XQFrame() {
  // The children become roots, then this frame leaves its parent's list.
  XQFrame* child = m_firstChild;
  while (child) {
    XQFrame* next = child->m_nextSibling;
    child->m_parent = child;
    child->m_nextSibling = nullptr;
    child = next;
  }
  m_firstChild = nullptr;
  if (m_parent != this && m_parent->m_firstChild) Unlink();
}

void XQFrame::AddChild(XQFrame* child) {
  // The child's own Detach, then the base unlinking for a child whose
  // Detach does nothing: a frame listed by two parents would join their
  // lists.
  child->Detach();
  child->Unlink();
  child->m_parent = this;
  child->m_nextSibling = m_firstChild;
  m_firstChild = child;
}

void XQFrame::Detach() {
  Unlink();
}

void XQFrame::Unlink() {
  if (m_parent == this) return;
  XQFrame* parent = m_parent;
  XQFrame* frame = parent->m_firstChild;
  XQ_ASSERT(frame);
  if (frame == this) {
    parent->m_firstChild = m_nextSibling;
  } else {
    while (frame && frame->m_nextSibling != this) frame = frame->m_nextSibling;
    if (frame) frame->m_nextSibling = m_nextSibling;
  }
  m_nextSibling = nullptr;
  m_parent = this;
}
