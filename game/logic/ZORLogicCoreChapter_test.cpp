// The game core's chapter start: the player and the partner found among the
// objects of a new chapter, their aliases, inventories and notepads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/logic/ZORLogicCore.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObjectBase.h"
#include "xq/logic/XQProcess.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// An actor's block: its alias name (none when null) and allowed aliases.
std::string Actor(const std::string& name, const char* alias, const std::string& allowed) {
  // The allowed text is appended unchanged to the block, so a caller may pass other variables
  // there, or "" to leave the allowed aliases out altogether.
  std::string text = "\tS:\tloading_name_model = \"" + name + "\"\r\n\tI:\tscene_status = 0\r\n" +
                     "\tB:\tis_static_mode = FALSE\r\n";
  // A null alias leaves the variable out, while an empty string still writes alias_name = "". The
  // chapter start is tested with both, since a missing variable and an empty one are read
  // differently but must end in the same report.
  if (alias) text += std::string("\tS:\talias_name = \"") + alias + "\"\r\n";
  return GameObjectBlock(name, text + allowed);
}

// This writes an array even for one name. The case that needs a plain string in its place
// therefore spells out its own line.
std::string Allowed(const std::vector<std::string>& names) {
  return StringArrayText("allowed_alias_names", names);
}

// A failed lookup and a null result both become "", so comparing with "" checks that the alias is
// gone and no null pointer reaches std::string.
std::string Resolved(ZORLogicCore& core, const char* alias) {
  const char* name = nullptr;
  return core.GetAliasManager()->ResolveName(alias, name) && name ? name : "";
}

// The objects of the world: the chapter's run list parks them all.
void ParkAllForTheChapter(GameLogicWorld& w, std::uint32_t count) {
  // Ids run upwards from kFirstObjectId in the order of the world's object list, so count must not
  // exceed the length of that list.
  for (std::uint32_t i = 0; i < count; ++i)
    w.Object(GameLogicWorld::kFirstObjectId + i).GetOwnerProcess()->SetStatus(RS_RUNNABLE);
}

}  // namespace

// The list puts "cop" first, giving ids 10, 11 and 12 to cop, hero and pal. The player is thus not
// the first object, and a search that took the first one with an alias would fail here.
TEST(ZORLogicCoreChapterTest, ThePlayerAndPartnerAreFoundByTypeAndAlias) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(
      Actor("hero", "nico", Allowed({"nico", "nico_disguised"})) +
          Actor("pal", "george", Allowed({"george"})) + Actor("cop", "bobby", ""),
      {{"cop", ZOR_LOBTYPE_ACTOR_SIMPLE}, {"hero", ZOR_LOBTYPE_PLAYER}, {"pal", ZOR_LOBTYPE_PARTNER}});
  // Parking has to come before the search, because an object without the runnable status is passed
  // over.
  ParkAllForTheChapter(w, 3);
  ZORLogicCore& core = w.Core();
  core.FindPlayerAndPartner("c1");

  // These are the process ids of the objects found, 11 for the second entry in the list and 12 for
  // the third.
  EXPECT_EQ(core.GetPlayerProcessId(), 11);
  EXPECT_EQ(core.GetPartnerProcessId(), 12);
  // "player" names the alias "nico", which names the object.
  EXPECT_EQ(Resolved(core, "player"), "hero");
  // This alias leads straight to the object's name, while "player" goes by way of "nico". Both
  // must end at the same object.
  EXPECT_EQ(Resolved(core, "player_object_name"), "hero");
  EXPECT_EQ(Resolved(core, "partner"), "pal");
  EXPECT_EQ(Resolved(core, "partner_object_name"), "pal");
  // Every object with an alias name gets its alias, whatever its type.
  EXPECT_EQ(Resolved(core, "bobby"), "cop");
  // The lists keep the order of the variable's array. That order also numbers the inventories
  // below, where index 1 is "nico_disguised".
  EXPECT_EQ(core.GetPlayerAllowedAliases(), (std::vector<std::string>{"nico", "nico_disguised"}));
  EXPECT_EQ(core.GetPartnerAllowedAliases(), (std::vector<std::string>{"george"}));

  // One inventory and notepad per allowed alias of the player; the alias's
  // are current.
  ZORLogic& logic = w.Logic();
  // An ASSERT rather than an EXPECT, as the next line reads inventory 1 and must not run when
  // there are fewer than two.
  ASSERT_EQ(logic.GetInventoryManager()->GetNumInventories(), 2u);
  EXPECT_STREQ(logic.GetInventoryManager()->GetInventory(1)->GetName(), "nico_disguised");
  EXPECT_EQ(logic.GetNotepadManager()->GetNumNotepads(), 2u);
  // Both names equal the player's alias_name, which is how the current inventory and notepad are
  // picked from the two.
  EXPECT_STREQ(logic.GetCurrentInventory()->GetName(), "nico");
  EXPECT_STREQ(logic.GetCurrentNotepad()->GetName(), "nico");
}

// Two chapter starts on the same core stand for two chapters of one section. The second must find
// the inventories and notepads already there and add none.
TEST(ZORLogicCoreChapterTest, TheListsAreBuiltOncePerChapterStartsOfASection) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(Actor("hero", "nico", Allowed({"nico", "nico_disguised"})),
                   {{"hero", ZOR_LOBTYPE_PLAYER}});
  ParkAllForTheChapter(w, 1);
  w.Core().FindPlayerAndPartner("c1");
  // Building the lists again here would give four inventories and four notepads in place of two.
  w.Core().FindPlayerAndPartner("c2");
  EXPECT_EQ(w.Logic().GetInventoryManager()->GetNumInventories(), 2u);
  EXPECT_EQ(w.Logic().GetNotepadManager()->GetNumNotepads(), 2u);
  // No partner in the new chapter: the earlier one is forgotten.
  EXPECT_EQ(w.Core().GetPartnerProcessId(), -1);
  // The id and the alias are dropped together. An alias left behind would still lead scripts to an
  // object that is no longer the partner.
  EXPECT_EQ(Resolved(w.Core(), "partner"), "");
}

// Both objects are of the player type with the same alias, which would stop the chapter if both
// were considered. Only the parked one may count.
TEST(ZORLogicCoreChapterTest, ObjectsNotParkedForTheChapterAreNotConsidered) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(Actor("hero", "nico", Allowed({"nico"})) + Actor("hero2", "nico", Allowed({"nico"})),
                   {{"hero", ZOR_LOBTYPE_PLAYER}, {"hero2", ZOR_LOBTYPE_PLAYER}});
  // Only the second object, id 11, is parked, so "hero" with id 10 must be left out of the search,
  // and the alias "nico" must go to "hero2".
  w.Object(11).GetOwnerProcess()->SetStatus(RS_RUNNABLE);
  w.Core().FindPlayerAndPartner("c1");
  EXPECT_EQ(w.Core().GetPlayerProcessId(), 11);
  EXPECT_EQ(Resolved(w.Core(), "nico"), "hero2");
}

// Each case is a world whose chapter start must end in a fatal report, and the whole text is
// compared, so a stop for another reason fails the case.
TEST(ZORLogicCoreChapterTest, AChapterWithoutAUsablePlayerStops) {
  // The fields are a label for failure output, the variables, the object list with types, and the
  // expected report.
  const struct {
    const char* what;
    std::string variables;
    std::vector<std::pair<std::string, std::int32_t>> objects;
    std::string fault;
  } cases[] = {
      {"two players",
       Actor("hero", "nico", Allowed({"nico"})) + Actor("hero2", "nico", Allowed({"nico"})),
       {{"hero", ZOR_LOBTYPE_PLAYER}, {"hero2", ZOR_LOBTYPE_PLAYER}},
       "Already found player trying to make 'hero2' into player"},
      {"two partners",
       Actor("hero", "nico", Allowed({"nico"})) + Actor("pal", "george", Allowed({"george"})) +
           Actor("pal2", "george", Allowed({"george"})),
       {{"hero", ZOR_LOBTYPE_PLAYER}, {"pal", ZOR_LOBTYPE_PARTNER}, {"pal2", ZOR_LOBTYPE_PARTNER}},
       "Already found partner trying to make 'pal2' into partner"},
      {"an alias not listed",
       Actor("hero", "nicolas", Allowed({"nico", "nico_disguised"})),
       {{"hero", ZOR_LOBTYPE_PLAYER}},
       "Alias 'nicolas' was not found in the list of 2 allowed aliases"},
      {"no alias name",
       Actor("hero", nullptr, Allowed({"nico"})),
       {{"hero", ZOR_LOBTYPE_PLAYER}},
       "Failed to find a player starting Chapter 'c1'"},
      {"an empty alias name",
       Actor("hero", "", Allowed({"nico"})),
       {{"hero", ZOR_LOBTYPE_PLAYER}},
       "Failed to find a player starting Chapter 'c1'"},
      {"no allowed aliases",
       Actor("hero", "nico", ""),
       {{"hero", ZOR_LOBTYPE_PLAYER}},
       "Variable 'hero.allowed_alias_names' does not exist building list of allowed aliases"},
      {"a single allowed alias",
       Actor("hero", "nico", "\tS:\tallowed_alias_names = \"nico\"\r\n"),
       {{"hero", ZOR_LOBTYPE_PLAYER}},
       "Variable 'hero.allowed_alias_names' must be an array"},
      {"integers as aliases",
       Actor("hero", "nico", "\tI[1]:\tallowed_alias_names\r\n\t\t[0] = 3\r\n"),
       {{"hero", ZOR_LOBTYPE_PLAYER}},
       "Assert failure: (dataType == XQ_NDT_STRING)"},
  };
  // A new world for each case keeps the players, aliases and inventories of one case from reaching
  // the next.
  for (const auto& c : cases) {
    ScopedThrowingFatalReporter reporter;
    GameLogicWorld w(c.variables, c.objects);
    // The count is taken from the case's own list, so all of its objects are parked and none is
    // missed merely because of its status.
    ParkAllForTheChapter(w, static_cast<std::uint32_t>(c.objects.size()));
    // QyFatalTextOf gives back the text of the report that the call raised, so the expected fault
    // is matched word for word.
    EXPECT_EQ(QyFatalTextOf([&] { w.Core().FindPlayerAndPartner("c1"); }), c.fault) << c.what;
  }
}

// SetPartner and SetPlayer are called directly here, without the search. They look the object up
// by name, so nothing has to be parked first.
TEST(ZORLogicCoreChapterTest, APartnerWithoutAliasIsForgotten) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(Actor("hero", "nico", Allowed({"nico"})) + Actor("pal", "george", Allowed({"george"})),
                   {{"hero", ZOR_LOBTYPE_PLAYER}, {"pal", ZOR_LOBTYPE_PARTNER}});
  ZORLogicCore& core = w.Core();
  core.SetPartner("george", "pal");
  EXPECT_EQ(core.GetPartnerProcessId(), 11);
  EXPECT_EQ(Resolved(core, "partner_object_name"), "pal");
  // Null for both arguments clears the partner: the id goes back to -1 and both partner aliases
  // stop resolving.
  core.SetPartner(nullptr, nullptr);
  EXPECT_EQ(core.GetPartnerProcessId(), -1);
  EXPECT_EQ(Resolved(core, "partner"), "");
  EXPECT_EQ(Resolved(core, "partner_object_name"), "");
  // The name is looked up in the run list, so a name without an object there is reported for the
  // partner and for the player alike.
  EXPECT_EQ(QyFatalTextOf([&] { core.SetPartner("george", "nobody"); }),
            "Object 'nobody' not found in run-list setting partner");
  EXPECT_EQ(QyFatalTextOf([&] { core.SetPlayer("nico", "nobody"); }),
            "Object 'nobody' not found in run-list setting player");
}

// The write-back is reached in two ways, through the core for all notepad objects and through the
// object's own StoreStateInVariables. Both must give the same result for the same script name.
TEST(ZORLogicCoreChapterTest, RefreshingNotepadsWritesBackEachNotepadObject) {
  const struct {
    const char* what;
    const char* scriptName;
    std::string fault;
  } cases[] = {
      {"held", "nico", ""},
      {"not held", "george", "Cannot find Notepad 'george' writing back entries"},
      {"empty", "", "Assert failure: (strlen( notepadScriptName ) > 0)"},
  };
  for (const auto& c : cases) {
    ScopedThrowingFatalReporter reporter;
    GameLogicWorld w(
        GameObjectBlock("pad", std::string("\tS:\tnotepad_script_name = \"") + c.scriptName + "\"\r\n"),
        {{"pad", ZOR_LOBTYPE_NOTEPAD}});
    // Only "nico" exists in the manager, which is what makes "george" the notepad that is not
    // held.
    w.Logic().GetNotepadManager()->CreateNotepad("nico");
    EXPECT_EQ(QyFatalTextOf([&] { w.Core().RefreshNotepads(); }), c.fault) << c.what;
    // The notepad object is the world's only one, so it has the first id, 10.
    EXPECT_EQ(QyFatalTextOf([&] { w.Object(10).GetTypedObject()->StoreStateInVariables(); }), c.fault)
        << c.what;
  }
}

TEST(ZORLogicCoreChapterTest, ASetWithoutAPlayerModelStops) {
  // The two rounds differ only in whether the player has a model, so the report can be put down to
  // the missing model.
  for (const bool withModel : {true, false}) {
    ScopedThrowingFatalReporter reporter;
    // The positioning variables go in through the slot for allowed aliases. The "street" array
    // under "set_activation" names only "ctrl".
    GameLogicWorld w(Actor("hero", "nico", PositionedObjectVariables()) + GameObjectBlock("ctrl", "") +
                         GameObjectBlock("set_activation", StringArrayText("street", {"ctrl"})),
                     {{"hero", ZOR_LOBTYPE_PLAYER}, {"ctrl", 0}});
    if (withModel) {
      // A cast to a reference throws std::bad_cast if the object has another type, so a wrong
      // world setup shows itself at once.
      auto& player =
          dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition&>(*w.Object(10).GetTypedObject());
      // The player is an agile character: its model needs both toe bones
      // and the left leg's three bones.
      auto* model = new FakeBoneModel;
      for (const std::int32_t bone : {ZOR_BONE_LEFT_TOE, ZOR_BONE_RIGHT_TOE, ZOR_BONE_LEFT_UPPER_LEG,
                                      ZOR_BONE_LEFT_LOWER_LEG, ZOR_BONE_LEFT_FOOT})
        model->AddBone(bone, XQVector3(0.0f, 0.0f, 0.0f));
      player.SetModel(model);
    }
    EXPECT_EQ(QyFatalTextOf([&] { w.Core().LoadModelsAndPositionObjects("street"); }),
              withModel ? "" : "No player activated in Set 'street'");
  }
}

TEST(ZORLogicCoreChapterTest, LoadingAGameDiscardsTheMemorySave) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(Actor("hero", "nico", ""), {{"hero", ZOR_LOBTYPE_PLAYER}});
  const std::vector<std::uint8_t> none(32, 0);
  // The expectation depends only on whether a memory save is held, not on its contents, so 32 zero
  // bytes are enough.
  w.Logic().SetMemorySave(
      std::make_unique<XQSaveGameImage>(none.data(), static_cast<std::uint32_t>(none.size())));
  w.Core().LoadGame(2);
  EXPECT_FALSE(w.Logic().HasMemorySave());
}
