#pragma once
// The world over the engine.

#include "xq/graphics/XQWorld.h"

class XQVector3;

/// A world that keeps nothing: the engine holds the scene, so the four
/// operations do nothing. Its bounds are offered when it is made and not
/// kept. Main thread only.
class XQWorldRW : public XQWorld {
 public:
  XQWorldRW(const XQVector3& /*boundsMin*/, const XQVector3& /*boundsMax*/) {}

  void AddCamera(XQCamera* /*camera*/) override {}
  void RemoveCamera(XQCamera* /*camera*/) override {}
  void AddFrame(XQFrame* /*frame*/) override {}
  void RemoveFrame(XQFrame* /*frame*/) override {}
};
