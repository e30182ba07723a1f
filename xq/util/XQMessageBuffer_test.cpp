/*
 * Drives the message buffer through its public functions and inspects what a recording overlay
 * received. Each test gets a new buffer, and a helper runs one frame and returns that frame's
 * texts. Heads-up lines appear a frame after they are posted, so those tests run an extra frame
 * before checking. Failed assertions are compared by their text.
 */
#include "xq/util/XQMessageBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/RecordingROSManager.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::string FatalOf(const std::function<void()>& action) {
  return QyFatalTextOf(action, "");
}

// The buffer is new for each test, but the heads-up ring is static and keeps its texts and
// position from one test to the next.
class XQMessageBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { XQCreateMessageBuffer(); }
  // Destroying is harmless when a test has already removed the buffer. The display flag lives in
  // the static ring, so it must be switched off here or later tests would see heads-up lines.
  void TearDown() override {
    XQDestroyMessageBuffer();
    XQSetHeadsUpDisplay(false);
  }

  // Draws one frame and returns what reached the overlay.
  std::vector<RecordingROSManager::Text2D> Frame() {
    // Clearing first keeps texts of earlier frames out of the result.
    overlay.texts.clear();
    XQDrawMessages();
    return overlay.texts;
  }

  RecordingROSManager overlay;
};

TEST_F(XQMessageBufferTest, PersistentThenFrameMessagesInEngineColours) {
  const XQColour colour(0x11, 0x22, 0x33, 0x44);
  // Added before the posted message and also drawn before it, since the persistent list goes
  // first.
  g_ptrMessageBuffer->Add(1, 2, &colour, "stays", false);
  XQPostMessage(5, -6, nullptr, "n=%d %s %.2f", 42, "x", 0.5);

  std::vector<RecordingROSManager::Text2D> drawn = Frame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "stays");
  EXPECT_EQ(drawn[0].colour, 0x44112233u);
  EXPECT_EQ(drawn[0].x, 1.0f);
  EXPECT_EQ(drawn[0].y, 2.0f);
  EXPECT_EQ(drawn[1].text, "n=42 x 0.50");
  EXPECT_EQ(drawn[1].colour, 0xFF000000u);  // no colour: opaque black
  EXPECT_EQ(drawn[1].x, 5.0f);
  EXPECT_EQ(drawn[1].y, -6.0f);
  for (const auto& text : drawn) {
    EXPECT_EQ(text.depth, 0.1f);
    EXPECT_EQ(text.alignment, 0);
    EXPECT_EQ(text.limit, -1);
  }

  // The frame's message is gone; the persistent one stays.
  drawn = Frame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].text, "stays");
}

TEST_F(XQMessageBufferTest, ListsHold128AndEmptyTextsAddNothing) {
  XQPostMessage(0, 0, nullptr, "%s", "");
  g_ptrMessageBuffer->Add(0, 0, nullptr, "", false);
  EXPECT_TRUE(Frame().empty());

  for (int frame = 0; frame < 2; ++frame) {
    for (int i = 0; i < 129; ++i) XQPostMessage(0, i, nullptr, "line %d", i);
    const std::vector<RecordingROSManager::Text2D> drawn = Frame();
    ASSERT_EQ(drawn.size(), 128u);
    EXPECT_EQ(drawn.back().text, "line 127");
  }

  // Two of the 130 are dropped. The per-frame list has its own count, so one more message still
  // fits and 129 are drawn.
  for (int i = 0; i < 130; ++i) g_ptrMessageBuffer->Add(0, i, nullptr, "kept", false);
  XQPostMessage(0, 0, nullptr, "frame");
  const std::vector<RecordingROSManager::Text2D> drawn = Frame();
  ASSERT_EQ(drawn.size(), 129u);
  EXPECT_EQ(drawn.back().text, "frame");
}

TEST_F(XQMessageBufferTest, MessagesUpTo255Characters) {
  // 255 characters and the terminator just fill the message buffer.
  const std::string longest(255, 'a');
  XQPostMessage(0, 0, nullptr, "%s", longest.c_str());
  g_ptrMessageBuffer->Add(0, 0, nullptr, longest.c_str(), true);
  const std::vector<RecordingROSManager::Text2D> drawn = Frame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, longest);
  EXPECT_EQ(drawn[1].text, longest);

  // One more is refused after formatting within the buffer.
  const std::string tooLong(256, 'b');
  EXPECT_EQ(FatalOf([&] { XQPostMessage(0, 0, nullptr, "%s", tooLong.c_str()); }),
            "Assert failure: (lenMessage < XQ_STRLEN_LARGE)");
  // Neither argument is too long alone; 255 characters and the digit make 256, so the check must
  // see the formatted length.
  EXPECT_EQ(FatalOf([&] { XQPostMessage(0, 0, nullptr, "%s%d", longest.c_str(), 7); }),
            "Assert failure: (lenMessage < XQ_STRLEN_LARGE)");
  EXPECT_EQ(FatalOf([&] { g_ptrMessageBuffer->Add(0, 0, nullptr, tooLong.c_str(), true); }),
            "Assert failure: (strlen( formattedMessage ) < XQ_STRLEN_LARGE)");
  EXPECT_EQ(FatalOf([&] { g_ptrMessageBuffer->Add(0, 0, nullptr, nullptr, true); }),
            "Assert failure: (formattedMessage)");
  EXPECT_EQ(FatalOf([&] { XQPostMessage(0, 0, nullptr, nullptr); }), "Assert failure: (formatString)");
  // The refused messages left nothing behind in either list.
  EXPECT_TRUE(Frame().empty());
}

TEST_F(XQMessageBufferTest, OneBufferAtATimeAndPostingWithoutOneDoesNothing) {
  // SetUp has already created a buffer, so this second call must fail.
  EXPECT_EQ(FatalOf([] { XQCreateMessageBuffer(); }), "Assert failure: (!g_ptrMessageBuffer)");
  XQDestroyMessageBuffer();
  EXPECT_EQ(g_ptrMessageBuffer, nullptr);
  XQPostMessage(0, 0, nullptr, "nowhere");
  // A frame without a buffer skips the drawing and does not fail.
  EXPECT_TRUE(Frame().empty());
  // The new buffer starts empty, so the message posted in between was not kept anywhere.
  XQCreateMessageBuffer();
  EXPECT_TRUE(Frame().empty());
}

TEST_F(XQMessageBufferTest, HeadsUpRingShowsTheLastFourOldestFirst) {
  // Six messages in five slots: "six" overwrites "one", and "two" sits in the slot written next,
  // which is not shown. This holds wherever the ring stood at the start.
  const char* words[] = {"one", "two", "three", "four", "five", "six"};
  for (int i = 0; i < 6; ++i)
    XQAddHeadsUpMessage(XQColour(static_cast<std::uint8_t>(i), 0, 0, 255), "%s", words[i]);

  // Hidden: nothing is posted.
  EXPECT_TRUE(Frame().empty());
  // A second frame is needed, because a line wrongly posted in the first would only be drawn now.
  EXPECT_TRUE(Frame().empty());

  XQSetHeadsUpDisplay(true);
  EXPECT_TRUE(Frame().empty());  // posted now, drawn with the next frame
  const std::vector<RecordingROSManager::Text2D> drawn = Frame();
  ASSERT_EQ(drawn.size(), 4u);
  const char* expected[] = {"three", "four", "five", "six"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(drawn[i].text, expected[i]);
    EXPECT_EQ(drawn[i].x, 10.0f);
    EXPECT_EQ(drawn[i].y, 10.0f + 20.0f * static_cast<float>(i));
    // Each message was given its index as red, and the first one shown has index 2, so the colours
    // must have travelled with their texts.
    EXPECT_EQ(drawn[i].colour, 0xFF000000u | static_cast<std::uint32_t>(i + 2) << 16);
  }
}

TEST_F(XQMessageBufferTest, HeadsUpTextsAreCutAt199Characters) {
  const std::string text(300, 'h');
  // Five messages fill the whole ring, so no text from another test can be among the four shown.
  for (int i = 0; i < 5; ++i) XQAddHeadsUpMessage(XQColour(0, 0, 0, 255), "%s", text.c_str());
  XQSetHeadsUpDisplay(true);
  // This frame only posts the lines; the next one draws them.
  Frame();
  const std::vector<RecordingROSManager::Text2D> drawn = Frame();
  ASSERT_EQ(drawn.size(), 4u);
  for (const auto& shown : drawn) EXPECT_EQ(shown.text, std::string(199, 'h'));
}

}  // namespace
