/*
 * Copies one location tag record of a loaded set into plain fields and builds its placement matrix
 * from them on request.
 */
#include "xq/objectmanager/XQLocationTag.h"

#include "xq/maths/XQEuler.h"
#include "xq/objectmanager/XQSetImage.h"

void XQLocationTag::Set(const XQSetImage& set, std::uint32_t index) {
  m_record = static_cast<std::int32_t>(index);
  m_position = XQVector3(set.TagValue(index, 0), set.TagValue(index, 1), set.TagValue(index, 2));
  m_pan = set.TagValue(index, 3);
  m_tilt = set.TagValue(index, 4);
  m_roll = set.TagValue(index, 5);
  // Copied into a string of its own, so the name does not depend on the set's storage.
  m_name = std::string(set.Name(XQSetList::LocationTags, index));
}

XQMatrix4 XQLocationTag::GetTransform() const {
  XQMatrix4 transform;
  transform.SetFromEulerAndPosition(XQEuler(m_pan, m_tilt, m_roll), m_position);
  return transform;
}
