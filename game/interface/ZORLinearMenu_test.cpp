/*
 * Checks the linear menus and their icon list against a small game world with fake icon loading.
 * One group drives AddItem from the item name through the text id to the loader call, including
 * the refusals. Another works on the icon list directly, checking order, removal and refused
 * names. The last tests chain two recording menus and read a shared call log to see which menu
 * acted, and in what order.
 */
#include "game/interface/ZORLinearMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/interface/ZORLinearButtonMenu.h"
#include "game/logic/ZORLogicCore.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Strings = std::vector<std::string>;

// A linear menu that records the calls into its slots.
class RecordingMenu final : public ZORLinearMenu {
 public:
  // Both menus of a chain can be given the same list, so the log shows the order of calls across
  // them.
  RecordingMenu(Strings* calls, const char* name)
      : ZORLinearMenu(0, 27, 640, 64), m_calls(calls), m_name(name) {}
  bool IsOpen() const override { return true; }
  void OnMouseControlChanged(std::int32_t flag) override { Note("mouse " + std::to_string(flag)); }
  void PopulateActions() override { Note("populate"); }
  std::optional<std::string> GetSelectedItemName() override { return m_name; }
  void UpdateText() override { Note("text"); }

 private:
  // Prefixes the menu's name, giving entries such as "sub mouse 1".
  void Note(const std::string& what) { m_calls->push_back(m_name + " " + what); }
  Strings* m_calls;
  std::string m_name;
};

// The names of the items in use, in order.
std::string Names(const ZORLinearButtonMenu& icons) {
  std::string names;
  // Reads up to the count only: the records after it are empty and have no name to append.
  for (std::int32_t i = 0; i < icons.GetCount(); ++i) {
    if (!names.empty()) names += ' ';
    names += icons.GetRecord(i)->GetNameCopy();
  }
  return names;
}

class ZORLinearMenuTest : public ::testing::Test {
 protected:
  ZORLinearMenuTest() {
    auto loader = std::make_unique<IconTextureLoader>();
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards while
    // the tests still need to read the recorded loads.
    icons = loader.get();
    w.Platform().SetLoader(std::move(loader));
  }

  // Declared before the world, so it is constructed first and destroyed after it.
  ScopedThrowingFatalReporter reporter;
  // The integers are text ids: "key" gives 12 for type 0 and "ask" gives 20 for type 1. The entry
  // "bad" holds -2 so that a stored but negative id can be tested.
  GameLogicWorld w{
      GameObjectBlock("hero",
                      "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                      "\tB:\tis_static_mode = FALSE\r\n") +
          GameObjectBlock("inv_icon_text", "\tI:\tkey = 12\r\n\tI:\tlamp = 13\r\n\tI:\tbad = -2\r\n") +
          GameObjectBlock("icon_text", "\tI:\task = 20\r\n"),
      {{"hero", ZOR_LOBTYPE_PLAYER}}};
  IconTextureLoader* icons = nullptr;
  Strings calls;
  // Follows the call list because it takes that list's address.
  RecordingMenu menu{&calls, "inventory"};
};

TEST_F(ZORLinearMenuTest, AnItemShowsItsTextAndTheIconFromTheScriptIconsFolderOnce) {
  menu.AddItem("key", -1, 0);
  // The lookup ignores case, so "KEY" counts as present and returns before any text or texture is
  // fetched. That is why two loads, not three, are expected below.
  menu.AddItem("KEY", -1, 0);
  menu.AddItem("ask", -1, 1);
  ASSERT_EQ(menu.GetIcons().GetCount(), 2);
  const ZORIconMenuRecord& key = *menu.GetIcons().GetRecord(0);
  EXPECT_STREQ(key.GetNameCopy(), "key");
  EXPECT_EQ(std::u16string(key.GetDisplayName()), std::u16string(w.Core().FindText(12)));
  EXPECT_EQ(std::u16string(menu.GetIcons().GetRecord(1)->GetDisplayName()),
            std::u16string(w.Core().FindText(20)));
  ASSERT_NE(key.GetTexture(), nullptr);
  EXPECT_EQ(icons->loads,
            (Strings{"data/global/ui/script_icons/key key", "data/global/ui/script_icons/ask ask"}));
}

TEST_F(ZORLinearMenuTest, BadItemsAreReportedAndAddNothing) {
  struct Case {
    const char* name;
    std::int32_t type;
    const char* message;
  };
  // The cases stop at different points: type 3 before any lookup, "bad" on its stored -2, and
  // "nothing" on the fallback -1. None gets as far as AddIcon, so the loader sees no call.
  const Case cases[] = {
      {"key", 3, "Assert failure: (FALSE)"},
      {"bad", 0, "Assert failure: (textID >= 0)"},
      {"nothing", 1, "Assert failure: (textID >= 0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QyFatalTextOf([&] { menu.AddItem(c.name, -1, c.type); }), c.message) << c.name;
  }
  EXPECT_EQ(menu.GetIcons().GetCount(), 0);
  EXPECT_TRUE(icons->loads.empty());
}

TEST_F(ZORLinearMenuTest, TheThirtyThirdItemIsReportedAndTheListKeepsThirtyTwo) {
  ScopedReturningReporter returning;
  ZORLinearButtonMenu& list = menu.GetIcons();
  std::vector<std::string> names;
  names.reserve(ZOR_ICON_MENU_MAX_ITEMS);
  for (int i = 0; i < ZOR_ICON_MENU_MAX_ITEMS; ++i) names.push_back("item" + std::to_string(i));
  // Filling the list through AddIcon skips the text lookup, so these 32 names need no entries in
  // the world's object blocks.
  for (const std::string& name : names) list.AddIcon(name.c_str(), u"x", -1);
  ASSERT_EQ(list.GetCount(), 32);
  ASSERT_TRUE(ScopedReturningReporter::Messages().empty());
  // The two calls meet separate limits: AddItem checks the count itself, and AddIcon checks it
  // again for direct callers.
  menu.AddItem("key", -1, 0);
  list.AddIcon("lamp", u"x", 0);
  EXPECT_EQ(ScopedReturningReporter::Messages(),
            (Strings{"Linear Menu now full, trying to add 'key'",
                     "Linear Menu full, failed to load icon 'lamp' from 'data/global/ui/script_icons/'"}));
  EXPECT_EQ(list.GetCount(), 32);
  // The refused "lamp" asked for index 0, so an unchanged first item shows that the limit is
  // tested before records are moved.
  EXPECT_STREQ(list.GetRecord(0)->GetNameCopy(), "item0");
}

TEST(ZORLinearButtonMenuTest, IconsGoInAtTheirIndexOrAtTheEndAndLeaveInOrder) {
  ScopedThrowingFatalReporter reporter;
  IconLoadingPlatform platform;
  ZORLinearButtonMenu list;
  for (const char* name : {"a", "b", "c"}) list.AddIcon(name, u"x", -1);
  list.AddIcon("first", u"x", 0);
  EXPECT_EQ(Names(list), "first a b c");
  // Index 5 is past the count of 4, so the item is appended at 4 and leaves no gap.
  list.AddIcon("last", u"x", 5);
  EXPECT_EQ(Names(list), "first a b c last");
  // With 5 items the empty record 5 is rotated to place 2, moving "b", "c" and "last" up by one.
  list.AddIcon("mid", u"x", 2);
  EXPECT_EQ(Names(list), "first a mid b c last");

  EXPECT_EQ(list.IndexOf("MID"), 2);
  EXPECT_TRUE(list.Contains("Last"));
  list.RemoveItem("absent");
  EXPECT_EQ(Names(list), "first a mid b c last");
  // The pointer is kept across the removal to show that the record is moved and reused, not
  // destroyed.
  ZORIconMenuRecord* removed = list.GetRecord(2);
  list.RemoveItem("mid");
  EXPECT_EQ(Names(list), "first a b c last");
  // The removed record, emptied, is now the last of the 32.
  EXPECT_EQ(list.IndexOfRecord(removed), ZOR_ICON_MENU_MAX_ITEMS - 1);
  EXPECT_EQ(removed->GetNameCopy(), nullptr);
  EXPECT_EQ(removed->GetTexture(), nullptr);
  EXPECT_EQ(list.IndexOf("mid"), -1);

  // Exchanges the two ends of the five items; those between keep their places.
  list.Swap(0, 4);
  EXPECT_EQ(Names(list), "last a b c first");
  EXPECT_EQ(QyFatalTextOf([&] { list.GetRecord(32); }),
            "Assert failure: (index >= 0 && index < ZOR_ICON_MENU_MAX_ITEMS)");
}

TEST(ZORLinearButtonMenuTest, NamesThatAreNotPlainFileNamesOrFailToLoadAreRefused) {
  ScopedReturningReporter returning;
  IconLoadingPlatform platform;
  platform.icons->missing.insert("ghost");
  ZORLinearButtonMenu list;
  // The first five names fail the plain-name check, while "ghost" passes it and fails in the
  // loader. Six names thus give six reports but one recorded load.
  for (const char* name : {"../key", "a/b", "a\\b", "/key", "", "ghost"}) list.AddIcon(name, u"x", -1);
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_EQ(ScopedReturningReporter::Messages().size(), 6U);
  EXPECT_EQ(ScopedReturningReporter::Messages()[0],
            "Linear Menu failed to load icon '../key' from 'data/global/ui/script_icons/'");
  // Only the plain name reached the loader.
  EXPECT_EQ(platform.icons->loads, (Strings{"data/global/ui/script_icons/ghost ghost"}));
}

TEST_F(ZORLinearMenuTest, MouseControlAndHighlightsFollowTheChain) {
  RecordingMenu sub{&calls, "sub"};
  menu.SetNextMenu(&sub);
  for (const char* name : {"key", "lamp"}) menu.AddItem(name, -1, 0);
  sub.GetIcons().AddIcon("ask", u"x", -1);

  // Highlights start at 0, so going to mouse control first makes the change to -1 visible before
  // button control restores 0.
  menu.SetMouseControl(1);
  EXPECT_EQ(menu.GetIcons().GetHighlight(), -1);
  EXPECT_EQ(sub.GetIcons().GetHighlight(), -1);
  menu.SetMouseControl(0);
  EXPECT_EQ(menu.GetIcons().GetHighlight(), 0);
  EXPECT_EQ(sub.GetIcons().GetHighlight(), 0);
  EXPECT_EQ(sub.GetMouseControl(), 0);
  EXPECT_EQ(calls, (Strings{"inventory mouse 1", "sub mouse 1", "inventory mouse 0", "sub mouse 0"}));

  calls.clear();
  // Unlike mouse control, the current item is not passed along the chain, so the log below has
  // text updates from "inventory" alone.
  menu.SetCurrent(1);
  EXPECT_EQ(menu.GetCurrent(), 1);
  EXPECT_EQ(menu.GetIcons().GetHighlight(), 1);
  menu.ClearCurrent();
  EXPECT_EQ(menu.GetIcons().GetHighlight(), -1);
  EXPECT_EQ(calls, (Strings{"inventory text", "inventory text"}));
}

TEST_F(ZORLinearMenuTest, TheChainedMenuHasTheInputWhileTheStateSaysSo) {
  RecordingMenu sub{&calls, "sub"};
  menu.SetNextMenu(&sub);
  EXPECT_EQ(menu.GetActiveSelectedItemName(), "inventory");

  // The next state becomes the state at the next update.
  menu.SetNextState(ZORLinearMenu::STATE_NEXT_MENU);
  // The request is only stored so far: the state is still 1, which is one of the menu's own input
  // bits.
  EXPECT_EQ(menu.GetActiveSelectedItemName(), "inventory");
  menu.Update(0.1f);
  EXPECT_EQ(menu.GetState(), ZORLinearMenu::STATE_NEXT_MENU);
  EXPECT_EQ(menu.GetPreviousState(), 1);
  EXPECT_EQ(menu.GetActiveSelectedItemName(), "sub");
  menu.PopulateActiveMenu();
  EXPECT_EQ(calls, (Strings{"sub populate"}));

  // A reached menu with no input bit of its own answers nothing.
  sub.SetNextState(0);
  // Leaves "sub" in state 0 while "inventory" stays in state 4. The walk still ends at "sub", and
  // 0 shares no bit with the input mask.
  sub.Update(0.1f);
  EXPECT_EQ(menu.GetActiveSelectedItemName(), std::nullopt);

  // Takes effect at once, with no Update in between, and resets the chained menu as well.
  menu.Reset();
  EXPECT_EQ(menu.GetState(), 1);
  EXPECT_EQ(sub.GetState(), 1);
  EXPECT_EQ(menu.GetActiveSelectedItemName(), "inventory");
}

}  // namespace
