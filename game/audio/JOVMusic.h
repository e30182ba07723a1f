#pragma once
// The readers of the music catalogue and of the background-music lists.

#include <cstdint>
#include <string>
#include <vector>

/// One track of a music list; the texts are copies.
struct JOVMusicTrack {
  std::string name;
  std::string fileName;
  std::int32_t layers = 0;
  /// dB.
  float attenuation = 0.0f;
};

/// The catalogue entry of `name` (state variables of the object "music":
/// "music_tags", "music_filenames", "music_num_layers", each asserted, as
/// "names", "filenames" and "numLayers"): the first tag equal to the name
/// without regard to case, searched only as far as all three arrays reach.
/// False when none matches.
bool JOVMusicFindTrack(const char* name, JOVMusicTrack& out);

/// The tracks of the list object "aml_" + `listName` ("tags" and
/// "attenuations"): false when it has no "tags"; fatal "bad music list "%s".
/// (attenuations?)" without attenuations, "bad music list "%s". (types
/// mismatched)" unless they are a text array and a float array of one
/// length, "invalid music track "%s" in list "%s"." for a tag the catalogue
/// lacks.
bool JOVMusicReadList(const char* listName, std::vector<JOVMusicTrack>& out);
