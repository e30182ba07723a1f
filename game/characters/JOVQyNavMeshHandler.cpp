#include "game/characters/JOVQyNavMeshHandler.h"

namespace {

// The event table: name and number, by position (number 2 is not used).
struct EventName {
  const char* name;
  std::uint32_t number;
};
constexpr EventName kEvents[JOVQyNavMeshHandler::kEventCount] = {
    {"INVALID", 0},         {"FOOTDOWN", 1},        {"LAND", 3},      {"GRUNT", 4},
    {"LADDER_FOOTDOWN", 5}, {"SHIMMY_HANDDOWN", 6}, {"SIDESTEP", 7},  {"JUMP", 8},
    {"OBSTICLE", 9},        {"STUMBLE", 10},        {"FALLOVER", 11},
};

}  // namespace

JOVQyNavMeshHandler::JOVQyNavMeshHandler() {
  SetName("NAV_CHARACTER_EVENTS");
  for (const EventName& event : kEvents) AddMessageName(event.name, event.number);
}
