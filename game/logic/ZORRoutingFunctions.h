#pragma once
// The game's script functions that move logic objects and characters:
// routes on an object's router, path-finding of agile characters, following
// the player, the partner's roaming, stopping, path-node costs and speeds.
// Each starts the movement and is done at once (1), except that following
// the player waits while the follower is busy; the script waits for the end
// of the movement on the moved object's routing flag (channel 0x08, bit 1),
// which the object clears once its router has stopped.

#include <cstdint>

#include "xq/maths/XQVector3.h"

class XQLogicObject;
class XQRouter;
class ZORLogicObject;
union XQExprCell;

// Rows of the game's table, by id.
int a_route_to_object(XQLogicObject* caller, XQExprCell* params);                            // 0x401B
int a_face_object(XQLogicObject* caller, XQExprCell* params);                                // 0x401D
int a_route_with_random_factor_to_object(XQLogicObject* caller, XQExprCell* params);         // 0x401E
int a_route_with_random_factor_to_location_tag(XQLogicObject* caller, XQExprCell* params);   // 0x402D
int a_route_to_location_tag_via_paths(XQLogicObject* caller, XQExprCell* params);            // 0x402E
int a_route_follow_path(XQLogicObject* caller, XQExprCell* params);                          // 0x403E
int a_face_location_tag(XQLogicObject* caller, XQExprCell* params);                          // 0x4046
int a_route_away_from_current_position(XQLogicObject* caller, XQExprCell* params);           // 0x4048
int a_route_reverse_follow_path(XQLogicObject* caller, XQExprCell* params);                  // 0x404C
int a_roam_towards_interesting_object(XQLogicObject* caller, XQExprCell* params);            // 0x4052
int a_stop_routing(XQLogicObject* caller, XQExprCell* params);                               // 0x405B
int a_route_to_play_anim_at_location_tag(XQLogicObject* caller, XQExprCell* params);         // 0x405C
int a_route_follow_object(XQLogicObject* caller, XQExprCell* params);                        // 0x4061, 0x4066
int a_route_follow_player(XQLogicObject* caller, XQExprCell* params);                        // 0x4070
int a_route_to_play_anim_at_location_tag_radius(XQLogicObject* caller, XQExprCell* params);  // 0x4081
int a_set_path_node_enabled(XQLogicObject* caller, XQExprCell* params);                      // 0x40A8
int a_route_to_location_tag(XQLogicObject* caller, XQExprCell* params);                      // 0x40CA
int a_get_actor_speed(XQLogicObject* caller, XQExprCell* params);                            // 0x40E2
int a_set_player_route_speed(XQLogicObject* caller, XQExprCell* params);                     // 0x40FC
int a_pathfind_to_object(XQLogicObject* caller, XQExprCell* params);                         // 0x412A

namespace ZORRouting {

/// Routes `actor` to `destination`: straight when it can reach it directly,
/// else along the first numbered path "PATH_<base>_<i>" that has a point it
/// can reach (points tested from the last to the first, the first by its
/// start only), else straight when the numbered paths run out. Sets the
/// routing flag when the router moves.
void RouteViaNumberedPaths(ZORLogicObject& actor, XQRouter& router, const XQVector3& destination,
                           const char* baseName, float speed, float stopDistance);
/// The nearest path node (of at most 15) to `actor` at its height (within
/// 0.5) that lies outside the band of +-1 along `facing` around `player`.
bool FindPathNodeOutsidePlayerBand(const XQVector3& actor, const XQVector3& player, const XQVector3& facing,
                                   XQVector3& out);
/// Stops the named object (asserted): an agile character's path-finding
/// is cancelled, its router idles and its routing flag clears.
void StopRouting(XQLogicObject* caller, const char* name);
/// Sets the object's routing flag when its router moves (or, for an agile
/// character, when `pathFinding` and it is path-finding).
void SetRoutingFlag(ZORLogicObject& object, bool pathFinding = false);

}  // namespace ZORRouting
