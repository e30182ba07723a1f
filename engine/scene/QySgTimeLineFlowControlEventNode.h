#pragma once
// The runtime flow-control event: sends its timeline back to the start of
// its window.

#include <cstdint>

#include "engine/core/QySgNode.h"

class QyAttributeList;

/// A flow-control event under a timeline. Each update, with t its parent's
/// time and the window of its definition (`QyDefTimeLineFlowControlEventNode`):
/// entering the window (Start < t < Start + Duration) marks it inside;
/// leaving it in either direction clears the mark and then, while
/// CurrentCount < the limit (compared unsigned; the limit is the node's
/// LoopedCount, or the definition's when the node's is -1), counts one loop
/// and sets the parent's local time to Start; otherwise, with
/// AutoLoopCountReset set in the node's flag word, CurrentCount returns to
/// 0. Without a definition or a parent it does nothing. Main thread only.
class QySgTimeLineFlowControlEventNode : public QySgNode {
 public:
  QySgTimeLineFlowControlEventNode();

  /// The icon; the heading "Current State", "CurrentCount"; the heading
  /// "Flow Control Override", "Looped", "AutoLoopCountReset", "LoopedCount",
  /// "m_uiFlags".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgTimeLineFlowControlEventNode);

  int PostCreate() override { return 1; }
  /// Outside the window, no loops counted; 1.
  int Reset() override;
  /// The window test above.
  void Update() override;

  std::uint32_t GetFlags() const { return m_uiFlags; }
  void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
  std::int32_t GetLoopedCount() const { return m_iLoopedCount; }
  void SetLoopedCount(std::int32_t count) { m_iLoopedCount = count; }
  std::uint32_t GetInside() const { return m_uiInside; }
  std::uint32_t GetCurrentCount() const { return m_uiCurrentCount; }

 private:
  std::uint32_t m_uiFlags = 2;
  std::int32_t m_iLoopedCount = -1;
  std::uint32_t m_uiInside = 0;
  std::uint32_t m_uiCurrentCount = 0;
};
