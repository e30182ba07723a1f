/*
 * Tests the PDA as a whole: its fade, its requests, its layers, the model it is drawn on and the
 * screens it owns. Buttons reach it as signals to "PDA_CORE", and its video, play and ramp signals
 * are caught in a log so that their order can be compared. Much of what is asked of the PDA is
 * only stored and takes effect in UpdateFade, so tests often step the fade before they look. The
 * cursor pick and the list's unfilled flag are shared by the whole process and must be put back
 * after a test.
 */
#include "game/interface/ZORPDA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/frontend/ZORConnectListBox.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORPDA3DModel.h"
#include "game/interface/ZORPDABackground.h"
#include "game/interface/ZORPDADialogGeneral.h"
#include "game/interface/ZORPDAList.h"
#include "game/interface/ZORPDANotesEntry.h"
#include "game/interface/ZORPDANotesReader.h"
#include "game/interface/ZORPDAPhone.h"
#include "game/logic/ZORLogic.h"
#include "gui/EventManager.h"
#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/Slot.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/PdaWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQInstanceUserData.h"

namespace {

// Writes each message it gets into a shared log: "movie <command> <name>",
// "play", "ramp <value>".
template <typename M>
class LoggingSlot final : public Gui::Slot<M> {
 public:
  // Registers under the owner "Test" with the given slot name, which is the address the fixture
  // connects the PDA's signals to.
  LoggingSlot(Gui::EventManager* events, const char* name, std::vector<std::string>& log) : m_log(log) {
    this->Register(events, "Test", name);
  }
  void Invoke(M& message) override {
    // The branch is chosen at compile time, so a message type without a command or a name still
    // compiles.
    if constexpr (std::is_same_v<M, Gui::MessageMovie>) {
      m_log.push_back("movie " + std::to_string(message.command) + " " + message.name.c_str());
    } else if constexpr (std::is_same_v<M, Gui::MessageFloat>) {
      m_log.push_back("ramp " + std::to_string(message.value));
    } else {
      m_log.push_back("play");
    }
  }

 private:
  // A reference to the fixture's log, which must outlive the slot; one log for the three slots
  // keeps the order between different signals.
  std::vector<std::string>& m_log;
};

const std::vector<std::string> kPDALayers{
    "PDAL_Root_Layer",  "PDAL_Video_Layer", "PDA_MainMenu", "PDAL_Background",   "PDAL_Dialogs",
    "PDAL_D_Search",    "PDAL_D_OK",        "PDAL_D_YesNo", "PDAL_Connect_List", "PDAL_Standard_Notes",
    "PDAL_Image_Notes", "PDAL_Nav_Notes",   "PDAL_Phone"};

// The PDA of a game logic (whose platform gives the hand model) on a
// screen with its layers and its screens' layers, its model's package
// installed; the video, play and ramp signals logged.
class ZORPDATest : public ::testing::Test {
 protected:
  ZORPDATest() {
    auto loader = std::make_unique<PdaHandLoader>();
    // The raw pointer is taken before the loader is handed over, so that tests can count loads and
    // change what it delivers.
    hand = loader.get();
    w.Platform().SetLoader(std::move(loader));
    // Must come before the PDA is built, because its constructor already needs the model's
    // package.
    world.Install(ZORPDA3DModel::kPackagePath, PdaWorld::Package());
    pda = std::make_unique<ZORPDA>(&w.Logic(), &gui.Root());
    Gui::EventManager& events = gui.Root().GetEventManager();
    // The signals exist only once the PDA does, so they are connected last, and the log holds
    // nothing from the construction.
    EXPECT_TRUE(events.ConnectSignal("PDA_CORE", "ChangeVideoImage", "Test", "movie"));
    EXPECT_TRUE(events.ConnectSignal("PDA_CORE", "PlayMovie", "Test", "play"));
    EXPECT_TRUE(events.ConnectSignal("PDA_CORE", "StartSearchRamp", "Test", "ramp"));
  }
  ~ZORPDATest() override {
    // Both are global state: without this a ray or a filled list from one test would carry over
    // into the next.
    ZORCursorPick::Instance().ResetForTest();
    ZORPDA::ms_isListUnfilled = true;
  }

  // The GUI sends the PDA's slot `name`.
  void Press(const char* name) {
    Gui::Signal<Gui::MessageEmpty> button(&gui.Root().GetEventManager(), "Test", name);
    // The signal takes the slot's own name, so one string serves for both ends.
    ASSERT_TRUE(gui.Root().GetEventManager().ConnectSignal("Test", name, "PDA_CORE", name));
    button.EmitEmpty();
  }
  // The alphas of `frames` fade steps of `seconds`.
  std::vector<float> Fade(int frames, float seconds) {
    std::vector<float> alphas;
    // The alpha is noted after each step, so the first value is already one step into the fade.
    for (int i = 0; i < frames; ++i) {
      pda->UpdateFade(seconds);
      alphas.push_back(pda->GetAlpha());
    }
    return alphas;
  }
  bool Shown(const char* layer) { return gui.Layer(layer)->IsVisible(); }
  bool ModelShown() const {
    // Reads the entity's enabled flag: the model is switched on and off there and not through a
    // GUI layer.
    return (pda->GetModel()->GetEntity()->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
  }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{"", {}};
  PdaWorld world{false};
  // Not owned: the platform keeps the loader.
  PdaHandLoader* hand = nullptr;
  InterfaceGui gui{kPDALayers};
  // Declared before the slots that refer to it, so it is destroyed after them.
  std::vector<std::string> log;
  LoggingSlot<Gui::MessageMovie> movie{&gui.Root().GetEventManager(), "movie", log};
  LoggingSlot<Gui::MessageEmpty> play{&gui.Root().GetEventManager(), "play", log};
  LoggingSlot<Gui::MessageFloat> ramp{&gui.Root().GetEventManager(), "ramp", log};
  // Last, so that the PDA is destroyed before the GUI and the logic it was given.
  std::unique_ptr<ZORPDA> pda;
};

TEST_F(ZORPDATest, ItsLayersAreHiddenAndItsScreenIsDrawnIntoATextureOnTheModel) {
  for (const std::string& layer : kPDALayers) EXPECT_FALSE(Shown(layer.c_str())) << layer;
  ASSERT_NE(pda->GetRootLayer(), nullptr);
  EXPECT_NE(pda->GetRootLayer()->GetRenderTarget(), nullptr);
  ASSERT_NE(pda->GetModel(), nullptr);
  EXPECT_FALSE(ModelShown());
  EXPECT_FALSE(pda->IsOpen());
  EXPECT_TRUE(pda->HasSignal());
  // -1 stands for a PDA that is in no hand.
  EXPECT_EQ(pda->GetHandBone(), -1);
  for (const char* slot : {"ClosePDA", "OpenConnect", "OpenPhone", "OpenNotes", "GoMainMenu"})
    EXPECT_NE(gui.Root().GetEventManager().FindSlot("PDA_CORE", slot), nullptr) << slot;
}

TEST(ZORPDAScreenTest, EachMissingLayerIsFatal) {
  ScopedThrowingFatalReporter reporter;
  PdaWorld world;
  // With the package installed, the missing layer is the first thing to be reported.
  world.Install(ZORPDA3DModel::kPackagePath, PdaWorld::Package());
  const struct {
    std::vector<std::string> layers;
    const char* message;
  } cases[] = {
      {{"PDAL_Video_Layer", "PDA_MainMenu"}, "Assert failure: (m_pPDALayer)"},
      {{"PDAL_Root_Layer", "PDA_MainMenu"}, "Assert failure: (m_pVideoLayer)"},
      {{"PDAL_Root_Layer", "PDAL_Video_Layer"}, "Assert failure: (m_pMainMenu)"},
      {{"PDAL_Root_Layer", "PDAL_Video_Layer", "PDA_MainMenu"}, "Assert failure: (m_pSearchLayer)"},
  };
  for (const auto& c : cases) {
    InterfaceGui gui(c.layers);
    // The constructor itself must report: the reporter throws out of it, so no PDA is ever
    // finished in this loop.
    EXPECT_EQ(QyFatalTextOf([&] { ZORPDA pda(nullptr, &gui.Root()); }), c.message);
  }
}

TEST_F(ZORPDATest, OpeningFadesInOverHalfASecondAndClosingOutOverAQuarter) {
  pda->Open();
  EXPECT_TRUE(pda->IsOpen());
  EXPECT_TRUE(Shown("PDAL_Root_Layer"));
  EXPECT_TRUE(Shown("PDA_MainMenu"));
  EXPECT_TRUE(Shown("PDAL_Background"));
  EXPECT_TRUE(ModelShown());
  EXPECT_EQ(pda->GetFade(), ZORPDA::kFadeIn);
  // A step of 0.25 s is half of the 0.5 s fade, so the alpha goes 0.5, 1.0; the third step shows
  // that it stops at 1.
  EXPECT_EQ(Fade(3, 0.25f), (std::vector<float>{0.5f, 1.0f, 1.0f}));
  EXPECT_EQ(pda->GetFade(), ZORPDA::kFadeNone);

  pda->CloseNow(true);
  // Closing takes 0.25 s, so each 0.125 s step removes 0.5.
  EXPECT_EQ(Fade(2, 0.125f), (std::vector<float>{0.5f, 0.0f}));
  EXPECT_TRUE(pda->IsOpen()) << "still open at 0";
  // The step that reaches 0 does not close the PDA; the following one does, hiding the layer and
  // the model.
  EXPECT_EQ(Fade(1, 0.125f), (std::vector<float>{0.0f}));
  EXPECT_FALSE(pda->IsOpen());
  EXPECT_FALSE(Shown("PDAL_Root_Layer"));
  EXPECT_FALSE(ModelShown());
  EXPECT_EQ(pda->GetFade(), ZORPDA::kFadeNone);
}

TEST_F(ZORPDATest, TheCloseCommandAndTheScriptsCloseAreThePlayersButACallsCloseIsNot) {
  const struct {
    const char* what;
    bool byPlayer;
    std::int32_t request;
  } cases[] = {
      {"the close button", true, 0},
      {"a script", true, 0},
      {"after a call", false, ZORPDA::kRequestMainMenu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed in each round, because the flags of the previous case outlive its closing.
    pda->ClearRequest();
    pda->Open();
    // Half of the opening time gives an alpha of 0.5, from which the closing starts.
    Fade(1, 0.25f);  // half open
    // Compares pointers, not text; that works because c refers to an element of the same array.
    if (c.what == cases[0].what) {
      Press("ClosePDA");
    } else if (c.what == cases[1].what) {
      pda->RequestClose();
    } else {
      pda->CloseAfterCall();
    }
    EXPECT_FALSE(pda->m_isCloseRequested) << "taken at the next step";
    // A step of no length takes up the stored close and starts the fade out without moving the
    // alpha, which stays at 0.5.
    pda->UpdateFade(0.0f);
    EXPECT_EQ(pda->GetFade(), ZORPDA::kFadeOut);
    EXPECT_EQ(pda->m_isCloseRequested, c.byPlayer);
    EXPECT_EQ(pda->m_request, c.request);
    // From 0.5 the first 0.125 s step already reaches 0, and the second one closes.
    EXPECT_EQ(Fade(2, 0.125f), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_FALSE(pda->IsOpen());
    // The flags survive the closing.
    EXPECT_EQ(pda->m_isCloseRequested, c.byPlayer);
  }
}

TEST_F(ZORPDATest, TheMenusButtonsStoreTheirRequest) {
  Press("OpenConnect");
  EXPECT_EQ(pda->m_request, ZORPDA::kRequestConnect);
  Press("OpenPhone");
  EXPECT_EQ(pda->m_request, ZORPDA::kRequestPhone) << "replaced, not added";
  Press("OpenNotes");
  EXPECT_EQ(pda->m_request, ZORPDA::kRequestNotes);
  pda->ShowPhone();
  // Unlike the three buttons above, this one also acts at once: the phone goes and the main menu
  // is back without an update.
  Press("GoMainMenu");
  EXPECT_EQ(pda->m_request, ZORPDA::kRequestMainMenu);
  EXPECT_TRUE(Shown("PDAL_Root_Layer"));
  EXPECT_TRUE(Shown("PDA_MainMenu"));
  EXPECT_FALSE(Shown("PDAL_Phone"));
  EXPECT_FALSE(pda->GetPhone().IsShown());
  EXPECT_TRUE(Shown("PDAL_Background"));
  // Showing the notes screen directly stores the same request as pressing its button.
  pda->ShowNotesScreen();
  EXPECT_EQ(pda->m_request, ZORPDA::kRequestNotes);
  EXPECT_FALSE(Shown("PDA_MainMenu"));
  // Set by hand, to show that ClearRequest drops the close flag together with the request.
  pda->m_isCloseRequested = true;
  pda->ClearRequest();
  EXPECT_EQ(pda->m_request, 0);
  EXPECT_FALSE(pda->m_isCloseRequested);
}

TEST_F(ZORPDATest, TheScreensCursorIsTheCursorsHitOnTheModelInTextureUnits) {
  Gui::Layer* root = pda->GetRootLayer();
  // No pick has been made yet; the hit further down moves these offsets by 610 and 742.
  pda->UpdateMouse();
  EXPECT_EQ(root->GetOffsetX(), -370);
  EXPECT_EQ(root->GetOffsetY(), -450);

  // The device's screen: a quad from (-1, 0) to (1, 2) at z = 5, facing
  // the camera at the origin.
  CollisionMeshBuilder screen;
  // Two triangles that share the diagonal from (-1, 0) to (1, 2) make up the quad.
  screen.Triangle(QyVector3(-1, 0, 5), QyVector3(-1, 2, 5), QyVector3(1, 2, 5));
  screen.Triangle(QyVector3(-1, 0, 5), QyVector3(1, 2, 5), QyVector3(1, 0, 5));
  screen.Channel(ZORCursorPick::kSurfaceFlagsTable, {0, 0});
  QyNodePtr mesh = LoadCollisionMesh(screen.Build());
  QyNodePtr body(new QySgRigidBodyNode);
  auto* rigid = static_cast<QySgRigidBodyNode*>(body.Get());
  rigid->Setup(QyVector3(), QyVector3(), AsMesh(mesh), 0.0f, 0.5f, 0.5f);
  QyNodePtr entity(new QySgEntityNode);
  QyNodePtr definition(new QyDefCollisionNode);
  definition->SetName("QyEntity_Uid_PdaEntity");
  static_cast<QySgNode*>(entity.Get())->SetDefinition(static_cast<QyDefNode*>(definition.Get()));
  static_cast<QySgEntityNode*>(entity.Get())->SetUserData(new XQInstanceUserData);
  rigid->SetAttachedNode(static_cast<QySgNode*>(entity.Get()));
  QyPhysicsManager::Find()->AddRigidBody(rigid);

  // (0.3, 0.7) on the screen: u 0.65, v 0.65, truncated.
  const ZORCursorPick::Ray ray{QyVector4(0.3f, 0.7f, 0.0f, 1.0f), QyVector4(0.0f, 0.0f, 1.0f, 0.0f)};
  ZORCursorPick::Instance().SetRay(&ray);
  // The pick is a shared instance, so a result computed earlier is dropped before the new ray is
  // used.
  ZORCursorPick::Instance().ClearComputed();
  XQVector3 point;
  ASSERT_TRUE(ZORCursorPick::Instance().Pick(point));
  pda->UpdateMouse();
  EXPECT_EQ(root->GetOffsetX(), 240);
  EXPECT_EQ(root->GetOffsetY(), 292);
  // The body leaves the shared physics manager before the node pointers above go out of scope.
  QyPhysicsManager::Find()->RemoveRigidBody(rigid);
}

TEST_F(ZORPDATest, TheHandModelIsLoadedOnceAndMovesBetweenBones) {
  pda->AttachPdaToHand(3);
  EXPECT_EQ(hand->loads, 1);
  ASSERT_NE(pda->GetHeldModel(), nullptr);
  EXPECT_TRUE(pda->GetHeldModel()->IsVisible());
  EXPECT_EQ(pda->GetHandBone(), 3);
  pda->AttachPdaToHand(5);
  // Changing the bone uses the model already loaded, so the count stays at 1.
  EXPECT_EQ(hand->loads, 1);
  EXPECT_EQ(pda->GetHandBone(), 5);
  pda->DetachPda();
  EXPECT_EQ(pda->GetHandBone(), -1);
  EXPECT_FALSE(pda->GetHeldModel()->IsVisible());
  pda->AttachPdaToHand(5);
  // A reset takes the PDA out of the hand as DetachPda does, and the hidden model is kept for
  // later.
  pda->Reset();
  EXPECT_EQ(pda->GetHandBone(), -1);
  EXPECT_FALSE(pda->GetHeldModel()->IsVisible());
  // -1 is the value for no bone, so it is refused as a place to attach to.
  EXPECT_EQ(QyFatalTextOf([&] { pda->AttachPdaToHand(-1); }), "Assert failure: (QyBone!=-1)");
}

TEST_F(ZORPDATest, AHandModelWithoutEntityIsFatalAndNeverAttached) {
  // The loader now delivers a model that has no entity.
  hand->withEntity = false;
  EXPECT_EQ(QyFatalTextOf([&] { pda->AttachPdaToHand(3); }),
            "AttachPdaToHand(): failed to load \"data/global/graphics/objects/pda/pda_low.qpc\".");
  // With reports that return, AttachPdaToHand runs to its end, so the checks below show that it
  // leaves no half-attached model behind.
  ScopedReturningReporter returning;
  pda->AttachPdaToHand(3);
  EXPECT_EQ(ScopedReturningReporter::Messages().size(), 1u);
  EXPECT_EQ(pda->GetHandBone(), -1);
  EXPECT_EQ(pda->GetHeldModel(), nullptr);
  // It is tried again: once it loads, it is attached.
  hand->withEntity = true;
  pda->AttachPdaToHand(3);
  // Two failed loads and one good one: a failed model is not kept, so each attempt loads anew.
  EXPECT_EQ(hand->loads, 3);
  EXPECT_EQ(pda->GetHandBone(), 3);
}

TEST_F(ZORPDATest, VideosAndTheSearchRampGoOutOnTheirSignals) {
  pda->PlayVideo("intro");
  pda->PauseVideo(true);
  pda->SetHidden(false);
  pda->StopVideo();
  pda->StartSearchRamp(1.0f);
  // PlayVideo gives two messages, the name and then the play; the other calls give one each. Those
  // without a name end in a blank because the log adds it before the name, and std::to_string
  // writes six decimals.
  EXPECT_EQ(log, (std::vector<std::string>{"movie 0 intro", "play", "movie 1 ", "movie 3 ", "movie 2 ",
                                           "ramp 1.000000"}));
}

TEST_F(ZORPDATest, ClosingAtOnceGivesTheInputBackHidesEverythingAndClearsTheVideo) {
  // Disabled beforehand, so that the closing has something to give back.
  w.Logic().DisablePlayerInput();
  pda->Open();
  pda->PlayVideo("intro");
  // From here several screens are put into use at once, so that one close has to deal with all of
  // them.
  pda->ShowPhone();
  pda->ShowList();
  pda->AddListEntry(u"tea");
  pda->GetDialog().ShowMessage(u"wait");
  pda->GetNotes().ShowNotes(u"notes");
  Fade(1, 0.25f);
  // Drops the messages of PlayVideo, leaving just what the closing sends.
  log.clear();
  pda->CloseNow(false);
  EXPECT_FALSE(pda->IsOpen());
  // The fade had reached 0.5; closing at once sets the alpha to 0 with no further step.
  EXPECT_EQ(pda->GetAlpha(), 0.0f);
  EXPECT_FALSE(w.Logic().IsPlayerInputDisabled());
  EXPECT_FALSE(Shown("PDAL_Root_Layer"));
  for (const std::string& layer : kPDALayers) {
    // The video layer fades in with the emptied picture.
    if (layer != "PDAL_Video_Layer") {
      EXPECT_FALSE(Shown(layer.c_str())) << layer;
    }
  }
  EXPECT_FALSE(pda->GetPhone().IsShown());
  EXPECT_FALSE(pda->GetBackground().IsShown());
  EXPECT_FALSE(pda->GetDialog().IsShown());
  EXPECT_EQ(pda->GetList().GetEntryCount(), 0);
  EXPECT_FALSE(pda->GetList().IsActive());
  EXPECT_FALSE(ModelShown());
  // The video window is emptied for the next opening.
  EXPECT_EQ(log, (std::vector<std::string>{"movie 0 ", "play"}));

  // A reset of the state clears every flag too.
  pda->m_request = ZORPDA::kRequestPhone;
  // This close is only stored so far and has not yet reached m_isCloseRequested.
  pda->RequestClose();
  pda->SetHasSignal(false);
  pda->ResetState();
  // A stored close that survived the reset would be taken up by this step and start a fade out, so
  // the checks come after it.
  pda->UpdateFade(0.1f);
  EXPECT_EQ(pda->m_request, 0);
  EXPECT_FALSE(pda->m_isCloseRequested);
  EXPECT_EQ(pda->GetFade(), ZORPDA::kFadeNone);
  EXPECT_TRUE(pda->HasSignal());
}

TEST_F(ZORPDATest, ADialogCoversAListWithEntriesAndAnEmptyListStaysHidden) {
  pda->Open();
  // The list is in use from here but stays hidden until it has an entry to show.
  pda->ShowList();
  EXPECT_EQ(pda->GetList().GetTitle(), Gui::GString<char16_t>(u""));
  EXPECT_FALSE(Shown("PDAL_Connect_List")) << "no entries yet";
  pda->AddListEntry(u"tea");
  // The first entry clears the shared flag and brings the list's layer up.
  EXPECT_FALSE(ZORPDA::ms_isListUnfilled);
  EXPECT_TRUE(Shown("PDAL_Connect_List"));

  pda->GetDialog().ShowYesNo(u"Call?", u"Yes", u"No");
  EXPECT_TRUE(Shown("PDAL_D_YesNo"));
  EXPECT_FALSE(Shown("PDAL_Connect_List"));
  // The list comes back by itself, because it still has its entry when the dialog over it closes.
  pda->CloseDialog();
  EXPECT_FALSE(Shown("PDAL_Dialogs"));
  EXPECT_TRUE(Shown("PDAL_Connect_List"));

  // The list menu takes the place of a dialog and waits for a choice.
  pda->GetDialog().ShowSearch(u"Searching");
  // Closes the search dialog by itself, with no CloseDialog call, and keeps the entry "tea" under
  // the new title.
  pda->ShowListMenu(u"Drinks");
  EXPECT_FALSE(Shown("PDAL_Dialogs"));
  EXPECT_TRUE(Shown("PDAL_Connect_List"));
  EXPECT_EQ(pda->GetList().GetTitle(), Gui::GString<char16_t>(u"Drinks"));
  EXPECT_TRUE(pda->GetList().IsWaiting());

  // A new list has no entries: a dialog over it leaves it hidden.
  pda->ClearList();
  // Clearing sets the flag again, so the dialog closed below finds no list to bring back.
  EXPECT_TRUE(ZORPDA::ms_isListUnfilled);
  EXPECT_FALSE(Shown("PDAL_Connect_List"));
  pda->GetDialog().ShowMessage(u"Nothing here");
  pda->CloseDialog();
  EXPECT_FALSE(Shown("PDAL_Connect_List"));

  // Back at the main menu the list is out of use.
  pda->AddListEntry(u"tea");
  pda->GoMainMenu();
  EXPECT_FALSE(Shown("PDAL_Connect_List"));
  EXPECT_FALSE(pda->GetList().IsActive());
  EXPECT_EQ(pda->GetList().GetEntryCount(), 0);
}

TEST_F(ZORPDATest, EachFadeStepMovesTheSignalBarsAndCarriesOutTheNotesButtons) {
  pda->Open();
  EXPECT_EQ(pda->GetBackground().GetLevel(), ZORPDABackground::kMaxLevel);
  pda->SetHasSignal(false);
  pda->UpdateFade(0.1f);
  // A lost signal takes the bars from the highest level to 0 in a single step.
  EXPECT_EQ(pda->GetBackground().GetLevel(), 0);
  pda->SetHasSignal(true);
  pda->UpdateFade(0.1f);
  // The bars come back at kReturnLevel in the first step after the signal returns.
  EXPECT_EQ(pda->GetBackground().GetLevel(), ZORPDABackground::kReturnLevel);

  pda->ShowNotes(u"Notes");
  pda->GetNotes().PushPage(u"Page", u"Text", nullptr);
  EXPECT_TRUE(Shown("PDAL_Standard_Notes"));
  ZORPDANotesEntry& entry = pda->GetNotes().GetEntry();
  ASSERT_EQ(entry.GetPageCount(), 1u);
  // Sets the navigation directly instead of sending the button's signal; the result is the same
  // pending state.
  entry.SetPendingNavigation(ZORPDANotesEntry::kNavigateBack);
  // The fade step also updates the notes, so the page is gone without a call to the reader itself.
  pda->UpdateFade(0.1f);
  EXPECT_EQ(entry.GetPageCount(), 0u);
  EXPECT_EQ(entry.GetTitle(), Gui::GString<char16_t>(u"Notes"));
  EXPECT_EQ(entry.GetPendingNavigation(), ZORPDANotesEntry::kNavigateNone);
}

TEST(ZORPDAConnectListTest, ThePhonesBookAndTheListReachTheirConnectListsThroughThePDA) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("icon_text", "\tI:\tmarc = 1\r\n\tI:\tanna = 2\r\n"), {}};
  InterfaceTexts texts{w.Core(), u"1 Marc Dupont\r\n2 Anna\r\n"};
  GuiControlWorld controls;
  controls.AddFont("font");
  controls.AddTexture("marc", 16, 16);
  controls.AddTexture("anna", 16, 16);
  auto* phoneList = controls.Make<Gui::ZORConnectListBox>("phone_list", 0, 0, 300, 200, {}, {"font"});
  auto* connectList = controls.Make<Gui::ZORConnectListBox>("connect_list", 0, 0, 300, 200, {}, {"font"});
  std::unique_ptr<ZORPDA> device;
  {
    // This screen has none of the PDA's layers, and no model package.
    ScopedReturningReporter noLayers;
    device = std::make_unique<ZORPDA>(&w.Logic(), &controls.gui);
  }
  Gui::EventManager& events = controls.gui.GetEventManager();
  // Each list is wired both ways: its rows go out on "SendMessage" and the clicked row's text
  // returns through "Select".
  ASSERT_TRUE(events.ConnectSignal("PDA_PHONE", "SendMessage", "phone_list", "HandleMessage"));
  ASSERT_TRUE(events.ConnectSignal("phone_list", "Select", "PDA_PHONE", "OnPhone"));
  ASSERT_TRUE(events.ConnectSignal("PDAList", "SendMessage", "connect_list", "HandleMessage"));
  ASSERT_TRUE(events.ConnectSignal("connect_list", "Select", "PDAList", "ListBoxSelect"));

  device->ShowPhone();
  // The phone counts as shown even though this GUI has no layer for it.
  EXPECT_TRUE(device->GetPhone().IsShown());
  device->GetPhone().AddEntry("marc");
  device->GetPhone().AddEntry("anna");
  controls.Frame(phoneList);
  ASSERT_EQ(phoneList->GetRowCount(), 2u);
  // Two rows of 32 pixels centred in 200: the second spans 100 to 132.
  controls.MoveMouse(phoneList, 50, 110);
  ASSERT_EQ(phoneList->GetSelected(), 1);
  phoneList->OnLeftReleased();
  // The contact was added as "anna"; the match ignores letter case.
  EXPECT_TRUE(device->GetPhone().IsPickedName("ANNA"));

  device->ShowList();
  device->AddListEntry(u"tea");
  // Opens the wait for a choice, which the click below has to end.
  device->ShowListMenu(u"Drinks");
  controls.Frame(connectList);
  ASSERT_EQ(connectList->GetRowCount(), 1u);
  // A single row is centred in the 200 pixels, so y = 100 hits its middle.
  controls.MoveMouse(connectList, 50, 100);
  ASSERT_EQ(connectList->GetSelected(), 0);
  connectList->OnLeftReleased();
  EXPECT_FALSE(device->GetList().IsWaiting());
  EXPECT_TRUE(device->GetList().IsSelection(u"tea"));

  // Closing empties the list's control; the phone keeps its book.
  device->CloseNow(false);
  EXPECT_EQ(connectList->GetRowCount(), 0u);
  EXPECT_EQ(phoneList->GetRowCount(), 2u);
  // This test has no fixture whose destructor would put the shared flag back.
  ZORPDA::ms_isListUnfilled = true;
}

}  // namespace
