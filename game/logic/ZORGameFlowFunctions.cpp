// The game's script functions that steer the game as a whole: fades, movies
// and the logo layer, cut-scene bars, scenes and chapters, the end of the
// game, saving, the default floor surface, state-variable scopes, cut-scene
// preloading, the scripts' subtitle switch, the flashing icon and the
// camera.

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/core/QyNodePtr.h"
#include "game/app/ZORApplication.h"
#include "game/camera/ZORCameraManager.h"
#include "game/frontend/ZORFrontEndText.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/input/ZORInputController.h"
#include "game/input/ZORInputControllerPC.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/logic/ZORAnimCutsceneLoader.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

// One full turn divided by 360, about 0.01745, so 90 degrees become about 1.5708.
constexpr float kRadiansPerDegree = 6.2831855f / 360.0f;
// The movies' language codes, by language number.
constexpr const char* kLanguageCodes[] = {"en", "fr", "de", "es", "it"};
// Must stay equal to the number of codes above: MovieLanguage checks its result against it before
// that result is used as an index.
constexpr std::int32_t kLanguageCount = 5;
// The ambient-light runtime node, as the scripts' fade finds it.
constexpr const char* kAmbientLightNode = "QySgAmBXLiteNode";

// Null when there is no application, so the callers test the result before they use it.
ZORLogoManager* LogoManager() {
  ZORApplication* app = ZORApplication::Find();
  return app ? app->GetLogoManager() : nullptr;
}

// Also null when the installed camera manager is of another type.
ZORCameraManager* CameraManager() {
  return dynamic_cast<ZORCameraManager*>(XQApplicationForChaptersForSets::FindCameraManager());
}

// The logic object a name parameter stands for (aliases resolved), or null.
XQLogicObject* FindNamedObject(XQLogicObject* caller, const char* name) {
  // Starts as null, so a name that resolves to nothing skips the search and ends as id -1.
  const char* resolved = nullptr;
  caller->ResolveObjectName(name, resolved);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = core && resolved ? core->FindLogicObjectIdByName(resolved) : -1;
  // An id of 0 or more is possible only when the core exists, so this test also covers the use of
  // `core`.
  return id >= 0 ? core->GetLogicObjectById(static_cast<std::uint32_t>(id)) : nullptr;
}

// Replaces whatever was lined up: the list is emptied, the one movie added and playback started.
// The order matters, since clearing later would drop the new movie too.
void PlayMovie(const char* name) {
  ZORLogoManager* movies = LogoManager();
  if (!movies) return;
  movies->ClearVideos();
  movies->AddVideo(name, 0.0f, false);
  movies->Start();
}

// The language of the movies: the one chosen in the text options, else the
// platform's; a number outside the codes counts as none chosen.
std::int32_t MovieLanguage() {
  std::int32_t language = ZORFrontEndText::GetChosenLanguage();
  if (language < 0 || language >= kLanguageCount) {
    const XQPlatform* platform = XQPlatform::GetPlatform();
    language = platform ? platform->GetLanguage() : 0;
  }
  // The platform's number needs the same check as the chosen one. If neither is within 0 to 4 the
  // result is 0, "en", so the caller can index the codes without a test of its own.
  return language >= 0 && language < kLanguageCount ? language : 0;
}

}  // namespace

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int ZORLogicObject::a_fade(XQLogicObject* /*caller*/, XQExprCell* params) {
  // Scripts give the level in percent: 50 becomes 0.5. The same level and time go to the screen
  // and to the ambient light, which keeps the two in step.
  const float level = PARAM_FLOAT(0) / 100.0f;
  const float seconds = PARAM_FLOAT(1);
  if (ZORApplication* app = ZORApplication::Find()) app->StartFade(level, seconds);
  // The ambient light follows where the runtime is installed.
  if (QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find()) {
    // Holds the node while the fade is handed to it. When no node is found, the cast below gives
    // null and the light is left out.
    const QyNodePtr node = ambient->FindSgByName(kAmbientLightNode);
    if (auto* light = dynamic_cast<QySgAmBxLiteNode*>(node.Get())) light->FadeTo(level, seconds);
  }
  return 1;
}

int ZORLogicObject::a_play_movie(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  PlayMovie(PARAM_STR(0));
  return 1;
}

int ZORLogicObject::a_play_localised_movie(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // The name "intro" with language 2 becomes "intro.de".
  const std::string name = std::string(PARAM_STR(0)) + "." + kLanguageCodes[MovieLanguage()];
  PlayMovie(name.c_str());
  return 1;
}

int ZORLogicObject::a_stop_movie(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORLogoManager* movies = LogoManager()) movies->StopVideo(PARAM_FLOAT(0));
  return 1;
}

// Meant to be asked again until the frame is reached: 2 means still waiting, 1 means done. With
// 300 frames and a parameter of 25 it gives 2 up to frame 274 and 1 from frame 275. Without a
// movie, or after its end, it gives 1 at once, so a script cannot hang here.
int ZORLogicObject::a_wait_for_movie_frame(XQLogicObject* caller, XQExprCell* params) {
  const std::int64_t before = PARAM_INT(0);
  ZORLogoManager* movies = LogoManager();
  if (movies && !movies->IsFinished()) {
    std::int32_t frame = -1;
    std::int32_t count = -1;
    movies->GetVideoProgress(&frame, &count);
    // In 64 bits: the frames before the end may be any int.
    if ((before < 0 && before > count) || frame < count - before) return 2;
  }
  // Runs only when the wait is over, since the branch above returns first. For a caller of this
  // type the scene's start time is set to the present, so the time spent waiting does not count
  // towards it.
  if (caller->GetType() == 3) caller->SetSceneStartTime(XQLogic::GetLogicClock());
  return 1;
}

int ZORLogicObject::a_fade_logo_layer(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORApplication* app = ZORApplication::Find()) app->SetLogoLayerFade(PARAM_INT(0) != 0);
  return 1;
}

int ZORLogicObject::a_bring_in_cut_scene_bars(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORApplication* app = ZORApplication::Find()) app->BringInCutSceneBars(PARAM_INT(0) != 0);
  return 1;
}

int ZORLogicObject::a_bring_out_cut_scene_bars(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORApplication* app = ZORApplication::Find()) app->BringOutCutSceneBars(PARAM_INT(0) != 0);
  return 1;
}

// Gives 2 while nothing has happened and 1 on the release of a mouse button or the press of a key.
int ZORLogicObject::a_wait_for_click_or_key(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  ZORInputController* input = nullptr;
  if (ZORApplication* app = ZORApplication::Find()) {
    input = app->GetInputController();
  } else if (ZORLogic* logic = GetZORLogic()) {
    input = logic->GetInputController();
  }
  // Without a controller no input can be seen, so the script stays waiting.
  if (!input) return 2;
  if (const ZORMouseController* mouse = input->GetMouseController()) {
    // A click counts on release: the button is up now and was down before. One that was already
    // held when the wait began does not end it until it is let go.
    if ((!mouse->IsLeftDown() && mouse->WasLeftDown()) || (!mouse->IsRightDown() && mouse->WasRightDown()))
      return 1;
  }
  return input->GetFirstPressedKey() != ZORInputController::kNoKey ? 1 : 2;
}

int ZORLogicObject::a_force_subtitles(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORLogic* logic = GetZORLogic()) logic->SetSubtitlesForced(PARAM_INT(0) != 0);
  return 1;
}

int ZORLogicObject::a_set_flashing_icon_enabled(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORFlashingIcon* icon = ZORFlashingIcon::Find()) icon->SetEnabled(PARAM_INT(0) != 0);
  return 1;
}

int ZORLogicObject::a_start_scene(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  ZORLogicCore* core = GetZORLogicCore();
  XQSceneManager* scenes = core ? core->GetSceneManager() : nullptr;
  // A missing scene manager is treated like a scene that did not start: in both cases the player's
  // script event is reset. After a successful start it is left alone.
  if (!scenes || scenes->StartScene(PARAM_STR(0)) == 0) ZORPlayerScriptEvent::Instance().Reset(1);
  return 1;
}

int ZORLogicObject::a_start_chapter(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  CHECK_PARAM_STR(2);
  GetZORLogic()->StartChapter(PARAM_STR(0), PARAM_STR(1), PARAM_STR(2));
  return 1;
}

int ZORLogicObject::a_end_game(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  GetZORLogic()->EndGame();
  return 1;
}

int ZORLogicObject::a_set_save_enabled(XQLogicObject* caller, XQExprCell* params) {
  ZORLogic* logic = GetZORLogic();
  // Read before the switch below, so the script receives the state from before this call and not
  // the one it is setting.
  XQSetFunctionResult(caller, logic->IsSaveAllowed() ? 1 : 0);
  logic->SetSaveEnabled(PARAM_INT(0) != 0);
  return 1;
}

int ZORLogicObject::a_memory_save(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  GetZORLogic()->RequestMemorySave();
  return 1;
}

int ZORLogicObject::a_memory_restore(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  ZORLogic* logic = GetZORLogic();
  if (!logic->HasMemorySave())
    XQFatalError(__FILE__, __LINE__, "%s", "a_memory_restore: there is no memory save.");
  // Asked for even after the report: the restore refuses a missing image.
  logic->RequestMemoryRestore();
  return 1;
}

int ZORLogicObject::a_memory_discard(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  GetZORLogic()->DiscardMemorySave();
  return 1;
}

int ZORLogicObject::a_set_default_floor_surface(XQLogicObject* /*caller*/, XQExprCell* params) {
  // A global value, so it holds for later users whichever object's script set it, until the next
  // call.
  g_defaultFloorSurfaceType = PARAM_INT(0);
  return 1;
}

int ZORLogicObject::a_remove_scope(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  GetStateVars()->RemoveScope(PARAM_STR(0));
  return 1;
}

// Goes from the object's name to the object, from the tag to its animation file, and from there to
// the loader. A step that finds nothing ends the call without a report.
int ZORLogicObject::a_preload_cutscene_animation(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  XQLogicObject* object = FindNamedObject(caller, PARAM_STR(0));
  ZORLogicCore* core = GetZORLogicCore();
  if (!object || !core) return 1;
  const char* file = core->FindAnimationFileForTag(object, PARAM_STR(1));
  // Must come before the line below, because a std::string cannot be built from a null pointer.
  // For a file "walk" the loader is asked for "walk.QPC".
  if (!file) return 1;
  const std::string name = std::string(file) + ".QPC";
  ZORAnimCutsceneLoader::Instance().Preload(caller, name.c_str());
  return 1;
}

int ZORLogicObject::a_set_camera_target_object(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // The result is null for an unknown name and also for an object of another type; both leave the
  // camera as it was.
  auto* lob = dynamic_cast<XQLogicForChaptersForSetsObject*>(FindNamedObject(caller, PARAM_STR(0)));
  XQ_ASSERT(lob);
  if (!lob) return 1;
  if (ZORCameraManager* camera = CameraManager()) {
    camera->SetTargetObject(lob);
    // Goes back to bone 0, so that a bone chosen for the previous target does not carry over. A
    // script that wants another bone must call a_set_camera_target_bone after this function, not
    // before.
    camera->SetTargetBone(0);
  }
  return 1;
}

int ZORLogicObject::a_set_camera_target_bone(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (ZORCameraManager* camera = CameraManager())
    camera->SetTargetBone(static_cast<std::uint32_t>(PARAM_INT(0)));
  return 1;
}

// Puts the eye at a bone and the target at a given distance from it. The direction comes from two
// script angles and is then turned along with the bone.
int ZORLogicObject::a_set_camera_on_bone(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  XQLogicObject* ptrLOB = FindNamedObject(caller, PARAM_STR(0));
  XQ_ASSERT(ptrLOB);
  if (!ptrLOB) return 1;
  // An object without a position or a model has no bone to stand at.
  auto* placed = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(ptrLOB->GetTypedObject());
  XQModel* model = placed ? placed->GetModel() : nullptr;
  if (!model) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "a_set_camera_on_bone: model");
    return 1;
  }
  const std::int32_t bone = model->FindBone(PARAM_INT(1));
  XQMatrix4 world;
  XQMatrix4 animator;
  // Both matrix calls take the index that FindBone returned, not the number from the script.
  model->GetBoneTransform(bone, world);
  model->GetBoneModelMatrix(bone, animator);
  // Copied before the next line clears the position, which would otherwise be lost.
  const XQVector3 eye = world.pos;
  world.pos = XQVector3(0.0f, 0.0f, 0.0f);
  // With both positions at zero, the inverse and the product below carry no shift, only the
  // turning part.
  animator.pos = XQVector3(0.0f, 0.0f, 0.0f);
  animator.InvertAffine();
  XQMatrix4 turn;
  // The turn that leads from the bone's model matrix to its world matrix. If the two have the same
  // axes it changes nothing, and the script's angles apply as given.
  animator.Multiply(world, turn);
  XQMatrix4 look;
  // The angles come in degrees and are swapped on the way: parameter 3 goes first and parameter 2
  // second.
  look.SetFromEuler(XQEuler(PARAM_FLOAT(3) * kRadiansPerDegree, PARAM_FLOAT(2) * kRadiansPerDegree, 0.0f));
  // A point straight ahead on the z axis; with both angles at 0 and a distance of 10 it stays (0,
  // 0, 10) after the first turn.
  XQVector3 along(0.0f, 0.0f, PARAM_FLOAT(4));
  look.TransformPoints(&along, &along, 1);
  // Has to follow the script's own angles: they are meant relative to the bone, and turning in the
  // other order would give another direction.
  turn.TransformPoints(&along, &along, 1);
  // Turning leaves the distance from the origin as the script gave it, so adding the eye makes it
  // the distance from the eye: (1, 2, 3) and (0, 0, 10) give (1, 2, 13).
  const XQVector3 target(eye.x + along.x, eye.y + along.y, eye.z + along.z);
  if (ZORCameraManager* camera = CameraManager()) {
    // Lets go of a target object set earlier before the fixed eye and target points are handed
    // over.
    camera->ClearTarget();
    camera->SetScriptedCamera(target, eye, PARAM_FLOAT(5));
  }
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
