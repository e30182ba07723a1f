// The game core's chapter and set change, over a core whose framework steps
// (section, chapter, set and model loading) are recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/frontend/ZORCityMap.h"
#include "game/frontend/ZORManuscript.h"
#include "game/input/ZORInputController.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInteractable.h"
#include "game/logic/ZORLogicCore.h"
#include "gui/Layer.h"
#include "tests/support/AreaWorld.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQNewChapterOrSetScriptEvent.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQAllocationContext.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// Records the framework's steps in the logic's list of calls.
class RecordingChangeCore : public GameLogicWorldCore {
 public:
  using GameLogicWorldCore::GameLogicWorldCore;
  // The game's own change, not the world's recording of it.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call)
  void ChangeChapterOrSet(std::int32_t mode) override { ZORLogicCore::ChangeChapterOrSet(mode); }
  // Only the call is recorded: the base is not run, so no section data is read. The name must not
  // be null, because it is joined to a std::string.
  void LoadSection(const char* sectionName) override { Log(std::string("LoadSection ") + sectionName); }
  void StartChapter(const char* chapterName, std::int32_t mode) override {
    Log(std::string("StartChapter ") + chapterName + " " + std::to_string(mode));
  }
  // Unlike the other recorded steps, this one takes a null name and logs it as "none", since
  // building a std::string from null is undefined.
  void EnterSet(const char* setName) override {
    Log(std::string("EnterSet ") + (setName ? setName : "none"));
  }
  void LoadModelsAndPositionObjects(const char* setName) override {
    Log(std::string("LoadModels ") + setName);
  }
  void ResetMusicAndSpeech() override { Log("ResetMusicAndSpeech"); }

 protected:
  // Stands in for the framework's load, so a change run in these tests does not load the set's
  // data through this step. A test that needs a loaded set calls the framework's `ChangeSet` with
  // a name itself.
  void ChangeSetData(const char* setName) override { Log(std::string("ChangeSetData ") + setName); }
  void DisableNamedNode(const char* nodeName) override { Log(std::string("Disable ") + nodeName); }
  // The game-side steps are recorded and carried out.
  void FlushRendering() override {
    // The entry is added before the base step runs, so `calls` lists the steps in the order they
    // begin, and a step that stops with a fatal error is already in the list. The overrides below
    // do the same.
    Log("FlushRendering");
    ZORLogicCore::FlushRendering();
  }
  void SnapBirdsToInterestingPositions() override {
    Log("SnapBirds");
    ZORLogicCore::SnapBirdsToInterestingPositions();
  }
  void ReleaseModelInstances() override {
    Log("ReleaseModelInstances");
    ZORLogicCore::ReleaseModelInstances();
  }
  void DetachCameraArea() override {
    Log("DetachCameraArea");
    ZORLogicCore::DetachCameraArea();
  }
  void CancelRoutes() override {
    Log("CancelRoutes");
    ZORLogicCore::CancelRoutes();
  }
  void ResetInteractMapAndScreens() override {
    Log("ResetInteractMapAndScreens");
    ZORLogicCore::ResetInteractMapAndScreens();
  }
  void ResetPdaAndPlayerEvent() override {
    Log("ResetPdaAndPlayerEvent");
    ZORLogicCore::ResetPdaAndPlayerEvent();
  }
  void FadeToBlack() override {
    Log("FadeToBlack");
    ZORLogicCore::FadeToBlack();
  }
  void ResumeInterface() override {
    Log("ResumeInterface");
    ZORLogicCore::ResumeInterface();
  }
  void FadeInCueSystems() override {
    Log("FadeInCueSystems");
    ZORLogicCore::FadeInCueSystems();
  }
  void RefreshObjectPlacements() override {
    Log("RefreshObjectPlacements");
    ZORLogicCore::RefreshObjectPlacements();
  }
  void SetPlayerWalking() override {
    Log("SetPlayerWalking");
    ZORLogicCore::SetPlayerWalking();
  }
  void LockInputAfterChange() override {
    Log("LockInputAfterChange");
    ZORLogicCore::LockInputAfterChange();
  }

 private:
  // The list belongs to the logic module, not to the core, so the core's steps and the module's
  // own entries such as "loading start" share one order. The cast is unchecked: the core must
  // belong to a GameLogicWorldLogic, as the one made by `ChangeLogic::CreateCore` does.
  void Log(const std::string& text) {
    static_cast<GameLogicWorldLogic*>(GetLogicModule())->calls.push_back(text);
  }
};

// A logic module whose core records the change's steps, and whose city map and manuscript can be
// rebuilt over a test's own GUI.
class ChangeLogic : public GameLogicWorldLogic {
 public:
  using GameLogicWorldLogic::GameLogicWorldLogic;
  // The city map and the manuscript play on the layers of `gui`.
  void UseScreensOn(Gui::Gui* gui) {
    // Assigning destroys the earlier screen, so pointers from an earlier `GetCityMap` or
    // `GetManuscript` dangle after this call. With a null `gui` the new screens hold no GUI, which
    // is how a test lets go of one that is about to be destroyed.
    m_ptrCityMap = std::make_unique<ZORCityMap>(this, gui);
    m_ptrManuscript = std::make_unique<ZORManuscript>(this, gui);
  }

 protected:
  XQLogicCore* CreateCore() override { return new RecordingChangeCore(this); }
};

// Holds a logic module with just enough state variables for a change to run. The tests push the
// three names, call `ChangeSet` and compare `logic.calls` or the state left behind.
class ZORLogicCoreChangeSetTest : public ::testing::Test {
 protected:
  ZORLogicCoreChangeSetTest() {
    // Has to come before the first `Core()` below, which dereferences the module's core pointer
    // without a check.
    logic.Init();
    logic.SetInputController(&input);
    // The flag starts as FALSE, so finding it TRUE after a change shows that the
    // new-chapter-or-set event fired.
    const std::string text = GameObjectBlock("global", "\tB:\tis_new_chapter_or_set = FALSE\r\n");
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store->TextRead(stream);
    XQStateVariables& vars = *Core().GetStateVariables();
    // A store is added to the scope that is open at that moment, hence the open, add, close order.
    // `release()` gives the store away, so the fixture must not delete it.
    vars.OpenScope("globals", "globals");
    vars.AddDataStore(store.release());
    vars.CloseScope();
    // The chapter's animation definitions (none).
    vars.OpenScope(LM_SCOPENAME_ANIM_DEFINITIONS, LM_SCOPENAME_ANIM_DEFINITIONS);
    vars.AddDataStore(new XQNamedDataStore());
    vars.CloseScope();
  }
  // The change's event is the run's one instance: it is done before the
  // next test.
  ~ZORLogicCoreChangeSetTest() override { XQNewChapterOrSetScriptEvent::GetInstance().OnDone(); }
  ZORLogicCore& Core() { return *logic.GetZORCore(); }
  // The change takes the names from the end, so they are pushed section first and set last: for
  // "paris", "c2", "street" it takes "street", then "c2", then "paris".
  void Push(const char* section, const char* chapter, const char* set) {
    Core().PushForcedFunctionParameter(section);
    Core().PushForcedFunctionParameter(chapter);
    Core().PushForcedFunctionParameter(set);
  }

  // Declared first, so it is in place while the other members are built and until they have been
  // destroyed.
  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform platform;
  ScriptedSegmentObjects objects;
  ZORInputController input{std::make_unique<ZORMouseController>(1)};
  // Declared last because it keeps pointers to `objects` and `input`: members are destroyed in
  // reverse order, so the logic goes before what it points to.
  ChangeLogic logic{&objects};
};

TEST_F(ZORLogicCoreChangeSetTest, AFreshStartRunsTheStepsInOrderAndDisablesTheStartPlacesNode) {
  // Saving is switched off beforehand, so the check at the end proves that the change itself
  // switches it on again.
  logic.SetSaveEnabled(false);
  Push("newyork", "c1_start", "newyork_set1");
  Core().ChangeSet(2);
  // Comparing the whole list makes a missing, extra or moved step fail. No set was loaded before,
  // so the change counts as one to another set, and "CancelRoutes" and "FadeToBlack" appear; they
  // are absent when the loaded set is entered again. Input is locked only after "loading stop".
  EXPECT_EQ(logic.calls, (std::vector<std::string>{"loading start",
                                                   "FlushRendering",
                                                   "ReleaseModelInstances",
                                                   "DetachCameraArea",
                                                   "CancelRoutes",
                                                   "ResetInteractMapAndScreens",
                                                   "ResetPdaAndPlayerEvent",
                                                   "ResetMusicAndSpeech",
                                                   "LoadSection newyork",
                                                   "StartChapter c1_start 2",
                                                   "EnterSet newyork_set1",
                                                   "ChangeSetData newyork_set1",
                                                   "LoadModels newyork_set1",
                                                   "SnapBirds",
                                                   "FadeToBlack",
                                                   "Disable QY_LEVEL_bailbonds:0",
                                                   "ResumeInterface",
                                                   "FadeInCueSystems",
                                                   "RefreshObjectPlacements",
                                                   "SetPlayerWalking",
                                                   "loading stop",
                                                   "LockInputAfterChange"}));
  // A depth of zero means that each allocation context entered during the change was left again.
  EXPECT_EQ(XQAllocationContext::Get().GetDepth(), 0u);
  const char* section = nullptr;
  // `LoadSection` is only recorded here, so the alias must come from another step of the change.
  EXPECT_TRUE(Core().GetAliasManager()->ResolveName("section", section));
  EXPECT_STREQ(section, "newyork");
  // The change has used up the three pushed names; one left over would be taken by the next change
  // as its own.
  EXPECT_EQ(Core().GetNumForcedParameters(), 0u);
  EXPECT_TRUE(logic.IsSaveEnabled());
  // Another set: the new-chapter-or-set event fired.
  EXPECT_TRUE(Core().GetStateVariables()->GetBoolean("global", "is_new_chapter_or_set"));
}

TEST_F(ZORLogicCoreChangeSetTest, ARestoreFadesInAndKeepsTheStartPlacesNode) {
  logic.SetRestoring(true);
  const std::int32_t none = 0;
  // A restore reads the puzzle count from the header, so the key must exist. With a count of 0
  // there are no puzzle arrays to supply.
  logic.OpenSaveHeader().NewSingleValue("header", "num_box_puzzles", XQ_NDT_INTEGER, &none);
  // Start places are matched ignoring case, so these names do have a node. Its absence from the
  // calls is therefore due to the restore and not to a failed match.
  Push("NewYork", "C1_Start", "NEWYORK_SET1");
  Core().ChangeSet(2);
  // `rfind` with position 0 can match only at the start of the string, so this is a prefix test
  // that covers a "Disable" entry for whatever node.
  for (const std::string& call : logic.calls) EXPECT_EQ(call.rfind("Disable", 0), std::string::npos) << call;
  EXPECT_TRUE(logic.IsFadeInRequested());
  // The change ends the restore itself; the test never clears the flag.
  EXPECT_FALSE(logic.IsRestoring());
}

TEST_F(ZORLogicCoreChangeSetTest, OnlyModeOneDiscardsTheMemorySave) {
  const std::vector<std::uint8_t> none(32, 0);
  for (const std::int32_t mode : {1, 2}) {
    // Each round gets a fresh save, so the one discarded in mode 1 cannot decide the result of
    // mode 2.
    logic.SetMemorySave(
        std::make_unique<XQSaveGameImage>(none.data(), static_cast<std::uint32_t>(none.size())));
    Push("paris", "c2", "street");
    Core().ChangeSet(mode);
    EXPECT_EQ(logic.HasMemorySave(), mode != 1) << mode;
  }
}

TEST_F(ZORLogicCoreChangeSetTest, MissingNamesStopUnderTheLoadingScreen) {
  // Nothing has been pushed, so taking the first name, the set, already fails.
  EXPECT_EQ(QyFatalTextOf([&] { Core().ChangeSet(2); }),
            "Assert failure: (m_numforcedFunctionParameters > 0)");
  Core().PushForcedFunctionParameter("paris");
  Core().PushForcedFunctionParameter("");
  Core().PushForcedFunctionParameter("street");
  // "street" is taken first and passes, then the empty chapter name stops the change. The section
  // "paris" is not reached, so the text names `chapterName`.
  EXPECT_EQ(QyFatalTextOf([&] { Core().ChangeSet(2); }), "Assert failure: (strlen( chapterName ) > 0)");
}

TEST(ZORLogicCoreStartPlaceTest, OnlyTheTwoStartPlacesHaveANode) {
  // The second row differs in case and must still match. The fourth mixes the first place's
  // section with the second's chapter and set, so the three names must belong together. The fifth
  // adds one letter to a section, which rules out a prefix match.
  const struct {
    const char* section;
    const char* chapter;
    const char* set;
    const char* node;
  } cases[] = {
      {"newyork", "c1_start", "newyork_set1", "QY_LEVEL_bailbonds:0"},
      {"NY_MEAT_PACKING", "c1_meat_packing_start", "ny_meat_packing_set1", "QY_LEVEL_MPC:0"},
      {"newyork", "c1_start", "newyork_set2", nullptr},
      {"newyork", "c1_meat_packing_start", "ny_meat_packing_set1", nullptr},
      {"newyorkx", "c1_start", "newyork_set1", nullptr},
  };
  for (const auto& c : cases) {
    const char* node = ZORLogicCore::FindStartPlaceNode(c.section, c.chapter, c.set);
    // A null node is turned into an empty string for the comparison, since a std::string cannot be
    // built from null.
    EXPECT_EQ(node ? std::string(node) : "", c.node ? std::string(c.node) : "") << c.section << c.set;
  }
}

TEST_F(ZORLogicCoreChangeSetTest, TheLoadedSetAgainIsResetButNeitherClearedNorFaded) {
  // The set "street" is the loaded one (the set file itself does not
  // matter here: what its load reports is ignored).
  {
    // Inside these braces a reported fatal error returns instead of throwing, so the set's load
    // runs on to the point where its name is set.
    ScopedReturningReporter quiet;
    Core().ChangeSet("street");
  }
  // An ASSERT, because the rest of the test means nothing unless "street" counts as the loaded
  // set.
  ASSERT_EQ(Core().GetSetName(), "street");
  // The interface state the change resets: the city map open, the
  // manuscript closing, each with its layers on the screen.
  InterfaceGui gui{
      {"CITYMAP_Layer", "CITYMAP_text", "MANU_Root_Layer", "MANU_Text_Layer", "MANU_Exit_Layer"}};
  // Comes before the screens are used, since it replaces both objects.
  logic.UseScreensOn(&gui.Root());
  logic.GetCityMap()->ShowMap("city");
  logic.GetCityMap()->ShowText("harbour");
  logic.GetManuscript()->ShowManuscript("book");
  logic.GetManuscript()->ShowText("page");
  logic.GetManuscript()->Close();
  // The layers are made visible by hand, so finding them hidden later is the work of the change.
  for (const char* layer : {"CITYMAP_Layer", "CITYMAP_text", "MANU_Root_Layer", "MANU_Text_Layer"})
    gui.Layer(layer)->SetVisible(true);
  logic.GetCityMap()->SetShown(true);
  logic.GetManuscript()->SetShown(true);
  // One entry makes index 0 a valid selection, which the change must then drop to -1.
  logic.GetInteractMap()->AddInteractable(ZORInteractable{}, false);
  logic.GetInteractMap()->SetSelected(0);
  ZORCursorPick::Instance().SetPickResult(true, XQVector3(1.0f, 2.0f, 3.0f), 0x10000);
  const std::int32_t no = 0;
  // Loading "street" above may have touched the flag and the shared event. Both are put back, so a
  // flag still FALSE at the end means that this change fired nothing.
  Core().GetStateVariables()->SetValue("global", "is_new_chapter_or_set", XQ_NDT_BOOLEAN, &no,
                                       XQNDS_NOT_AN_ARRAY, nullptr, true);
  XQNewChapterOrSetScriptEvent::GetInstance().OnDone();
  Push("paris", "c2", "street");
  Core().ChangeSet(2);
  EXPECT_EQ(std::count(logic.calls.begin(), logic.calls.end(), "FadeToBlack"), 0);
  EXPECT_EQ(std::count(logic.calls.begin(), logic.calls.end(), "CancelRoutes"), 0)
      << "routes on the set go on";
  EXPECT_EQ(std::count(logic.calls.begin(), logic.calls.end(), "ResetInteractMapAndScreens"), 1);
  EXPECT_EQ(std::count(logic.calls.begin(), logic.calls.end(), "LoadModels street"), 1);
  EXPECT_FALSE(logic.GetCityMap()->IsShown());
  EXPECT_FALSE(logic.GetManuscript()->IsShown());
  // Nothing of either screen stays on the new set.
  for (const char* layer :
       {"CITYMAP_Layer", "CITYMAP_text", "MANU_Root_Layer", "MANU_Text_Layer", "MANU_Exit_Layer"}) {
    EXPECT_FALSE(gui.Layer(layer)->IsVisible()) << layer;
  }
  // The two screens have different types, so both pointers are cast to their common base to share
  // one list and one set of checks.
  for (ZORInteractableModelBase* screen : {static_cast<ZORInteractableModelBase*>(logic.GetCityMap()),
                                           static_cast<ZORInteractableModelBase*>(logic.GetManuscript())}) {
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(screen->GetState(), ZORInteractableModelBase::kClosed);
    EXPECT_EQ(screen->GetModel(), nullptr);
  }
  EXPECT_EQ(logic.GetInteractMap()->GetSelected(), -1);
  // The pick forgets what it found on the old set and asks afresh.
  EXPECT_FALSE(ZORCursorPick::Instance().IsComputed());
  XQVector3 point;
  std::uint32_t hitFlags = 0;
  EXPECT_FALSE(ZORCursorPick::Instance().Pick(point, hitFlags));
  // The same set again: not another set, so no new-chapter-or-set event.
  EXPECT_FALSE(Core().GetStateVariables()->GetBoolean("global", "is_new_chapter_or_set"));
  // The screens let go of the GUI before it goes.
  logic.UseScreensOn(nullptr);
}

TEST_F(ZORLogicCoreChangeSetTest, TheBirdsOfTheNewSetTakeTheirNearestInterestingPositions) {
  // Positions 1 and 2 share a centre; position 3 is disabled.
  ZORBirdManager& birds = objects.GetBirdManager();
  const float xs[] = {0.0f, 10.0f, 10.0f, 20.0f};
  for (std::int32_t i = 0; i < 4; ++i)
    birds.AddInterestingPosition(i, XQVector3(xs[i], 0.0f, 0.0f), 1.0f, 2.0f);
  // The disabled position stays the nearest one for a bird at 19, which shows that the snap does
  // not look at the enabled state.
  birds.SetInterestingPositionEnabled(false, 3);
  std::string text;
  for (const char* name : {"pigeon", "crow", "sparrow", "rat"})
    text += GameObjectBlock(name, "\tS:\tloading_name_model = \"bird\"\r\n" + BirdVariableLines());
  auto store = std::make_unique<XQNamedDataStore>();
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store->TextRead(stream);
  XQStateVariables& vars = *Core().GetStateVariables();
  vars.OpenScope("section", "section");
  vars.AddDataStore(store.release());
  vars.CloseScope();
  // The objects get the ids 10 to 13 in this order. The rat's type is not the bird type 0x70021,
  // so the snap must pass over it although it is parked like the first two birds.
  static_cast<GameLogicWorldCore&>(Core()).MakeObjects(
      {{"pigeon", 0x70021}, {"crow", 0x70021}, {"sparrow", 0x70021}, {"rat", 0xF0006}});
  // Gives null when the object's typed part is not a bird. The id itself must exist, because the
  // lookup's result is used unchecked.
  auto bird = [&](std::uint32_t id) {
    return dynamic_cast<ZORLogicObjectActorBird*>(Core().GetZORLogicObjectByID(id)->GetTypedObject());
  };
  // At 19 the pigeon is 1 from position 3 and 9 from positions 1 and 2. At 11 the crow is 1 from
  // both 1 and 2, so the tie goes to the lower index. The sparrow stands where the pigeon does and
  // would get 3 if it were wrongly included.
  const float at[] = {19.0f, 11.0f, 19.0f};
  for (std::uint32_t i = 0; i < 3; ++i) {
    ASSERT_NE(bird(10 + i), nullptr);
    XQMatrix4 place;
    place.pos = XQVector3(at[i], 0.0f, 0.0f);
    bird(10 + i)->GetGraphicObject()->SetLocalTransform(place, 1);
  }
  // The pigeon and the crow are parked for the new set, the sparrow not.
  Core().GetZORLogicObjectByID(10)->GetOwnerProcess()->SetStatus(RS_RUNNABLE);
  Core().GetZORLogicObjectByID(11)->GetOwnerProcess()->SetStatus(RS_RUNNABLE);
  Core().GetZORLogicObjectByID(13)->GetOwnerProcess()->SetStatus(RS_RUNNABLE);
  Push("paris", "c2", "street");
  Core().ChangeSet(2);
  EXPECT_EQ(bird(10)->GetCurrentInterestingPosition(), 3u);  // disabled, but nearest
  EXPECT_EQ(bird(11)->GetCurrentInterestingPosition(), 1u);  // the first of equals
  EXPECT_EQ(bird(12)->GetCurrentInterestingPosition(), 0u);  // not in the new set

  // Without interesting positions there is nowhere to snap to.
  const ZORBirdManager none;
  EXPECT_EQ(QyFatalTextOf([&] { bird(11)->SnapToNearestInterestingPosition(none); }),
            "Assert failure: (resultIndex>=0)");
  // The assertion stops the snap before anything is stored, so the crow keeps its earlier
  // position.
  EXPECT_EQ(bird(11)->GetCurrentInterestingPosition(), 1u);
}

// The camera leaves the old set's area as the set changes: when that area
// goes with its set, the camera and what hangs under it stay.
TEST_F(ZORLogicCoreChangeSetTest, TheCameraLeavesTheOldSetsAreaAndKeepsItsChildren) {
  AreaWorld scene;
  QySgAreaNode* hall = scene.Room("hall", -10.0f, 10.0f, {});
  scene.PlaceCamera(QyVector3(0.0f, 1.0f, 0.0f));
  // The change detaches the engine's current camera, so the scene's camera has to be that one.
  scene.cameras.SetDefaultCamera(scene.Camera());
  // Processing the scene is what puts the camera under the hall; the next line makes sure of it
  // before the change is tried.
  scene.Process();
  ASSERT_EQ(scene.Camera()->GetParent(), hall);
  // `held` keeps a reference to the lamp, so the raw pointer stays valid through the checks
  // whatever happens to the camera's children.
  QyNodePtr held(new QySgNode);
  auto* lamp = static_cast<QySgNode*>(held.Get());
  ASSERT_TRUE(scene.Camera()->AddChild(lamp));

  logic.SetSaveEnabled(false);
  Push("newyork", "c1_start", "newyork_set1");
  Core().ChangeSet(2);
  EXPECT_EQ(scene.Camera()->GetParent(), nullptr);
  EXPECT_EQ(scene.Camera()->GetArea(), nullptr);
  EXPECT_EQ(hall->GetFirstChild(), nullptr);
  // Plays the part of the old area going with its set; the camera must still have its lamp
  // afterwards.
  hall->Detach();
  EXPECT_EQ(scene.Camera()->GetFirstChild(), lamp);
  EXPECT_EQ(lamp->GetParent(), scene.Camera());
  // The camera manager lets go of the camera before the test's scene is torn down.
  scene.cameras.SetDefaultCamera(nullptr);
  lamp->Destroy(0);
}

}  // namespace
