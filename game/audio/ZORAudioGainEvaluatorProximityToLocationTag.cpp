/*
 * Gives the proximity gain a fixed target: the position of a location tag, copied when the tag is
 * chosen. A tag is found either by name, where failure is fatal, or by the hash in a record, where
 * failure is returned to the caller. Both ways need a loaded set and store the tag's own full
 * name, from which the record's hash, the comparisons and the debug label are made.
 */
#include "game/audio/ZORAudioGainEvaluatorProximityToLocationTag.h"

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/audio/XQAudioGainEvaluatorRecord.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQStringFunctions.h"

namespace {

constexpr const char* kTagPrefix = "LOCT_";
constexpr std::size_t kTagPrefixLength = 5;

// The game's core while its set is loaded, else none.
ZORLogicCore* CoreWithSet() {
  ZORLogic* logic = ZORAudioGainEvaluator::GetLogic();
  // The object manager is asked first, so a missing set looks to callers just like a missing core.
  if (!logic || !logic->GetObjectManager()->HasSetData()) return nullptr;
  return logic->GetZORCore();
}

}  // namespace

ZORAudioGainEvaluatorProximityToLocationTag::ZORAudioGainEvaluatorProximityToLocationTag()
    : ZORAudioGainEvaluatorProximityTo(ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOCATION_TAG) {}

void ZORAudioGainEvaluatorProximityToLocationTag::WriteParameters(XQAudioGainEvaluatorRecord& record) {
  // The hash covers the whole name, prefix included, and `ReadParameters` looks it up in that
  // form.
  WriteProximity(record, XQHashStr::Hash(m_tagName.c_str()));
}

bool ZORAudioGainEvaluatorProximityToLocationTag::ReadParameters(const XQAudioGainEvaluatorRecord& record) {
  if (!ReadProximity(record)) return false;
  std::uint32_t hash = 0;
  record.GetNameHash(hash);
  // By now the gain, radius and width have been replaced; a false return from here leaves the old
  // tag and target beside them.
  return SetLocationTagByHash(hash);
}

bool ZORAudioGainEvaluatorProximityToLocationTag::RefersTo(const char* name) {
  // The name is empty until a tag is chosen, and skipping five characters would then run past its
  // end. For "LOCT_door" the comparison starts at "door".
  if (!name || m_tagName.size() < kTagPrefixLength) return false;
  return XQStringsEqualNoCase(m_tagName.c_str() + kTagPrefixLength, name);
}

bool ZORAudioGainEvaluatorProximityToLocationTag::IsOfType(XQAudioGainEvaluator* other) {
  auto* tag = dynamic_cast<ZORAudioGainEvaluatorProximityToLocationTag*>(other);
  return tag && XQStringsEqualNoCase(tag->m_tagName.c_str(), m_tagName.c_str());
}

void ZORAudioGainEvaluatorProximityToLocationTag::DebugDraw(XQRendererQy* renderer, std::uint32_t colour,
                                                            std::int32_t layer) {
  DrawProximity(renderer, colour, layer, m_tagName.c_str());
}

void ZORAudioGainEvaluatorProximityToLocationTag::SetLocationTag(const char* name) {
  char tagName[256];
  XQFormat(tagName, sizeof tagName, "%s%s", kTagPrefix, name);
  XQLocationTag tag;
  ZORLogicCore* core = CoreWithSet();
  if (!core || !core->FindLocationTag(tagName, tag)) {
    XQFatalError(__FILE__, __LINE__, "Couldn't Find Location Tag %s", name ? name : "");
    // If the fatal report returns, the former tag and target stay in use.
    return;
  }
  m_tagName = tag.m_name;
  SetTarget(tag.m_position);
}

bool ZORAudioGainEvaluatorProximityToLocationTag::SetLocationTagByHash(std::uint32_t hash) {
  ZORLogicCore* core = CoreWithSet();
  // A missing core is folded into -1, so one test covers no logic, no set and no such tag, and
  // `core` is known to be non-null below it.
  const std::int32_t index = core ? core->FindLocationTagByHash(hash) : -1;
  if (index < 0) return false;
  XQLocationTag tag;
  tag.Set(*core->GetCurrentSet(), static_cast<std::uint32_t>(index));
  m_tagName = tag.m_name;
  SetTarget(tag.m_position);
  return true;
}
