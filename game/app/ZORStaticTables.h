#pragma once
// The game layer's process-wide names, keys and objects: GUI layer and
// signal names, GUI files, folders of the interactable models, named-data
// keys, and the objects built once at start-up.

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "gui/GString.h"

class XQRandomMersenneTwister;

/// The front end's state name and root layer, then its signals in order.
inline constexpr const char* kZORFrontEndNames[] = {
    "fe_state",
    "FEL_Root_Layer",
    "FE_Confirm_QuitToMain",
    "FE_QuitToMain_Cancel",
    "FE_QuitToMain_Accept",
    "FE_FadeIn_Main",
    "FE_FadeIn_Pause",
    "FE_Confirm_ExitGame",
    "FE_ExitGame_Cancel",
    "FE_ExitGame_Accept",
    "FE_CloseKeyPress",
    "FE_HideModals",
};
inline constexpr const char* kZORHackingPuzzleNames[] = {
    "HACKL_Root_Layer",       "HACKL_Game",          "HACKL_Failed", "HACKL_Complete", "HACKL_Popup",
    "HACK_Create_Root_Layer", "HACKL_Creation_Opts",
};
inline constexpr const char* kZORPdaNames[] = {
    "PDAL_Root_Layer",   "PDAL_Video_Layer",    "PDA_MainMenu",     "PDAL_Background",
    "PDAL_D_OK",         "PDAL_D_YesNo",        "PDAL_D_Search",    "PDAL_Dialogs",
    "PDAL_Connect_List", "PDAL_Standard_Notes", "PDAL_Image_Notes", "PDAL_Nav_Notes",
};
inline constexpr const char* kZORSpeechLineNames[] = {"SPEECHL_Root_Layer"};
/// The GUI file, the GUI folder and the icon and picture folders in it.
inline constexpr const char* kZORGuiFiles[] = {
    "data\\global\\ui\\Calvorn.xml", "data\\global\\ui\\", "script_icons\\",
    "interaction_icons\\",           "concept_art\\",      "demo_only\\",
};

/// Folders and names of the interactable models.
inline constexpr const char* kZORCityMapFolder = "Data/Global/Graphics/Objects/CityMaps/";
inline constexpr const char* kZORManuscriptFolder = "Data/Global/Graphics/Objects/Manuscript/";
inline constexpr const char* kZOREntityNamePrefix = "QyEntity_Uid_";
/// Where models that are not shown are parked.
inline constexpr QyVector3 kZORModelParkingPosition{0.0f, -1000.0f, 0.0f};

/// Named-data keys.
inline constexpr const char* kZORSettingsKeys[] = {
    "settings",
    "subtitles_enabled",
    "subtitle_line_numbers_enabled",
    "build_number",
    "build_number_enabled",
    "build_banner_enabled",
    "debug_section_start_enabled",
    "music_enabled",
    "speech_enabled",
    "sfx_enabled",
    "language",
    "subtitle_pause_enabled",
};
inline constexpr const char* kZORSaveHeaderKeys[] = {"save_game_full_name", "save_game_time"};
inline constexpr const char* kZORTextBlockKeys[] = {
    "notepad",       "text_lookup", "mood",          "help_hints_tags", "help_hints_entries",
    "sfx_subtitles", "icon_text",   "inv_icon_text", "gui_text",
};
inline constexpr const char* kZORPositioningKey = "positioning_entity";

/// A table of names as GUI strings, built on first use:
/// `ZORGuiNames<kZORFrontEndNames>()[1]` is "FEL_Root_Layer".
template <const auto& kNames>
const Gui::GString<char>* ZORGuiNames() {
  static const std::vector<Gui::GString<char>> table = [] {
    std::vector<Gui::GString<char>> built(std::size(kNames));
    for (std::size_t i = 0; i < built.size(); ++i) built[i].Assign(kNames[i]);
    return built;
  }();
  return table.data();
}

/// The characters' random generator (seeded with 7).
XQRandomMersenneTwister& ZORCharacterRandom();

/// The saved-games folder name: an owned text, so that a stored name of any
/// length up to the setting's limit fits.
std::u16string& ZORSavedGamesFolderName();
