#pragma once
// The birds of a set: their interesting positions, the registered birds and
// the walking actors they shy away from.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/maths/XQVector3.h"

class XQLogicCore;
class XQRandom;
class ZORLogicObjectActorBird;

/// One spot of a set where birds peck.
struct ZORBirdInterestingPosition {
  XQVector3 m_centre{0.0f, 0.0f, 0.0f};
  /// The pecking area: random targets lie within it.
  float m_innerRadius = 0.0f;
  /// A walking-off bird beyond it flies away.
  float m_outerRadius = 0.0f;
  /// The id by which scripts and saved games name the position.
  std::int32_t m_locationId = 0;
  /// Non-zero while birds may use the position.
  std::int32_t m_enabled = 1;
};

/// The birds of the set, one per object manager for sets: the set's
/// interesting positions (from its flight path file, read by the path
/// finder), the registered birds in registration order, and the positions of
/// the walking actors, rebuilt every frame. At least one position stays
/// enabled whatever the scripts or a saved game ask. Main thread only.
class ZORBirdManager {
 public:
  ZORBirdManager();
  ~ZORBirdManager();
  ZORBirdManager(const ZORBirdManager&) = delete;
  ZORBirdManager& operator=(const ZORBirdManager&) = delete;

  /// The bird manager of the game logic's object manager for sets; null
  /// while there is no game logic.
  static ZORBirdManager* GetBirdManager();

  /// A whole number from `low` to `high`, both included, from the
  /// application's generator (a generator of the birds' own without an
  /// application, or the one a test sets).
  static std::int32_t Random(std::int32_t low, std::int32_t high);
  /// The generator the birds draw from in place of the application's (not
  /// owned; null: the application's again).
  static void SetRandomGenerator(XQRandom* random);

  /// The flight path file the positions came from.
  void SetFlightPathFile(const std::string& fileName) { m_flightPathFile = fileName; }
  const std::string& GetFlightPathFile() const { return m_flightPathFile; }

  /// Every frame: `RefreshActorPositions` from the game logic's core.
  void Update(float dt);
  /// Nothing is drawn.
  void Render() {}
  /// The time updated so far.
  float GetUpdatedTime() const { return m_time; }

  /// Empties the actor positions and takes the translation of the graphics
  /// object of every game logic object (the core's game object ids, in
  /// order) whose type has all of 0x10000, 0x20000, 0x40000 and 0x80000:
  /// the walking characters.
  void RefreshActorPositions(XQLogicCore& core);
  const std::vector<XQVector3>& GetActorPositions() const { return m_actorPositions; }

  /// Appends the bird unless it is registered already.
  void RegisterBird(ZORLogicObjectActorBird* bird);
  /// Removes the first entry equal to the bird.
  void UnregisterBird(ZORLogicObjectActorBird* bird);
  const std::vector<ZORLogicObjectActorBird*>& GetBirds() const { return m_birds; }

  // --- Interesting positions, referred to by index ---
  /// Adds an enabled position with that location id (centre at the origin,
  /// no radius).
  void AddInterestingPosition(std::int32_t locationId);
  /// Adds an enabled position with its centre and inner and outer radius.
  void AddInterestingPosition(std::int32_t locationId, const XQVector3& centre, float inner, float outer);
  /// Deletes every position (the path finder, before it reads a flight file).
  void ClearInterestingPositions() { m_interesting.clear(); }
  std::uint32_t GetNumInterestingPositions() const {
    return static_cast<std::uint32_t>(m_interesting.size());
  }
  /// Position i; asserts "i<GetNumInterestingPositions()" (an empty record
  /// then).
  const ZORBirdInterestingPosition& GetInterestingPosition(std::uint32_t i) const;
  /// Fields of position i (zeros, false past the end).
  XQVector3 GetInterestingPositionCentre(std::uint32_t i) const;
  float GetInterestingPositionInnerRadius(std::uint32_t i) const;
  float GetInterestingPositionOuterRadius(std::uint32_t i) const;
  std::uint32_t GetInterestingPositionId(std::uint32_t i) const;
  bool IsInterestingPositionEnabled(std::uint32_t i) const;
  /// The indices of the enabled positions, in order. With none enabled (a
  /// saved game without any) the last is enabled again first; asserts
  /// "list.size() > 0" when there is no position at all.
  void GetEnabledInterestingPositions(std::vector<std::uint32_t>& list);
  /// Sets the flag of every position whose location id is `id`; when no
  /// position is enabled afterwards, the last one is.
  void SetInterestingPositionEnabled(std::int32_t value, std::int32_t id);
  /// Clears every flag (a saved game's restore enables its ids again).
  void DisableAllInterestingPositions();

 private:
  std::string m_flightPathFile;
  float m_time = 0.0f;
  std::vector<XQVector3> m_actorPositions;
  std::vector<ZORLogicObjectActorBird*> m_birds;
  std::vector<ZORBirdInterestingPosition> m_interesting;
};
