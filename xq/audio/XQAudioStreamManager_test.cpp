/*
 * Exercises the stream manager against the fake audio manager of AudioCueWorld, which counts the
 * streams made and lists those still alive. The tests follow a stream from preparation through
 * loan and return to its removal, and read the entries directly to check counts and flags. Time
 * passes only through the steps given to Update, so the idle limits can be met exactly. Refusals
 * are checked by the fatal text they report.
 */
#include "xq/audio/XQAudioStreamManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/AudioCueWorld.h"
#include "xq/util/XQHashStr.h"

namespace {

class XQAudioStreamManagerTest : public ::testing::Test {
 protected:
  // The prefix keeps the file name, by which the fake stream is found, apart from the name the
  // manager hashes.
  void Prepare(XQAudioStreamManager& m, const std::string& name) {
    m.Prepare(name.c_str(), ("f_" + name).c_str(), 1, 8, 8, 1, 1);
  }
  AudioCueWorld world;
};

TEST_F(XQAudioStreamManagerTest, PreparesOnceCountsEachPreparationAndHandsTheStreamOut) {
  XQAudioStreamManager m(8, 1.0f, 60.0f);
  m.SetInitialGain(0.25f);
  Prepare(m, "track");
  Prepare(m, "TRACK");  // the same name: hashes fold case
  ASSERT_EQ(m.GetElementCount(), 1);
  EXPECT_EQ(world.manager.created, 1);
  EXPECT_EQ(m.GetEntry(0).referenceCount, 2);
  EXPECT_EQ(m.GetEntry(0).nameHash, XQHashStr::Hash("track"));
  FakeAudioStream* made = world.manager.Find("f_track");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gains[0], 0.25f);
  EXPECT_EQ(made->category, 1);

  XQAudioStream* out = m.CheckOut("track");
  EXPECT_EQ(out, made);
  EXPECT_EQ(m.CheckOut("track"), nullptr) << "already checked out";
  EXPECT_EQ(m.CheckOut("other"), nullptr) << "never prepared";
  // Takes one of the two references; the other belongs to the loan and is given back by the
  // check-in below.
  EXPECT_TRUE(m.Release("track"));
  EXPECT_FALSE(m.Release("other"));
  m.CheckIn(out);
  EXPECT_EQ(made->pauses, 1);
  EXPECT_FALSE(m.GetEntry(0).checkedOut);
  EXPECT_EQ(m.GetEntry(0).referenceCount, 0);
}

TEST_F(XQAudioStreamManagerTest, FreesIdleStreamsAfterTheirIdleTimes) {
  XQAudioStreamManager m(8, 1.0f, 60.0f);
  Prepare(m, "never_played");
  Prepare(m, "played");
  XQAudioStream* played = m.CheckOut("played");
  // Ages only "never_played", since the other stream is on loan and its idle time stays at 0.
  m.Update(30.0f);
  m.CheckIn(played);  // the preparation is undone: 1 s from now
  m.Update(0.5f);
  EXPECT_EQ(m.GetElementCount(), 2);
  m.Update(0.5f);
  ASSERT_EQ(m.GetElementCount(), 1);
  EXPECT_EQ(m.FindIndex("played"), -1);
  EXPECT_EQ(m.GetWaitingDeletionCount(), 0u) << "deleted at the end of the update";
  EXPECT_EQ(world.manager.live.size(), 1u);
  // Brings the total to 30 + 0.5 + 0.5 + 28.5 = 59.5 s, just short of the prepared limit; the last
  // step reaches 60 exactly, which is enough for removal.
  m.Update(28.5f);
  EXPECT_EQ(m.GetElementCount(), 1);
  m.Update(0.5f);  // 60 s after Prepare
  EXPECT_EQ(m.GetElementCount(), 0);
  EXPECT_TRUE(world.manager.live.empty());
}

TEST_F(XQAudioStreamManagerTest, AFullListReusesTheIdlestEntryOrRefuses) {
  XQAudioStreamManager m(3, 100.0f, 100.0f);
  Prepare(m, "a");
  m.Update(1.0f);
  Prepare(m, "b");
  m.Update(1.0f);
  Prepare(m, "c");
  m.CheckOut("a");  // the idlest, but checked out
  // With "a" on loan, "b" has been idle for 1 s and "c" for 0 s, so "d" takes the slot of "b".
  Prepare(m, "d");
  EXPECT_EQ(m.GetElementCount(), 3);
  EXPECT_EQ(m.FindIndex("b"), -1) << "b was idle longest of those not checked out";
  EXPECT_GE(m.FindIndex("d"), 0);
  m.CheckOut("c");
  m.CheckOut("d");
  // All three streams are on loan now. The refusal comes before any stream is created, which keeps
  // the total at the four made for "a" to "d".
  EXPECT_EQ(QyFatalTextOf([&] { Prepare(m, "e"); }),
            "The Audio Stream Manager has run out of space for new streams");
  EXPECT_EQ(m.FindIndex("e"), -1);
  EXPECT_EQ(world.manager.created, 4);
}

TEST_F(XQAudioStreamManagerTest, RefusesBadCheckInsAndKeepsTheStream) {
  XQAudioStreamManager m(2, 1.0f, 60.0f);
  Prepare(m, "line");
  auto* stream = static_cast<FakeAudioStream*>(m.CheckOut("line"));
  // The refused check-in must leave the loan in place, so that the same call succeeds once the
  // state is stopped.
  stream->state = FakeAudioStream::kPlaying;
  EXPECT_EQ(QyFatalTextOf([&] { m.CheckIn(stream); }),
            "The Audio Stream being checked in is still playing; You must not check in until you're finished "
            "with the "
            "stream!");
  EXPECT_TRUE(m.GetEntry(0).checkedOut);
  stream->state = FakeAudioStream::kStopped;
  m.CheckIn(stream);
  EXPECT_EQ(
      QyFatalTextOf([&] { m.CheckIn(stream); }),
      "Attempt to check in an Audio Stream that is not checked out; Where did you get the stream pointer?");
  // Built outside the manager, so its address matches no entry.
  FakeAudioStream stranger(nullptr, "x", 1, 0.0f, 1);
  EXPECT_EQ(QyFatalTextOf([&] { m.CheckIn(&stranger); }),
            "Attempt to check in an Audio Stream that is not on the Audio Stream Manager's list of streams; "
            "You are a "
            "very bad man");
  EXPECT_EQ(QyFatalTextOf([&] { m.CheckOut(""); }), "Assert failure: (strlen( streamName ) > 0)");
  // The list has room for a second entry, so the failure reported is that of the creation and not
  // of a full list.
  world.manager.failNext = true;
  EXPECT_EQ(QyFatalTextOf([&] { Prepare(m, "broken"); }),
            "The Audio Stream Manager could not create the stream (broken); Are you sure you know what "
            "you're doing?");
}

TEST_F(XQAudioStreamManagerTest, AStreamWhosePreparationsWereUndoneIsNotHandedOutUntilPreparedAgain) {
  XQAudioStreamManager m(2, 1.0f, 60.0f);
  Prepare(m, "loop");
  XQAudioStream* first = m.CheckOut("loop");
  m.CheckIn(first);
  m.Update(0.5f);  // idle, count 0, not yet freed
  EXPECT_EQ(m.CheckOut("loop"), nullptr);
  EXPECT_FALSE(m.Release("loop")) << "no preparation to undo";
  EXPECT_EQ(m.GetEntry(0).referenceCount, 0);
  // Finds the surviving entry and raises its count from 0 to 1, so the same stream is handed out
  // again and no new one is made.
  Prepare(m, "loop");
  EXPECT_EQ(m.CheckOut("loop"), first);
  EXPECT_EQ(m.GetEntry(0).referenceCount, 1);
}

TEST_F(XQAudioStreamManagerTest, FreeAllClosesEveryStream) {
  XQAudioStreamManager m(4, 1.0f, 60.0f);
  Prepare(m, "a");
  Prepare(m, "b");
  // Stays valid after FreeAll, which only queues the deletion, and must not be used after the
  // Update below.
  FakeAudioStream* a = world.manager.Find("f_a");
  m.FreeAll();
  EXPECT_EQ(a->closes, 1);
  EXPECT_EQ(m.GetElementCount(), 0);
  EXPECT_EQ(m.GetWaitingDeletionCount(), 2u);
  // A step of zero is enough, because the deletion queue is emptied whatever time has passed.
  m.Update(0.0f);
  EXPECT_TRUE(world.manager.live.empty());
}

}  // namespace
