// The game's block of native script functions (ids 0x4000 to 0x414C): the
// table of rows in id order with their names, and the rows that stay only
// because compiled scripts call functions by number (spare rows, parameter
// checks, queries answering 0, routines that never finish, retired
// functions that report themselves).

#include <array>
#include <cstdio>

#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORRoutingFunctions.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"

namespace {

// The framework's shared row for an id whose function is still to come.
constexpr auto& NotImplemented = XQLogicObject::NotImplementedScriptFunction;

// A reported function that is done (when the reporter returns).
int ReportDone(const char* message) {
  XQFatalError(__FILE__, __LINE__, "%s", message);
  return 1;
}

// A reported function that stays pending and reports again on every step.
int ReportGone(const char* function) {
  XQFatalError(__FILE__, __LINE__, "%s -- gone", function);
  return 2;
}

// --- Spare rows: done at once, no effect ------------------------------------------------------

int SpareFunction(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  return 1;
}

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings
// and reports a null text that cannot occur.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
int SpareCheckingFirstParameter(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  return 1;
}

int SpareCheckingSecondParameter(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  return 1;
}
// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int SpareQuery(XQLogicObject* caller, XQExprCell* /*params*/) {
  XQSetFunctionResult(caller, 0);
  return 1;
}

// --- Routines that never finish ---------------------------------------------------------------

int r_logic_player(XQLogicObject* caller, XQExprCell* /*params*/) {
  if (auto* player = dynamic_cast<ZORLogicObjectActorPlayer*>(caller->GetTypedObject()))
    return player->RunLogicRoutine();
  return 2;
}

int r_wait_forever(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  return 2;
}

// --- Retired functions that report themselves -------------------------------------------------

#define ZOR_REPORTED_ROW(name, message)                         \
  int name(XQLogicObject* /*caller*/, XQExprCell* /*params*/) { \
    return ReportDone(message);                                 \
  }
#define ZOR_NOT_IMPLEMENTED_ROW(name) ZOR_REPORTED_ROW(name, "Function " #name "() not implemented")

ZOR_REPORTED_ROW(a_cause_interaction, "a_cause_interaction()")
ZOR_NOT_IMPLEMENTED_ROW(a_register_for_history)
ZOR_NOT_IMPLEMENTED_ROW(a_unregister_for_history)
ZOR_NOT_IMPLEMENTED_ROW(a_clear_history)
ZOR_NOT_IMPLEMENTED_ROW(a_has_history)
ZOR_NOT_IMPLEMENTED_ROW(a_process_history)
ZOR_NOT_IMPLEMENTED_ROW(a_create_idle_picker_list)
ZOR_NOT_IMPLEMENTED_ROW(a_do_idle_pick)
ZOR_NOT_IMPLEMENTED_ROW(r_logic_actor)
ZOR_NOT_IMPLEMENTED_ROW(r_logic_guard)
ZOR_NOT_IMPLEMENTED_ROW(r_logic_dog)
ZOR_NOT_IMPLEMENTED_ROW(r_logic_guard_with_dog)
ZOR_NOT_IMPLEMENTED_ROW(a_set_watch)
ZOR_REPORTED_ROW(a_set_active_set, "a_set_active_set: this function has been disabled.")
ZOR_REPORTED_ROW(a_congo2_mirrors_special_effects_update,
                 "ZORLogicObject::a_congo2_mirrors_special_effects_update: removed")
ZOR_REPORTED_ROW(a_dragon_spit_fireball, "a_dragon_spit_fireball: not supported.")
ZOR_REPORTED_ROW(a_dragon_spit_fireball_2, "a_dragon_spit_fireball: not supported.")
ZOR_REPORTED_ROW(a_dragon_spit_fireball_3, "a_dragon_spit_fireball: not supported.")
ZOR_REPORTED_ROW(a_missing_zor_function1, "a_missing_zor_function1() called - script problem")
ZOR_REPORTED_ROW(a_missing_zor_function2, "a_missing_zor_function2() called - script problem")
ZOR_REPORTED_ROW(a_missing_zor_function3, "a_missing_zor_function3() called - script problem")

#undef ZOR_NOT_IMPLEMENTED_ROW
#undef ZOR_REPORTED_ROW

int a_special_effect_update_parameters(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  return ReportGone("ZORLogicObject::a_special_effect_update_parameters");
}

int a_special_effect_stop(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  return ReportGone("ZORLogicObject::a_special_effect_stop");
}

int a_special_effect_deallocate(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  return ReportGone("ZORLogicObject::a_special_effect_deallocate");
}

int r_watch_for_congo1_popup_conditions(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  XQFatalError(__FILE__, __LINE__, "%s", "r_watch_for_congo1_popup_conditions not implemented.");
  return 2;
}

// The retired mirror effect's objects stop running: "fx_mirrorbeam0" to
// "fx_mirrorbeam20" and "fx_mirrorhalo1" to "fx_mirrorhalo8".
int a_congo2_mirrors_special_effects_reset(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  XQStateVariables* vars = XQLogicObject::GetStateVars();
  const std::int32_t notRunning = 0;
  const struct {
    const char* prefix;
    int first;
    int last;
  } groups[] = {{"fx_mirrorbeam", 0, 20}, {"fx_mirrorhalo", 1, 8}};
  for (const auto& group : groups) {
    for (int i = group.first; i <= group.last; ++i) {
      char objectName[32];
      std::snprintf(objectName, sizeof objectName, "%s%d", group.prefix, i);
      vars->SetValue(objectName, "is_running", XQ_NDT_BOOLEAN, &notRunning, XQNDS_NOT_AN_ARRAY, nullptr,
                     true);
    }
  }
  return 1;
}

}  // namespace

// One row per id of the game's block, in id order.
const std::array<XQScriptFunction, ZORLogicObject::ms_functionTableZORLogicObjectSize>
    ZORLogicObject::ms_functionTableZORLogicObject = XQMakeScriptTable<ms_functionTableZORLogicObjectSize>(
        SpareFunction,                                // 0x4000 a_spare_zor_function1
        a_is_player,                                  // 0x4001 a_is_player
        a_set_multi_position_state,                   // 0x4002 a_set_multi_position_state
        a_inventory_add_item,                         // 0x4003 a_inventory_add_item
        a_inventory_remove_item,                      // 0x4004 a_inventory_remove_item
        a_inventory_declare_use_on_self_item,         // 0x4005 a_inventory_declare_use_on_self_item
        a_inventory_contains_item,                    // 0x4006 a_inventory_contains_item
        a_inventory_restore_item,                     // 0x4007 a_inventory_restore_item
        a_is_interaction_with_item,                   // 0x4008 a_is_interaction_with_item
        a_inventory_declare_combination,              // 0x4009 a_inventory_declare_combination
        a_is_item_interaction,                        // 0x400A a_is_item_interaction
        a_is_item_in_use,                             // 0x400B a_is_item_in_use
        a_is_action,                                  // 0x400C a_is_action
        a_show_sfx_subtitle,                          // 0x400D a_show_sfx_subtitle
        a_is_interaction,                             // 0x400E a_is_interaction
        a_cause_interaction,                          // 0x400F a_cause_interaction
        a_inventory_open_and_wait,                    // 0x4010 a_inventory_open_and_wait
        a_speech_menu_add_option,                     // 0x4011 a_speech_menu_add_option
        a_speech_menu_run,                            // 0x4012 a_speech_menu_run
        a_speech_menu_is_chosen,                      // 0x4013 a_speech_menu_is_chosen
        a_speech_menu_clear_choice,                   // 0x4014 a_speech_menu_clear_choice
        a_say_line,                                   // 0x4015 a_say_line
        r_logic_player,                               // 0x4016 r_logic_player
        a_is_item_used,                               // 0x4017 a_is_item_used
        a_is_item_used_by,                            // 0x4018 a_is_item_used_by
        a_facial_mood,                                // 0x4019 a_facial_mood
        SpareCheckingSecondParameter,                 // 0x401A a_spare_zor_function2
        a_route_to_object,                            // 0x401B a_route_to_object
        a_can_see_object,                             // 0x401C a_can_see_object
        a_face_object,                                // 0x401D a_face_object
        a_route_with_random_factor_to_object,         // 0x401E a_route_with_random_factor_to_object
        a_register_for_history,                       // 0x401F a_register_for_history
        a_unregister_for_history,                     // 0x4020 a_unregister_for_history
        a_clear_history,                              // 0x4021 a_clear_history
        a_has_history,                                // 0x4022 a_has_history
        a_process_history,                            // 0x4023 a_process_history
        a_create_idle_picker_list,                    // 0x4024 a_create_idle_picker_list
        a_do_idle_pick,                               // 0x4025 a_do_idle_pick
        r_wait_forever,                               // 0x4026 r_wait_forever
        r_logic_actor,                                // 0x4027 r_logic_actor
        r_logic_guard,                                // 0x4028 r_logic_guard
        r_logic_dog,                                  // 0x4029 r_logic_dog
        r_logic_guard_with_dog,                       // 0x402A r_logic_guard_with_dog
        a_set_watch,                                  // 0x402B a_set_watch
        SpareCheckingSecondParameter,                 // 0x402C a_spare_zor_function3
        a_route_with_random_factor_to_location_tag,   // 0x402D a_route_with_random_factor_to_location_tag
        a_route_to_location_tag_via_paths,            // 0x402E a_route_to_location_tag_via_paths
        a_fade,                                       // 0x402F a_fade
        SpareFunction,                                // 0x4030 a_spare_zor_function4
        a_is_partner,                                 // 0x4031 a_is_partner
        a_cue_play,                                   // 0x4032 a_cue_play
        SpareFunction,                                // 0x4033 a_spare_zor_function5
        SpareFunction,                                // 0x4034 a_spare_zor_function6
        SpareFunction,                                // 0x4035 a_spare_zor_function7
        a_box_puzzle_enable,                          // 0x4036 a_box_puzzle_enable
        a_box_puzzle_disable,                         // 0x4037 a_box_puzzle_disable
        a_is_any_box_in_logic_volume,                 // 0x4038 a_is_any_box_in_logic_volume
        a_box_puzzle_freeze,                          // 0x4039 a_box_puzzle_freeze
        a_box_puzzle_unfreeze,                        // 0x403A a_box_puzzle_unfreeze
        a_box_puzzle_reset,                           // 0x403B a_box_puzzle_reset
        a_can_hear_object,                            // 0x403C a_can_hear_object
        a_is_seeing_object,                           // 0x403D a_is_seeing_object
        a_route_follow_path,                          // 0x403E a_route_follow_path
        SpareFunction,                                // 0x403F a_spare_zor_function8
        a_get_floor_surface,                          // 0x4040 a_get_floor_surface
        a_music_layer_near_object,                    // 0x4041 a_music_layer_near_object
        SpareFunction,                                // 0x4042 a_spare_zor_function9
        SpareFunction,                                // 0x4043 a_spare_zor_function10
        a_music_layer_set_constant_gain,              // 0x4044 a_music_layer_set_constant_gain
        a_music_layer_near_location_tag,              // 0x4045 a_music_layer_near_location_tag
        a_face_location_tag,                          // 0x4046 a_face_location_tag
        a_route_with_random_factor_to_object,         // 0x4047 a_route_randomly_to_object
        a_route_away_from_current_position,           // 0x4048 a_route_away_from_current_position
        SpareFunction,                                // 0x4049 a_spare_zor_function11
        a_remove_scope,                               // 0x404A a_remove_scope
        a_is_any_box_in_logic_volume_and_stopped,     // 0x404B a_is_any_box_in_logic_volume_and_stopped
        a_route_reverse_follow_path,                  // 0x404C a_route_reverse_follow_path
        a_notepad_discover_entry_with,                // 0x404D a_notepad_discover_entry_with
        a_notepad_discover_entry,                     // 0x404E a_notepad_discover_entry
        SpareFunction,                                // 0x404F a_spare_zor_function12
        a_music_enable_gain_for,                      // 0x4050 a_music_enable_gain_for
        a_music_layer_player_activity,                // 0x4051 a_music_layer_player_activity
        a_roam_towards_interesting_object,            // 0x4052 a_roam_towards_interesting_object
        a_music_layer_near_object_range,              // 0x4053 a_music_layer_near_object_range
        SpareFunction,                                // 0x4054 a_spare_zor_function13
        a_music_layer_near_location_tag_range,        // 0x4055 a_music_layer_near_location_tag_range
        a_cue_stop,                                   // 0x4056 a_cue_stop
        a_cue_stop_all,                               // 0x4057 a_cue_stop_all
        a_play_movie,                                 // 0x4058 a_play_movie
        a_set_save_enabled,                           // 0x4059 a_set_save_enabled
        a_force_multi_position_state,                 // 0x405A a_force_multi_position_state
        a_stop_routing,                               // 0x405B a_stop_routing
        a_route_to_play_anim_at_location_tag,         // 0x405C a_route_to_play_anim_at_location_tag
        SpareFunction,                                // 0x405D a_spare_zor_function14
        a_sfx_play,                                   // 0x405E a_sfx_play
        a_sfx_stop,                                   // 0x405F a_sfx_stop
        SpareFunction,                                // 0x4060 a_spare_zor_function15
        a_route_follow_object,                        // 0x4061 a_route_follow_object
        a_set_active_set,                             // 0x4062 a_set_active_set
        a_attach_to_object_bone,                      // 0x4063 a_attach_to_object_bone
        a_use_overridden_pose,                        // 0x4064 a_use_overridden_pose
        a_use_default_pose,                           // 0x4065 a_use_default_pose
        a_route_follow_object,                        // 0x4066 a_follow_object
        a_detach_from_object_bone,                    // 0x4067 a_detach_from_object_bone
        a_music_layer_set_rise_rate,                  // 0x4068 a_music_layer_set_rise_rate
        a_music_layer_set_fall_rate,                  // 0x4069 a_music_layer_set_fall_rate
        a_music_layer_set_maximum_gain,               // 0x406A a_music_layer_set_maximum_gain
        a_music_layer_set_minimum_gain,               // 0x406B a_music_layer_set_minimum_gain
        SpareFunction,                                // 0x406C a_spare_zor_function16
        a_reset_player_script_event,                  // 0x406D a_reset_player_script_event
        a_cue_prepare,                                // 0x406E a_cue_prepare
        a_speech_prepare,                             // 0x406F a_speech_prepare
        a_route_follow_player,                        // 0x4070 a_route_follow_player
        a_set_reverb,                                 // 0x4071 a_set_reverb
        a_congo2_mirrors_special_effects_update,      // 0x4072 a_congo2_mirrors_special_effects_update
        a_special_effect_update_parameters,           // 0x4073 a_special_effect_update_parameters
        a_special_effect_stop,                        // 0x4074 a_special_effect_stop
        a_set_camera_on_bone,                         // 0x4075 a_set_camera_on_bone
        a_enable_idle_animations,                     // 0x4076 a_enable_idle_animations
        a_disable_idle_animations,                    // 0x4077 a_disable_idle_animations
        a_congo2_mirrors_special_effects_reset,       // 0x4078 a_congo2_mirrors_special_effects_reset
        a_enable_engine_animations,                   // 0x4079 a_enable_engine_animations
        a_disable_engine_animations,                  // 0x407A a_disable_engine_animations
        a_enable_auto_correction,                     // 0x407B a_enable_auto_correction
        a_disable_auto_correction,                    // 0x407C a_disable_auto_correction
        a_stare_at_location_tag,                      // 0x407D a_stare_at_location_tag
        a_stare_at_object,                            // 0x407E a_stare_at_object
        a_stop_staring,                               // 0x407F a_stop_staring
        a_end_game,                                   // 0x4080 a_end_game
        a_route_to_play_anim_at_location_tag_radius,  // 0x4081 a_route_to_play_anim_at_location_tag_radius
        a_sfx_play_on_object,                         // 0x4082 a_sfx_play_on_object
        a_is_box_push_failing,                        // 0x4083 a_is_box_push_failing
        a_maintain_anim_looping_state,                // 0x4084 a_maintain_anim_looping_state
        a_dragon_spit_fireball,                       // 0x4085 a_dragon_spit_fireball
        a_dragon_spit_fireball_2,                     // 0x4086 a_dragon_spit_fireball_2
        a_dragon_spit_fireball_3,                     // 0x4087 a_dragon_spit_fireball_3
        a_enable_shadow_casting,                      // 0x4088 a_enable_shadow_casting
        a_disable_shadow_casting,                     // 0x4089 a_disable_shadow_casting
        a_set_shadow_radius,                          // 0x408A a_set_shadow_radius
        a_set_shadow_strength,                        // 0x408B a_set_shadow_strength
        a_wait_for_multi_position_transition,         // 0x408C a_wait_for_multi_position_transition
        a_update_object_models,                       // 0x408D a_update_object_models
        r_watch_for_congo1_popup_conditions,          // 0x408E r_watch_for_congo1_popup_conditions
        a_collisions_enable,                          // 0x408F a_collisions_enable
        a_collisions_disable,                         // 0x4090 a_collisions_disable
        a_set_ik_always_on,                           // 0x4091 a_set_ik_always_on
        a_set_ik_automatic,                           // 0x4092 a_set_ik_automatic
        a_set_ik_always_off,                          // 0x4093 a_set_ik_always_off
        a_set_reverb_parameter,                       // 0x4094 a_set_reverb_parameter
        a_player_killed,                              // 0x4095 a_player_killed
        a_special_effect_deallocate,                  // 0x4096 a_special_effect_deallocate
        a_set_default_floor_surface,                  // 0x4097 a_set_default_floor_surface
        a_memory_save,                                // 0x4098 a_memory_save
        a_memory_restore,                             // 0x4099 a_memory_restore
        a_memory_discard,                             // 0x409A a_memory_discard
        a_speech_play,                                // 0x409B a_speech_play
        a_inventory_request_open,                     // 0x409C a_inventory_request_open
        a_kill_object,                                // 0x409D a_kill_object
        SpareQuery,                                   // 0x409E a_spare_zor_query1
        a_deactivate_object,                          // 0x409F a_deactivate_object
        a_lipsync_prepare,                            // 0x40A0 a_lipsync_prepare
        a_inventory_set_enabled,                      // 0x40A1 a_inventory_set_enabled
        SpareFunction,                                // 0x40A2 a_spare_zor_function17
        a_fade_out_audio,                             // 0x40A3 a_fade_out_audio
        a_inventory_request_close,                    // 0x40A4 a_inventory_request_close
        a_start_scene,                                // 0x40A5 a_start_scene
        a_do_bookings,                                // 0x40A6 a_do_bookings
        a_is_interacting,                             // 0x40A7 a_is_interacting
        a_set_path_node_enabled,                      // 0x40A8 a_set_path_node_enabled
        a_stare_at_object_speed,                      // 0x40A9 a_stare_at_object_speed
        a_pda_take_phone_request,                     // 0x40AA a_pda_take_phone_request
        a_pda_phone_add_contact,                      // 0x40AB a_pda_phone_add_contact
        a_pda_phone_is_selected,                      // 0x40AC a_pda_phone_is_selected
        a_pda_take_phone_call,                        // 0x40AD a_pda_take_phone_call
        a_pda_spare,                                  // 0x40AE a_pda_spare
        a_pda_take_notes_request,                     // 0x40AF a_pda_take_notes_request
        a_pda_take_connect_request,                   // 0x40B0 a_pda_take_connect_request
        a_pda_hide_main_menu,                         // 0x40B1 a_pda_hide_main_menu
        a_pda_open_list,                              // 0x40B2 a_pda_open_list
        a_pda_dialog_search,                          // 0x40B3 a_pda_dialog_search
        a_pda_dialog_ask_three,                       // 0x40B4 a_pda_dialog_ask_three
        a_pda_list_add,                               // 0x40B5 a_pda_list_add
        a_pda_list_run,                               // 0x40B6 a_pda_list_run
        a_pda_list_is_chosen,                         // 0x40B7 a_pda_list_is_chosen
        a_pda_list_begin,                             // 0x40B8 a_pda_list_begin
        a_pda_list_set_title,                         // 0x40B9 a_pda_list_set_title
        a_pda_close,                                  // 0x40BA a_pda_close
        a_pda_dialog_ask_two,                         // 0x40BB a_pda_dialog_ask_two
        a_pda_dialog_show_text,                       // 0x40BC a_pda_dialog_show_text
        a_pda_dialog_close,                           // 0x40BD a_pda_dialog_close
        a_pda_dialog_is_yes,                          // 0x40BE a_pda_dialog_is_yes
        a_pda_dialog_is_no,                           // 0x40BF a_pda_dialog_is_no
        a_hacking_puzzle_play,                        // 0x40C0 a_hacking_puzzle_play
        a_hacking_puzzle_is_solved,                   // 0x40C1 a_hacking_puzzle_is_solved
        a_pda_take_close_request,                     // 0x40C2 a_pda_take_close_request
        a_start_chapter,                              // 0x40C3 a_start_chapter
        a_pda_notes_wait_for_input,                   // 0x40C4 a_pda_notes_wait_for_input
        a_pda_notes_input_is,                         // 0x40C5 a_pda_notes_input_is
        a_pda_notes_clear_input,                      // 0x40C6 a_pda_notes_clear_input
        a_pda_notes_set_text,                         // 0x40C7 a_pda_notes_set_text
        a_pda_notes_set_texts,                        // 0x40C8 a_pda_notes_set_texts
        SpareCheckingFirstParameter,                  // 0x40C9 a_spare_zor_function18
        a_route_to_location_tag,                      // 0x40CA a_route_to_location_tag
        r_next_action_in_sequence,                    // 0x40CB r_next_action_in_sequence
        a_start_sequence,                             // 0x40CC a_start_sequence
        a_wait_for_sequence,                          // 0x40CD a_wait_for_sequence
        SpareFunction,                                // 0x40CE a_spare_zor_function19
        a_stop_sequence_leave_sync_group,             // 0x40CF a_stop_sequence_leave_sync_group
        a_create_sync_group_1,                        // 0x40D0 a_create_sync_group_1
        a_create_sync_group_2,                        // 0x40D1 a_create_sync_group_2
        a_create_sync_group_3,                        // 0x40D2 a_create_sync_group_3
        a_create_sync_group_4,                        // 0x40D3 a_create_sync_group_4
        a_create_sync_group_5,                        // 0x40D4 a_create_sync_group_5
        a_create_sync_group_6,                        // 0x40D5 a_create_sync_group_6
        a_create_sync_group_7,                        // 0x40D6 a_create_sync_group_7
        a_create_sync_group_8,                        // 0x40D7 a_create_sync_group_8
        a_is_seeing_with_shadows,                     // 0x40D8 a_is_seeing_with_shadows
        a_stop_sequence,                              // 0x40D9 a_stop_sequence
        a_pda_show_notes_entry,                       // 0x40DA a_pda_show_notes_entry
        a_pda_show_notes_entry_ex,                    // 0x40DB a_pda_show_notes_entry_ex
        a_react_to_player,                            // 0x40DC a_react_to_player
        a_set_camera_target_object,                   // 0x40DD a_set_camera_target_object
        a_set_camera_target_bone,                     // 0x40DE a_set_camera_target_bone
        a_hacking_puzzle_load,                        // 0x40DF a_hacking_puzzle_load
        SpareFunction,                                // 0x40E0 a_spare_zor_function20
        a_pda_has_signal,                             // 0x40E1 a_pda_has_signal
        a_get_actor_speed,                            // 0x40E2 a_get_actor_speed
        a_fly_to_location,                            // 0x40E3 a_fly_to_location
        a_manuscript_open,                            // 0x40E4 a_manuscript_open
        a_manuscript_has_selection,                   // 0x40E5 a_manuscript_has_selection
        a_manuscript_is_selected,                     // 0x40E6 a_manuscript_is_selected
        a_manuscript_reset_view,                      // 0x40E7 a_manuscript_reset_view
        a_manuscript_reset_selection,                 // 0x40E8 a_manuscript_reset_selection
        a_pda_play_video,                             // 0x40E9 a_pda_play_video
        a_pda_stop_video,                             // 0x40EA a_pda_stop_video
        a_manuscript_show_exit,                       // 0x40EB a_manuscript_show_exit
        SpareFunction,                                // 0x40EC a_spare_zor_function21
        SpareFunction,                                // 0x40ED a_spare_zor_function22
        SpareFunction,                                // 0x40EE a_spare_zor_function23
        a_city_map_add_location,                      // 0x40EF a_city_map_add_location
        a_city_map_run,                               // 0x40F0 a_city_map_run
        a_city_map_is_selected,                       // 0x40F1 a_city_map_is_selected
        a_city_map_reset_selection,                   // 0x40F2 a_city_map_reset_selection
        SpareQuery,                                   // 0x40F3 a_spare_zor_query2
        SpareFunction,                                // 0x40F4 a_spare_zor_function24
        SpareFunction,                                // 0x40F5 a_spare_zor_function25
        a_set_bird_location_enabled,                  // 0x40F6 a_set_bird_location_enabled
        a_bird_remain_in_location,                    // 0x40F7 a_bird_remain_in_location
        a_bird_fly_to_random_location,                // 0x40F8 a_bird_fly_to_random_location
        SpareFunction,                                // 0x40F9 a_spare_zor_function26
        SpareFunction,                                // 0x40FA a_spare_zor_function27
        a_wait_for_manuscript,                        // 0x40FB a_wait_for_manuscript
        a_set_player_route_speed,                     // 0x40FC a_set_player_route_speed
        a_pda_is_list_empty,                          // 0x40FD a_pda_is_list_empty
        a_bring_in_cut_scene_bars,                    // 0x40FE a_bring_in_cut_scene_bars
        a_bring_out_cut_scene_bars,                   // 0x40FF a_bring_out_cut_scene_bars
        a_set_bird_static,                            // 0x4100 a_set_bird_static
        r_run_background_music,                       // 0x4101 r_run_background_music
        a_start_qy_particle_system,                   // 0x4102 a_start_qy_particle_system
        a_stop_qy_particle_system,                    // 0x4103 a_stop_qy_particle_system
        a_pda_open_phone,                             // 0x4104 a_pda_open_phone
        a_pda_open,                                   // 0x4105 a_pda_open
        a_qy_enable_sfx_node,                         // 0x4106 a_qy_enable_sfx_node
        a_qy_disable_sfx_node,                        // 0x4107 a_qy_disable_sfx_node
        a_qy_enable_audio_node,                       // 0x4108 a_qy_enable_audio_node
        a_qy_disable_audio_node,                      // 0x4109 a_qy_disable_audio_node
        SpareFunction,                                // 0x410A a_spare_zor_function28
        a_city_map_close,                             // 0x410B a_city_map_close
        a_qy_enable_light_node,                       // 0x410C a_qy_enable_light_node
        a_qy_disable_light_node,                      // 0x410D a_qy_disable_light_node
        a_qy_on_trigger_timeline,                     // 0x410E a_qy_on_trigger_timeline
        a_qy_on_trigger_sfx,                          // 0x410F a_qy_on_trigger_sfx
        a_qy_on_trigger_particle,                     // 0x4110 a_qy_on_trigger_particle
        a_qy_on_trigger_audio,                        // 0x4111 a_qy_on_trigger_audio
        a_qy_on_stop_trigger_sfx,                     // 0x4112 a_qy_on_stop_trigger_sfx
        a_qy_on_reset_timeline,                       // 0x4113 a_qy_on_reset_timeline
        a_qy_on_reset_anim,                           // 0x4114 a_qy_on_reset_anim
        a_qy_on_trigger_anim,                         // 0x4115 a_qy_on_trigger_anim
        a_qy_on_reset_area_and_descendants,           // 0x4116 a_qy_on_reset_area_and_descendants
        a_qy_enable_anim_node,                        // 0x4117 a_qy_enable_anim_node
        a_qy_disable_anim_node,                       // 0x4118 a_qy_disable_anim_node
        a_qy_enable_entity_node,                      // 0x4119 a_qy_enable_entity_node
        a_qy_disable_entity_node,                     // 0x411A a_qy_disable_entity_node
        a_pnc_enable,                                 // 0x411B a_pnc_enable
        a_pnc_disable,                                // 0x411C a_pnc_disable
        a_pda_take_main_menu_request,                 // 0x411D a_pda_take_main_menu_request
        a_pda_attach_to_hand,                         // 0x411E a_pda_attach_to_hand
        a_pda_detach_from_hand,                       // 0x411F a_pda_detach_from_hand
        a_pda_request_notes,                          // 0x4120 a_pda_request_notes
        a_set_sub_object_visibility,                  // 0x4121 a_set_sub_object_visibility
        a_qy_set_material_render_state,               // 0x4122 a_qy_set_material_render_state
        a_qy_enable_texture_node_res_update,          // 0x4123 a_qy_enable_texture_node_res_update
        a_qy_disable_texture_node_res_update,         // 0x4124 a_qy_disable_texture_node_res_update
        a_qy_enable_area_node,                        // 0x4125 a_qy_enable_area_node
        a_qy_disable_area_node,                       // 0x4126 a_qy_disable_area_node
        a_set_flashing_icon_enabled,                  // 0x4127 a_set_flashing_icon_enabled
        a_facial_mood_timer,                          // 0x4128 a_facial_mood_timer
        a_preload_cutscene_animation,                 // 0x4129 a_preload_cutscene_animation
        a_pathfind_to_object,                         // 0x412A a_pathfind_to_object
        a_is_player_hanging,                          // 0x412B a_is_player_hanging
        a_is_combination_used,                        // 0x412C a_is_combination_used
        a_wait_for_movie_frame,                       // 0x412D a_wait_for_movie_frame
        a_fade_logo_layer,                            // 0x412E a_fade_logo_layer
        a_qy_filter_blend_to_preset,                  // 0x412F a_qy_filter_blend_to_preset
        a_qy_on_trigger_ambx,                         // 0x4130 a_qy_on_trigger_ambx
        a_qy_on_stop_trigger_ambx,                    // 0x4131 a_qy_on_stop_trigger_ambx
        a_qy_enable_ambx_node,                        // 0x4132 a_qy_enable_ambx_node
        a_qy_disable_ambx_node,                       // 0x4133 a_qy_disable_ambx_node
        a_force_subtitles,                            // 0x4134 a_force_subtitles
        a_stop_movie,                                 // 0x4135 a_stop_movie
        a_qy_disable_scene,                           // 0x4136 a_qy_disable_scene
        a_qy_enable_scene,                            // 0x4137 a_qy_enable_scene
        a_set_actor_fix_to_floor,                     // 0x4138 a_set_actor_fix_to_floor
        SpareFunction,                                // 0x4139 a_spare_zor_function29
        SpareQuery,                                   // 0x413A a_spare_zor_query3
        a_pda_list_is_unfilled,                       // 0x413B a_pda_list_is_unfilled
        a_pda_go_main_menu,                           // 0x413C a_pda_go_main_menu
        SpareFunction,                                // 0x413D a_spare_zor_function30
        a_wait_for_click_or_key,                      // 0x413E a_wait_for_click_or_key
        a_play_localised_movie,                       // 0x413F a_play_localised_movie
        a_disallow_player_run,                        // 0x4140 a_disallow_player_run
        a_allow_player_run,                           // 0x4141 a_allow_player_run
        a_disallow_player_creep,                      // 0x4142 a_disallow_player_creep
        a_allow_player_creep,                         // 0x4143 a_allow_player_creep
        a_speech_menu_close,                          // 0x4144 a_speech_menu_close
        a_set_ambx_light_factor2,                     // 0x4145 a_set_ambx_light_factor2
        a_set_ambx_light_factor3,                     // 0x4146 a_set_ambx_light_factor3
        a_set_ambx_light_factor1,                     // 0x4147 a_set_ambx_light_factor1
        a_set_ambx_light_colour_scale,                // 0x4148 a_set_ambx_light_colour_scale
        a_set_ambx_light_colour_offset,               // 0x4149 a_set_ambx_light_colour_offset
        a_missing_zor_function1,                      // 0x414A a_missing_zor_function1
        a_missing_zor_function2,                      // 0x414B a_missing_zor_function2
        a_missing_zor_function3                       // 0x414C a_missing_zor_function3
    );

// The scripts' names of the rows, in id order.
const std::array<const char*, ZORLogicObject::ms_functionTableZORLogicObjectSize>
    ZORLogicObject::ms_functionNamesZORLogicObject = {
        "a_spare_zor_function1",
        "a_is_player",
        "a_set_multi_position_state",
        "a_inventory_add_item",
        "a_inventory_remove_item",
        "a_inventory_declare_use_on_self_item",
        "a_inventory_contains_item",
        "a_inventory_restore_item",
        "a_is_interaction_with_item",
        "a_inventory_declare_combination",
        "a_is_item_interaction",
        "a_is_item_in_use",
        "a_is_action",
        "a_show_sfx_subtitle",
        "a_is_interaction",
        "a_cause_interaction",
        "a_inventory_open_and_wait",
        "a_speech_menu_add_option",
        "a_speech_menu_run",
        "a_speech_menu_is_chosen",
        "a_speech_menu_clear_choice",
        "a_say_line",
        "r_logic_player",
        "a_is_item_used",
        "a_is_item_used_by",
        "a_facial_mood",
        "a_spare_zor_function2",
        "a_route_to_object",
        "a_can_see_object",
        "a_face_object",
        "a_route_with_random_factor_to_object",
        "a_register_for_history",
        "a_unregister_for_history",
        "a_clear_history",
        "a_has_history",
        "a_process_history",
        "a_create_idle_picker_list",
        "a_do_idle_pick",
        "r_wait_forever",
        "r_logic_actor",
        "r_logic_guard",
        "r_logic_dog",
        "r_logic_guard_with_dog",
        "a_set_watch",
        "a_spare_zor_function3",
        "a_route_with_random_factor_to_location_tag",
        "a_route_to_location_tag_via_paths",
        "a_fade",
        "a_spare_zor_function4",
        "a_is_partner",
        "a_cue_play",
        "a_spare_zor_function5",
        "a_spare_zor_function6",
        "a_spare_zor_function7",
        "a_box_puzzle_enable",
        "a_box_puzzle_disable",
        "a_is_any_box_in_logic_volume",
        "a_box_puzzle_freeze",
        "a_box_puzzle_unfreeze",
        "a_box_puzzle_reset",
        "a_can_hear_object",
        "a_is_seeing_object",
        "a_route_follow_path",
        "a_spare_zor_function8",
        "a_get_floor_surface",
        "a_music_layer_near_object",
        "a_spare_zor_function9",
        "a_spare_zor_function10",
        "a_music_layer_set_constant_gain",
        "a_music_layer_near_location_tag",
        "a_face_location_tag",
        "a_route_randomly_to_object",
        "a_route_away_from_current_position",
        "a_spare_zor_function11",
        "a_remove_scope",
        "a_is_any_box_in_logic_volume_and_stopped",
        "a_route_reverse_follow_path",
        "a_notepad_discover_entry_with",
        "a_notepad_discover_entry",
        "a_spare_zor_function12",
        "a_music_enable_gain_for",
        "a_music_layer_player_activity",
        "a_roam_towards_interesting_object",
        "a_music_layer_near_object_range",
        "a_spare_zor_function13",
        "a_music_layer_near_location_tag_range",
        "a_cue_stop",
        "a_cue_stop_all",
        "a_play_movie",
        "a_set_save_enabled",
        "a_force_multi_position_state",
        "a_stop_routing",
        "a_route_to_play_anim_at_location_tag",
        "a_spare_zor_function14",
        "a_sfx_play",
        "a_sfx_stop",
        "a_spare_zor_function15",
        "a_route_follow_object",
        "a_set_active_set",
        "a_attach_to_object_bone",
        "a_use_overridden_pose",
        "a_use_default_pose",
        "a_follow_object",
        "a_detach_from_object_bone",
        "a_music_layer_set_rise_rate",
        "a_music_layer_set_fall_rate",
        "a_music_layer_set_maximum_gain",
        "a_music_layer_set_minimum_gain",
        "a_spare_zor_function16",
        "a_reset_player_script_event",
        "a_cue_prepare",
        "a_speech_prepare",
        "a_route_follow_player",
        "a_set_reverb",
        "a_congo2_mirrors_special_effects_update",
        "a_special_effect_update_parameters",
        "a_special_effect_stop",
        "a_set_camera_on_bone",
        "a_enable_idle_animations",
        "a_disable_idle_animations",
        "a_congo2_mirrors_special_effects_reset",
        "a_enable_engine_animations",
        "a_disable_engine_animations",
        "a_enable_auto_correction",
        "a_disable_auto_correction",
        "a_stare_at_location_tag",
        "a_stare_at_object",
        "a_stop_staring",
        "a_end_game",
        "a_route_to_play_anim_at_location_tag_radius",
        "a_sfx_play_on_object",
        "a_is_box_push_failing",
        "a_maintain_anim_looping_state",
        "a_dragon_spit_fireball",
        "a_dragon_spit_fireball_2",
        "a_dragon_spit_fireball_3",
        "a_enable_shadow_casting",
        "a_disable_shadow_casting",
        "a_set_shadow_radius",
        "a_set_shadow_strength",
        "a_wait_for_multi_position_transition",
        "a_update_object_models",
        "r_watch_for_congo1_popup_conditions",
        "a_collisions_enable",
        "a_collisions_disable",
        "a_set_ik_always_on",
        "a_set_ik_automatic",
        "a_set_ik_always_off",
        "a_set_reverb_parameter",
        "a_player_killed",
        "a_special_effect_deallocate",
        "a_set_default_floor_surface",
        "a_memory_save",
        "a_memory_restore",
        "a_memory_discard",
        "a_speech_play",
        "a_inventory_request_open",
        "a_kill_object",
        "a_spare_zor_query1",
        "a_deactivate_object",
        "a_lipsync_prepare",
        "a_inventory_set_enabled",
        "a_spare_zor_function17",
        "a_fade_out_audio",
        "a_inventory_request_close",
        "a_start_scene",
        "a_do_bookings",
        "a_is_interacting",
        "a_set_path_node_enabled",
        "a_stare_at_object_speed",
        "a_pda_take_phone_request",
        "a_pda_phone_add_contact",
        "a_pda_phone_is_selected",
        "a_pda_take_phone_call",
        "a_pda_spare",
        "a_pda_take_notes_request",
        "a_pda_take_connect_request",
        "a_pda_hide_main_menu",
        "a_pda_open_list",
        "a_pda_dialog_search",
        "a_pda_dialog_ask_three",
        "a_pda_list_add",
        "a_pda_list_run",
        "a_pda_list_is_chosen",
        "a_pda_list_begin",
        "a_pda_list_set_title",
        "a_pda_close",
        "a_pda_dialog_ask_two",
        "a_pda_dialog_show_text",
        "a_pda_dialog_close",
        "a_pda_dialog_is_yes",
        "a_pda_dialog_is_no",
        "a_hacking_puzzle_play",
        "a_hacking_puzzle_is_solved",
        "a_pda_take_close_request",
        "a_start_chapter",
        "a_pda_notes_wait_for_input",
        "a_pda_notes_input_is",
        "a_pda_notes_clear_input",
        "a_pda_notes_set_text",
        "a_pda_notes_set_texts",
        "a_spare_zor_function18",
        "a_route_to_location_tag",
        "r_next_action_in_sequence",
        "a_start_sequence",
        "a_wait_for_sequence",
        "a_spare_zor_function19",
        "a_stop_sequence_leave_sync_group",
        "a_create_sync_group_1",
        "a_create_sync_group_2",
        "a_create_sync_group_3",
        "a_create_sync_group_4",
        "a_create_sync_group_5",
        "a_create_sync_group_6",
        "a_create_sync_group_7",
        "a_create_sync_group_8",
        "a_is_seeing_with_shadows",
        "a_stop_sequence",
        "a_pda_show_notes_entry",
        "a_pda_show_notes_entry_ex",
        "a_react_to_player",
        "a_set_camera_target_object",
        "a_set_camera_target_bone",
        "a_hacking_puzzle_load",
        "a_spare_zor_function20",
        "a_pda_has_signal",
        "a_get_actor_speed",
        "a_fly_to_location",
        "a_manuscript_open",
        "a_manuscript_has_selection",
        "a_manuscript_is_selected",
        "a_manuscript_reset_view",
        "a_manuscript_reset_selection",
        "a_pda_play_video",
        "a_pda_stop_video",
        "a_manuscript_show_exit",
        "a_spare_zor_function21",
        "a_spare_zor_function22",
        "a_spare_zor_function23",
        "a_city_map_add_location",
        "a_city_map_run",
        "a_city_map_is_selected",
        "a_city_map_reset_selection",
        "a_spare_zor_query2",
        "a_spare_zor_function24",
        "a_spare_zor_function25",
        "a_set_bird_location_enabled",
        "a_bird_remain_in_location",
        "a_bird_fly_to_random_location",
        "a_spare_zor_function26",
        "a_spare_zor_function27",
        "a_wait_for_manuscript",
        "a_set_player_route_speed",
        "a_pda_is_list_empty",
        "a_bring_in_cut_scene_bars",
        "a_bring_out_cut_scene_bars",
        "a_set_bird_static",
        "r_run_background_music",
        "a_start_qy_particle_system",
        "a_stop_qy_particle_system",
        "a_pda_open_phone",
        "a_pda_open",
        "a_qy_enable_sfx_node",
        "a_qy_disable_sfx_node",
        "a_qy_enable_audio_node",
        "a_qy_disable_audio_node",
        "a_spare_zor_function28",
        "a_city_map_close",
        "a_qy_enable_light_node",
        "a_qy_disable_light_node",
        "a_qy_on_trigger_timeline",
        "a_qy_on_trigger_sfx",
        "a_qy_on_trigger_particle",
        "a_qy_on_trigger_audio",
        "a_qy_on_stop_trigger_sfx",
        "a_qy_on_reset_timeline",
        "a_qy_on_reset_anim",
        "a_qy_on_trigger_anim",
        "a_qy_on_reset_area_and_descendants",
        "a_qy_enable_anim_node",
        "a_qy_disable_anim_node",
        "a_qy_enable_entity_node",
        "a_qy_disable_entity_node",
        "a_pnc_enable",
        "a_pnc_disable",
        "a_pda_take_main_menu_request",
        "a_pda_attach_to_hand",
        "a_pda_detach_from_hand",
        "a_pda_request_notes",
        "a_set_sub_object_visibility",
        "a_qy_set_material_render_state",
        "a_qy_enable_texture_node_res_update",
        "a_qy_disable_texture_node_res_update",
        "a_qy_enable_area_node",
        "a_qy_disable_area_node",
        "a_set_flashing_icon_enabled",
        "a_facial_mood_timer",
        "a_preload_cutscene_animation",
        "a_pathfind_to_object",
        "a_is_player_hanging",
        "a_is_combination_used",
        "a_wait_for_movie_frame",
        "a_fade_logo_layer",
        "a_qy_filter_blend_to_preset",
        "a_qy_on_trigger_ambx",
        "a_qy_on_stop_trigger_ambx",
        "a_qy_enable_ambx_node",
        "a_qy_disable_ambx_node",
        "a_force_subtitles",
        "a_stop_movie",
        "a_qy_disable_scene",
        "a_qy_enable_scene",
        "a_set_actor_fix_to_floor",
        "a_spare_zor_function29",
        "a_spare_zor_query3",
        "a_pda_list_is_unfilled",
        "a_pda_go_main_menu",
        "a_spare_zor_function30",
        "a_wait_for_click_or_key",
        "a_play_localised_movie",
        "a_disallow_player_run",
        "a_allow_player_run",
        "a_disallow_player_creep",
        "a_allow_player_creep",
        "a_speech_menu_close",
        "a_set_ambx_light_factor2",
        "a_set_ambx_light_factor3",
        "a_set_ambx_light_factor1",
        "a_set_ambx_light_colour_scale",
        "a_set_ambx_light_colour_offset",
        "a_missing_zor_function1",
        "a_missing_zor_function2",
        "a_missing_zor_function3",
};

const char* ZORLogicObject::GetScriptFunctionName(std::int32_t id) {
  const std::uint32_t row = static_cast<std::uint32_t>(id) - 0x4000u;
  return row < ms_functionTableZORLogicObjectSize ? ms_functionNamesZORLogicObject[row] : nullptr;
}
