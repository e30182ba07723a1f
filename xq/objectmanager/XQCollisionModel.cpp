/*
 * Keeps collision levels attached to frames through shared links. A level holds a pointer to the
 * matrix inside its link, so once bound it needs no further call when the frame moves: Update
 * refreshes the link matrices and then has the levels read them. Binding happens explicitly
 * through SetLevelTransform, or by default to the owner's frame, whichever of owner and level is
 * set first.
 */
#include "xq/objectmanager/XQCollisionModel.h"

#include "xq/collision/XQCollisionLevel.h"
#include "xq/graphics/XQFrame.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQFatalError.h"

XQCollisionModel::XQCollisionModel() = default;

// Defined here because the header only forward-declares XQCollisionLevel, and unique_ptr needs the
// full type to delete it.
XQCollisionModel::~XQCollisionModel() = default;

std::unique_ptr<XQCollisionLevel>& XQCollisionModel::Entry(Levels& levels, std::uint32_t index) {
  // Reading index 3 of an empty array leaves four entries. The returned reference lasts only until
  // the array grows again.
  if (index >= levels.size()) levels.resize(static_cast<std::size_t>(index) + 1);
  return levels[index];
}

XQFrame* XQCollisionModel::OwnerFrame() const {
  return m_owner ? m_owner->GetFrame() : nullptr;
}

void XQCollisionModel::SetOwner(XQObject* owner) {
  m_owner = owner;
  XQFrame* frame = OwnerFrame();
  if (!frame) return;
  const XQCollisionFrameLink* link = FindOrAddFrameLink(frame);
  // Levels that already have a source keep it, so a later owner with another frame does not rebind
  // levels bound through an earlier one.
  for (Levels* levels : {&m_levels, &m_secondaryLevels}) {
    for (const auto& level : *levels)
      if (level && !level->GetTransformSource()) level->SetTransformSource(&link->m_matrix, 0);
  }
}

void XQCollisionModel::Store(Levels& levels, XQCollisionLevel* level, std::uint32_t index) {
  std::unique_ptr<XQCollisionLevel>& entry = Entry(levels, index);
  // The level already there stays as it is (replacing it with itself would
  // delete it and keep the freed pointer).
  if (entry.get() == level) return;
  // Takes ownership and deletes the previous level; a null level just empties the entry.
  entry.reset(level);
  if (!level || level->GetTransformSource()) return;
  if (XQFrame* frame = OwnerFrame()) level->SetTransformSource(&FindOrAddFrameLink(frame)->m_matrix, 0);
}

void XQCollisionModel::SetLevel(XQCollisionLevel* level, std::uint32_t index) {
  Store(m_levels, level, index);
}

void XQCollisionModel::SetSecondaryLevel(XQCollisionLevel* level, std::uint32_t index) {
  Store(m_secondaryLevels, level, index & ~kPolygonalBit);
}

XQCollisionLevel* XQCollisionModel::GetLevel(std::uint32_t specifier) {
  if ((specifier & kPolygonalBit) != 0) return Entry(m_secondaryLevels, specifier & ~kPolygonalBit).get();
  return Entry(m_levels, specifier).get();
}

void XQCollisionModel::SetLevelTransform(std::uint32_t specifier, XQFrame* frame, std::int32_t mode) {
  XQCollisionLevel* level = GetLevel(specifier);
  // Checked before the link lookup, so an empty entry creates no link.
  if (!level) return;
  level->SetTransformSource(&FindOrAddFrameLink(frame)->m_matrix, mode);
}

XQCollisionFrameLink* XQCollisionModel::FindOrAddFrameLink(XQFrame* frame) {
  for (const auto& link : m_frameLinks)
    if (link && link->m_frame == frame) return link.get();
  // Links are allocated singly so that the matrix addresses held by levels stay valid when the
  // link array grows.
  auto made = std::make_unique<XQCollisionFrameLink>();
  XQCollisionFrameLink* link = made.get();
  XQ_ASSERT(link);
  link->m_frame = frame;
  for (auto& entry : m_frameLinks) {
    if (!entry) {
      entry = std::move(made);
      return link;
    }
  }
  m_frameLinks.push_back(std::move(made));
  return link;
}

XQCollisionFrameLink* XQCollisionModel::GetFrameLink(std::uint32_t index) const {
  return index < m_frameLinks.size() ? m_frameLinks[index].get() : nullptr;
}

void XQCollisionModel::Update() {
  for (const auto& link : m_frameLinks) {
    if (!link) continue;
    XQMatrix4 m = XQMatrix4::GetIdentity();
    // Walks from the frame to its root, so the frame's own transform applies first and each
    // parent's after it. A link with a null frame ends up with the identity.
    for (const XQFrame* frame = link->m_frame; frame; frame = frame->GetParent())
      m.Multiply(frame->GetLocalTransform(), m);
    link->m_matrix = m;
  }
  // Must follow the loop above, or levels would be placed by the previous update's matrices.
  for (const Levels* levels : {&m_levels, &m_secondaryLevels}) {
    for (const auto& level : *levels)
      if (level) level->UpdateTransform();
  }
}
