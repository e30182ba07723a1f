/*
 * Tears down an owned set of frames in separate passes, so all detaching happens while every frame
 * in the set is still alive.
 */
#include "xq/graphics/XQFrameHierarchy.h"

#include <algorithm>

XQFrameHierarchy::~XQFrameHierarchy() {
  if (!m_frames.empty()) m_frames.front()->Detach();
  for (const auto& frame : m_frames) {
    XQFrame* child = frame->GetFirstChild();
    while (child) {
      // Read before Detach, which may clear this link.
      XQFrame* next = child->GetNextSibling();
      if (!Contains(child)) child->Detach();
      child = next;
    }
  }
  for (auto& frame : m_frames) frame.reset();
}

bool XQFrameHierarchy::Contains(const XQFrame* frame) const {
  return std::any_of(m_frames.begin(), m_frames.end(),
                     [frame](const auto& own) { return own.get() == frame; });
}
