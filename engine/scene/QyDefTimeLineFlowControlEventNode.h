#pragma once
// The definition of a flow-control event: loops its timeline back.

#include <cstdint>

#include "engine/scene/QyDefTimeLineEventNodeBase.h"

class QyAttributeList;

/// Bits of a flow-control event's flag word (`m_uiFlags`).
enum : std::uint32_t {
  /// "Looped": stored and shown; nothing reads it.
  QY_FLOWCONTROL_LOOPED = 0x1,
  /// "AutoLoopCountReset": the loop count returns to 0 when the loops are
  /// used up.
  QY_FLOWCONTROL_AUTO_LOOP_COUNT_RESET = 0x2,
};

/// Appends the loop settings both flow-control classes show: "Looped" and
/// "AutoLoopCountReset" (bits 0 and 1 of `flags`, type 0x10404),
/// "LoopedCount" (an integer) and "m_uiFlags" (the raw word, type 0x20004).
void QyAddFlowControlAttributes(QyAttributeList* attributes, std::uint32_t* flags, std::int32_t* loopedCount);

/// A flow-control event definition: a window (its base) and the loop
/// settings its instances (`QySgTimeLineFlowControlEventNode`) copy: the
/// flag word (AutoLoopCountReset set by default) and LoopedCount, the number
/// of loops (-1 by default: as unsigned, 4,294,967,295). Main thread only.
class QyDefTimeLineFlowControlEventNode : public QyDefTimeLineEventNodeBase {
 public:
  QyDefTimeLineFlowControlEventNode();

  /// The icon, the heading "Flow Control", "Looped", "AutoLoopCountReset",
  /// "LoopedCount" and "m_uiFlags".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefTimeLineFlowControlEventNode);

  int PostCreate() override { return 1; }
  /// A `QySgTimeLineFlowControlEventNode`: the common instancing, the
  /// ActiveRender flag cleared, the flag word and LoopedCount copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  std::uint32_t GetFlags() const { return m_uiFlags; }
  void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
  std::int32_t GetLoopedCount() const { return m_iLoopedCount; }
  void SetLoopedCount(std::int32_t count) { m_iLoopedCount = count; }

 private:
  std::uint32_t m_uiFlags = QY_FLOWCONTROL_AUTO_LOOP_COUNT_RESET;
  std::int32_t m_iLoopedCount = -1;
};
