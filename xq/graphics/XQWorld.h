#pragma once
// The world object that the renderer binding owns.

class XQCamera;
class XQFrame;

/// The world of the renderer binding: the renderer passes frames and
/// cameras on to it and hands it each camera it destroys. Main thread only.
class XQWorld {
 public:
  XQWorld() = default;
  XQWorld(const XQWorld&) = delete;
  XQWorld& operator=(const XQWorld&) = delete;

  virtual void AddCamera(XQCamera* camera) = 0;
  /// Forgets `camera`, which is about to be destroyed.
  virtual void RemoveCamera(XQCamera* camera) = 0;
  virtual void AddFrame(XQFrame* frame) = 0;
  virtual void RemoveFrame(XQFrame* frame) = 0;
  virtual ~XQWorld() = default;
};
