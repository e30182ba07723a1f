/*
 * Builds the running game under the engine's default scene and drives it frame by frame. The
 * constructor starts the application on its platform, then hangs the screen effects, the ambient
 * connection and scripts, and the colour filter under the scene, taking names and values from the
 * tables below. Update runs the application before the debug keys; Render draws the debug text
 * before the application. The keys reach the filter by name and the blur and gamma nodes through
 * held references, and most leave a message that Render fades out. Message, fade time and filter
 * position are process-wide, so they outlive one scene root.
 */
#include "game/app/QySgJovMain.h"

#include <cstdio>
#include <string>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyFrameState.h"
#include "engine/effects/QyDefFilter.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"
#include "engine/effects/QySgGammaCorrection.h"
#include "engine/effects/QySgMotionBlur.h"
#include "engine/effects/QySgThumbnail.h"
#include "engine/input/QyBaseKeyboard.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyLightManager.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORPlatformPC.h"
#include "platform/HidUsages.h"

namespace {

// The process-wide values beside the scene root.
QyString g_debugText;
// Doubles as the text's opacity: SetDebugText puts it at 1.0, Render counts it down, and at zero
// or below nothing is drawn.
float g_debugTextTime = 0.0f;
// Index into kCycle, not kPresets; the two tables order their names differently.
std::int32_t g_filterCycle = 0;

// The window base flag that keeps the game's 2D layers from being drawn.
constexpr std::uint32_t kNoGameRenderFlag = 0x20000;

// The name is the key by which the filter finds the preset, so it must match its spelling in
// kCycle. Channels run from 0 to 255.
struct Preset {
  const char* name;
  int red, green, blue;
};
// A surplus entry fails to compile, but a missing one leaves a null name at the end, so change
// kPresetCount together with this table and kCycle. PureGreen is third here but second to last in
// the cycle.
constexpr Preset kPresets[QySgJovMain::kPresetCount] = {
    {"None", 255, 255, 255},
    {"PureRed", 255, 0, 0},
    {"PureGreen", 0, 255, 0},
    {"PureBlue", 0, 0, 255},
    {"BigBroMorning", 249, 248, 246},
    {"Warehouse", 255, 255, 245},
    {"HotelAlfonso", 255, 255, 234},
    {"BigBroNoon", 255, 255, 214},
    {"MeatPacking", 255, 254, 228},
    {"BigBroEvening", 255, 240, 214},
    {"PPHotelNoon", 215, 255, 255},
    {"TopkapiNoon", 242, 251, 255},
    {"TopkapiEvening", 220, 246, 252},
    {"PPHotelDay", 221, 249, 255},
    {"TopkapiJail", 237, 226, 214},
    {"PPHotelNight", 235, 233, 218},
    {"AMApartmentMorning", 255, 255, 244},
    {"Monastery", 255, 250, 255},
    {"GOffice", 251, 216, 255},
    {"WaferFactory", 245, 255, 214},
    {"AMApartmentAfternoon", 250, 250, 240},
    {"PhoenixExt", 255, 255, 224},
    {"PhoenixInt", 248, 219, 227},
    {"BlackCat", 255, 250, 242},
    {"AMApartmentEvening", 255, 250, 246},
    {"MonasteryNight", 249, 229, 255},
    {"Catacoumbs", 245, 219, 227},
    {"Sepia", 181, 163, 130},
};

// The cycle of Left Ctrl + X, by index.
constexpr const char* kCycle[QySgJovMain::kPresetCount] = {
    "None",           "PureRed",      "PureBlue",     "BigBroMorning",
    "Warehouse",      "HotelAlfonso", "BigBroNoon",   "MeatPacking",
    "BigBroEvening",  "PPHotelNoon",  "TopkapiNoon",  "TopkapiEvening",
    "PPHotelDay",     "TopkapiJail",  "PPHotelNight", "AMApartmentMorning",
    "Monastery",      "GOffice",      "WaferFactory", "AMApartmentAfternoon",
    "PhoenixExt",     "PhoenixInt",   "BlackCat",     "AMApartmentEvening",
    "MonasteryNight", "Catacoumbs",   "PureGreen",    "Sepia",
};

// One ambient script: its definition's name, the instance it gets, its
// experience (empty: both documents empty), the fragment and retract names
// where they differ from the experience's, and the colour of its light.
struct AmbientScript {
  const char* definition;
  const char* instance;
  const char* experience;
  // Null stands for the experience name with "_frag" added.
  const char* fragment;
  // Replaces the experience name in the retract document alone; the fragment and media names there
  // still come from the experience field.
  const char* retractExperience;
  // Written into the start document as plain decimals. The entries stay within 0 to 100, unlike
  // the 0 to 255 of the presets.
  int red, green, blue;
  // Adds a rumble object to the experience, and its asset and effect to the media part.
  bool rumble;
};
// In the order the definitions are made.
constexpr AmbientScript kScripts[QySgJovMain::kAmbientScriptCount] = {
    {"AmbxCentrifuge", "amBXScriptCentrifuge", "jov_centri_experience", nullptr, nullptr, 60, 0, 100, true},
    {"AmbxLogoCoDeveloper", "mov_pellory", "pellory_logo_experience", nullptr, nullptr, 100, 60, 0, false},
    {"AmbxLogoGraphics", "mov_nvidia", "nvidia_logo_experience", nullptr, nullptr, 40, 100, 0, false},
    {"AmbxLogoMaker", "mov_cvn", "corvane_logo_experience", nullptr, nullptr, 0, 40, 100, false},
    {"AmbxLogoAmbient", "mov_ambx", "amBX_logo_experience", nullptr, nullptr, 100, 100, 100, false},
    {"AmbxMenus", "ambxFEScene", "JOV_menu_experience", nullptr, nullptr, 20, 30, 60, false},
    {"AmbxIntro", "mov_intro", "JOV_introsequence_experience", nullptr, nullptr, 80, 50, 10, true},
    {"AmbxEndSuccess1", "ambxScriptEndSequence", "jov_end_success1_experience", nullptr, nullptr, 100, 80, 40,
     false},
    {"AmbxEndSuccessB", "ambxScriptEndSequenceB", "jov_end_successB_experience", nullptr, nullptr, 100, 70,
     30, false},
    {"AmbxOffice", "ambxScriptBailbonds", "jov_office_experience", nullptr, nullptr, 90, 80, 50, false},
    {"AmbxRunStreet", "ambxScriptBailbondsRunStreet", "", nullptr, nullptr, 0, 0, 0, false},
    {"AmbxEndFail", "ambxScriptEndSequenceFail", "jov_end_fail_experience", nullptr, nullptr, 100, 0, 0,
     true},
    {"AmbxFinale", "ambxScriptEndSequenceSucess", "JOV_outro_finale_experience", nullptr, nullptr, 100, 90,
     60, false},
    {"AmbxEndStart", "ambxScriptEndSequenceStart", "jov_end_sequence_start_experience", nullptr, nullptr, 70,
     20, 0, true},
    {"AmbxJailA", "amBXScript_jailA", "jov_jail_pt1_experience", nullptr, nullptr, 30, 30, 50, false},
    {"AmbxJailB", "amBXScript_jailB", "jov_ap_jail_pt2_experience", nullptr, "jov_jail_pt2_experience", 30,
     20, 50, false},
    {"AmbxRescue", "amBXScript_maynard", "jov_rescue_experience", nullptr, nullptr, 100, 50, 0, true},
    {"AmbxShootout", "amBXScript_shootout", "jov_vat_shootout_experience",
     "jov_vat_shootout_experience_frag4_end_seq_frag", nullptr, 100, 30, 0, true},
};
// The order of the instances: indices into kScripts.
constexpr int kInstanceOrder[QySgJovMain::kAmbientScriptCount] = {0, 1, 3,  2,  4,  5,  6,  9,  10,
                                                                  7, 8, 11, 12, 13, 14, 15, 16, 17};

// Nested calls give nested elements. Nothing is escaped, so the names and text passed in must not
// contain characters that are special in XML.
std::string Element(const std::string& name, const std::string& inside) {
  return "<" + name + ">" + inside + "</" + name + ">";
}

// Shared by the start and retract documents, so that both name the same media.
std::string MediaName(const AmbientScript& script) {
  return std::string(script.experience) + "_media";
}

// Maps 255 to 1.0 and, for example, 181 to about 0.71. There is no clamping, so the table has to
// stay in range.
float Channel(int value) {
  return static_cast<float>(value) / 255.0f;
}

// Null when there is no input manager or when slot 0 does not hold a QyBaseKeyboard; Update then
// skips the debug keys.
QyBaseKeyboard* Keyboard() {
  QyInputManager* input = QyInputManager::Find();
  return input ? dynamic_cast<QyBaseKeyboard*>(input->GetKeyboardSlot(0)) : nullptr;
}

// The result is a borrowed pointer: the local holder is gone on return, so the scene must be kept
// alive elsewhere. Null if no scene node has that name.
QySgNode* DefaultScene() {
  QyNodePtr scene = QyApp::FindNodeByName("QyDefaultScene");
  return dynamic_cast<QySgNode*>(scene.Get());
}

}  // namespace

// Null outside 0 to 27, so callers must check before using the name as a string.
const char* QySgJovMain::CyclePresetName(std::int32_t index) {
  return (index >= 0 && index < kPresetCount) ? kCycle[index] : nullptr;
}

// An index out of range and a script without an experience both give an empty string. Index 0
// gives the experience jov_centri_experience, the fragment jov_centri_experience_frag, the media
// jov_centri_experience_media and the light value "60 0 100".
std::string QySgJovMain::AmbientStartDocument(std::int32_t index) {
  if (index < 0 || index >= kAmbientScriptCount) return std::string();
  const AmbientScript& s = kScripts[index];
  if (s.experience[0] == '\0') return std::string();
  const std::string experience = s.experience;
  // Only the last script, index 17, names its own fragment. AmbientRetractDocument repeats this
  // rule, and the two must agree for the retract to name the fragment that was started.
  const std::string fragment = s.fragment ? s.fragment : experience + "_frag";
  const std::string media = MediaName(s);
  const std::string colour =
      std::to_string(s.red) + " " + std::to_string(s.green) + " " + std::to_string(s.blue);
  // The states light_on and fade_in appear again in the asset and the effect below; rename them in
  // both places.
  std::string objects =
      Element("object", "room_light" + Element("state", "light_on fade_in") +
                            Element("location", "everywhere") + Element("start_time", "+00:00:00.00") +
                            Element("duration", "+00:00:05.00") + Element("importance", "high"));
  std::string assets =
      Element("asset", "light_colour" + Element("state", "light_on") + Element("type", "amBX_rgb_light") +
                           Element("value", colour) + Element("shareable", "YES")) +
      Element("effect", "light_fade" + Element("state", "fade_in") + Element("type", "amBX_rgb_light") +
                            Element("value", "amBX_fade") + Element("parameter", "+00:00:01.00"));
  // Both strings must be extended before the return statement puts them into the experience and
  // media parts.
  if (s.rumble) {
    objects +=
        Element("object", "rumble" + Element("state", "rumble_on rumble_loop") + Element("location", "c") +
                              Element("when", "after +00:00:01.00 then" + Element("state", "rumble_on")) +
                              Element("start_time", "+00:00:00.50") + Element("end_time", "+00:00:04.00") +
                              Element("importance", "medium") + Element("repeat", Element("count", "0")));
    // The states rumble_on and rumble_loop repeat those of the rumble object above.
    assets +=
        Element("asset", "rumble_quake" + Element("state", "rumble_on") + Element("type", "amBX_rumbler") +
                             Element("value", "quake 50 40 30") + Element("shareable", "YES")) +
        Element("effect", "rumble_loop" + Element("state", "rumble_loop") + Element("type", "amBX_rumbler") +
                              Element("value", "amBX_loop") + Element("parameter", "true"));
  }
  // Each named part puts its name first as plain text and its child elements after it.
  return Element(
      "ambx", "ambx" + Element("version", "1.0.0") +
                  Element("experience", experience + Element("exclusive", "yes") + Element("level", "high") +
                                            Element("fragment", fragment + objects)) +
                  Element("media", media + Element("fragment", media + "_frag" + assets)));
}

// Carries names only, no objects or assets. It is empty in the same cases as the start document,
// so a script has either both documents or neither.
std::string QySgJovMain::AmbientRetractDocument(std::int32_t index) {
  if (index < 0 || index >= kAmbientScriptCount) return std::string();
  const AmbientScript& s = kScripts[index];
  if (s.experience[0] == '\0') return std::string();
  // For index 15 this gives jov_jail_pt2_experience, while the start document uses
  // jov_ap_jail_pt2_experience.
  const std::string experience = s.retractExperience ? s.retractExperience : s.experience;
  // Built from the table's experience, not from the retract name chosen above, so index 15 keeps
  // jov_ap_jail_pt2_experience_frag.
  const std::string fragment = s.fragment ? s.fragment : std::string(s.experience) + "_frag";
  const std::string media = MediaName(s);
  return Element("ambx",
                 "ambx" + Element("version", "1.0.0") +
                     Element("retract", Element("experience", experience + Element("fragment", fragment))) +
                     Element("retract", Element("media", media + Element("fragment", media + "_frag"))));
}

const QyString& QySgJovMain::GetOverlayText() {
  return g_debugText;
}
// Can be negative, since Render keeps subtracting after the text has faded out.
float QySgJovMain::GetDebugTextTime() {
  return g_debugTextTime;
}
std::int32_t QySgJovMain::GetFilterCycleIndex() {
  return g_filterCycle;
}

// Order matters: the application needs the platform, instances need their definitions, and the
// order in which nodes are made sets their order under the scene.
QySgJovMain::QySgJovMain() {
  // 2. The game's platform and application, started.
  QyApp& app = QyApp::Get();
  m_pPlatform = std::make_unique<ZORPlatformPC>(app.GetInstance(), app.GetCommandLine().GetText(), 1);
  // The application gets a bare pointer to the platform, which must therefore outlive it. The
  // parts pointer is read here, so setting it later has no effect on this instance.
  m_pApplication = std::make_unique<ZORApplicationPC>(m_pPlatform.get(), ms_pApplicationParts);
  m_pApplication->Start();

  // 3-4. The screen effects under the default scene.
  QySgNode* scene = DefaultScene();
  // The holder takes the new node before the scene does, so the node has an owner even if there is
  // no default scene.
  const auto adopt = [scene](QySgNode* node) {
    QyNodePtr hold(node);
    if (scene) scene->AddChild(node);
    return hold;
  };
  m_ptrMotionBlur = adopt(new QySgMotionBlur);
  m_ptrThumbnail = adopt(new QySgThumbnail);
  m_ptrGammaCorrection = adopt(new QySgGammaCorrection);

  // 5. The ambient-device connection.
  QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find();
  QyNodePtr connection(new QyDefAmBxLiteNode);
  // Without a manager the definition is not registered, but the instance below is still made from
  // it.
  if (ambient) ambient->AddDefNode(static_cast<QyDefNode*>(connection.Get()));
  static_cast<QyDefNode*>(connection.Get())->CreateInstance(m_ptrAmbientNode, 0, "QySgAmBxLiteNode", scene);

  // 6. The ambient scripts with their documents, then their instances.
  QyNodePtr scripts[kAmbientScriptCount];
  // Definitions follow the table order, so that scripts[i] matches kScripts[i]. The loop after
  // this one relies on that.
  for (std::int32_t i = 0; i < kAmbientScriptCount; ++i) {
    auto* definition = new QyDefAmBXLiteScriptNode;
    scripts[i].Reset(definition);
    definition->SetName(kScripts[i].definition);
    // The script at index 10 gets two empty documents but still has a definition and an instance.
    // The strings are temporaries, and the pointers are valid only during this call.
    definition->SetDocuments(AmbientStartDocument(i).c_str(), AmbientRetractDocument(i).c_str());
    if (ambient) ambient->AddDefNode(definition);
  }
  // Instances follow kInstanceOrder instead of the table: its third entry is 3, so mov_cvn comes
  // before mov_nvidia, and scripts 9 and 10 come before 7 and 8.
  for (const int i : kInstanceOrder) {
    QyNodePtr instance;
    static_cast<QyDefNode*>(scripts[i].Get())->CreateInstance(instance, 0, kScripts[i].instance, scene);
  }

  // 7. The colour filter and its presets.
  QySfxManager* effects = QySfxManager::Find();
  QyNodePtr filter(new QyDefFilter);
  auto* filterDefinition = static_cast<QyDefFilter*>(filter.Get());
  filterDefinition->SetName("QyDefFilter");
  if (effects) effects->AddDefNode(filterDefinition);
  // Each preset is registered with the effects manager and also made a child of the filter
  // definition, before the filter instance is created.
  for (const Preset& preset : kPresets) {
    QyNodePtr made(new QyDefFilterColour);
    auto* colour = static_cast<QyDefFilterColour*>(made.Get());
    colour->SetName(preset.name);
    colour->SetFilterColour({Channel(preset.red), Channel(preset.green), Channel(preset.blue), 1.0f});
    if (effects) effects->AddDefNode(colour);
    filterDefinition->AddChild(colour);
  }
  QyNodePtr filterNode;
  filterDefinition->CreateInstance(filterNode, 0, "QySgFilter", scene);
  // The other base flags are kept. The root holds no reference to this node; Update looks it up by
  // name.
  if (filterNode) filterNode->SetBaseFlags(filterNode->GetBaseFlags() | QY_BASEFLAG_ENABLED);
}

// Releases the same four nodes as OnRelease. Application and platform then go with their members
// in reverse order of declaration, which destroys the application before the platform it points
// to.
QySgJovMain::~QySgJovMain() {
  m_ptrMotionBlur.DetachAndRelease();
  m_ptrThumbnail.DetachAndRelease();
  m_ptrGammaCorrection.DetachAndRelease();
  m_ptrAmbientNode.DetachAndRelease();
}

// The format must take exactly one string argument. Text beyond 255 characters is cut off, and a
// new message replaces the old one and restarts the fade.
void QySgJovMain::SetDebugText(const char* format, const char* state) {
  char text[256];
  std::snprintf(text, sizeof text, format, state);
  g_debugText = text;
  g_debugTextTime = 1.0f;
}

// The application is updated whatever the overlay's state; the early return affects the debug keys
// alone. The key checks are independent, so several can act in one frame, and the last message set
// is the one shown.
void QySgJovMain::Update() {
  if (m_pApplication) m_pApplication->Update();
  const QyROSManager* overlay = QyROSManager::Find();
  QyBaseKeyboard* keyboard = Keyboard();
  if (!overlay || !overlay->IsDebugMode() || !keyboard) return;
  namespace hid = platform::hid;

  if (keyboard->IsDown(hid::kLeftCtrl) && keyboard->WasPressed(hid::kX)) {
    // Wraps from 27 to 0. The index moves on even when no filter node is found below.
    g_filterCycle = (g_filterCycle + 1) % kPresetCount;
    QyNodePtr found = QySfxManager::Find() ? QySfxManager::Find()->FindSgByName("QySgFilter") : QyNodePtr();
    if (auto* filter = dynamic_cast<QySgFilter*>(found.Get())) {
      // Entry 27, Sepia, blends in with a duration of 0.5; the other presets use 0.
      filter->BlendToPreset(kCycle[g_filterCycle], g_filterCycle == kPresetCount - 1 ? 0.5f : 0.0f);
    }
  }
  // The constructor fills this pointer and OnRelease gives it up, so Update must run only between
  // the two. The same holds for the gamma node.
  auto* blur = static_cast<QySgMotionBlur*>(m_ptrMotionBlur.Get());
  if (keyboard->WasPressed(hid::kU)) {
    blur->SetBlurType(2);
    blur->SetRadius(100.0f);
    // Comes after the type and radius, because the trigger starts the shake from the radius set at
    // that moment.
    blur->Trigger();
    SetDebugText("Dizzy Blur To Off: %s", "On");
  }
  // This key and B select a type and strength and are not toggles: a second press sets the same
  // values and restarts the message.
  if (keyboard->WasPressed(hid::kZ)) {
    blur->SetBlurType(0);
    blur->SetBlurFactor(0.6f);
    SetDebugText("Motion Blur Filter: %s", "On");
  }
  if (keyboard->WasPressed(hid::kB)) {
    blur->SetBlurType(1);
    blur->SetExpansionBlurFactor(0.6f);
    SetDebugText("Concentric Blur Filter: %s", "On");
  }
  if (keyboard->WasPressed(hid::kG)) {
    QyNodeBase* gamma = m_ptrGammaCorrection.Get();
    // Read before the flip, so the message reports the new state: a set flag is cleared and shows
    // "Off".
    const bool wasOn = (gamma->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) != 0;
    gamma->SetBaseFlags(gamma->GetBaseFlags() ^ QY_BASEFLAG_ACTIVERENDER);
    SetDebugText("HDR Filter (Active In Full Screen Only): %s", wasOn ? "Off" : "On");
  }
  // Any nonzero switch word becomes 0, and 0 becomes 1. This key leaves no message.
  if (keyboard->WasPressed(hid::kS)) {
    if (QyLightManager* lights = QyLightManager::Find())
      lights->SetSwitchWord(lights->GetSwitchWord() ? 0 : 1);
  }
}

void QySgJovMain::Render() {
  if (g_debugTextTime > 0.0f && !g_debugText.IsEmpty()) {
    if (QyROSManager* overlay = QyROSManager::Find()) {
      // A time of 1.0 gives 255 and 0.5 gives 127 after truncation. The outer test keeps the value
      // positive, so the unsigned cast is well defined.
      const float alpha = g_debugTextTime * 255.0f;
      const std::uint32_t a = alpha >= 255.0f ? 255u : static_cast<std::uint32_t>(alpha);
      // The alpha goes into the top byte over white: 127 gives 0x7FFFFFFF.
      overlay->DrawText2D((a << 24) | 0xFFFFFFu, QyVector3(10.0f, 10.0f, 0.0f), 0, g_debugText.GetText(), -1);
    }
  }
  // The text fades over 2 s of scene time; a paused scene keeps it.
  g_debugTextTime -= QyFrameState::GetFrameDelta() * 0.5f;
  // The game is drawn unless the default window exists and carries the flag; a missing manager or
  // window does not stop it.
  bool drawGame = true;
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    const QyNodePtr window = windows->FindSgByName("QyDefaultWindow");
    if (window && (window->GetBaseFlags() & kNoGameRenderFlag) != 0) drawGame = false;
  }
  if (drawGame && m_pApplication) m_pApplication->Render();
}

// The application shuts down while its platform still exists and is destroyed before it, because
// it holds a bare pointer to it. The base class comes last.
void QySgJovMain::OnRelease() {
  m_ptrMotionBlur.DetachAndRelease();
  m_ptrThumbnail.DetachAndRelease();
  m_ptrGammaCorrection.DetachAndRelease();
  m_ptrAmbientNode.DetachAndRelease();
  if (m_pApplication) m_pApplication->Shutdown();
  m_pApplication.reset();
  m_pPlatform.reset();
  QySgNode::OnRelease();
}
