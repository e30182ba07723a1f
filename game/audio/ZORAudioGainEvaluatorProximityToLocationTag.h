#pragma once
// A music layer gain by the player's distance from a location tag.

#include <string>

#include "game/audio/ZORAudioGainEvaluatorProximityTo.h"

/// Follows a location tag of the current set ("LOCT_" + the tag's name).
class ZORAudioGainEvaluatorProximityToLocationTag : public ZORAudioGainEvaluatorProximityTo {
 public:
  ZORAudioGainEvaluatorProximityToLocationTag();

  void WriteParameters(XQAudioGainEvaluatorRecord& record) override;
  /// The proximity record, then the tag of its hash; false when the record's
  /// R or W is not finite or the current set has no such tag.
  bool ReadParameters(const XQAudioGainEvaluatorRecord& record) override;
  /// The stored name less "LOCT_" equals `name` (no case).
  bool RefersTo(const char* name) override;
  /// The same kind following the same tag.
  bool IsOfType(XQAudioGainEvaluator* other) override;
  void DebugDraw(XQRendererQy* renderer, std::uint32_t colour, std::int32_t layer) override;
  /// A tag does not move.
  void UpdateTarget() override {}

  /// Follows "LOCT_" + `name`; fatal "Couldn't Find Location Tag %s" when
  /// the current set has none.
  void SetLocationTag(const char* name);
  /// Follows the tag whose name hashes to `hash`; false when there is none.
  bool SetLocationTagByHash(std::uint32_t hash);
  const std::string& GetTagName() const { return m_tagName; }

 private:
  std::string m_tagName;
};
