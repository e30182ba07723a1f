#pragma once
// A music layer gain by the player's distance from a logic object.

#include <string>

#include "game/audio/ZORAudioGainEvaluatorProximityTo.h"

class XQLogicObject;

/// Follows a logic object of the current chapter (not owned).
class ZORAudioGainEvaluatorProximityToLogicObject : public ZORAudioGainEvaluatorProximityTo {
 public:
  ZORAudioGainEvaluatorProximityToLogicObject();

  void WriteParameters(XQAudioGainEvaluatorRecord& record) override;
  /// The proximity record, then the logic object of its hash; false when the
  /// record's R or W is not finite or no object has the hash.
  bool ReadParameters(const XQAudioGainEvaluatorRecord& record) override;
  /// The object's name equals `name` (no case).
  bool RefersTo(const char* name) override;
  /// The same kind following an object of the same name.
  bool IsOfType(XQAudioGainEvaluator* other) override;
  void DebugDraw(XQRendererQy* renderer, std::uint32_t colour, std::int32_t layer) override;
  /// The target becomes the object's position (asserts "m_logicObject").
  void UpdateTarget() override;

  /// Follows the logic object of that name; fatal "Logic Object not found :
  /// %s" when there is none.
  void SetLogicObject(const char* name);
  XQLogicObject* GetLogicObject() const { return m_logicObject; }
  const std::string& GetObjectName() const { return m_objectName; }

 private:
  XQLogicObject* m_logicObject = nullptr;
  std::string m_objectName;
};
