#include "game/characters/JOVQyNavMeshHandler.h"

#include <gtest/gtest.h>

namespace {

TEST(JOVQyNavMeshHandlerTest, NamesItsSetAndItsEventsByPosition) {
  JOVQyNavMeshHandler handler;
  EXPECT_STREQ(handler.GetName().GetText(), "NAV_CHARACTER_EVENTS");
  struct Event {
    const char* name;
    std::uint32_t number;
  } events[] = {
      {"INVALID", 0},         {"FOOTDOWN", 1},        {"LAND", 3},      {"GRUNT", 4},
      {"LADDER_FOOTDOWN", 5}, {"SHIMMY_HANDDOWN", 6}, {"SIDESTEP", 7},  {"JUMP", 8},
      {"OBSTICLE", 9},        {"STUMBLE", 10},        {"FALLOVER", 11},
  };
  ASSERT_EQ(handler.GetMessageCount(), 11u);
  for (std::uint32_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(handler.GetMessageRecord(i).m_strName.GetText(), events[i].name);
    EXPECT_EQ(handler.GetMessageRecord(i).m_uiValue, events[i].number);
  }
  // Messages address the table by position: "LAND" is the third.
  EXPECT_EQ(handler.FindMessage("LAND"), 2u);
}

}  // namespace
