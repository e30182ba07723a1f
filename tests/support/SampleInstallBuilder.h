#pragma once
// A small installation of the game, built in code: the pack files the
// program reads at start-up and in play, written into a folder. Every byte
// comes from the project's own builders. Later parts of the game add their
// files through `AddDataFile` (or a method of their own beside it) so that
// the whole-game test runs them in the program.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/DataPackageBuilder.h"
#include "tests/support/HackingLayoutWriter.h"
#include "tests/support/RowParams.h"
#include "tests/support/SetImageBuilder.h"

class ScreenFileWriter;

/// Collects the files of the sample installation by pack and writes the
/// packs. The game's data files are named as the program asks the packs for
/// them, behind the build folder's name: the framework's logic files and
/// screens behind its data root ("./data/global/logic/gui_text_lookup.txt"),
/// the engine's packages plainly ("data/global/ui/interaction_icons/blank").
class SampleInstallBuilder {
 public:
  /// The packs of an installation with one language.
  static constexpr const char* kMainPack = "jov.pak";
  static constexpr const char* kAudioPack = "audio.pak";
  static constexpr const char* kLanguagePack = "english.pak";

  /// The sample's section, chapter and set: the place a new game starts
  /// at, so that the front end's "New game" starts the sample.
  static constexpr const char* kSection = "newyork";
  static constexpr const char* kChapter = "c1_start";
  static constexpr const char* kSet = "newyork_set1";
  /// The player's object.
  static constexpr const char* kPlayer = "hero";
  /// The objects the set places, each at its location tag ("LOCT_<name>").
  /// Each draws as an upright card facing -z in its plain colour
  /// (0xRRGGBB).
  struct Placed {
    const char* name;
    float at[3];
    float pan;
    std::uint32_t colour;
  };
  static constexpr Placed kPlaced[] = {
      {"hero", {1.0f, 0.0f, 2.0f}, 0.0f, 0x2040FFu},
      {"crate", {3.0f, 0.0f, 1.0f}, 0.5f, 0xFF2020u},
      {"fan", {5.0f, 0.0f, 4.0f}, 0.0f, 0x20FF20u},
  };
  /// The objects' cards: half their width and their height.
  static constexpr float kCardHalfWidth = 0.4f;
  static constexpr float kCardHeight = 1.2f;
  /// The floor's plain colour (0xRRGGBB).
  static constexpr std::uint32_t kFloorColour = 0x606060u;
  /// The key word of the sample's materials: untextured, the vertices'
  /// colour times the material's own (bit 0).
  static constexpr std::uint32_t kPlainMaterialKey = (1u << 1) | 1u;
  /// The set's camera.
  static constexpr float kCamera[3] = {4.0f, 3.0f, -6.0f};
  /// The floor: a grid of unit cells from the origin along +x and +z.
  static constexpr std::uint32_t kFloorCells = 8;
  /// Each set's area, a slab over its floor ("Set|Areas|<set>_floor", in
  /// the scene of the set's other areas, else in "<set>_floor_scene"): the
  /// models standing on the floor are placed in it as they move.
  static constexpr float kFloorAreaMin[3] = {-0.5f, 0.05f, -0.5f};
  static constexpr float kFloorAreaMax[3] = {8.5f, 0.5f, 8.5f};
  static std::string FloorAreaName(const std::string& set) { return "Set|Areas|" + set + "_floor"; }
  /// The set's box puzzle: one row of three cells from (3.5, 0, 5.5) along +z,
  /// one wooden crate on the first (SampleInstallBoxPuzzle.cpp). The crate
  /// is a unit cube from its cell's corner, its front (facing the camera)
  /// at z = 5.5; the player takes hold of it at its sides and pushes it
  /// along the row with the hero's box animations (see `AddBoxPuzzle`).
  static constexpr const char* kBoxGrid = "GRID_sample";
  static constexpr float kBoxGridOrigin[3] = {3.5f, 0.0f, 5.5f};
  /// How far the hero's letting go of a box steps him back: the travel of
  /// his reference bone over the animation. His hands carry a pushed or
  /// pulled box the cell with them over theirs.
  static constexpr float kBoxLetGoStep = 0.45f;
  /// The city map's model and the entities of its places: one at its
  /// centre, one to the side.
  static constexpr const char* kCityMapModel = "city";
  static constexpr const char* kCityMapPlaces[] = {"QyEntity_Uid_market:1", "QyEntity_Uid_docks:2"};

  /// The GUI's part: images and the screen font, found by name in the
  /// GUI's first search folder.
  static constexpr const char* kGuiFolder = "data/global/ui/UIData/";
  /// An image the mouse layer shows (32 x 16).
  static constexpr const char* kGuiPanelImage = "sample_panel";
  /// The screen font (".met", ".kp") and its page (64 x 32), with a glyph
  /// for each character of `kGuiFontCodes`.
  static constexpr const char* kGuiFont = "sample_font";
  static constexpr const char* kGuiFontPage = "sample_font_page";
  static constexpr const char16_t* kGuiFontCodes = u"Ladgino";
  /// The cut-scene layer (hidden until a cut scene) and its controls: the
  /// image and a text in the font showing the global text "S_LOADING".
  static constexpr const char* kGuiLayer = "SCENEL_Root_Layer";
  static constexpr const char* kGuiPanelControl = "SCENE_SamplePanel";
  static constexpr const char* kGuiTextControl = "SCENE_SampleText";
  /// The speech line's layer and its subtitle text, linked to the outputs
  /// "speech.text" and "speech.colour".
  static constexpr const char* kSubtitleLayer = "SPEECHL_Root_Layer";
  static constexpr const char* kSubtitleControl = "SPEECHL_Subtitle";
  /// The action menu: its layer, its control and the control's textures
  /// (background `kInteractMenuSize` square, button 16 x 16; the icons
  /// lie around the centre, inside the background), linked to the owner
  /// "INTERACT_CORE".
  static constexpr const char* kInteractLayer = "INTERACT_Layer";
  static constexpr const char* kInteractMenuControl = "INTERACT_Menu";
  static constexpr const char* kInteractMenuBackground = "interact_menu_back";
  static constexpr std::uint16_t kInteractMenuSize = 128;
  static constexpr const char* kInteractMenuButton = "interact_menu_button";

  /// The hacking puzzle: its layers (hidden), the grid root control (at
  /// (100, 100) on the screen), the cell images (32 x 32; the beam strip
  /// 8 x 32) and the layout `kHackingLayout` (see `HackingLayout`).
  static constexpr const char* kHackingGridControl = "HACK_Grid";
  static constexpr const char* kHackingLayout = "sample";
  static constexpr const char* kHackingImages[] = {"hacking_start",
                                                   "hacking_route",
                                                   "hacking_end",
                                                   "hacking_wall",
                                                   "hacking_mirror",
                                                   "hacking_double_mirror",
                                                   "hacking_double_slit_mirror",
                                                   "hacking_refract",
                                                   "hacking_oneway_arrow",
                                                   "hacking_oneway",
                                                   "hacking_split180",
                                                   "hacking_split45",
                                                   "hacking_failer",
                                                   "hacking_fixed_double_mirror"};

  /// The sample: the three packs, the global texts and their key index.
  SampleInstallBuilder();

  /// The set's effects, added by `AddEffects`: a particle system of static
  /// particles rising from an emitter box over the floor, rain in a box 3
  /// wide and deep around (4, 2) from the floor up to 4, and an arc
  /// cylinder, each defined and instanced in the default scene by the
  /// sector's project file (which also names the sector's package).
  static constexpr const char* kParticleSystem = "SampleSparks";
  static constexpr const char* kRain = "SampleRain";
  static constexpr const char* kArcCylinder = "SampleArc";
  /// Their instances' names.
  static constexpr const char* kParticleSystemInstance = "SampleSparks:0";
  static constexpr const char* kRainInstance = "SampleRain:0";
  static constexpr const char* kArcCylinderInstance = "SampleArc:0";
  /// With them: basic particles let go over (7, 2, 3.5), pushed down by a
  /// directional force and stopped by a collision plane at height 0.5;
  /// tracer and lit particles thrown out from under the warm light; a system
  /// whose burst emitter waits for triggers; and death-trigger particles over
  /// (9, 1, 2) whose deaths place, trigger and update that emitter.
  static constexpr const char* kFallingSystem = "SampleFall";
  static constexpr const char* kFallingSystemInstance = "SampleFall:0";
  static constexpr const char* kTrailSystem = "SampleTrails";
  static constexpr const char* kTrailSystemInstance = "SampleTrails:0";
  static constexpr const char* kBurstSystem = "SampleBurst";
  static constexpr const char* kBurstSystemInstance = "SampleBurst:0";
  static constexpr const char* kBurstEmitterInstance = "SampleBurstEmitter:0";
  static constexpr const char* kDyingSystem = "SampleDying";
  static constexpr const char* kDyingSystemInstance = "SampleDying:0";
  static constexpr const char* kDyingTypeInstance = "SampleDyingType:0";
  /// The warm light's engine light node: a point light at (4, 3, 4),
  /// colour (1, 0.6, 0.3), falloff power 1, of global scope.
  static constexpr const char* kWarmLight = "SampleWarmLight";
  static constexpr const char* kWarmLightInstance = "SampleWarmLight:0";
  /// With them, idle until triggered: a lightning bolt from (-0.5, 3, 6) to
  /// (1, 0.5, 6), clear of the cards and the rain as the camera sees it,
  /// shown for 100 seconds once struck, and a white screen flash fading out
  /// over 2 seconds.
  static constexpr const char* kLightning = "SampleLightning";
  static constexpr const char* kLightningInstance = "SampleLightning:0";
  static constexpr float kLightningStart[3] = {-0.5f, 3.0f, 6.0f};
  static constexpr float kLightningEnd[3] = {1.0f, 0.5f, 6.0f};
  static constexpr const char* kScreenFlash = "SampleFlash";
  static constexpr const char* kScreenFlashInstance = "SampleFlash:0";
  static constexpr float kScreenFlashLength = 2.0f;
  /// Adds the set's effects (above).
  SampleInstallBuilder& AddEffects();
  /// A post effect on in the set, added by `AddPostEffect`
  /// (SampleInstallPostEffect.cpp): the sector's project file places an old
  /// television's picture (`QySgSfxTV`), enabled, updated and drawn, which
  /// lays the frame's screen copy back over the top nine tenths of the
  /// screen in rows, at half strength over itself.
  static constexpr const char* kPostEffect = "SampleTelevision";
  static constexpr const char* kPostEffectInstance = "SampleTelevision:0";
  SampleInstallBuilder& AddPostEffect();
  /// The chapter's event manager strikes the bolt and triggers the flash
  /// ("a_qy_on_trigger_sfx"), then waits. With `AddEffects`.
  SampleInstallBuilder& TriggerEffectsFromChapter();

  /// The front end, added by `AddFrontEnd`. The logos: the English legal
  /// notice (a still, `kLegalNotice`) and the first logo movie
  /// (`kLogoMovie`: `kLogoMovieFrames` frames of 16 x 16 pixels at 10 a
  /// second) play in the movie control of the logos layer, under the fade
  /// layer that the screen fades out between items; the other logo movies
  /// are missing and pass at once.
  static constexpr const char* kLegalNotice = "legal_info_vudedur_e";
  static constexpr const char* kLogoMovie = "mov_cvn";
  static constexpr std::uint32_t kLogoMovieFrames = 30;
  static constexpr const char* kLogoMovieControl = "LOGO_Movie";
  static constexpr const char* kLogoFadeLayer = "LOG_LAYER";
  /// The menus: the root layer, the main menu's page (shown by the script
  /// "FE_Show_Main", which sets "fe_state" to 1) and its "New game"
  /// button, whose release sends the front end's "GotoNewGame".
  static constexpr const char* kFrontEndRootLayer = "FEL_Root_Layer";
  static constexpr const char* kMainMenuLayer = "FEL_Main_Layer";
  static constexpr const char* kMainMenuNewGame = "FE_Main_NewGame";
  /// The load and save pages' lists, fed by "FE_LoadSave"."SendLoad" and
  /// "SendSave".
  static constexpr const char* kLoadListControl = "FE_Load_List";
  static constexpr const char* kSaveListControl = "FE_Save_List";
  /// The pause menu's page (shown by the front end's "ShowPauseMenu") with
  /// its "Save" and "Load" buttons, each of which shows its list's page and
  /// hides the other's. A row chosen in the save list saves into that slot
  /// ("FE_LoadSave"."SaveGame"; the first row, -1, a new one); one chosen in
  /// the load list loads it ("LoadGame").
  static constexpr const char* kPauseLayer = "FEL_Pause_Layer";
  static constexpr const char* kPauseSave = "FE_Pause_Save";
  static constexpr const char* kPauseLoad = "FE_Pause_Load";
  /// The pause menu's "Resume" button ("FE"."ReturnToGame"), its "Quit to
  /// main menu" ("FE"."QuitToMain") and its "Quit" ("FE"."GotoQuit").
  static constexpr const char* kPauseResume = "FE_Pause_Resume";
  static constexpr const char* kPauseQuitToMain = "FE_Pause_QuitToMain";
  static constexpr const char* kPauseQuit = "FE_Pause_Quit";
  /// The main menu's "Load" button, which shows the load list's page.
  static constexpr const char* kMainMenuLoad = "FE_Main_Load";
  /// The scene behind the menus: the workspace's package gives an area
  /// tagged "fe_scene" and a camera tagged "fe_scene_camera"; the workspace
  /// instances them under these names.
  static constexpr const char* kFrontEndArea = "FE_Scene|Area";
  static constexpr const char* kFrontEndAreaInstance = "FE_Scene|Area:0";
  static constexpr const char* kFrontEndCamera = "FE_Scene|Camera";
  static constexpr const char* kFrontEndCameraInstance = "FE_Scene|Camera:0";
  /// The front end's second language (Spanish, game language 3): its
  /// texts' folder, where the global texts and the section's are found
  /// again, "New game" translated.
  static constexpr std::int32_t kSecondLanguage = 3;
  static constexpr const char* kSecondLanguageFolder = "SPANISH";
  static constexpr const char16_t* kNewGameInSecondLanguage = u"Nuevo juego";
  /// The extras page (hidden) and its level select, a list shown by
  /// "FE_Extras"."ShowLevelSelect" (in debug mode) and fed by
  /// "FE_Extras"."SendScene" from the level file, written loose into the
  /// installation: the sample's set under a text key of its own, and two
  /// sections that are no levels (one without a set, one whose set leads
  /// out of its folder).
  static constexpr const char* kExtrasLayer = "FEL_Extras_Layer";
  static constexpr const char* kExtrasLevelList = "FE_Extras_Levels";
  static constexpr const char* kExtrasLevelFilePath = "System/FinalExtrasMenu.ini";
  static constexpr const char* kExtrasLevelKey = "S_LEVEL_SAMPLE";
  static constexpr const char16_t* kExtrasLevelName = u"The sample street";
  static std::string ExtrasLevelFile();
  /// Two web buttons of the extras page, whose presses reach the slots that
  /// open the hints page ("FE_Extras"."OpenHelp") and the maker's page
  /// ("OpenCvn"); the screen connects no "ShowOpen..." signal to them.
  static constexpr const char* kExtrasWebHints = "FE_Extras_WebHints";
  static constexpr const char* kExtrasWebMaker = "FE_Extras_WebMaker";
  /// The menus' title: an image of the root layer that shows the current
  /// language's title picture ("FE_Text"."SendTitleImage" reaches its
  /// "ChangeImage"); the pictures of the five languages, each of its own
  /// width (`TitleImageWidth`) and 16 pixels high.
  static constexpr const char* kTitleImageControl = "fe_title_text";
  static constexpr const char* kTitleImages[] = {"fe_title_text_e", "fe_title_text_f", "fe_title_text_g",
                                                 "fe_title_text_s", "fe_title_text_i"};
  static constexpr std::uint16_t TitleImageWidth(std::int32_t language) {
    return static_cast<std::uint16_t>(40 + 8 * language);
  }
  /// The options page (hidden): texts showing the graphics page's
  /// "Resolution" and the chosen language's name ("FE_Gfx"."Language").
  static constexpr const char* kOptionsLayer = "FEL_Options_Layer";
  static constexpr const char* kOptionsResolution = "FE_Options_Resolution";
  static constexpr const char* kOptionsLanguage = "FE_Options_Language";
  /// The options page's controls: "Apply" ("FE_Gfx"."Apply"), the subtitles
  /// switch ("FE_Text"."ToggleSubtitles") and the ambient-device box, a
  /// check box set by "FE_Gfx"."SetAMBX" whose click sends
  /// "FE_Gfx"."ToggleAMBX". The pause menu's "Options" button shows the
  /// page.
  static constexpr const char* kOptionsApply = "FE_Options_Apply";
  static constexpr const char* kOptionsSubtitles = "FE_Options_Subtitles";
  static constexpr const char* kOptionsAmbx = "FE_Options_Ambx";
  /// The options page's sliders (SampleInstallOptions.cpp), each a knob of
  /// the panel image on a track `kOptionsSliderWidth` wide: the display
  /// mode ("FE_Gfx"."NumModes" states, placed by "SetRes", a drag sends
  /// "ChangeRes") and the language ("NumLanguages", "SendLanaguage",
  /// "ChangeLanguage").
  static constexpr const char* kOptionsModeSlider = "FE_Options_ModeSlider";
  static constexpr const char* kOptionsLanguageSlider = "FE_Options_LanguageSlider";
  static constexpr int kOptionsSliderWidth = 320;
  /// The pause menu's "Extras" button, which shows the extras page; its
  /// press plays the menus' sound `kPauseExtrasPressSound` (by name).
  static constexpr const char* kPauseExtras = "FE_Pause_Extras";
  static constexpr const char* kPauseExtrasPressSound = "menu_back:0";
  static constexpr const char* kPauseOptions = "FE_Pause_Options";
  /// The menus' sounds, in the sound callback's order: the workspace
  /// defines each on a short wave file and makes its runtime node
  /// ("menu_hover:0" and so on), which the callback instances.
  static constexpr const char* kFrontEndSounds[] = {"Credits",    "Rez_ErireVad", "speech_test", "menu_smoke",
                                                    "menu_hover", "menu_select",  "menu_back"};
  /// The wave file of one of them.
  static std::string FrontEndSoundFile(const std::string& sound);
  /// Adds the front end's screens, logos and scene (above).
  SampleInstallBuilder& AddFrontEnd();
  /// With the front end: the main menu's opening script also asks to quit
  /// ("FE"."GotoQuit"), so that the program ends once the logos are over.
  SampleInstallBuilder& QuitWhenTheMainMenuOpens();
  /// The front end's workspace file (a project document naming the scene's
  /// package) and the package, as the program reads them.
  static std::string FrontEndWorkspace();
  static std::vector<std::uint8_t> FrontEndScenePackage();
  /// The ambient devices' part, added by `AddAmbient`: an ambient light
  /// source (category light, no direction, falloff power 0) of colour
  /// `kAmbientColour` at (4, 1, 4) in the default scene, from the sector's
  /// project file; and, from the sector's package, a scene of one area
  /// without portals around the camera's start, above and behind the floor.
  /// The camera moves into that area, and the ambient connection node that
  /// follows the camera is updated and drawn there; nothing else lies inside
  /// it.
  static constexpr const char* kAmbientLight = "SampleAmbientLight";
  static constexpr const char* kAmbientLightInstance = "SampleAmbientLight:0";
  static constexpr float kAmbientColour[3] = {0.6f, 0.4f, 0.2f};
  static constexpr const char* kCameraScene = "SampleCameraScene";
  static constexpr const char* kCameraArea = "Set|Areas|SampleCamera";
  /// The camera area's corners.
  static constexpr float kCameraAreaMin[3] = {3.0f, 2.0f, -7.0f};
  static constexpr float kCameraAreaMax[3] = {5.0f, 4.0f, -5.0f};
  /// Adds the ambient devices' part (above).
  SampleInstallBuilder& AddAmbient();
  /// The ambient part's walk between two areas, added by
  /// `AddAmbientAreaWalk` (with the ambient part): a second area right
  /// behind the camera's, joined to it by a portal in their shared wall
  /// (z = -7), and a camera animation that the chapter plays at once: the
  /// camera holds at its start (`kCamera`, in the first area) for
  /// `kAmbientWalkPhase` seconds, cuts to `kAmbientWalkSecondCamera` in the
  /// second area, holds there as long and cuts back. Looking along +z, the
  /// camera in the first area has the portal behind it and does not see the
  /// second area. Two more ambient light sources (no direction, falloff
  /// power 0): `kAmbientNearSourceInstance` (colour `kAmbientNearColour`) in
  /// the first area, off while it lies outside the camera's area
  /// ("DisableOutsideCameraArea"), and `kAmbientFarSourceInstance` (colour
  /// `kAmbientFarColour`) in the second area, off while the visibility walk
  /// does not reach its area ("DisableWithArea").
  static constexpr const char* kSecondCameraArea = "Set|Areas|SampleCameraBehind";
  static constexpr float kSecondCameraAreaMin[3] = {3.0f, 2.0f, -9.0f};
  static constexpr float kSecondCameraAreaMax[3] = {5.0f, 4.0f, -7.0f};
  static constexpr float kAmbientWalkSecondCamera[3] = {4.0f, 3.0f, -8.0f};
  static constexpr float kAmbientWalkPhase = 2.0f;
  static constexpr const char* kAmbientNearSourceInstance = "SampleAmbientNear:0";
  static constexpr float kAmbientNearColour[3] = {0.4f, 0.0f, 0.0f};
  static constexpr const char* kAmbientFarSourceInstance = "SampleAmbientFar:0";
  static constexpr float kAmbientFarColour[3] = {0.0f, 0.0f, 0.4f};
  /// Adds the ambient part (when not added yet) and its walk (above); the
  /// chapter's script becomes the walk's.
  SampleInstallBuilder& AddAmbientAreaWalk();

  /// The PDA, added by `AddPda`: its model's package (a drawn entity
  /// "QyEntity_Uid_PdaEntity", 0.5 high, with the body of its screen below)
  /// with the render-target texture its screen is drawn into
  /// (`ZORPDA::kTextureUid`) and, in the screen, its root layer (hidden,
  /// drawn into the PDA's texture) holding the video layer, the main menu
  /// and every PDA screen's layer. The phone's layer holds a connect list
  /// (`kPdaPhoneList`, linked both ways to the owner "PDA_PHONE"), the
  /// connect list's layer another (`kPdaConnectList`, to "PDAList"). One
  /// contact can be added to the phone: `kPdaContact`, shown as
  /// `kPdaContactName` (global text `kPdaContactText`, its "icon_text"
  /// index) with an image of its name (16 x 16). After `AddCrateCopies`.
  /// The main menu holds the buttons `kPdaPhoneButton` and `kPdaCloseButton`,
  /// whose release reaches the PDA's commands "OpenPhone" and "ClosePDA".
  /// The model's front is its screen: a body the cursor picks (groups
  /// 0xF0000) over the rectangle from x = `kPdaScreenMinX` to `kPdaScreenMaxX`
  /// and y = `kPdaScreenMinY` to `kPdaScreenMaxY` in the plane z =
  /// `kPdaScreenZ` of the model's own space, facing +z (the viewer, once
  /// the model stands before the camera). The screen's pixel (0, 0) lies at
  /// its corner (min x, max y), (370, 450) at (max x, min y).
  static constexpr const char* kPdaPhoneButton = "PDAB_Phone";
  static constexpr const char* kPdaCloseButton = "PDAB_Close";
  static constexpr float kPdaScreenMinX = -0.1f;
  static constexpr float kPdaScreenMaxX = 0.1f;
  static constexpr float kPdaScreenMinY = -0.25f;
  static constexpr float kPdaScreenMaxY = 0.25f;
  static constexpr float kPdaScreenZ = 0.02f;
  static constexpr const char* kPdaPhoneList = "PDA_PhoneList";
  static constexpr const char* kPdaConnectList = "PDA_ConnectList";
  static constexpr const char* kPdaContact = "lina";
  static constexpr const char16_t* kPdaContactName = u"Lina";
  static constexpr std::int32_t kPdaContactText = 740;
  SampleInstallBuilder& AddPda();
  /// With the PDA: the chapter's event manager opens it ("a_pda_open"),
  /// then waits.
  SampleInstallBuilder& OpenPdaFromChapter();

  /// The crate's card gets a collision body (groups 0xF0000, facing the
  /// set's camera), so that the cursor can pick it (SampleInstallWiring.cpp).
  SampleInstallBuilder& MakeTheCratePickable();
  /// The hot spot, added by `AddHotSpot`: the crate made pickable (above)
  /// with its actions in its state variables, in the order the menu ranks
  /// them: use ("button_map_action"), talk ("button_map_special_1") and look
  /// ("button_map_examine"). (The floor's navigation mesh is the body the
  /// cursor picks on the floor.) The chapter's event
  /// manager watches the player's interaction with the crate and notes the
  /// action in the global variable `kHotSpotActionVariable`.
  static constexpr const char* kHotSpot = "crate";
  static constexpr std::int32_t kHotSpotActions[] = {2, 15, 1};
  static constexpr const char* kHotSpotActionVariable = "hot_spot_action";
  SampleInstallBuilder& AddHotSpot();
  /// The hot spot (above) with a chapter whose event manager, once the
  /// player acts on the crate, takes the interaction, makes the city map's
  /// place `kCityMapKnownPlace` known, runs the map ("a_city_map_run") until
  /// the player picks a place, and sets the global variable
  /// `kCityMapPickedVariable` to 1 (SampleInstallCityMap.cpp).
  static constexpr const char* kCityMapKnownPlace = "market";
  static constexpr const char* kCityMapPickedVariable = "city_map_picked";
  SampleInstallBuilder& OpenCityMapFromTheHotSpot();
  /// A row the chapter's script calls (`CallRowsOnKeys`): its number and its
  /// parameters, pushed as the script pushes them (texts, integers and
  /// floats).
  struct ScriptedRow {
    std::int32_t row = 0;
    RowParams params;
  };
  /// The chapter's event manager calls `rows` in turn, one each time the
  /// player presses a key (or clicks; "a_wait_for_click_or_key"): the
  /// step's number (from 1) goes into the global variable
  /// `kRowStepVariable`; once its row is done, the row's result (the
  /// process's function result) into `kRowResultVariable` and the step's
  /// number into `kRowsDoneVariable` (SampleInstallRowSteps.cpp).
  static constexpr const char* kRowStepVariable = "row_step";
  static constexpr const char* kRowsDoneVariable = "rows_done";
  static constexpr const char* kRowResultVariable = "row_result";
  SampleInstallBuilder& CallRowsOnKeys(const std::vector<ScriptedRow>& rows);
  /// A second chapter of the section, `kFollowChapter`, on the same set
  /// and run list, whose event manager makes the camera follow the crate
  /// ("a_set_camera_target_object"), then waits; a new game starts the
  /// first chapter, which does not.
  static constexpr const char* kFollowChapter = "c2_follow";
  SampleInstallBuilder& AddChapterFollowingTheCrate();
  /// With the front end: the pause menu sets "fe_state" to 1 when it shows
  /// ("FE_Show_Pause" on "FE"."ShowPauseMenu"); its keys then quit to the
  /// main menu (Escape asks, "FE_Confirm_QuitToMain" sets "fe_state" to 3;
  /// Return accepts, "FE_QuitToMain_Accept" runs "FE"."QuitToMain"), and
  /// the main menu's opening script starts a new game ("FE"."GotoNewGame").
  SampleInstallBuilder& QuitToANewGameByKeys();

  /// The door between two sets, added by `AddDoor` (SampleInstallDoor.cpp):
  /// the section's second set `kSecondSet` (a floor like the first in
  /// `kSecondFloorColour`, seen by a camera at `kCamera`, the player alone
  /// active in it) and in each set a door: a location tag ("LOCT_" and
  /// `kDoorTag`) on the floor at `kDoor` in the first set and
  /// `kSecondSetDoor` in the second, and above it, at the height of the
  /// player's head (`kDoorWayHeight`), the doorway's tag (`kDoorWayTag`),
  /// which the scripts measure the player's head against. The chapter's
  /// event manager takes the player through a door he walks into (his head
  /// within half a metre of the doorway) once he has been a metre away from
  /// it since he came in ("a_go_to_section_chapter_set_1" to the other
  /// set), and places him at the other set's door when he arrives there
  /// ("a_set_position_to_location_tag").
  static constexpr const char* kSecondSet = "newyork_set2";
  static constexpr const char* kDoorTag = "door";
  static constexpr const char* kDoorWayTag = "door_way";
  static constexpr float kDoorWayHeight = 1.7f;
  static constexpr float kDoor[3] = {2.0f, 0.0f, 5.0f};
  static constexpr float kSecondSetDoor[3] = {5.0f, 0.0f, 3.0f};
  static constexpr std::uint32_t kSecondFloorColour = 0x406080u;
  SampleInstallBuilder& AddDoor();

  /// The centrifuge, added by `AddCentrifuge` (SampleInstallCentrifuge.cpp)
  /// with the door: the second set's sector project places the centrifuge
  /// effect `kCentrifugeInstance` and the scene it runs, each node under the
  /// name the effect finds it by: the figure `kCentrifugeFigure` (an
  /// entity of the sector's package), three areas of a scene of their own
  /// above the floor, where the views stand (`kCentrifugeAreas`), the five centrifuge particle
  /// systems with their emitters, the two floor systems, the refraction
  /// floor, the vortex force and three idle lightning bolts. The file
  /// beside the set's data file ("newyork_set2_centrifuge.txt") names the
  /// figure and the areas and gives the views of
  /// `CentrifugeConfigWriter::Facing` round `kCentrifugeFocus`, between the
  /// second set's door and the floor a few metres in, so that each view
  /// shows both. The scene drives the camera: the chapter's event manager
  /// takes it over from the set's camera as the player comes into the
  /// second set ("a_set_camera_override", noted in the player's
  /// `kCameraTakenVariable`) and gives it back ("a_clear_camera_overrides")
  /// as he leaves by its door, and in the first set on his arrival by any
  /// other way while the note stands. One such way is the hatch in the
  /// second set's floor at `kCentrifugeHatch` (its tag `kHatchWayTag` above
  /// it at the height of his head): the chapter's event manager takes him
  /// straight to the first set when his head comes within half a metre of
  /// it, as a set change of another script would, without giving the
  /// camera back or placing him at the first set's door.
  static constexpr float kCentrifugeFocus[3] = {5.0f, 0.5f, 4.5f};
  static constexpr const char* kCameraTakenVariable = "camera_taken";
  static constexpr const char* kHatchWayTag = "hatch_way";
  static constexpr float kCentrifugeHatch[3] = {3.5f, 0.0f, 4.5f};
  static constexpr const char* kCentrifugeInstance = "SampleCentrifuge:0";
  static constexpr const char* kCentrifugeFigure = "SampleCentrifugeFigure";
  static constexpr const char* kCentrifugeAreas[3] = {"Centrifuge|Hall:0", "Centrifuge|Pit:0",
                                                      "Centrifuge|Rim:0"};
  SampleInstallBuilder& AddCentrifuge();

  /// An inventory item, added by `AddInventory` (SampleInstallInventory.cpp)
  /// with the hot spot: the item `kInventoryItem` lies in the set as a small
  /// pickable card of its own name at `kInventoryItemAt`, with the crate's
  /// actions; the inventory's layer holds its strip, a linear menu
  /// (`kInventoryStrip`) linked to the owner "INV", each item drawn by the
  /// image of its name. The chapter's event manager declares the item in
  /// the player's inventory; when the player uses the card it goes into the
  /// inventory and the card is parked ("global.item_taken" 1); an
  /// examination of the item in the inventory sets "global.item_examined"
  /// to 1, and the item used on the crate "global.item_used" to 1.
  static constexpr const char* kInventoryItem = "lid";
  static constexpr float kInventoryItemAt[3] = {1.0f, 0.0f, 4.0f};
  static constexpr const char* kInventoryStrip = "INV_Strip";
  SampleInstallBuilder& AddInventory();

  /// Adds `count` more objects like the crate (its model), "crate_0" on,
  /// each placed by a location tag of its own on the floor.
  SampleInstallBuilder& AddCrateCopies(std::uint32_t count);
  /// Adds (or replaces) a data file, under the name the framework asks for,
  /// to the language pack, where the program looks for its logic data.
  SampleInstallBuilder& AddDataFile(const std::string& dataPath, const std::vector<std::uint8_t>& bytes);
  SampleInstallBuilder& AddDataFile(const std::string& dataPath, const std::string& text);
  /// Adds a graphics file (a set, a model, a texture) to the main pack
  /// under the name the program asks for.
  SampleInstallBuilder& AddGraphicsFile(const std::string& dataPath, const std::vector<std::uint8_t>& bytes);
  /// Adds an engine data package (a `DataPackageBuilder` image) under the
  /// name the program loads it by; the file name takes the packages'
  /// extension.
  SampleInstallBuilder& AddPackage(const std::string& dataPath, const std::vector<std::uint8_t>& image);
  /// Adds a global text (number and English text) and, when `key` is not
  /// empty, its entry in the GUI's key index.
  SampleInstallBuilder& AddGlobalText(std::int32_t number, const std::u16string& text,
                                      const std::string& key = {});
  /// Adds a file to a pack under the exact name given.
  SampleInstallBuilder& AddPackEntry(const std::string& pack, const std::string& storedName,
                                     const std::vector<std::uint8_t>& bytes);

  /// The sample's hacking layout: a start at (0, 0) facing right, a mirror
  /// at (3, 0) that one right click turns to send the beam down, and the
  /// end at (3, 2); 120 seconds.
  static HackingLayoutWriter HackingLayout();
  /// The chapter's event manager opens the hand-held device, loads the
  /// sample layout and plays it ("a_pda_open", "a_hacking_puzzle_load",
  /// "a_hacking_puzzle_play"); once the puzzle is over it sets
  /// "global.hacking_done" to 1.
  SampleInstallBuilder& StartHackingFromChapter();
  /// The location tag across the floor the chapter's walk ends at ("LOCT_"
  /// and this name), at `kWalkEnd` (x, y, z).
  static constexpr const char* kWalkEndTag = "walk_end";
  static constexpr float kWalkEnd[3] = {6.0f, 0.0f, 6.0f};
  /// The chapter's event manager sends the player walking to the tag
  /// `kWalkEndTag` ("a_route_to_location_tag": planned on the floor's
  /// navigation mesh, at walking pace, ending within a quarter of a metre),
  /// then waits.
  SampleInstallBuilder& WalkThePlayerFromChapter();
  /// The crate moved by the chapter's script, added by `MoveTheCrateOnKeys`
  /// (SampleInstallCrateSpots.cpp): two location tags on the floor, one for
  /// each of `kCrateSpots`. Each time the player presses a key (or clicks:
  /// "a_wait_for_click_or_key"), the chapter's event manager puts the crate
  /// at the tag of the spot other than the one the global "sample_steps"
  /// names ("a_set_position_to_location_tag") and sets "sample_steps" to
  /// that spot's steps ("a_set_integer_variable"): the first press takes it
  /// to the first spot, the next to the second, and so on by turns.
  struct CrateSpot {
    const char* tag;
    float x;
    float z;
    std::int32_t steps;
  };
  static constexpr CrateSpot kCrateSpots[2] = {{"crate_spot_a", 6.0f, 6.0f, 7},
                                               {"crate_spot_b", 0.5f, 0.5f, 9}};
  SampleInstallBuilder& MoveTheCrateOnKeys();
  /// The caption the chapter shows: global text `kCaptionText` (number
  /// `kCaptionNumber`), line 1.
  static constexpr std::int32_t kCaptionNumber = 4;
  static constexpr const char16_t* kCaptionText = u"Lo";
  /// The chapter's event manager forces subtitles on and shows the caption
  /// of a sound ("a_force_subtitles", "a_show_sfx_subtitle"), then waits.
  SampleInstallBuilder& ShowCaptionFromChapter();

  /// The conversation, added by `AddConversation` (with the hot spot): the
  /// crate's talk action starts it. A speaker stands at `kSpeakerAt`: a
  /// character (`kSpeakerType`) with a face, a card whose mesh morphs
  /// through the 23 facial channels, and its subtitles' colour
  /// `kSpeakerColour` (0xRRGGBB). The chapter's event manager puts the player
  /// in the scene ("scene_status" 2), forces subtitles on, plays the
  /// greeting's voice (a wave file) and says its line, with its lip sync; it
  /// offers the two choices in the speech menu once the line is over; the
  /// answer to the first is spoken from an MP3, to the second from a wave
  /// file, each with its line and lip sync. Then the menu is emptied, the
  /// player leaves the scene, and the music (with `AddMusic`) fades out
  /// over `kMusicFadeOut` seconds. Every voice is a tone of its own
  /// (`VoiceHertz`) lasting `kVoiceSeconds`; every line shows for
  /// `kLineSeconds` (and the quarter second every line adds).
  static constexpr const char* kSpeaker = "clerk";
  static constexpr std::int32_t kSpeakerType = 0xF0006;
  static constexpr float kSpeakerAt[3] = {4.6f, 0.0f, 0.6f};
  static constexpr std::uint32_t kSpeakerColour = 0xC8E0A0u;
  struct SpokenLine {
    std::int32_t number;
    const char16_t* text;
    const char* voiceExtension;
    double voiceHertz;
  };
  static constexpr SpokenLine kGreeting = {801, u"Good day", ".wav", 440.0};
  static constexpr SpokenLine kWeatherAnswer = {802, u"Rain is coming", ".mp3", 660.0};
  static constexpr SpokenLine kTimeAnswer = {803, u"Nearly noon", ".wav", 330.0};
  static constexpr double kVoiceSeconds = 1.0;
  static constexpr float kLineSeconds = 1.0f;
  /// The speech menu's choices (icon names), in the menu's order, and their
  /// display texts (global texts).
  static constexpr const char* kSpeechChoices[] = {"ask_weather", "ask_time"};
  static constexpr std::int32_t kSpeechChoiceTexts[] = {811, 812};
  /// The speech menu's strip (a "JOVLinearMenu") on "TALK_Root_Layer", its
  /// place and size in the GUI's units: each choice takes a square of
  /// `Gui::JOVLinearMenu::kEntrySize` and the shown ones stand centred.
  static constexpr const char* kSpeechMenuControl = "TALK_Choices";
  static constexpr std::int32_t kSpeechMenuRect[4] = {256, 664, 512, 94};
  /// The lip-sync files' keys (each of the 23 facial channels).
  static constexpr std::uint32_t kLipSyncKeys = 30;
  SampleInstallBuilder& AddConversation();
  /// Where a spoken line's voice and lip sync are stored.
  static std::string VoiceFile(const SpokenLine& line);
  static std::string LipSyncFile(const SpokenLine& line);

  /// The music, added by `AddMusic`: the catalogue's one track `kMusicTrack`
  /// (one layer, a wave file of a `kMusicHertz` tone), which the player's
  /// script starts as the chapter begins, as layered music fading in over
  /// `kMusicFadeIn` seconds.
  static constexpr const char* kMusicTrack = "sample_theme";
  /// The track's file as the catalogue names it: without its extension,
  /// which the stream adds (the file is a ".wav").
  static constexpr const char* kMusicFile = "data/global/audio/music/sample_theme";
  static constexpr double kMusicHertz = 220.0;
  static constexpr float kMusicFadeIn = 2.0f;
  static constexpr float kMusicFadeOut = 1.5f;
  SampleInstallBuilder& AddMusic();
  /// The hero's animations, in the section's animation folder of its set
  /// ("<section data>/animations/hero/generic/"): the stand
  /// ("IDLING\\STAND.QPC", the leg at rest) and the walk ("MOVING\\WALK.QPC",
  /// a one-second cycle swinging the left leg), whose project puts a
  /// timeline under the walk's stream with a "FOOTDOWN" event of
  /// "NAV_CHARACTER_EVENTS" to the hero's entity at each `kHeroFootdowns`
  /// time of the cycle. The floor is of ground material `kFloorMaterial`
  /// ("WOOD"), whose footstep sound, the audio definition
  /// `kHeroFootstepSound`, plays `kHeroFootstepFile` (`HeroFootstepSamples`).
  /// The hero's card is skinned to that skeleton: its top on the hip (the
  /// root), its bottom on the left upper leg, so the walk swings the card's
  /// bottom and the stand keeps it where the mesh has it. Part of every
  /// sample.
  static constexpr std::uint32_t kFloorMaterial = 3;
  static constexpr const char* kHeroStandStream = "hero_stand";
  static constexpr const char* kHeroFeet = "hero_feet";
  static constexpr const char* kHeroWalkStream = "hero_walk_cycle";
  static constexpr float kHeroFootdowns[] = {0.2f, 0.7f};
  static constexpr const char* kHeroFootstepSound = "hero_FOOTDOWN_WOOD";
  static constexpr const char* kHeroFootstepFile = "data/global/audio/sfx/footstep_wood.wav";
  /// The footstep file's samples: a tenth of a second of a 220 Hz tone at
  /// 22.05 kHz, mono, 16-bit.
  static std::vector<std::int16_t> HeroFootstepSamples();

  /// The slice a newcomer plays without the game's files (what
  /// tools/write-sample writes for ./dev run): the front end, the hot spot
  /// with its conversation, and the music, with the hero's animations every
  /// sample has.
  SampleInstallBuilder& AddPlayableSlice();

  /// The name a data file is stored under in its pack.
  static std::string StoredName(const std::string& dataPath);
  /// The name an object's model package is loaded by (without extension).
  static std::string ObjectModelPath(const std::string& object);
  /// The "-startat" value of the sample's section, chapter and set.
  static std::string StartAt();

  /// The image of one pack (empty when the sample has no such pack).
  std::vector<std::uint8_t> PackImage(const std::string& pack) const;
  /// Writes every pack into `folder` (which must exist); the packs' total
  /// size in bytes, or -1 when a file could not be written.
  std::int64_t WriteTo(const std::string& folder) const;

 private:
  /// The chapter's file again: its run list and, as its event manager's
  /// script, `code`.
  void SetChapterScript(const std::vector<unsigned char>& code);
  struct PlacedObject {
    std::string name;
    std::string model;
    float x = 0.0f;
    float z = 0.0f;
    float pan = 0.0f;
    /// Whether the player can use it (the crate's copies are scenery: the
    /// interact map takes at most 128 hot spots).
    bool interactable = true;
    /// Its logic object type (0: the player's for the player, a prop's for
    /// the rest) and state variables of its own (named-data text).
    std::int32_t type = 0;
    std::string variables;
    /// Above the floor (a location tag that marks a place for a head).
    float y = 0.0f;
  };
  // The GUI's screen file, its images and its font.
  void AddGui();
  // The front end's layers, its event links and its scripts in the screen
  // file; its movie, still and scene files.
  void AddFrontEndLayers(ScreenFileWriter& screen) const;
  void AddFrontEndEvents(ScreenFileWriter& screen) const;
  void AddFrontEndScripts(ScreenFileWriter& screen) const;
  void AddFrontEndFiles();
  // The pause menu's scripts of `QuitToANewGameByKeys` (SampleInstallWiring.cpp).
  static void AddQuitToMainScripts(ScreenFileWriter& screen);
  // The menus' title and the options page: their controls, their event
  // links and the title pictures.
  void AddFrontEndTitleAndOptions(ScreenFileWriter& screen) const;
  void AddFrontEndTitleEvents(ScreenFileWriter& screen) const;
  void AddFrontEndTitleImages();
  // The options page's sliders and their event links, the pause menu's
  // "Extras" button and its link.
  static void AddOptionsSliders(ScreenFileWriter& screen);
  static void AddPauseExtrasButton(ScreenFileWriter& screen);
  static void AddExtrasWebButtons(ScreenFileWriter& screen);
  static void AddOptionsSliderEvents(ScreenFileWriter& screen);
  // The PDA's layers in the screen file and its lists' event links.
  static void AddPdaLayers(ScreenFileWriter& screen);
  static void AddPdaEvents(ScreenFileWriter& screen);
  // The speech menu's layer (hidden; with the conversation its strip of
  // choices) and the strip's event links (SampleInstallConversation.cpp).
  void AddSpeechMenuLayer(ScreenFileWriter& screen) const;
  static void AddSpeechMenuEvents(ScreenFileWriter& screen);
  // The display text of an icon name, kept with the others in the global
  // "icon_text" object.
  void AddIconText(const std::string& name, std::int32_t number);
  // The inventory's layer and its strip's event links (SampleInstallInventory.cpp).
  static void AddInventoryLayer(ScreenFileWriter& screen);
  static void AddInventoryEvents(ScreenFileWriter& screen);
  // The logic data of the global folder and of the sample's section.
  void AddSectionLogic();
  // The set: its image, sector, objects' models, camera and lights.
  void AddSet();
  // The objects' type scripts: each type's own, or one that says it is
  // ready for the chapter and waits.
  void WriteTypeScripts();
  // The hero's animation folder and footstep sound (SampleInstallHero.cpp).
  void AddHeroAnimations();
  // The box puzzle's crate, whose sides the hero takes hold of, and the
  // hero's animations at a box (SampleInstallBoxPuzzle.cpp): its models
  // hold no box otherwise.
  void AddBoxPuzzle();
  // The locator at the hero's feet, a child of its entity's chunk at
  // `entity`: the node its animations' footsteps are sent to.
  static DataPackageBuilder::Chunk HeroFeetChunk(std::int32_t entity);
  // The second set of `AddDoor`: its image and its sector.
  void AddSecondSet();
  // The chapter's event manager of `AddDoor`, with the centrifuge's camera
  // override and its hatch when `AddCentrifuge` came first
  // (SampleInstallDoor.cpp).
  void WriteDoorScript();
  // With the centrifuge: declares the player's variable
  // `kCameraTakenVariable` among his own (SampleInstallDoor.cpp), which the
  // section's logic holds once written again (`AddSectionLogic`).
  void AddCameraTakenVariable();
  // The area over the floor of `set`, appended to the set's sector package
  // under the scene chunk at `sceneIndex`, or under a scene of its own when
  // that is negative (SampleInstallFloorArea.cpp).
  static void AddFloorArea(DataPackageBuilder& sector, const std::string& set, std::int32_t sceneIndex = -1);
  // A shown scene chunk without fog, and an area chunk under the chunk at
  // `parent` whose box and world box both run from `min` to `max`, without
  // portals (SampleInstallFloorArea.cpp).
  static DataPackageBuilder::Chunk SceneChunk(const std::string& name);
  static DataPackageBuilder::Chunk AreaChunk(const std::string& name, std::int32_t parent,
                                             const float (&min)[3], const float (&max)[3]);
  // The hero's card, skinned: its top on the hip (the skeleton's root), its
  // bottom on the left upper leg, which the walk swings.
  static std::vector<std::uint8_t> HeroMesh();
  // An object's model: an upright card of `halfWidth` by `height` facing
  // -z in the plain colour `rgb` (0xRRGGBB), with a collision body the
  // cursor picks (groups 0xF0000), all named after `name`.
  static std::vector<std::uint8_t> PickableCardModel(const std::string& name, float halfWidth, float height,
                                                     std::uint32_t rgb);

  // The sector's project file: the package it names, then the effects' and
  // the ambient part's elements.
  void WriteSectorProject();
  // The elements of the sector's project file added by `AddEffects` and by
  // `AddAmbient`, and the chunks `AddAmbient` adds to the sector's package
  // (their parent indices count from the first of them).
  std::string m_effectsProject;
  std::string m_ambientProject;
  std::string m_postEffectProject;
  std::vector<DataPackageBuilder::Chunk> m_sectorChunks;
  // The chunks `AddCentrifuge` adds to the second set's package (their
  // parent indices count from the first of them).
  std::vector<DataPackageBuilder::Chunk> m_centrifugeChunks;
  // The set's camera animations (`AddAmbientAreaWalk`); none by default.
  std::vector<SetImageBuilder::Named> m_cameraAnimations;

  std::map<std::string, std::map<std::string, std::vector<std::uint8_t>>> m_packs;
  std::vector<PlacedObject> m_placed;
  // Location tags of the set that no object stands at.
  std::vector<PlacedObject> m_tags;
  std::string m_runList;
  // The scripts of object types that do more than say they are ready and
  // wait, by type.
  std::map<std::int32_t, std::vector<std::uint8_t>> m_typeScripts;
  // The display texts of icon names ("icon_text"), by name.
  std::map<std::string, std::int32_t> m_iconTexts;
  bool m_conversation = false;
  // The music catalogue's text (`AddMusic`); none by default.
  std::string m_musicCatalogue;
  std::map<std::int32_t, std::u16string> m_globalTexts;
  std::map<std::int32_t, std::u16string> m_spanishTexts;
  bool m_frontEnd = false;
  bool m_quitWhenTheMainMenuOpens = false;
  bool m_quitToANewGameByKeys = false;
  bool m_pda = false;
  bool m_hotSpot = false;
  bool m_door = false;
  bool m_inventory = false;
  std::map<std::string, std::int32_t> m_textKeys;
};
