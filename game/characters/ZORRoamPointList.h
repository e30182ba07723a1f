#pragma once
// The roam points of a set.

#include <cstdint>

class XQSetImage;

/// The places of a set where characters may roam to, collected from its
/// location tags when the set is loaded. Which tags are roam points comes
/// with the game's characters; here the list knows its set.
class ZORRoamPointList {
 public:
  /// Collects the set's roam points.
  void CollectFromSet(const XQSetImage& set) { m_set = &set; }
  /// Forgets them.
  void Clear() { m_set = nullptr; }
  const XQSetImage* GetSet() const { return m_set; }

 private:
  const XQSetImage* m_set = nullptr;
};
