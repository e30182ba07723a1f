#pragma once
// The collision model of a placed object.

/// The collision model a placed object collides with; owned by whoever
/// made it (a logic object's typed part deletes its own). So far only its
/// lifetime exists.
class XQCollisionModel {
 public:
  XQCollisionModel() = default;
  virtual ~XQCollisionModel() = default;
  XQCollisionModel(const XQCollisionModel&) = delete;
  XQCollisionModel& operator=(const XQCollisionModel&) = delete;
};
