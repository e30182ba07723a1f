/*
 * Resolves music names against state variables and copies the results into plain track records.
 * JOVMusicReadList walks the tags of one list and calls JOVMusicFindTrack for each, then adds the
 * attenuation, which the catalogue does not hold. A list is taken whole or not at all: a failure
 * leaves the output vector empty.
 */
#include "game/audio/JOVMusic.h"

#include <algorithm>

#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// An array variable of the type, or none.
XQNamedDataValue* ArrayOf(XQStateVariables* vars, const char* object, const char* name, std::int32_t type) {
  XQNamedDataValue* value = vars ? vars->GetVariable(object, name, XQ_NDT_NO_TYPE_SET) : nullptr;
  // A single value of the right type is turned down as well, because the callers index the result.
  if (!value || value->GetType() != type || value->GetNumElements() == XQNDS_NOT_AN_ARRAY) return nullptr;
  return value;
}

}  // namespace

bool JOVMusicFindTrack(const char* name, JOVMusicTrack& out) {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  const XQNamedDataValue* names = ArrayOf(vars, "music", "music_tags", XQ_NDT_STRING);
  const XQNamedDataValue* filenames = ArrayOf(vars, "music", "music_filenames", XQ_NDT_STRING);
  const XQNamedDataValue* numLayers = ArrayOf(vars, "music", "music_num_layers", XQ_NDT_INTEGER);
  XQ_ASSERT(names);
  XQ_ASSERT(filenames);
  XQ_ASSERT(numLayers);
  // Also covers a null name, which the asserts do not look at.
  if (!names || !filenames || !numLayers || !name) return false;
  // The three arrays are parallel: an index is used only where all reach.
  const std::int32_t count =
      std::min({names->GetNumElements(), filenames->GetNumElements(), numLayers->GetNumElements()});
  // With lengths 3, 3 and 1 the count is 1, so a tag at index 1 is not found even though its name
  // is present.
  for (std::int32_t i = 0; i < count; ++i) {
    const char* tag = names->GetString(i);
    if (!tag || !XQStringsEqualNoCase(tag, name)) continue;
    const char* file = filenames->GetString(i);
    // Keeps the caller's spelling, not the catalogue's: asking for "BELLS" gives "BELLS" even if
    // the tag is in lower case. The attenuation is left as it was.
    out.name = name;
    out.fileName = file ? file : "";
    out.layers = numLayers->GetInteger(i);
    return true;
  }
  return false;
}

bool JOVMusicReadList(const char* listName, std::vector<JOVMusicTrack>& out) {
  out.clear();
  char object[256];
  XQFormat(object, sizeof object, "aml_%s", listName);
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  XQNamedDataValue* tags = vars ? vars->GetVariable(object, "tags", XQ_NDT_NO_TYPE_SET) : nullptr;
  // A list without tags counts as absent and fails quietly; from here on a defect in the list is
  // fatal.
  if (!tags) return false;
  XQNamedDataValue* attenuations = vars->GetVariable(object, "attenuations", XQ_NDT_NO_TYPE_SET);
  if (!attenuations) {
    XQFatalError(__FILE__, __LINE__, "bad music list \"%s\". (attenuations?)", listName);
    return false;
  }
  const std::int32_t count = tags->GetNumElements();
  // The array test is needed beside the length comparison, since two single values would report
  // equal counts. It also keeps that marker out of the reserve and the loop below.
  if (tags->GetType() != XQ_NDT_STRING || attenuations->GetType() != XQ_NDT_FLOAT ||
      count == XQNDS_NOT_AN_ARRAY || attenuations->GetNumElements() != count) {
    XQFatalError(__FILE__, __LINE__, "bad music list \"%s\". (types mismatched)", listName);
    return false;
  }
  out.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const char* tag = tags->GetString(i);
    JOVMusicTrack track;
    if (!JOVMusicFindTrack(tag, track)) {
      XQFatalError(__FILE__, __LINE__, "invalid music track \"%s\" in list \"%s\".", tag ? tag : "",
                   listName);
      // Drops the tracks already added, so a bad third tag does not leave the first two behind.
      out.clear();
      return false;
    }
    track.attenuation = attenuations->GetFloat(i);
    out.push_back(std::move(track));
  }
  return true;
}
