#pragma once
// The collision model of a placed object.

#include <cstdint>
#include <memory>
#include <vector>

#include "xq/maths/XQMatrix4.h"

class XQCollisionLevel;
class XQFrame;
class XQObject;

/// A frame a collision model follows and that frame's world transform as of
/// the model's last update (the framework's default matrix until then).
struct XQCollisionFrameLink {
  XQFrame* m_frame = nullptr;
  XQMatrix4 m_matrix;
};

/// An object's collision shape as levels of units that move with frames of
/// the object. Mathematical levels (spheres and lines: the object as a
/// collider) are addressed by an index with the high bit clear; polygonal
/// levels (engine triangles: something to collide against) by an index with
/// the high bit set (`POLYGONAL_COLLISION_LEVEL`). Both arrays grow on
/// demand, by a store or a read at or past their end, new entries empty.
/// Owns its levels and its frame links (one per frame); each level follows a
/// link of this model, so a level must not move to another model. Owned by
/// whoever made it. Main thread only.
class XQCollisionModel {
 public:
  /// The bit that selects the polygonal levels.
  static constexpr std::uint32_t kPolygonalBit = 0x80000000u;

  XQCollisionModel();
  virtual ~XQCollisionModel();
  XQCollisionModel(const XQCollisionModel&) = delete;
  XQCollisionModel& operator=(const XQCollisionModel&) = delete;

  /// Stores the owner (not owned). When it has a frame, every level of both
  /// arrays without a transform source follows that frame's link (mode 0).
  void SetOwner(XQObject* owner);
  XQObject* GetOwner() const { return m_owner; }
  /// Stores a level (owned) in the mathematical array at `index`, deleting
  /// the level stored there before; storing the level already there keeps
  /// it as it is. A level without a source follows the owner's frame when
  /// there is one.
  void SetLevel(XQCollisionLevel* level, std::uint32_t index);
  /// The same for the polygonal array (the index without the high bit).
  void SetSecondaryLevel(XQCollisionLevel* level, std::uint32_t index);
  /// Makes the level of the specifier follow `frame`'s link with `mode`;
  /// nothing when no level is stored there.
  void SetLevelTransform(std::uint32_t specifier, XQFrame* frame, std::int32_t mode);
  /// The level of the specifier, or null (the array grows to hold the index).
  XQCollisionLevel* GetLevel(std::uint32_t specifier);
  /// The link of `frame`, made (in the first empty entry, else appended)
  /// when there is none; asserts "link".
  XQCollisionFrameLink* FindOrAddFrameLink(XQFrame* frame);
  /// Recomputes every link's world matrix from its frame up to the root,
  /// then places every level, mathematical ones first.
  void Update();

  /// Entries of each array (empty ones included), for inspection.
  std::uint32_t GetNumLevels() const { return static_cast<std::uint32_t>(m_levels.size()); }
  std::uint32_t GetNumSecondaryLevels() const { return static_cast<std::uint32_t>(m_secondaryLevels.size()); }
  std::uint32_t GetNumFrameLinks() const { return static_cast<std::uint32_t>(m_frameLinks.size()); }
  XQCollisionFrameLink* GetFrameLink(std::uint32_t index) const;

 private:
  using Levels = std::vector<std::unique_ptr<XQCollisionLevel>>;
  // The entry of `index`, growing the array to hold it.
  static std::unique_ptr<XQCollisionLevel>& Entry(Levels& levels, std::uint32_t index);
  void Store(Levels& levels, XQCollisionLevel* level, std::uint32_t index);
  XQFrame* OwnerFrame() const;

  XQObject* m_owner = nullptr;
  Levels m_levels;
  Levels m_secondaryLevels;
  std::vector<std::unique_ptr<XQCollisionFrameLink>> m_frameLinks;
};
