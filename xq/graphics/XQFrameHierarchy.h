#pragma once
// A set of frames owned together, such as the bones of a model.

#include <cstdint>
#include <memory>
#include <vector>

#include "xq/graphics/XQFrame.h"

/// Owns its frames; the first one added is the hierarchy's root. Deleting
/// the hierarchy takes the root from its parent, detaches from every frame
/// the children that the hierarchy does not hold (so frames outside outlive
/// it as roots), then deletes its frames in the order they were added. Main
/// thread only.
class XQFrameHierarchy {
 public:
  XQFrameHierarchy() = default;
  virtual ~XQFrameHierarchy();
  XQFrameHierarchy(const XQFrameHierarchy&) = delete;
  XQFrameHierarchy& operator=(const XQFrameHierarchy&) = delete;

  /// Takes ownership of `frame` and appends it.
  void Add(std::unique_ptr<XQFrame> frame) { m_frames.push_back(std::move(frame)); }
  std::int32_t GetCount() const { return static_cast<std::int32_t>(m_frames.size()); }
  XQFrame* GetFrame(std::int32_t index) const { return m_frames[static_cast<std::size_t>(index)].get(); }
  /// Whether `frame` is one of the hierarchy's frames.
  bool Contains(const XQFrame* frame) const;

 private:
  std::vector<std::unique_ptr<XQFrame>> m_frames;
};
