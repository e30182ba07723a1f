/*
 * Checks animated textures from description to shown frame: descriptions are added to a test
 * world's files, loaded through the data manager and played by a wrapper in fixed time steps. The
 * expected frames follow from the rule that a frame gives way once its delay is below the time
 * gathered, so a time equal to the delay still holds it. Loading problems are checked by the
 * frames that remain and by the exact log lines.
 */
#include "gui/AnimatedTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/AnimTextureWrapper.h"
#include "gui/DataManager.h"
#include "gui/SingleTexture.h"
#include "gui/SingleTextureWrapper.h"
#include "tests/support/GuiTextureWorld.h"

namespace {

// GoogleTest builds a new fixture for each test, so the world's files, textures and log start
// afresh every time.
class AnimatedTextureTest : public ::testing::Test {
 protected:
  AnimatedTextureTest() {
    for (const char* name : {"f0", "f1", "f2"}) world.AddPackage("ui\\UIData\\", name, 16, 16);
  }
  // Adds the file before asking for it by name, so loading takes the manager's own path, including
  // its record of descriptions being loaded. Null means that no texture came back or that it is
  // not an animated one.
  Gui::AnimatedTexture* Load(const char* name, const std::string& tani) {
    world.files.Add(std::string("ui\\UIData\\") + name + ".tani", tani);
    Gui::Texture* texture = Gui::GetTexture(world.data, name);
    return texture ? texture->AsAnimatedTexture() : nullptr;
  }
  // The frame names shown after each update by `dt`.
  static std::vector<std::string> Play(Gui::AnimTextureWrapper& wrapper, float dt, int updates) {
    // One name is noted per call whether or not the update reported a change, so a held frame
    // shows up again.
    std::vector<std::string> shown;
    for (int i = 0; i < updates; ++i) {
      wrapper.Update(dt);
      shown.emplace_back(wrapper.GetSingleTexture()->GetName());
    }
    return shown;
  }

  GuiTextureWorld world;
};

// Loop-back 1 leaves f0 out of the repeats, so the three 0.1 s frames play f0, f1, f2, f1, f2.
// Load cuts the Menus folder off the second name and finds the image f1.
TEST_F(AnimatedTextureTest, FramesPlayForTheirDelaysAndLoopBack) {
  Gui::AnimatedTexture* animation =
      Load("spin", WriteTani({{"f0", 100}, {"Menus\\f1", std::nullopt}, {"f2", 100}}, 1));
  ASSERT_NE(animation, nullptr);
  EXPECT_STREQ(animation->GetName(), "spin");
  // Asserted before a frame is read, since GetFrame does not check its index.
  ASSERT_EQ(animation->GetFrameCount(), 3u);
  EXPECT_FLOAT_EQ(animation->GetFrame(1).delay, 0.1f) << "a missing Delay keeps the one before";
  EXPECT_EQ(animation->GetLoopBack(), 1);

  Gui::AnimTextureWrapper wrapper(animation);
  EXPECT_EQ(Play(wrapper, 0.1f, 1), std::vector<std::string>{"f0"}) << "equal time does not advance";
  // The call before left 0.1 s unspent, so this one makes 0.2 s, which is above the delay of f0.
  // Taking 0.1 s off leaves 0.1 s again, and so each later call steps once.
  EXPECT_EQ(Play(wrapper, 0.1f, 5), (std::vector<std::string>{"f1", "f2", "f1", "f2", "f1"}));
  wrapper.Restart();
  EXPECT_EQ(wrapper.GetFrameIndex(), 0u);
  // Of the 0.25 s, f0 and f1 take 0.1 s each, and the 0.05 s left is not enough to leave f2.
  EXPECT_TRUE(wrapper.Update(0.25f)) << "0.25 s from the start";
  EXPECT_EQ(wrapper.GetFrameIndex(), 2u);
  wrapper.Stop();
  // The update before used up the change flag set by the restart, so a stopped wrapper has nothing
  // to report.
  EXPECT_FALSE(wrapper.Update(1.0f));
  EXPECT_EQ(wrapper.GetFrameIndex(), 2u);
}

TEST_F(AnimatedTextureTest, WrappersReportFrameChanges) {
  Gui::AnimatedTexture* animation = Load("spin", WriteTani({{"f0", 100}, {"f1", 100}}));
  ASSERT_NE(animation, nullptr);
  Gui::AnimTextureWrapper wrapper(animation);
  EXPECT_TRUE(wrapper.Update(0.0f)) << "the first update shows a new frame";
  EXPECT_FALSE(wrapper.Update(0.05f));
  // 0.05 s and 0.06 s add up to 0.11 s, just past the 0.1 s of f0.
  EXPECT_TRUE(wrapper.Update(0.06f));
  wrapper.Restart();
  EXPECT_TRUE(wrapper.Update(0.0f));
  EXPECT_FALSE(wrapper.Update(0.0f));

  Gui::SingleTextureWrapper still(world.data.FindTexture("f0")->AsSingleTexture());
  for (const float dt : {0.0f, 1.0f, 100.0f}) EXPECT_FALSE(still.Update(dt));
  still.Restart();
  EXPECT_FALSE(still.Update(0.0f));
  EXPECT_STREQ(still.GetSingleTexture()->GetName(), "f0");
}

TEST_F(AnimatedTextureTest, MissingAndAnimatedFrames) {
  // Loaded ahead of the cases so that a frame can name an existing animated texture; the log is
  // then cleared because each case compares all its lines.
  Load("inner", WriteTani({{"f0", 10}}));
  world.log.Clear();
  const struct {
    const char* what;
    std::string tani;
    std::vector<std::string> frames;
    std::vector<std::string> log;
  } cases[] = {
      {"a missing frame is skipped",
       WriteTani({{"f0", 10}, {"gone", 10}, {"f1", 10}}),
       {"f0", "f1"},
       {"AnimatedTexture: SingleTexture,  gone, Cannot be found"}},
      {"an animated frame ends the frames",
       WriteTani({{"f0", 10}, {"inner", 10}, {"f1", 10}}),
       {"f0"},
       {"AnimatedTexture: SingleTexture,  inner, Cannot be found or is another anim texture"}},
      {"the first frame missing starts with the second",
       WriteTani({{"gone", 10}, {"f2", 10}}),
       {"f2"},
       {"AnimatedTexture: SingleTexture,  gone, Cannot be found"}},
      {"a frame naming the description itself is skipped", WriteTani({{"self", 10}, {"f1", 10}}), {"f1"}, {}},
      {"no usable frame: no texture",
       WriteTani({{"gone", 10}}),
       {},
       {"AnimatedTexture: SingleTexture,  gone, Cannot be found"}},
      {"any bytes", "<<a><Frame><Name>f0<", {"f0"}, {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "self" + std::to_string(n++);
    std::string tani = c.tani;
    // Puts the case's real name in place of self, so that the fourth case, loaded as self3, names
    // itself. The offset 6 skips the opening Name tag, and the search ends because a digit now
    // follows self.
    for (std::size_t at; (at = tani.find("<Name>self<")) != std::string::npos;) tani.replace(at + 6, 4, name);
    Gui::AnimatedTexture* animation = Load(name.c_str(), tani);
    std::vector<std::string> frames;
    // A null animation leaves the list empty, which is what the case without a usable frame
    // expects.
    for (std::uint32_t i = 0; animation && i < animation->GetFrameCount(); ++i) {
      frames.emplace_back(animation->GetFrame(i).texture->GetName());
    }
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_EQ(world.log.Lines(), c.log) << c.what;
    world.log.Clear();
  }
}

// Loading ping reaches pong, whose first frame names ping while that is still loading. This ends
// pong before f1, so pong has no frame and comes back null. Back in ping, pong is then just a
// missing image, and f0 remains alone. The inner message is therefore logged first.
TEST_F(AnimatedTextureTest, DescriptionsNamingEachOtherFinish) {
  world.files.Add("ui\\UIData\\ping.tani", WriteTani({{"f0", 10}, {"pong", 10}}));
  world.files.Add("ui\\UIData\\pong.tani", WriteTani({{"ping", 10}, {"f1", 10}}));
  Gui::Texture* ping = Gui::GetTexture(world.data, "ping");
  ASSERT_NE(ping, nullptr);
  ASSERT_NE(ping->AsAnimatedTexture(), nullptr);
  EXPECT_EQ(ping->AsAnimatedTexture()->GetFrameCount(), 1u);
  EXPECT_EQ(world.log.Lines(),
            (std::vector<std::string>{
                "AnimatedTexture: SingleTexture,  ping, Cannot be found or is another anim texture",
                "AnimatedTexture: SingleTexture,  pong, Cannot be found"}));
}

// In the second case 0.15 s passes f0 and leaves 0.05 s at f1; the loop of f1 and f2 lasts 0 s, so
// one more step shows f2 and the time is dropped. Later calls then alternate between f1 and f2.
TEST_F(AnimatedTextureTest, EveryUpdateEndsWhateverTheDelaysAndTime) {
  const struct {
    const char* what;
    std::string tani;
    float dt;
    int updates;
    std::vector<std::string> shown;
  } cases[] = {
      {"every frame 0 ms: one step a call",
       WriteTani({{"f0", 0}, {"f1", 0}, {"f2", 0}}),
       0.5f,
       4,
       {"f1", "f2", "f0", "f1"}},
      {"the loop 0 ms after a timed frame",
       WriteTani({{"f0", 100}, {"f1", 0}, {"f2", 0}}, 1),
       0.15f,
       4,
       {"f2", "f1", "f2", "f1"}},
      {"a loop-back outside the frames is 0",
       WriteTani({{"f0", 100}, {"f1", 100}}, 7),
       0.1f,
       4,
       {"f0", "f1", "f0", "f1"}},
      {"a negative loop-back is 0", WriteTani({{"f0", 100}, {"f1", 100}}, -1), 0.12f, 3, {"f1", "f0", "f1"}},
      {"a negative delay counts as 0", WriteTani({{"f0", -50}, {"f1", -50}}), 0.5f, 2, {"f1", "f0"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    Gui::AnimatedTexture* animation = Load(("anim" + std::to_string(n++)).c_str(), c.tani);
    ASSERT_NE(animation, nullptr) << c.what;
    Gui::AnimTextureWrapper wrapper(animation);
    EXPECT_EQ(Play(wrapper, c.dt, c.updates), c.shown) << c.what;
  }
  // Past 32768 s a float no longer drops by 1 ms: whole loops go at once.
  Gui::AnimatedTexture* fast = Load("fast", WriteTani({{"f0", 1}, {"f1", 1}, {"f2", 1}}));
  ASSERT_NE(fast, nullptr);
  Gui::AnimTextureWrapper wrapper(fast);
  // One loop lasts 0.003 s, so what is left after the cut is spent in a few steps and ends at
  // about one delay or less; 0.0011 allows for rounding. At 1.0e30 the rounding error is far
  // larger than a loop, and the wrapper's clamp to 0 to 0.003 s keeps the result usable.
  for (const float dt : {40000.0f, 1.0e30f, 32768.0f}) {
    wrapper.Update(dt);
    EXPECT_LE(wrapper.GetTime(), 0.0011f) << dt;
    EXPECT_LT(wrapper.GetFrameIndex(), 3u) << dt;
  }
}

}  // namespace
