#pragma once
// The game's logic objects and the dispatch of the game's script functions.

#include <array>
#include <cstddef>
#include <cstdint>

#include "xq/logic/XQLogicForChaptersForSetsObject.h"

class QyManagerBase;
class QySgNode;
class XQNamedDataValue;
class XQSaveGameChunkHeader;
class XQSaveGameChunkWriter;
class XQVector3;
class ZORLogic;
class ZORLogicCore;
class ZORLogicObjectActor;
union XQExprCell;

/// Type bits of logic objects: an object contains a type when the two share
/// a bit (`ZORLogicObject::ContainsAnyType`).
inline constexpr std::int32_t ZOR_LOBTYPE_WITH_POSITION = 0x10000;
/// A walking character.
inline constexpr std::int32_t ZOR_LOBTYPE_WALKING = 0x40000;
/// Both bits: an agile character that can path-find.
inline constexpr std::int32_t ZOR_LOBTYPE_AGILE = 0xC0000;
/// Every character.
inline constexpr std::int32_t ZOR_LOBTYPE_ACTOR_SIMPLE = 0x30005;
/// Object types named by the game.
inline constexpr std::int32_t ZOR_LOBTYPE_NOTEPAD = 25;
inline constexpr std::int32_t ZOR_LOBTYPE_BGM = 34;
inline constexpr std::int32_t ZOR_LOBTYPE_PLAYER = 0x1F000B;
inline constexpr std::int32_t ZOR_LOBTYPE_PARTNER = 0xF000A;

/// The routing flag: set while a route a script started moves the object.
inline constexpr std::uint32_t ZOR_SYNC_ROUTE_CHANNEL = 0x08;
inline constexpr std::uint32_t ZOR_SYNC_ROUTE_ACTIVE = 0x01;

/// The name of the alias that names the player's logic object.
inline constexpr const char* ZOR_NAME_PLAYER = "player";

/// The most objects of one sync group.
inline constexpr std::int32_t g_maxSyncGrpSize = 8;

/// The game's logic object: the sets level's object with the game's typed
/// parts, the game's block of script functions (ids 0x4000..0x414C) in front
/// of the framework's, the player as the default object of script
/// parameters, a positioning entity for its model, cached interaction
/// settings, the direct-reach and sight tests and its saved record
/// "LOB_____". Made by the game's logic core for every process. Main thread
/// only.
class ZORLogicObject : public XQLogicForChaptersForSetsObject {
 public:
  /// Rows of the game's table (ids 0x4000..0x414C).
  static constexpr std::int32_t ms_functionTableZORLogicObjectSize = 333;
  /// First id of the game's block and the last id the block owns.
  static constexpr std::int32_t kFirstFunctionId = 0x4000;
  static constexpr std::int32_t kLastBlockId = 0x4FFF;
  /// Size and version of the saved record: the framework's record followed
  /// by the chapters level's ready flag.
  static constexpr std::size_t kSaveRecordSize = 140;
  static constexpr std::uint32_t kSaveRecordVersion = 1;

  /// The sets level's constructor; the first game object made for a logic
  /// core adds the player script event to that core's script event manager.
  ZORLogicObject(XQProcess* ptrOwnerProcess, const char* name);

  /// The game's logic module and core, as the logic objects' statics;
  /// asserted "ms_ptrLogic" and "ms_ptrLogicCore".
  static ZORLogic* GetZORLogic();
  static ZORLogicCore* GetZORLogicCore();

  /// The typed part of the exact object type; a walking character's part
  /// gets the fallback-model flag (its model missing from both the section
  /// and "global", or the core's option to always force it). Positioned
  /// parts make their graphics object at once. Any other type is fatal
  /// "Object type %d (%08x) not handled in ZORLogic".
  void CreateTypedObject(std::int32_t type) override;
  /// Ids 0x4000..0x4FFF from the game's table (an index of 333 or more is
  /// fatal "actualFunctionIndex < ms_functionTableZORLogicObjectSize" and
  /// gives 0), any other id from the sets level.
  int CallScriptFunction() override;
  /// Whether a call of `id` can run here: the game's block (0x4000 on) by
  /// its table, the framework's blocks by theirs.
  bool HasScriptFunction(std::int32_t id) const override;
  /// The sets level's per-frame work, then `CheckRoutingFlag`.
  void PerFrame() override;
  /// Clears the routing flag (time stamp 0) once the router is idle and an
  /// agile character has no path-finding request left.
  void CheckRoutingFlag();
  /// A non-empty name is itself; an empty or absent one is the target of the
  /// alias "player" (fatal when there is none).
  void ResolvePlayerParameter(const char* inParam, const char*& outName) override;
  /// The sets level's `LoadModel`, then the positioning entity: the object's
  /// "positioning_entity" must be a single string ("\"%s\": \"%s\" property
  /// must be a single string.") of a positioned object ("\"%s\": \"%s\"
  /// property can't be used with non-graphical objects."); a non-empty one
  /// is given to the model.
  void LoadModel(const char* loadNameModel, const char* loadNameAnimations) override;

  /// Whether an object whose type shares a bit with `typeBits`.
  bool ContainsAnyType(std::int32_t typeBits) const { return (GetType() & typeBits) != 0; }

  /// "is_interactable"; true while the object has none (looked up again).
  bool IsInteractable();
  /// "interact_distance", "interact_height", "auto_route": a missing one is
  /// the store's missing-variable error, then 0 with nothing cached.
  float GetInteractDistance();
  float GetInteractHeight();
  std::int32_t GetAutoRoute();
  /// "hearing_distance_1" .. "hearing_distance_4" (index 0..3); 0 when missing.
  float GetHearingDistance(std::int32_t index);

  /// The record "LOB_____": version 1, 140 bytes.
  virtual void WriteSaveChunk(XQSaveGameChunkWriter& chunk) const;
  /// 0 read; 3 another version; 2 another size, a marker or type mismatch
  /// (nothing changed then).
  virtual std::int32_t ReadSaveChunk(const XQSaveGameChunkHeader& chunk);
  /// The identifier of the object's chunk: "LOB_____".
  static const char* GetSaveId() { return "LOB_____"; }

  /// Whether `actor` (a character) can walk straight to `destination`: the
  /// way at foot height is clear and there is floor under the destination.
  static bool CanReachDirectly(ZORLogicObject* actor, const XQVector3& destination);
  /// Whether `viewer` sees `target`: within "sight_distance", inside the
  /// field of view (60 degrees either way in pan and tilt) and with a clear
  /// line of sight.
  static bool CanSee(ZORLogicObject* viewer, ZORLogicObject* target);

  /// The actions of the object's sequence `sequenceIndex` ("seq_names"):
  /// false when the object has no variable of that name, or one with no
  /// elements or that is not an integer array.
  static bool FindSequenceActions(const char* objectName, std::int32_t sequenceIndex,
                                  const std::int32_t*& actions, std::int32_t& count);
  /// Restarts the object's script at "objcode_offset" + |actionOffset| and
  /// clears its "seq_sync_ready".
  static void JumpToSequenceAction(const char* objectName, std::int32_t actionOffset);
  /// Makes a sync group of the objects the call's first `numParams`
  /// parameters name (at most `g_maxSyncGrpSize`); 1.
  static int CreateSyncGroupFromParameters(XQLogicObject* caller, XQExprCell* params, std::int32_t numParams);

  // --- Script functions: interaction and perception ---------------------------------------
  /// Whether `listener` hears `target`: the target's noise level (0 for an
  /// object that is not a character) against the listener's four hearing
  /// distances ("hearing_distance_1" .. "_4", cached).
  static bool CanHear(ZORLogicObject* listener, ZORLogicObject* target);
  /// The typed part when it is a character (`ZORLogicObjectActor` or a kind
  /// of it), otherwise null; decided when the part is made.
  ZORLogicObjectActor* GetActorPart() const;
  static int a_is_player(XQLogicObject* caller, XQExprCell* params);
  static int a_is_interaction_with_item(XQLogicObject* caller, XQExprCell* params);
  static int a_is_item_interaction(XQLogicObject* caller, XQExprCell* params);
  static int a_is_item_in_use(XQLogicObject* caller, XQExprCell* params);
  static int a_is_action(XQLogicObject* caller, XQExprCell* params);
  static int a_is_interaction(XQLogicObject* caller, XQExprCell* params);
  static int a_is_item_used(XQLogicObject* caller, XQExprCell* params);
  static int a_is_item_used_by(XQLogicObject* caller, XQExprCell* params);
  static int a_can_see_object(XQLogicObject* caller, XQExprCell* params);
  static int a_is_partner(XQLogicObject* caller, XQExprCell* params);
  static int a_can_hear_object(XQLogicObject* caller, XQExprCell* params);
  static int a_is_seeing_object(XQLogicObject* caller, XQExprCell* params);
  static int a_get_floor_surface(XQLogicObject* caller, XQExprCell* params);
  static int a_reset_player_script_event(XQLogicObject* caller, XQExprCell* params);
  static int a_player_killed(XQLogicObject* caller, XQExprCell* params);
  static int a_do_bookings(XQLogicObject* caller, XQExprCell* params);
  static int a_is_interacting(XQLogicObject* caller, XQExprCell* params);
  static int a_is_seeing_with_shadows(XQLogicObject* caller, XQExprCell* params);
  static int a_is_combination_used(XQLogicObject* caller, XQExprCell* params);

  // --- Script functions: sequences and sync groups ----------------------------------------
  /// The object's sequence named `sequenceName` in its "seq_names": its
  /// index (-1 when no entry has that name), its actions and their count.
  /// False when there is no such entry or its variable is missing, has no
  /// elements or is not an integer array.
  static bool FindSequence(const char* objectName, const char* sequenceName, std::int32_t* seqIdx,
                           const std::int32_t** seqThunks, std::int32_t* numSeqThunks);
  /// Stops the sequence of the object the parameter names (flags bit 0:
  /// also leaves its sync group) and restarts the object's script. True
  /// when the stopped object is `caller` itself.
  static bool StopSequence(XQLogicObject* caller, const char* objectParam, const char* functionName,
                           std::uint32_t flags);
  static int r_next_action_in_sequence(XQLogicObject* caller, XQExprCell* params);
  static int a_start_sequence(XQLogicObject* caller, XQExprCell* params);
  static int a_wait_for_sequence(XQLogicObject* caller, XQExprCell* params);
  static int a_stop_sequence_leave_sync_group(XQLogicObject* caller, XQExprCell* params);
  static int a_stop_sequence(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_1(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_2(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_3(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_4(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_5(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_6(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_7(XQLogicObject* caller, XQExprCell* params);
  static int a_create_sync_group_8(XQLogicObject* caller, XQExprCell* params);

  // --- Script functions: inventory and speech menu ----------------------------------------
  static int a_inventory_open_and_wait(XQLogicObject* caller, XQExprCell* params);
  static int a_speech_menu_run(XQLogicObject* caller, XQExprCell* params);
  static int a_speech_menu_close(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_request_open(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_request_close(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_set_enabled(XQLogicObject* caller, XQExprCell* params);
  /// Items: the inventory name of rows 3, 4 and 6 may be empty (the
  /// player's); the item flag "inventory_<inventory>_<item>" of "global"
  /// follows the call.
  static int a_inventory_add_item(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_remove_item(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_contains_item(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_declare_use_on_self_item(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_restore_item(XQLogicObject* caller, XQExprCell* params);
  static int a_inventory_declare_combination(XQLogicObject* caller, XQExprCell* params);
  static int a_notepad_discover_entry(XQLogicObject* caller, XQExprCell* params);
  static int a_notepad_discover_entry_with(XQLogicObject* caller, XQExprCell* params);
  /// Subtitles, shown while either subtitle switch is on; a spoken line
  /// starts the speaker's lip-sync whether or not it is shown.
  static int a_show_sfx_subtitle(XQLogicObject* caller, XQExprCell* params);
  static int a_say_line(XQLogicObject* caller, XQExprCell* params);
  static int a_speech_menu_add_option(XQLogicObject* caller, XQExprCell* params);
  static int a_speech_menu_is_chosen(XQLogicObject* caller, XQExprCell* params);
  static int a_speech_menu_clear_choice(XQLogicObject* caller, XQExprCell* params);

  // --- Script functions: audio ----------------------------------------------------------
  static int a_cue_play(XQLogicObject* caller, XQExprCell* params);
  static int a_cue_prepare(XQLogicObject* caller, XQExprCell* params);
  static int a_cue_stop(XQLogicObject* caller, XQExprCell* params);
  static int a_cue_stop_all(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_near_object(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_near_location_tag(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_near_object_range(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_near_location_tag_range(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_set_constant_gain(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_player_activity(XQLogicObject* caller, XQExprCell* params);
  static int a_music_enable_gain_for(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_set_rise_rate(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_set_fall_rate(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_set_maximum_gain(XQLogicObject* caller, XQExprCell* params);
  static int a_music_layer_set_minimum_gain(XQLogicObject* caller, XQExprCell* params);
  static int a_speech_prepare(XQLogicObject* caller, XQExprCell* params);
  static int a_speech_play(XQLogicObject* caller, XQExprCell* params);
  static int a_fade_out_audio(XQLogicObject* caller, XQExprCell* params);
  static int a_sfx_play_on_object(XQLogicObject* caller, XQExprCell* params);
  static int a_set_reverb(XQLogicObject* caller, XQExprCell* params);
  static int a_set_reverb_parameter(XQLogicObject* caller, XQExprCell* params);
  static int r_run_background_music(XQLogicObject* caller, XQExprCell* params);
  static int a_sfx_play(XQLogicObject* caller, XQExprCell* params);
  static int a_sfx_stop(XQLogicObject* caller, XQExprCell* params);

  // --- Script functions: characters, object state, engine nodes, puzzles,
  // model screens and the PDA (done at once unless noted) ---
  static int a_facial_mood(XQLogicObject* caller, XQExprCell* params);
  static int a_facial_mood_timer(XQLogicObject* caller, XQExprCell* params);
  static int a_use_overridden_pose(XQLogicObject* caller, XQExprCell* params);
  static int a_use_default_pose(XQLogicObject* caller, XQExprCell* params);
  static int a_enable_idle_animations(XQLogicObject* caller, XQExprCell* params);
  static int a_disable_idle_animations(XQLogicObject* caller, XQExprCell* params);
  static int a_enable_engine_animations(XQLogicObject* caller, XQExprCell* params);
  static int a_disable_engine_animations(XQLogicObject* caller, XQExprCell* params);
  static int a_enable_auto_correction(XQLogicObject* caller, XQExprCell* params);
  static int a_disable_auto_correction(XQLogicObject* caller, XQExprCell* params);
  static int a_stare_at_location_tag(XQLogicObject* caller, XQExprCell* params);
  static int a_stare_at_object(XQLogicObject* caller, XQExprCell* params);
  static int a_stare_at_object_speed(XQLogicObject* caller, XQExprCell* params);
  static int a_stop_staring(XQLogicObject* caller, XQExprCell* params);
  static int a_is_box_push_failing(XQLogicObject* caller, XQExprCell* params);
  static int a_maintain_anim_looping_state(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ik_always_on(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ik_automatic(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ik_always_off(XQLogicObject* caller, XQExprCell* params);
  static int a_lipsync_prepare(XQLogicObject* caller, XQExprCell* params);
  static int a_react_to_player(XQLogicObject* caller, XQExprCell* params);
  static int a_is_player_hanging(XQLogicObject* caller, XQExprCell* params);
  static int a_set_actor_fix_to_floor(XQLogicObject* caller, XQExprCell* params);
  static int a_disallow_player_run(XQLogicObject* caller, XQExprCell* params);
  static int a_allow_player_run(XQLogicObject* caller, XQExprCell* params);
  static int a_disallow_player_creep(XQLogicObject* caller, XQExprCell* params);
  static int a_allow_player_creep(XQLogicObject* caller, XQExprCell* params);
  static int a_set_multi_position_state(XQLogicObject* caller, XQExprCell* params);
  static int a_force_multi_position_state(XQLogicObject* caller, XQExprCell* params);
  /// Pending while the calling prop's requested transition runs.
  static int a_wait_for_multi_position_transition(XQLogicObject* caller, XQExprCell* params);
  static int a_attach_to_object_bone(XQLogicObject* caller, XQExprCell* params);
  static int a_detach_from_object_bone(XQLogicObject* caller, XQExprCell* params);
  static int a_enable_shadow_casting(XQLogicObject* caller, XQExprCell* params);
  static int a_disable_shadow_casting(XQLogicObject* caller, XQExprCell* params);
  static int a_set_shadow_radius(XQLogicObject* caller, XQExprCell* params);
  static int a_set_shadow_strength(XQLogicObject* caller, XQExprCell* params);
  static int a_update_object_models(XQLogicObject* caller, XQExprCell* params);
  static int a_collisions_enable(XQLogicObject* caller, XQExprCell* params);
  static int a_collisions_disable(XQLogicObject* caller, XQExprCell* params);
  static int a_kill_object(XQLogicObject* caller, XQExprCell* params);
  static int a_deactivate_object(XQLogicObject* caller, XQExprCell* params);
  static int a_pnc_enable(XQLogicObject* caller, XQExprCell* params);
  static int a_pnc_disable(XQLogicObject* caller, XQExprCell* params);
  static int a_set_sub_object_visibility(XQLogicObject* caller, XQExprCell* params);
  /// What the engine-node rows do to a node found by name.
  enum class EngineNodeOperation { kTrigger, kStopTrigger, kReset };
  /// Sets or clears the Enabled flag of the manager's runtime node whose
  /// short name (after the last '|', '\\' or '/'; "NoName" when unnamed) is
  /// exactly `name`, the first in list order; else of the node the manager
  /// finds by full name ignoring case; else fatal "%s: did not find \"%s\"."
  /// with `function`. An empty name is fatal "Name to find is empty".
  static void SetEngineNodeEnabled(QyManagerBase* manager, const char* function, const char* name,
                                   bool enabled);
  /// The operation on the node the manager finds by full name (ignoring
  /// case); else the not-found message.
  static void CallEngineNodeOperation(QyManagerBase* manager, const char* function, const char* name,
                                      EngineNodeOperation operation);
  /// The operation on the node found by name and on every node below it;
  /// its own siblings are spared.
  static void ApplyToNodeAndDescendants(QyManagerBase* manager, const char* function, const char* name,
                                        EngineNodeOperation operation);
  /// The operation on `first`, its children's trees, then its next
  /// sibling's tree, in that order, without recursion.
  static void ApplyToNodeTree(QySgNode* first, EngineNodeOperation operation);
  static int a_start_qy_particle_system(XQLogicObject* caller, XQExprCell* params);
  static int a_stop_qy_particle_system(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_sfx_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_sfx_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_audio_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_audio_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_light_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_light_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_anim_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_anim_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_entity_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_entity_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_area_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_area_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_ambx_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_ambx_node(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_scene(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_scene(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_trigger_timeline(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_trigger_sfx(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_trigger_particle(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_trigger_audio(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_stop_trigger_sfx(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_reset_timeline(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_reset_anim(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_trigger_anim(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_trigger_ambx(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_stop_trigger_ambx(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_on_reset_area_and_descendants(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_set_material_render_state(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_enable_texture_node_res_update(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_disable_texture_node_res_update(XQLogicObject* caller, XQExprCell* params);
  static int a_qy_filter_blend_to_preset(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ambx_light_factor2(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ambx_light_factor3(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ambx_light_factor1(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ambx_light_colour_scale(XQLogicObject* caller, XQExprCell* params);
  static int a_set_ambx_light_colour_offset(XQLogicObject* caller, XQExprCell* params);
  static int a_box_puzzle_enable(XQLogicObject* caller, XQExprCell* params);
  static int a_box_puzzle_disable(XQLogicObject* caller, XQExprCell* params);
  static int a_is_any_box_in_logic_volume(XQLogicObject* caller, XQExprCell* params);
  static int a_is_any_box_in_logic_volume_and_stopped(XQLogicObject* caller, XQExprCell* params);
  static int a_box_puzzle_freeze(XQLogicObject* caller, XQExprCell* params);
  static int a_box_puzzle_unfreeze(XQLogicObject* caller, XQExprCell* params);
  static int a_box_puzzle_reset(XQLogicObject* caller, XQExprCell* params);
  static int a_manuscript_open(XQLogicObject* caller, XQExprCell* params);
  static int a_manuscript_has_selection(XQLogicObject* caller, XQExprCell* params);
  static int a_manuscript_is_selected(XQLogicObject* caller, XQExprCell* params);
  static int a_manuscript_reset_view(XQLogicObject* caller, XQExprCell* params);
  static int a_manuscript_reset_selection(XQLogicObject* caller, XQExprCell* params);
  static int a_manuscript_show_exit(XQLogicObject* caller, XQExprCell* params);
  /// Pending while the manuscript is open.
  static int a_wait_for_manuscript(XQLogicObject* caller, XQExprCell* params);
  static int a_city_map_add_location(XQLogicObject* caller, XQExprCell* params);
  /// Pending until something is picked on the city map.
  static int a_city_map_run(XQLogicObject* caller, XQExprCell* params);
  static int a_city_map_is_selected(XQLogicObject* caller, XQExprCell* params);
  static int a_city_map_reset_selection(XQLogicObject* caller, XQExprCell* params);
  static int a_city_map_close(XQLogicObject* caller, XQExprCell* params);
  /// Pending until the hacking puzzle stops; then it is hidden.
  static int a_hacking_puzzle_play(XQLogicObject* caller, XQExprCell* params);
  static int a_hacking_puzzle_is_solved(XQLogicObject* caller, XQExprCell* params);
  static int a_hacking_puzzle_load(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_take_phone_request(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_take_notes_request(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_take_connect_request(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_take_main_menu_request(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_take_close_request(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_take_phone_call(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_phone_is_selected(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_open(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_close(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_go_main_menu(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_request_notes(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_hide_main_menu(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_open_list(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_open_phone(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_phone_add_contact(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_spare(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_play_video(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_stop_video(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_attach_to_hand(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_detach_from_hand(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_has_signal(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_dialog_search(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_dialog_show_text(XQLogicObject* caller, XQExprCell* params);
  /// The asking dialogs, the list run and the notes wait stay pending
  /// until the player answers.
  static int a_pda_dialog_ask_two(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_dialog_ask_three(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_dialog_close(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_dialog_is_yes(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_dialog_is_no(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_list_begin(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_list_add(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_list_set_title(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_list_run(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_list_is_chosen(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_is_list_empty(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_list_is_unfilled(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_show_notes_entry(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_show_notes_entry_ex(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_notes_set_text(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_notes_set_texts(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_notes_wait_for_input(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_notes_input_is(XQLogicObject* caller, XQExprCell* params);
  static int a_pda_notes_clear_input(XQLogicObject* caller, XQExprCell* params);

  /// The game's functions, row = id - 0x4000.
  static const std::array<XQScriptFunction, ms_functionTableZORLogicObjectSize>
      ms_functionTableZORLogicObject;
  /// The scripts' name of each row ("a_spare_zor_function1" first).
  static const std::array<const char*, ms_functionTableZORLogicObjectSize> ms_functionNamesZORLogicObject;
  /// The name of the game's function `id` (0x4000 .. 0x414C); null outside
  /// the block.
  static const char* GetScriptFunctionName(std::int32_t id);

  // --- Game flow, camera and movie rows, and the birds' rows (each a row of
  // the game's table: done at once unless noted) ---
  static int a_fade(XQLogicObject* caller, XQExprCell* params);
  static int a_play_movie(XQLogicObject* caller, XQExprCell* params);
  static int a_play_localised_movie(XQLogicObject* caller, XQExprCell* params);
  static int a_stop_movie(XQLogicObject* caller, XQExprCell* params);
  /// Pending until the movie is near its end.
  static int a_wait_for_movie_frame(XQLogicObject* caller, XQExprCell* params);
  static int a_fade_logo_layer(XQLogicObject* caller, XQExprCell* params);
  static int a_bring_in_cut_scene_bars(XQLogicObject* caller, XQExprCell* params);
  static int a_bring_out_cut_scene_bars(XQLogicObject* caller, XQExprCell* params);
  /// Pending until a mouse button is released or a key held.
  static int a_wait_for_click_or_key(XQLogicObject* caller, XQExprCell* params);
  static int a_force_subtitles(XQLogicObject* caller, XQExprCell* params);
  static int a_set_flashing_icon_enabled(XQLogicObject* caller, XQExprCell* params);
  static int a_start_scene(XQLogicObject* caller, XQExprCell* params);
  static int a_start_chapter(XQLogicObject* caller, XQExprCell* params);
  static int a_end_game(XQLogicObject* caller, XQExprCell* params);
  static int a_set_save_enabled(XQLogicObject* caller, XQExprCell* params);
  static int a_memory_save(XQLogicObject* caller, XQExprCell* params);
  static int a_memory_restore(XQLogicObject* caller, XQExprCell* params);
  static int a_memory_discard(XQLogicObject* caller, XQExprCell* params);
  static int a_set_default_floor_surface(XQLogicObject* caller, XQExprCell* params);
  static int a_remove_scope(XQLogicObject* caller, XQExprCell* params);
  static int a_preload_cutscene_animation(XQLogicObject* caller, XQExprCell* params);
  static int a_set_camera_target_object(XQLogicObject* caller, XQExprCell* params);
  static int a_set_camera_target_bone(XQLogicObject* caller, XQExprCell* params);
  static int a_set_camera_on_bone(XQLogicObject* caller, XQExprCell* params);
  static int a_fly_to_location(XQLogicObject* caller, XQExprCell* params);
  static int a_bird_fly_to_random_location(XQLogicObject* caller, XQExprCell* params);
  static int a_bird_remain_in_location(XQLogicObject* caller, XQExprCell* params);
  static int a_set_bird_static(XQLogicObject* caller, XQExprCell* params);
  static int a_set_bird_location_enabled(XQLogicObject* caller, XQExprCell* params);

 protected:
  /// The row of the game's table the dispatcher runs for `index` (below
  /// `ms_functionTableZORLogicObjectSize`).
  virtual XQScriptFunction GetGameScriptFunction(std::size_t index) const;

 private:
  // The record of the variable, looked up on first use and kept; null while
  // the object has none.
  XQNamedDataValue* FindRecord(XQNamedDataValue*& record, const char* variableName, std::int32_t type,
                               bool report);

  XQNamedDataValue* m_isInteractableRecord = nullptr;
  XQNamedDataValue* m_interactDistanceRecord = nullptr;
  XQNamedDataValue* m_autoRouteRecord = nullptr;
  XQNamedDataValue* m_interactHeightRecord = nullptr;
  XQNamedDataValue* m_hearingDistanceRecords[4] = {};
  // The store's scope removals when the records above were looked up: a
  // removal may free them, so after one they are looked up again.
  std::uint64_t m_recordsScopeRemovals = 0;
  // The typed part made last and the same part as a character (null when it
  // is none): `GetActorPart` answers without a cast while it is in place.
  const XQLogicObjectBase* m_actorPartOf = nullptr;
  ZORLogicObjectActor* m_actorPart = nullptr;
};
