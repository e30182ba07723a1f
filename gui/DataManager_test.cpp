/*
 * Checks name lookup, search order and load-once behaviour of the GUI store using files and
 * packages that the tests declare themselves. Requests go through the free loading functions or
 * straight to the registry, and results are compared by pointer, since a repeated request must
 * return the same object. The list of paths the package loader was asked for shows whether a
 * request reached the loader or was answered from memory. Log lines are compared too, because some
 * misses are silent and others are reported.
 */
#include "gui/DataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/AnimatedTexture.h"
#include "gui/GuiFont.h"
#include "gui/SingleTexture.h"
#include "gui/VideoTexture.h"
#include "tests/support/GuiFontBuilder.h"
#include "tests/support/GuiTextureWorld.h"

namespace {

// The two references are aliases into the world, so it must be declared before them: members are
// initialised in declaration order. The world's manager has the root prefix "ui\" and two search
// folders, "UIData\" and "more\", in that order.
class DataManagerTest : public ::testing::Test {
 protected:
  GuiTextureWorld world;
  Gui::DataManager& data = world.data;
  std::vector<std::string>& loads = world.platform.Loader().loads;
};

TEST_F(DataManagerTest, SearchesEveryFolderUnderTheRootPrefixInOrder) {
  // A separate manager shows the state at construction, before a second folder is added: one
  // search folder and no dependence on the fixture's setup.
  Gui::DataManager fresh;
  ASSERT_EQ(fresh.GetSearchPaths().size(), 1u);
  EXPECT_STREQ(fresh.GetSearchPaths()[0].c_str(), "UIData\\");
  EXPECT_EQ(data.MakePath(0), "ui\\UIData\\");
  EXPECT_EQ(data.MakePath(1), "ui\\more\\");
  // The package is only in the second folder: the first is asked first.
  world.AddPackage("ui\\more\\", "logo", 32, 16);
  Gui::Texture* logo = Gui::GetTexture(data, "logo");
  ASSERT_NE(logo, nullptr);
  ASSERT_NE(logo->AsSingleTexture(), nullptr);
  EXPECT_EQ(logo->AsSingleTexture()->GetRect().width, 32);
  // A folder without the package never reaches the loader, so the single recorded path is that of
  // the second folder.
  EXPECT_EQ(loads, std::vector<std::string>{"ui\\more\\logo"});
}

// The rows depend on their order. No package exists at "ui\UIData\button", so the second row's
// bare "button" can only be answered by the texture that the first row loaded and registered.
// Swapping the rows would make that request fail.
TEST_F(DataManagerTest, ImagesLoadOncePerLookupName) {
  world.AddPackage("ui\\UIData\\", "Menus\\button", 64, 32);
  world.AddPackage("ui\\UIData\\", "Menus/slider", 64, 32);
  const struct {
    const char* first;
    const char* second;
  } cases[] = {
      {"Menus\\button", "button"},  // registered under its lookup name
      {"button", "Menus\\button"},
      {"Menus/slider", "slider"},  // a '/' path is loaded as given, registered by name
  };
  for (const auto& c : cases) {
    Gui::Texture* first = Gui::GetTexture(data, c.first);
    ASSERT_NE(first, nullptr) << c.first;
    EXPECT_EQ(Gui::GetTexture(data, c.second), first) << c.first;
    EXPECT_EQ(Gui::GetTexture(data, c.first), first) << c.first;
    EXPECT_EQ(data.FindTexture(first->GetName()), first) << c.first;
  }
  EXPECT_STREQ(Gui::GetTexture(data, "Menus/slider")->GetName(), "slider");
  // All those requests cost two loads. The path keeps the folder and separator as asked for, while
  // the registered name drops both.
  EXPECT_EQ(loads, (std::vector<std::string>{"ui\\UIData\\Menus\\button", "ui\\UIData\\Menus/slider"}));
  EXPECT_EQ(data.GetTextureCount(), 2u);
}

TEST_F(DataManagerTest, TheRegistryKeepsNamesOfOneHashApartAndTheNewestFirst) {
  // "aag" and "aba" share a name hash.
  ASSERT_EQ(Gui::GString<char>("aag").GetHash(), Gui::GString<char>("aba").GetHash());
  auto older = std::make_unique<Gui::SingleTexture>("aag", nullptr);
  auto other = std::make_unique<Gui::SingleTexture>("aba", nullptr);
  auto newer = std::make_unique<Gui::SingleTexture>("dir\\aag.qpc", nullptr);
  // Raw pointers are taken before the textures are moved into the registry, which owns them from
  // then on; they serve as the expected results.
  Gui::Texture* first = older.get();
  Gui::Texture* second = other.get();
  Gui::Texture* third = newer.get();
  const auto addNumbered = [this](int from, int to) {
    for (int i = from; i < to; ++i)
      data.InsertTexture(std::make_unique<Gui::SingleTexture>(std::to_string(i).c_str(), nullptr));
  };
  // Forty unrelated names go in first, so the colliding ones meet a table that is already partly
  // filled.
  addNumbered(0, 40);
  data.InsertTexture(std::move(older));
  data.InsertTexture(std::move(other));
  EXPECT_EQ(data.FindTexture("aag"), first);
  EXPECT_EQ(data.FindTexture("aba"), second);
  // "dir\aag.qpc" reduces to the texture name "aag", so it takes over that name from the older
  // texture. The older one stays registered but is no longer what a lookup returns.
  data.InsertTexture(std::move(newer));
  EXPECT_EQ(data.FindTexture("aag"), third) << "the newest of a name first";
  EXPECT_EQ(data.FindTexture("menus\\aba.tga"), second);
  EXPECT_EQ(data.FindTexture("abb"), nullptr);
  // Many more textures later, every name still finds its own, and the newest.
  addNumbered(40, 3000);
  EXPECT_EQ(data.FindTexture("aag"), third);
  EXPECT_EQ(data.FindTexture("aba"), second);
  for (int i = 0; i < 3000; ++i) {
    const Gui::Texture* found = data.FindTexture(std::to_string(i));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_STREQ(found->GetKeyName().c_str(), std::to_string(i).c_str());
  }
  EXPECT_EQ(data.FindTexture("3000"), nullptr);
}

// The registered names are prefixes of one another ("a", "ab", "abc" and so on), so a lookup that
// compared too few letters or the wrong length would return a neighbour.
TEST_F(DataManagerTest, LookupNamesOfEveryLengthAreFoundWhereverSeparatorsAndDotsStand) {
  // Names of 1 to 24 letters, each found by itself and by file names whose
  // folders and extension fall anywhere in the text; one letter changed at
  // either end, or a change of case, is another name.
  const std::string letters = "abcdefghijklmnopqrstuvwx";
  std::vector<const Gui::Texture*> added;
  for (std::size_t n = 1; n <= letters.size(); ++n) {
    auto texture = std::make_unique<Gui::SingleTexture>(letters.substr(0, n).c_str(), nullptr);
    // The texture of the name with n letters lands at index n - 1.
    added.push_back(texture.get());
    data.InsertTexture(std::move(texture));
  }
  for (std::size_t n = 1; n <= letters.size(); ++n) {
    const std::string name = letters.substr(0, n);
    const Gui::Texture* texture = added[n - 1];
    // With n = 3, all five spellings reduce to "abc": the folder ends at the last separator of
    // either kind, and the extension starts at the last '.' after it.
    for (const std::string& asked : {name, "Menus\\" + name, "a/b\\" + name + ".qpc", name + ".tga",
                                     "UIData\\long folder name/" + name + ".x"}) {
      EXPECT_EQ(data.FindTexture(asked), texture) << asked;
    }
    std::string last = name;
    // The letters run from 'a' to 'x' in lower case, so a 'Z', a capital or an appended 'y' cannot
    // produce another registered name. For "abc" the misses are "abZ", "Zbc", "abC", "abcy" and
    // "Menus/abZ.qpc".
    last.back() = 'Z';
    std::string first = name;
    first.front() = 'Z';
    std::string upper = name;
    upper.back() = static_cast<char>(upper.back() - 'a' + 'A');
    for (const std::string& other : {last, first, upper, name + "y", "Menus/" + last + ".qpc"})
      EXPECT_EQ(data.FindTexture(other), nullptr) << other;
  }
  // A name with a '.' before its folder keeps it: only the part after the
  // last separator counts.
  EXPECT_EQ(data.FindTexture("a.b.c\\abcdefghijkl"), added[11]);
  EXPECT_EQ(data.FindTexture("abcdefghijkl.old.qpc"), nullptr) << "the part before the last '.'";
}

// Each preferred kind is put in the second folder and the package in the first. A search that
// tried all kinds in one folder before moving on would pick the package and fail here.
TEST_F(DataManagerTest, KindsAreTriedAnimationThenMovieThenPackage) {
  // The description names "frame" as its image, so that package has to exist for the animation to
  // load.
  world.AddPackage("ui\\UIData\\", "frame", 8, 8);
  world.AddPackage("ui\\UIData\\", "spin", 8, 8);
  world.files.Add("ui\\more\\spin.tani", WriteTani({{"frame", 100}}));
  Gui::Texture* spin = Gui::GetTexture(data, "spin");
  ASSERT_NE(spin, nullptr);
  EXPECT_NE(spin->AsAnimatedTexture(), nullptr) << "the description in the second folder wins";

  // Every request of a movie makes its own texture, numbered run-wide.
  world.files.Add("ui\\more\\intro.bik", "movie");
  world.AddPackage("ui\\UIData\\", "intro", 8, 8);
  Gui::Texture* first = Gui::GetTexture(data, "intro");
  Gui::Texture* second = Gui::GetTexture(data, "intro");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->AsVideoTexture(), nullptr);
  EXPECT_NE(first, second);
  // The counter is shared by the whole run, so its value depends on what ran earlier. The test
  // reads the number from the first name and expects the next one: "intro4" would be followed by
  // "intro5".
  const std::string name = first->GetName();
  // Must stop the test on a name without a number, because std::stoi throws when it finds no
  // digits.
  ASSERT_GT(name.size(), 5u);
  EXPECT_EQ(name.substr(0, 5), "intro");
  EXPECT_EQ(std::string(second->GetName()), "intro" + std::to_string(std::stoi(name.substr(5)) + 1));
  EXPECT_EQ(data.FindTexture(name), first);
}

TEST_F(DataManagerTest, MissesAreSilentAndNamesStayInsideTheFolders) {
  // The packages for the two forbidden names are declared on purpose: the null result then comes
  // from refusing the name, not from a missing file.
  world.AddPackage("ui\\UIData\\", "..\\secret", 8, 8);
  world.AddPackage("ui\\UIData\\", "/etc/secret", 8, 8);
  world.AddPackage("ui\\UIData\\", "empty", 0, 0);
  world.platform.Loader().sizes.erase("ui\\UIData\\empty");  // a package without a texture
  for (const char* name : {"nothing", "..\\secret", "/etc/secret", "a/../b", "", "empty", "folder\\"}) {
    EXPECT_EQ(Gui::GetTexture(data, name), nullptr) << name;
  }
  EXPECT_EQ(Gui::GetTexture(data, nullptr), nullptr);
  // Of all the names above, just "empty" got as far as the loader, which had no texture to give
  // for it.
  EXPECT_EQ(loads, std::vector<std::string>{"ui\\UIData\\empty"});
  EXPECT_TRUE(world.log.Lines().empty());
  // The report bit is added to the existing flags, so movie registration stays as it was.
  data.SetFlags(data.GetFlags() | Gui::DataManager::kReportMissing);
  EXPECT_EQ(Gui::GetTexture(data, "nothing"), nullptr);
  EXPECT_EQ(world.log.Lines(),
            std::vector<std::string>{"Gui::GetTexture: file not found on any search path, nothing"});
}

TEST_F(DataManagerTest, FontsLoadOnceAndTheFirstIsTheDefault) {
  // The page image lies in the first folder although "small" is described in the second, so a
  // font's page is not tied to the folder of its description.
  world.AddPackage("ui\\UIData\\", "page", 256, 256);
  world.files.Add("ui\\more\\small.met", WriteGuiFontMet(GuiFontMetFor(u"AB", "page")));
  world.files.Add("ui\\more\\small.kp", WriteGuiFontKp({}));
  world.files.Add("ui\\UIData\\large.met", WriteGuiFontMet(GuiFontMetFor(u"AB", "page")));
  world.files.Add("ui\\UIData\\large.kp", WriteGuiFontKp({}));
  EXPECT_EQ(data.GetDefaultFont(), nullptr);
  Gui::GuiFont* small = Gui::LoadFontDef(data, "small");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(data.GetDefaultFont(), small);
  // The count is taken after the first load, so an unchanged value proves that the second request
  // opened nothing.
  const int opened = world.files.GetCreatedCount();
  EXPECT_EQ(Gui::LoadFontDef(data, "small"), small);
  EXPECT_EQ(world.files.GetCreatedCount(), opened) << "a loaded font reads no file";
  Gui::GuiFont* large = Gui::LoadFontDef(data, "large");
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(data.GetDefaultFont(), small);
  EXPECT_EQ(data.FindFont("large"), large);

  // Order matters: "large" becomes the default first, so the unknown "DefaultFont" visibly falls
  // back to the first loaded font, "small", instead of leaving the previous default in place.
  const struct {
    const char* name;
    Gui::GuiFont* font;
  } defaults[] = {{"large", large}, {"DefaultFont", small}, {"", small}, {"small", small}};
  for (const auto& c : defaults) {
    data.SetDefaultFont(c.name);
    EXPECT_EQ(data.GetDefaultFont(), c.font) << c.name;
  }
  EXPECT_TRUE(world.log.Lines().empty());
  // Unlike a missing image, a missing font is logged without the report flag being set.
  EXPECT_EQ(Gui::LoadFontDef(data, "missing"), nullptr);
  EXPECT_EQ(world.log.Lines(),
            std::vector<std::string>{"Gui::LoadFontDef: file not found on any search path, missing"});
  Gui::DataManager none;
  none.SetDefaultFont("large");
  EXPECT_EQ(none.GetDefaultFont(), nullptr);
}

TEST_F(DataManagerTest, CompositesLoadOnceAndRegisterTheirImages) {
  world.AddPackage("ui\\more\\", "atlas", 1024, 512);
  // A value left out is taken from the entry before. "middle" has no height and keeps 64 from
  // "left"; "right" gives only a height of 32 and keeps x 256, y 64 and width 128 from "middle".
  world.files.Add("ui\\more\\atlas.comp",
                  WriteComp({{"left", 0, 0, 256, 64},
                             {"middle", 256, 64, 128, std::nullopt},
                             {"right", std::nullopt, std::nullopt, std::nullopt, 32}}));
  Gui::LoadCompositeTextureDef(data, "atlas");
  Gui::LoadCompositeTextureDef(data, "atlas");
  EXPECT_EQ(loads, std::vector<std::string>{"ui\\more\\atlas"});
  // Texture coordinates are pixel edges divided by the 1024 x 512 atlas. For "right", the right
  // edge is (256 + 128) / 1024 = 0.375 and the bottom edge is (64 + 32) / 512 = 0.1875.
  const struct {
    const char* name;
    Gui::SingleTexture::Rect rect;
    float leftU, rightU, topV, bottomV;
  } cases[] = {
      {"left", {0, 0, 256, 64}, 0.0f, 0.25f, 0.0f, 0.125f},
      {"middle", {256, 64, 128, 64}, 0.25f, 0.375f, 0.125f, 0.25f},  // H carried over
      {"right", {256, 64, 128, 32}, 0.25f, 0.375f, 0.125f, 0.1875f},
  };
  for (const auto& c : cases) {
    Gui::Texture* texture = data.FindTexture(c.name);
    ASSERT_NE(texture, nullptr) << c.name;
    Gui::SingleTexture* image = texture->AsSingleTexture();
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_TRUE(image->IsAtlasPart());
    EXPECT_EQ(image->GetRect().x, c.rect.x) << c.name;
    EXPECT_EQ(image->GetRect().y, c.rect.y) << c.name;
    EXPECT_EQ(image->GetRect().width, c.rect.width) << c.name;
    EXPECT_EQ(image->GetRect().height, c.rect.height) << c.name;
    EXPECT_FLOAT_EQ(image->GetLeftU(), c.leftU) << c.name;
    EXPECT_FLOAT_EQ(image->GetRightU(), c.rightU) << c.name;
    EXPECT_FLOAT_EQ(image->GetTopV(), c.topV) << c.name;
    EXPECT_FLOAT_EQ(image->GetBottomV(), c.bottomV) << c.name;
  }
  // A package without description still counts as loaded; none at all is
  // reported.
  world.AddPackage("ui\\UIData\\", "bare", 16, 16);
  Gui::LoadCompositeTextureDef(data, "bare");
  Gui::LoadCompositeTextureDef(data, "bare");
  Gui::LoadCompositeTextureDef(data, "absent");
  // One load for "atlas" and one for "bare"; the repeated requests and "absent" add none.
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_EQ(
      world.log.Lines(),
      std::vector<std::string>{"Gui::LoadCompositeTextureDef: file not found on any search path, absent"});
}

}  // namespace
