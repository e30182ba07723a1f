// The documents of the ambient-device layer, in the runtime's XML language.

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/ambient/amBXLite.h"
#include "engine/common/QyFloatToInt.h"

// Indexed by device number, so a set must not have more devices than there are names. The order
// also matches the bits that AppendLocations reads.
const char* const amBXL_LocationNames[10] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "C", "everywhere"};

namespace {

// Opens the amBX element, so whoever appends this must also append the closing tag at the end.
constexpr const char* kHeader = "<amBX><version> 1.0.1 </version>\n";

// Appends a printf-formatted piece.
__attribute__((format(printf, 2, 3))) void Appendf(std::string& text, const char* format, ...) {
  // The buffer bounds one piece, not the document; longer text is built from several calls.
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (written <= 0) return;
  // vsnprintf returns the length it wanted, not what fitted. A piece of 600 characters therefore
  // appends the 511 that are in the buffer, and the terminating zero is never copied.
  text.append(buffer, static_cast<std::size_t>(written) < sizeof buffer ? static_cast<std::size_t>(written)
                                                                        : sizeof buffer - 1);
}

// Hours, minutes, seconds and hundredths of a time, every step in f32.
void SplitTime(float seconds, std::int32_t out[4]) {
  // Each field is the time in its own unit with the larger units taken off by fmod: 3725.5 seconds
  // gives 1, 2, 5 and 50.
  out[0] = QyFloatToInt(std::floor(std::fmod(seconds / 3600.0f, 60.0f)));
  out[1] = QyFloatToInt(std::floor(std::fmod(seconds / 60.0f, 60.0f)));
  out[2] = QyFloatToInt(std::floor(std::fmod(seconds, 60.0f)));
  out[3] = QyFloatToInt(std::fmod(seconds, 1.0f) * 100.0f);
}

// The pieces that differ between the light and the fan set.
struct SetPieces {
  // startState and assetState are formats that must take exactly two strings, set then location.
  // The other three pieces are appended verbatim, without formatting.
  const char* startState;    // step 4 of the start fragment (set, loc)
  const char* media;         // "<media>...assets\n"
  const char* retractMedia;  // "\t<media>...assets\n"
  const char* assetState;    // (set, loc)
  const char* type;
};

// The state name in the start fragment and the one in the asset must stay equal, here rgb_ plus
// set and location, because the object finds its asset through that state.
constexpr SetPieces kLightPieces = {"\t\t<state>rgb_%s_%s amBXL_base_fade</state>\n",
                                    "<media>amBX_light_model_assets\n", "\t<media>amBX_light_model_assets\n",
                                    "\t\t\t<state>rgb_%s_%s</state>\n",
                                    "\t\t\t<type>amBX_rgb_light</type>\n"};
// Fan states carry no rgb_ prefix, in both places alike.
constexpr SetPieces kFanPieces = {"\t\t<state>%s_%s amBXL_base_fade</state>\n",
                                  "<media>amBXL_fan_model_assets\n", "\t<media>amBXL_fan_model_assets\n",
                                  "\t\t\t<state>%s_%s</state>\n", "\t\t\t<type>amBX_fan</type>\n"};

// Writes two parts: an experience with one lasting object per device, then a media block with one
// asset per device. Object and asset are tied by the shared state name, so an update can replace
// the asset while the object stays. For the light set and N that name is rgb_devLight_N.
void WriteStart(const SetPieces& pieces, const char* set, std::uint32_t count, bool light,
                std::string& text) {
  Appendf(text, "<experience>amBXL_%s_experience_model\n", set);
  text += "<level>normal</level>\n";
  Appendf(text, "<fragment>amBx_%s_model_layout\n", set);
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* loc = amBXL_LocationNames[i];
    Appendf(text, "\t<object>object_%s_%s\n", set, loc);
    Appendf(text, pieces.startState, set, loc);
    Appendf(text, "\t\t<location>%s</location> \n", loc);
    text += "\t\t<start_time>+00:00:00.00</start_time>\n";
    text += "\t\t<duration>forever</duration>\n";
    text += "\t\t<importance>medium</importance>\n";
    text += "\t</object>\n";
  }
  text += "</fragment>\n</experience>\n";
  text += pieces.media;
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* loc = amBXL_LocationNames[i];
    Appendf(text, "\t<fragment>assetfragment_%s_%s\n", set, loc);
    Appendf(text, "\t\t<asset>asset_%s_%s\n", set, loc);
    Appendf(text, pieces.assetState, set, loc);
    text += pieces.type;
    // The starting value is zero and must have the set's number of channels, three for a light and
    // one for a fan.
    text += light ? "\t\t\t<value>0 0 0</value>\n" : "\t\t\t<value>0</value>\n";
    text += "\t\t</asset>\n\t</fragment>\n";
  }
  text += "\t</media>\n";
}

// Takes back the asset of a single device. The fragment name must match the one given by
// WriteStart and WriteUpdateDevice, or the retraction names something that was never declared.
void WriteAssetRetract(const SetPieces& pieces, const char* set, const char* loc, std::string& text) {
  text += "<retract>\n";
  text += pieces.retractMedia;
  Appendf(text, "\t\t<fragment>assetfragment_%s_%s</fragment>\n", set, loc);
  text += "\t</media>\n</retract>\n";
}

// Replaces a device's asset: the old fragment is retracted first, since the new one uses the same
// names. The media, fragment and asset elements are left open on purpose; the caller appends the
// value and then closes all three.
void WriteUpdateDevice(const SetPieces& pieces, const char* set, const char* loc, std::string& text) {
  WriteAssetRetract(pieces, set, loc, text);
  text += pieces.media;
  Appendf(text, "\t<fragment>assetfragment_%s_%s\n", set, loc);
  Appendf(text, "\t\t<asset>asset_%s_%s\n", set, loc);
  Appendf(text, pieces.assetState, set, loc);
  text += pieces.type;
}

// Undoes WriteStart: first the experience with its objects, then the asset of every device,
// whether or not it changed since the start.
void WriteRetract(const SetPieces& pieces, const char* set, std::uint32_t count, std::string& text) {
  text += "<retract>\n";
  Appendf(text, "<experience>amBXL_%s_experience_model\n", set);
  Appendf(text, "<fragment>amBx_%s_model_layout</fragment>\n", set);
  text += "</experience>\n</retract>\n";
  for (std::uint32_t i = 0; i < count; ++i) WriteAssetRetract(pieces, set, amBXL_LocationNames[i], text);
}

void AppendLocations(std::uint32_t locations, std::string& text) {
  static const char* const kNames[9] = {" N", " NE", " E", " SE", " S", " SW", " W", " NW", " C"};
  // Bit 9 stands for all nine places and overrides the other bits.
  if (locations & 0x200u) {
    text += " n ne e se s sw w nw c";
    return;
  }
  for (std::uint32_t bit = 0; bit < 9; ++bit) {
    // Bit i selects name i, so 0x11 gives " N S". Each name brings its own leading space, and a
    // mask without any of these bits leaves the location empty.
    if (locations & (1u << bit)) text += kNames[bit];
  }
}

// The locations, the duration (d + 0.1) and the start of the retraction
// after d of both action documents.
void AppendActionTiming(std::uint32_t locations, float duration, std::string& text) {
  text += "\t\t\t<location>";
  AppendLocations(locations, text);
  text += "</location>\n\t\t\t<start_time>+00:00:00</start_time>\n\t\t\t<duration>";
  // The action lasts 0.1 seconds longer than the wait before its retraction, so it is still
  // present when the retraction starts.
  amBXL_AppendTime(duration + 0.1f, text);
  text += "</duration>\n\t\t\t<importance>high</importance>\n<when> after ";
  amBXL_AppendTime(duration, text);
  // Leaves the when and retract elements open. The caller writes what is to be retracted and then
  // closes both.
  text += " then <retract>\n";
}

// A new document record holding an action document; the action number goes
// up by one.
amBXL_Document* StoreAction(std::string&& text) {
  amBXL_Document* record = amBXL_CreateDocument();
  record->hasText = true;
  // The finished text is moved in and hasText set by hand, which saves the copy that
  // amBXL_SetDocumentText makes.
  record->text = std::move(text);
  // Raised only once the document is complete: the creators read the number first and use it
  // throughout their names, so the next action gets fresh ones.
  ++amBXL_GlobalState().actionNumber;
  return record;
}

}  // namespace

// Writes the four fields of SplitTime with a leading plus: 3725.5 becomes +1:2:5.50.
void amBXL_AppendTime(float seconds, std::string& text) {
  std::int32_t fields[4];
  SplitTime(seconds, fields);
  Appendf(text, "+%i:%i:%i.%i", fields[0], fields[1], fields[2], fields[3]);
}

void amBXL_SetFadeTime(float seconds) {
  // Kept already split, because amBXL_WriteStartDocument prints the four fields directly. Nothing
  // is sent here, so a new fade time has to wait for a start document.
  SplitTime(seconds, amBXL_GlobalState().fade);
}

// Limits what is written, not what the set stores: 0.5 gives 50, a fan value of 4.0 gives 80, and
// anything that converts to a negative number gives 0.
std::int32_t amBXL_DeviceInteger(float value) {
  const std::int32_t hundredths = QyFloatToInt(value * 100.0f);
  if (hundredths < 0) return 0;
  return hundredths > 80 ? 80 : hundredths;
}

// --- Fragments of the device sets ------------------------------------------------

void amBXL_DeviceSetLight::WriteStartFragment(std::string& text) {
  WriteStart(kLightPieces, GetName(), m_uiDeviceCount, true, text);
}

void amBXL_DeviceSetFan::WriteStartFragment(std::string& text) {
  WriteStart(kFanPieces, GetName(), m_uiDeviceCount, false, text);
}

// Writes only the devices marked as changed and returns how many there were. The flags are read
// but not cleared here.
std::uint32_t amBXL_DeviceSetLight::WriteUpdateFragment(std::string& text) {
  std::uint32_t written = 0;
  for (std::uint32_t i = 0; i < m_uiDeviceCount; ++i) {
    if (!m_aChanged[i]) continue;
    WriteUpdateDevice(kLightPieces, GetName(), amBXL_LocationNames[i], text);
    // Values lie in one flat array, three per device, so device 2 starts at element 6.
    const float* v = &m_aValues[static_cast<std::size_t>(i) * 3];
    Appendf(text, "\t\t\t<value>%i %i %i</value>\n", amBXL_DeviceInteger(v[0]), amBXL_DeviceInteger(v[1]),
            amBXL_DeviceInteger(v[2]));
    // Closes the three elements that WriteUpdateDevice left open.
    text += "\t\t</asset>\n\t</fragment>\n</media>\n";
    ++written;
  }
  return written;
}

std::uint32_t amBXL_DeviceSetFan::WriteUpdateFragment(std::string& text) {
  std::uint32_t written = 0;
  for (std::uint32_t i = 0; i < m_uiDeviceCount; ++i) {
    if (!m_aChanged[i]) continue;
    WriteUpdateDevice(kFanPieces, GetName(), amBXL_LocationNames[i], text);
    // A fan has a single channel, so the device index is also the value index.
    Appendf(text, "\t\t<value>%i</value>\n", amBXL_DeviceInteger(m_aValues[i]));
    text += "\t\t</asset>\n\t</fragment>\n</media>\n";
    ++written;
  }
  return written;
}

void amBXL_DeviceSetLight::WriteRetractFragment(std::string& text) {
  WriteRetract(kLightPieces, GetName(), m_uiDeviceCount, text);
}

void amBXL_DeviceSetFan::WriteRetractFragment(std::string& text) {
  WriteRetract(kFanPieces, GetName(), m_uiDeviceCount, text);
}

// --- Whole documents ----------------------------------------------------------------

void amBXL_WriteStartDocument(std::string& text) {
  text += kHeader;
  // The device sets declare their objects first. Those objects name the state amBXL_base_fade,
  // which the effect below defines for the whole document.
  for (const auto& category : amBXL_GetCategories()) category->GetDeviceSet()->WriteStartFragment(text);
  text +=
      "<media>amBX_model_effect\n\t<fragment>amBX_model_fade\n\t\t<effect>amBX_light_model_fade\n"
      "\t\t\t<state>amBXL_base_fade</state>\n\t\t\t<type>amBX_rgb_light</type>\n\t\t\t<value>amBX_fade</"
      "value>\n"
      "\t\t\t<parameter>";
  const std::int32_t* fade = amBXL_GlobalState().fade;
  // Same format as amBXL_AppendTime, but from the stored fields, so the time is not split again.
  Appendf(text, "+%i:%i:%i.%i", fade[0], fade[1], fade[2], fade[3]);
  text += "\t\t\t</parameter>\n\t\t</effect>\n\t</fragment>\n</media>\n</amBX>\n";
}

// Header and closing tag are written even when no device changed, so the text is never empty; the
// returned count is what tells a caller whether there is anything to send.
std::uint32_t amBXL_WriteUpdateDocument(std::string& text) {
  text += kHeader;
  std::uint32_t written = 0;
  for (const auto& category : amBXL_GetCategories())
    written += category->GetDeviceSet()->WriteUpdateFragment(text);
  text += "</amBX>";
  return written;
}

void amBXL_WriteStopDocument(std::string& text) {
  text += kHeader;
  // Each set retracts under the names its start fragment used, which is why both take them from
  // GetName and the same location table.
  for (const auto& category : amBXL_GetCategories()) category->GetDeviceSet()->WriteRetractFragment(text);
  text += "</amBX>";
}

// --- Action documents ----------------------------------------------------------------

amBXL_Document* amBXL_CreateFlashAction(std::uint32_t locations, float duration, float /*unused*/, float red,
                                        float green, float blue) {
  // Read once, before StoreAction raises it, so that every name in this document carries the same
  // number.
  const std::int32_t n = amBXL_GlobalState().actionNumber;
  std::string text = kHeader;
  Appendf(text, "<experience> amBXL_action_exp_%i\n\t<fragment> amBXL_action_frag_%i \n", n, n);
  Appendf(text,
          "\t\t<object> amBX_flash\n\t\t<state>amBX_rgb_flash_colour_%i ambxl_action_flash_fade_%i</state>\n",
          n, n);
  // Opens the retraction; the pieces that follow name this action's own experience and media
  // fragment, so the flash removes itself after its duration.
  AppendActionTiming(locations, duration, text);
  Appendf(text,
          "<experience> amBXL_action_exp_%i\n\t<fragment> amBXL_action_frag_%i</fragment></experience>\n", n,
          n);
  Appendf(text,
          "<media> amBX_simple_flash_media%i\n\t<fragment>amBXL_action_media_frag_%i</fragment></media>\n", n,
          n);
  text += "</retract>\n </when> \t\t</object>\n\t</fragment>\n</experience>\n";
  Appendf(text, "<media>amBXL_action_media_%i\n\t<fragment>amBXL_action_media_frag_%i\n", n, n);
  Appendf(text, "\t<effect>amBX_flash_fade_effect_%i\n\t\t\t<state>amBX_flash_fade_%i</state>\n", n, n);
  text += "\t\t\t<type>amBX_rgb_light</type>\n\t\t\t<value>amBX_fade</value>\n\t\t\t<parameter>";
  // The fade runs for the whole action, without the extra 0.1 seconds.
  amBXL_AppendTime(duration, text);
  text += "\t\t\t</parameter>\n\t\t</effect>\n";
  Appendf(text, "\t\t<asset>amBX_flash_colour_asset%i\n\t\t\t<state>amBX_rgb_flash_colour_%i </state>\n", n,
          n);
  // Colours go through the same 0 to 80 limit as device values, so a red of 1.0 is written as 80.
  Appendf(text, "\t\t\t<type>amBX_rgb_light</type>\n\t\t\t<value>%i %i %i</value>\n",
          amBXL_DeviceInteger(red), amBXL_DeviceInteger(green), amBXL_DeviceInteger(blue));
  text += "\t\t</asset>\n\t</fragment>\n</media>\n</amBX>";
  return StoreAction(std::move(text));
}

amBXL_Document* amBXL_CreateRumbleAction(std::uint32_t effect, std::uint32_t locations, float duration) {
  // The caller's effect number is the index, so reordering this table changes what existing calls
  // play. The check below must follow its size.
  static const char* const kEffects[8] = {"lightning", "machine_explosion", "crate", "pulse", "buzz", "buzzb",
                                          "buzzc",     "largeexp"};
  // Leaves before a record is made or the action number used, so a rejected effect changes
  // nothing. Callers must expect null here.
  if (effect > 7) return nullptr;
  const std::int32_t n = amBXL_GlobalState().actionNumber;
  std::string text = kHeader;
  Appendf(text, "<experience> amBXL_action_exp_%i\n<level>high</level>\t<fragment> amBXL_action_frag_%i \n",
          n, n);
  // Names an effect instead of declaring an asset, for example number 3 is pulse, so this document
  // has no media part.
  Appendf(text, "\t\t<object> amBX_simple_rumble\n\t\t\t<state>%s</state>\n", kEffects[effect]);
  AppendActionTiming(locations, duration, text);
  Appendf(text,
          "<experience> amBXL_action_exp_%i\n<fragment> amBXL_action_frag_%i</fragment>\n</experience>\n", n,
          n);
  // Closes the retract and when elements opened by AppendActionTiming, then the rest from the
  // inside out.
  text += "</retract>\n </when> \t\t</object>\n\t</fragment>\n</experience>\n</amBX>";
  return StoreAction(std::move(text));
}
