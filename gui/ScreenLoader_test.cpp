/*
 * Loads screen files held in memory through Gui::Load and inspects what the GUI and its screen
 * loader hold afterwards. The XML comes from plain strings or from ScreenFileWriter, whose Open
 * and Close calls set the nesting. A factory that knows just the type "Probe" builds controls that
 * record their creation and definition, so tests can check order, lists and flags. Recorded log
 * lines show which input was refused.
 */
#include "gui/ScreenLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ControlBuilder.h"
#include "gui/ControlFactory.h"
#include "gui/Entry.h"
#include "gui/Gui.h"
#include "gui/GuiScriptTable.h"
#include "gui/Layer.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"
#include "tests/support/ScreenFileWriter.h"

namespace {

// Controls are built inside the factory, out of the test's reach, so they report here. The fixture
// empties the list once per test, not per load.
std::vector<std::string> g_created;

// A control that notes its creation and keeps its definition's lists.
class ProbeControl : public Gui::Control {
 public:
  explicit ProbeControl(const Gui::ControlDef& definition) : Gui::Control(definition) {
    // Noted in the constructor, so the list shows the order in which controls are built, parents
    // before their children.
    g_created.emplace_back(definition.GetName().c_str());
  }
  // The lists are copied as text because the definition is a local of LoadControl and is gone once
  // the control has been built.
  void Init(const Gui::ControlDef& definition) override {
    for (std::uint32_t i = 0; i < definition.GetData().GetCount(); ++i)
      data.emplace_back(definition.GetData()[i].c_str());
    for (std::uint32_t i = 0; i < definition.GetFonts().GetCount(); ++i)
      fonts.emplace_back(definition.GetFonts()[i].c_str());
    wasStatic = definition.IsStatic();
  }
  void Update(float /*seconds*/) override {}
  void Render() override {}
  std::vector<std::string> data;
  std::vector<std::string> fonts;
  bool wasStatic = false;
};

class ProbeFactory : public Gui::ControlFactory {
 public:
  // No other type is registered, so a control of type "Foo" takes the failure path.
  ProbeFactory() { AddBuilder(new Gui::ControlBuilder<ProbeControl>("Probe")); }
};

class ScreenLoaderTest : public ::testing::Test {
 protected:
  ScreenLoaderTest() {
    g_created.clear();
    gui.SetControlFactory(&factory);
  }
  // Each call stores its text under the same path, so a test can load several screens one after
  // another into one Gui.
  bool Load(const std::string& text) {
    files.Add("ui\\screen.xml", text);
    return gui.Load("ui\\screen.xml");
  }
  // Gives null both for a name that is not found and for a control of another class, so callers
  // test the result before using it.
  ProbeControl* Probe(const char* name) { return dynamic_cast<ProbeControl*>(gui.FindControl(name)); }

  GuiLogRecorder log;
  MemoryGuiFiles files;
  // Declared above `gui`, which is given its address, so that it is destroyed after it.
  ProbeFactory factory;
  Gui::Gui gui;
};

TEST_F(ScreenLoaderTest, TheLayoutSizeDefaultsAndRefusesAnEmptySize) {
  // The cases run in order on one Gui, and the size carries over: the last two are refused and so
  // still expect the 640 x 256 of the third. The leading zero in "0256" does not make it octal.
  struct Case {
    const char* keys;
    std::int32_t width;
    std::int32_t height;
    const char* logged;
  } cases[] = {
      {"", 1024, 768, nullptr},
      {"<GuiWidth>800</GuiWidth>", 800, 768, nullptr},
      {"<GuiHeight>0256</GuiHeight><GuiWidth>640</GuiWidth>", 640, 256, nullptr},
      {"<GuiWidth>0</GuiWidth>", 640, 256, "Gui::ScreenLoader: Layout size 0 x 768 ignored, ui\\screen.xml"},
      {"<GuiWidth>-1</GuiWidth>", 640, 256,
       "Gui::ScreenLoader: Layout size 4294967295 x 768 ignored, ui\\screen.xml"},
  };
  for (const Case& c : cases) {
    log.Clear();
    // Load succeeds even when the size is refused. The root's name is not checked either, as
    // AnyRoot shows.
    EXPECT_TRUE(Load(std::string("<AnyRoot>") + c.keys + "</AnyRoot>"));
    EXPECT_EQ(gui.GetCoordSystem().GetLayoutWidth(), c.width) << c.keys;
    EXPECT_EQ(gui.GetCoordSystem().GetLayoutHeight(), c.height) << c.keys;
    EXPECT_EQ(log.Lines(), c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
  }
  EXPECT_FALSE(gui.Load("ui\\missing.xml"));
}

TEST_F(ScreenLoaderTest, LayersAndControlsAreBuiltInFileOrderWithTheirKeys) {
  ScreenFileWriter screen;
  // The writer nests by call order: whatever follows an Open or OpenLayer goes inside it until the
  // matching Close.
  screen.Open("Gui").Open("MainLayers");
  screen.OpenLayer("Menu")
      .Leaf("LayerVisible", "0")
      .Leaf("DeltaAlpha", "2.5")
      .Leaf("IgnoreInput", "1")
      .Leaf("ScalePos", "0");
  screen.Open("SignalsSent").Link("FullyFadedIn", "Game.MenuShown").Close();
  screen.Open("Control")
      .Leaf("Name", "first")
      .Leaf("Type", "Probe")
      .Leaf("Width", "010")
      .Leaf("Height", "10");
  screen.Leaf("Static", "1").Leaf("Width", "99");  // the first of a name counts
  screen.Values("Data", {"a", "b"}).Values("Fonts", {"f"});
  // Colour is given twice, so the second value should replace the first and leave two links of the
  // three.
  screen.Open("ValueIn").Link("Colour", "A.B").Link("Colour", "\"C(1,2,3,4)\"").Link("Rotation", "x").Close();
  screen.Open("ValueOut").Link("o", "P.q").Link("o", "P.r").Close();
  screen.Open("Slots").Link("Clicked", "Game.Go").Link("Clicked", "Game.Stop").Close();
  // Its IgnoreInput lies inside the child, and the checks below expect it to affect the child
  // alone.
  screen.OpenControl("child", "Probe").Leaf("IgnoreInput", "1").Close();
  screen.Close();
  screen.OpenLayer("Inner").Close();
  screen.OpenControl("second", "Probe").Close();
  screen.Close();  // Menu
  screen.OpenLayer("Other").Leaf("AlwaysVisible", "1").Close();
  screen.Open("NotALayer").Close();
  screen.Close();  // MainLayers
  // Two layers are offered to the mouse layer; only the first, Cursor, is read.
  screen.Open("MouseLayer").OpenLayer("Cursor").Close().OpenLayer("Ignored").Close().Close();
  // SignalName and SlotOwner are left out, so the connection must still appear, with empty text in
  // their place.
  screen.Open("GlobalEvents").Open("Event").Leaf("SignalOwner", "A").Leaf("SlotName", "D").Close().Close();
  ASSERT_TRUE(Load(screen.Text()));

  // Depth first: "child" comes before "second", its parent's sibling. The layer Inner between them
  // holds no controls and adds nothing.
  EXPECT_EQ(g_created, (std::vector<std::string>{"first", "child", "second"}));
  const Gui::GuiArray<Gui::Layer*>& layers = gui.GetScreenLoader()->GetMainLayers();
  // NotALayer has the wrong name for the MainLayers list and is passed over without a log line.
  ASSERT_EQ(layers.GetCount(), 2u);
  Gui::Layer* menu = layers[0];
  EXPECT_STREQ(menu->GetName(), "Menu");
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(menu->GetFadeRate(), 2.5f);
  EXPECT_TRUE(menu->GetRootControl()->IgnoresInput());
  EXPECT_FALSE(menu->GetScalePos());
  // ScaleSize is not in the file, so the layer keeps its own setting.
  EXPECT_TRUE(menu->GetScaleSize());
  ASSERT_EQ(menu->GetSignalLinks().GetCount(), 1u);
  EXPECT_STREQ(menu->GetSignalLinks()[0]->Value.c_str(), "Game.MenuShown");
  ASSERT_EQ(menu->GetChildren().GetCount(), 1u);
  EXPECT_STREQ(menu->GetChildren()[0]->GetName(), "Inner");
  EXPECT_TRUE(layers[1]->IsAlwaysVisible());
  EXPECT_EQ(gui.FindLayer("Inner"), menu->GetChildren()[0]);

  ProbeControl* first = Probe("first");
  ASSERT_NE(first, nullptr);
  // The width "010" is read as octal, which gives 8; the height "10" stays 10. The later Width of
  // 99 has no effect.
  EXPECT_EQ(first->GetSize(), (Gui::Vector2{8.0f, 10.0f}));
  EXPECT_EQ(first->data, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(first->fonts, (std::vector<std::string>{"f"}));
  EXPECT_TRUE(first->wasStatic);
  // The nested child carries IgnoreInput, but keys are looked up among direct children only, so
  // the parent stays unaffected.
  EXPECT_FALSE(first->IgnoresInput());
  ASSERT_EQ(first->GetValueInLinks().GetCount(), 2u);
  // The replacement stays in the first link's place, ahead of Rotation.
  EXPECT_STREQ(first->GetValueInLinks()[0]->Value.c_str(), "\"C(1,2,3,4)\"");
  // Both links are named "o", yet both are kept, unlike the ValueIn links above.
  EXPECT_EQ(first->GetValueOutLinks().GetCount(), 2u);
  EXPECT_EQ(first->GetSlotLinks().GetCount(), 2u);
  ProbeControl* child = Probe("child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetParent(), first);
  EXPECT_TRUE(child->IgnoresInput());
  EXPECT_FALSE(Probe("second")->wasStatic);

  EXPECT_STREQ(gui.GetMouseLayer()->GetName(), "Cursor");
  const auto& events = gui.GetScreenLoader()->GetEventConnections();
  ASSERT_EQ(events.GetCount(), 1u);
  EXPECT_STREQ(events[0]->signalOwner.c_str(), "A");
  EXPECT_STREQ(events[0]->signalName.c_str(), "");
  EXPECT_STREQ(events[0]->slotName.c_str(), "D");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ScreenLoaderTest, AnUnknownTypeIsLoggedAndItsChildrenAndLinksSkipped) {
  ScreenFileWriter screen;
  screen.Open("Gui").Open("MainLayers").OpenLayer("L");
  screen.OpenControl("foo", "Foo").OpenControl("lost", "Probe").Close().Close();
  screen.OpenControl("kept", "Probe").Close();
  // An unknown control type does not fail the load. Its whole subtree is dropped, so "lost" is not
  // built although its type is known, while the sibling "kept" is.
  ASSERT_TRUE(Load(screen.Text()));
  EXPECT_EQ(g_created, std::vector<std::string>{"kept"});
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"Gui::ControlFactory; Factory for control type Foo not found"});
}

TEST_F(ScreenLoaderTest, ListsScriptsAndBaseNames) {
  ScreenFileWriter screen;
  screen.Open("Gui").Values("CompositeTextures", {"UI\\Menus\\icons", "UI/Menus/icons2", "plain"});
  screen.Values("Fonts", {"UI\\Fonts\\title"});
  screen.Open("Scripts").Script("show", "").Script("show", "a();").Script("show", "b();").Close();
  // None of the named textures and fonts exist, yet the load succeeds; each one only leaves a line
  // in the log.
  ASSERT_TRUE(Load(screen.Text()));
  const auto& names = gui.GetScreenLoader()->GetCompositeTextureNames();
  ASSERT_EQ(names.GetCount(), 3u);
  EXPECT_STREQ(names[0].c_str(), "UI\\Menus\\icons");
  // Three scripts share the name "show": the table ends with two entries, and just one of the
  // three leaves a log line.
  EXPECT_EQ(gui.GetScriptTable().GetCount(), 2u);
  // Each entry is loaded by its base name (none of them exists here); the
  // last line is the second script of the name.
  const std::vector<std::string> lines = log.Lines();
  // Three composite textures, one font and one script make five lines, in the order in which Load
  // handles them.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(lines.begin(), lines.begin() + 4),
      (std::vector<std::string>{"Gui::LoadCompositeTextureDef: file not found on any search path, icons",
                                "Gui::LoadCompositeTextureDef: file not found on any search path, icons2",
                                "Gui::LoadCompositeTextureDef: file not found on any search path, plain",
                                "Gui::LoadFontDef: file not found on any search path, title"}));
  EXPECT_NE(lines[4].find("name show ,in group RunScript, already exists"), std::string::npos);
  // The mixed case "a/b\c/d" shows that a backslash takes precedence over a later slash. A
  // trailing separator and an empty name both give an empty base.
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {{"UI\\Menus\\icons", "icons"},
               {"UI/Menus/icons", "icons"},
               {"a/b\\c/d", "c/d"},
               {"icons", "icons"},
               {"UI\\", ""},
               {"", ""}};
  for (const Case& c : cases) {
    Gui::GString<char> base;
    Gui::ScreenLoader::BaseName(Gui::GString<char>(c.name), base);
    EXPECT_STREQ(base.c_str(), c.base) << c.name;
  }
}

TEST_F(ScreenLoaderTest, TheMouseLayersChildLayersGoWithTheirScreen) {
  // Under the sanitizers a child layer left behind fails here.
  const auto cursor = [](const char* name, const char* inner) {
    ScreenFileWriter screen;
    // The layers are nested, not side by side: `inner` lies in the mouse layer and "deeper" lies
    // in `inner`, so cleaning up has to go below the first level.
    screen.Open("Gui").Open("MouseLayer").OpenLayer(name).OpenLayer(inner).OpenLayer("deeper").Close();
    return screen.Text();
  };
  // Fetched once and used across both loads, since the mouse layer is the GUI's and is not
  // replaced with the screen.
  Gui::Layer* mouse = gui.GetMouseLayer();
  ASSERT_TRUE(Load(cursor("Arrow", "trail")));
  EXPECT_STREQ(mouse->GetName(), "Arrow");
  ASSERT_EQ(mouse->GetChildren().GetCount(), 1u);
  EXPECT_STREQ(mouse->GetChildren()[0]->GetName(), "trail");
  ASSERT_TRUE(Load(cursor("Hand", "sparkle")));
  EXPECT_STREQ(mouse->GetName(), "Hand");
  // Still one child, not two: "trail" left with the first screen, and only the second screen's
  // layer remains.
  ASSERT_EQ(mouse->GetChildren().GetCount(), 1u);
  EXPECT_STREQ(mouse->GetChildren()[0]->GetName(), "sparkle");
}

}  // namespace
