/*
 * Builds a small playable section out of generated text and records what the logic does with it.
 * Load writes the object, script, variable and chapter texts into the core's file table, then has
 * the core load section and chapter from them as it would from real files. The loader and the
 * camera manager write each recorded request as a line of text, which tests can compare.
 */
#include "tests/support/SetsWorld.h"

#include <algorithm>
#include <cstdio>

#include "tests/support/FakeAnimation.h"
#include "tests/support/ScriptAssembler.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"

XQModel* RecordingLoaderQy::LoadModel(const char* file, const char* modelName, XQLogicObject* owner,
                                      const void*) {
  // A load without an owner has "-" in the third place; the texture directory is the one set at
  // the moment of the call.
  loads.push_back(std::string(file) + " " + modelName + " " + (owner ? owner->GetName() : "-") + " " +
                  GetTextureDirectory());
  return new FakeModel(false);
}

namespace {
// Gives the shortest usual form, so 2.0 is written "2" and 0.5 is "0.5", with at most six
// significant digits.
std::string Float(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}
}  // namespace

void RecordingCameraManagerForSets::SetNormalMode(float blendTime) {
  calls.push_back("SetNormalMode " + Float(blendTime));
  XQCameraManagerForSets::SetNormalMode(blendTime);
}

void RecordingCameraManagerForSets::SetCameraOverride(std::int32_t cameraOverride) {
  calls.push_back("SetCameraOverride " + std::to_string(cameraOverride));
  XQCameraManagerForSets::SetCameraOverride(cameraOverride);
}

std::int32_t RecordingCameraManagerForSets::StartCameraAnimation(const char* name,
                                                                 const XQCameraAnimationData* animData,
                                                                 float startTime) {
  calls.push_back(std::string("StartCameraAnimation ") + name + " " + Float(startTime));
  return XQCameraManagerForSets::StartCameraAnimation(name, animData, startTime);
}

void RecordingCameraManagerForSets::SetShake(float intensity, float time, float fadeIn, float fadeOut) {
  calls.push_back("SetShake " + Float(intensity) + " " + Float(time) + " " + Float(fadeIn) + " " +
                  Float(fadeOut));
  XQCameraManagerForSets::SetShake(intensity, time, fadeIn, fadeOut);
}

// The answer comes from the test's fields alone; the base is not asked and the elapsed time has no
// effect, so a test decides when an animation ends.
bool RecordingCameraManagerForSets::IsCameraAnimationFinished(float /*dt*/, float& overrun) {
  overrun = overrunToGive;
  return finished;
}

// Replaces the loader made by the base constructor. Files get the address of the name set, not a
// copy, so names added after construction count too.
SetsWorldPlatform::SetsWorldPlatform() {
  m_loader = std::make_unique<RecordingLoaderQy>();
  SetFileFactory([this] { return new ListedXQFile(&openable); });
}

// For the values a and b the header line says S[2] and the lines below it are numbered [0] and
// [1]. Values are quoted but not escaped, so they must not contain quotes.
std::string StringArrayText(const char* name, const std::vector<std::string>& values) {
  std::string text = "\tS[" + std::to_string(values.size()) + "]:\t" + name + "\r\n";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += "\t\t[" + std::to_string(i) + "] = \"" + values[i] + "\"\r\n";
  return text;
}

// The extra text goes on the end unchanged, so it has to consist of whole lines with their own
// tabs and line ends.
std::string PositionedObjectVariables(std::int32_t renderPriority, const std::string& more) {
  return "\tI:\trender_priority = " + std::to_string(renderPriority) +
         "\r\n\tI:\trender_mode = 0\r\n\tB:\tis_affected_by_shadow = TRUE\r\n\tB:\tcasts_shadow = FALSE\r\n"
         "\tB:\tis_visible = TRUE\r\n\tB:\tis_collisions_enabled = TRUE\r\n\tF:\tshadow_strength = "
         "0.500000\r\n"
         "\tF:\tshadow_radius = 2.000000\r\n\tB:\tis_position_valid = FALSE\r\n\tF:\tposition_x = "
         "0.000000\r\n"
         "\tF:\tposition_y = 0.000000\r\n\tF:\tposition_z = 0.000000\r\n\tF:\tpan = 0.000000\r\n\tF:\ttilt = "
         "0.000000\r\n\tF:\troll = 0.000000\r\n" +
         more;
}

void SetsWorld::Load(const std::vector<SetsWorldObject>& objects,
                     const std::vector<std::pair<std::string, std::vector<std::string>>>& activation,
                     const std::string& globals) {
  std::string objectList;
  std::string variables;
  std::string runList;
  std::vector<std::int32_t> types;
  for (const SetsWorldObject& o : objects) {
    objectList += ObjectBlockText(o.name, o.type);
    variables += BlockText(o.name, o.variables);
    runList += "\tB:\t" + o.name + " = TRUE\r\n";
    // Objects of the same type share one script, so each type is listed once: types 5, 5, 7 give
    // two script blocks.
    if (std::find(types.begin(), types.end(), o.type) == types.end()) types.push_back(o.type);
  }
  std::string lists;
  // Each set name becomes an array of the objects listed for it, all inside the one set_activation
  // block.
  for (const auto& [set, names] : activation) lists += StringArrayText(set.c_str(), names);
  variables += BlockText("set_activation", lists);
  // A native call: a running process waits in it.
  const std::vector<unsigned char> code = ScriptAssembler().Call(0x2016, 0).Finish();
  const std::vector<std::uint8_t> wait(code.begin(), code.end());
  std::string scripts;
  for (const std::int32_t type : types) {
    scripts += BlockText("type" + std::to_string(type),
                         "\tI:\tlob_type = " + std::to_string(type) + "\r\n" + CodeBlockText(wait));
  }
  // The whole table is filled before LoadSection and StartChapter, which read from it; the empty
  // entries stand for files that exist but hold nothing.
  core.files["paris/object_list.txt"] = objectList;
  core.files["paris/script_list.txt"] = scripts;
  core.files["translated/paris/scene_list.txt"] = "";
  core.files["translated/global/scene_list.txt"] = "";
  core.files["paris/section_variables.txt"] = variables;
  // The caller's values go into the paris_ch1_hall block, not the global one.
  core.files["global/global_variables.txt"] =
      BlockText("global", "\tB:\tis_new_chapter_or_set = FALSE\r\n") + BlockText("paris_ch1_hall", globals);
  core.files["global/global_event_script.txt"] = BlockText("event_manager", CodeBlockText(wait));
  core.files["global/music_definitions.txt"] = BlockText("music", "\tI:\ttracks = 2\r\n");
  core.files["global/sfx_list.txt"] = BlockText("sfx", "\tI:\tsounds = 3\r\n");
  core.files["paris/anim_definitions.txt"] = "";
  core.files["global/global_initialisation.txt"] = "";
  // The run list names every object as TRUE, and the chapter's event manager gets the same waiting
  // code as the scripts.
  core.files["paris/ch1.txt"] =
      BlockText("run_list", runList) + BlockText("event_manager", CodeBlockText(wait));
  core.LoadSection("paris");
  core.StartChapter("ch1", 3);
  // Relies on process ids following the object order from 10, so three objects have 10, 11 and 12.
  // It runs last because the processes exist only once the chapter has started.
  for (std::uint32_t i = 0; i < objects.size(); ++i) core.GetProcessById(10 + i)->SetStatus(RS_RUNNABLE);
}

// The id must be that of a sets-level positioned or plain object already loaded, since the cast
// result is used directly.
XQLogicForChaptersForSetsObject& SetsWorld::Object(std::uint32_t id) {
  return *dynamic_cast<XQLogicForChaptersForSetsObject*>(core.GetLogicObjectById(id));
}
