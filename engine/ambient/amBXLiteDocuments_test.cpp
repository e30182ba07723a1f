/*
 * Compares the text the ambient layer builds with complete golden documents, and its number
 * formatting with tables of edge cases. The fixture resets the layer's global state, connects it
 * to a scripted runtime that records what it is sent, and clears those records so that a test sees
 * only its own traffic. One test follows a session from activation through an update to the stop,
 * reading each document back from the runtime. Another builds action documents, checks their text
 * and the shared action counter, then sends and releases them. Comparisons are exact, so tabs,
 * trailing spaces and the final newline all count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ambient/amBXLite.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Golden documents, written out piece by piece from the document formats.

constexpr const char* kStartDocument =
    "<amBX><version> 1.0.1 </version>\n"
    "<experience>amBXL_devLight_experience_model\n"
    "<level>normal</level>\n"
    "<fragment>amBx_devLight_model_layout\n"
    "\t<object>object_devLight_N\n"
    "\t\t<state>rgb_devLight_N amBXL_base_fade</state>\n"
    "\t\t<location>N</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_NE\n"
    "\t\t<state>rgb_devLight_NE amBXL_base_fade</state>\n"
    "\t\t<location>NE</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_E\n"
    "\t\t<state>rgb_devLight_E amBXL_base_fade</state>\n"
    "\t\t<location>E</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_SE\n"
    "\t\t<state>rgb_devLight_SE amBXL_base_fade</state>\n"
    "\t\t<location>SE</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_S\n"
    "\t\t<state>rgb_devLight_S amBXL_base_fade</state>\n"
    "\t\t<location>S</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_SW\n"
    "\t\t<state>rgb_devLight_SW amBXL_base_fade</state>\n"
    "\t\t<location>SW</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_W\n"
    "\t\t<state>rgb_devLight_W amBXL_base_fade</state>\n"
    "\t\t<location>W</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_NW\n"
    "\t\t<state>rgb_devLight_NW amBXL_base_fade</state>\n"
    "\t\t<location>NW</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devLight_C\n"
    "\t\t<state>rgb_devLight_C amBXL_base_fade</state>\n"
    "\t\t<location>C</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "</fragment>\n"
    "</experience>\n"
    "<media>amBX_light_model_assets\n"
    "\t<fragment>assetfragment_devLight_N\n"
    "\t\t<asset>asset_devLight_N\n"
    "\t\t\t<state>rgb_devLight_N</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_NE\n"
    "\t\t<asset>asset_devLight_NE\n"
    "\t\t\t<state>rgb_devLight_NE</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_E\n"
    "\t\t<asset>asset_devLight_E\n"
    "\t\t\t<state>rgb_devLight_E</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_SE\n"
    "\t\t<asset>asset_devLight_SE\n"
    "\t\t\t<state>rgb_devLight_SE</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_S\n"
    "\t\t<asset>asset_devLight_S\n"
    "\t\t\t<state>rgb_devLight_S</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_SW\n"
    "\t\t<asset>asset_devLight_SW\n"
    "\t\t\t<state>rgb_devLight_SW</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_W\n"
    "\t\t<asset>asset_devLight_W\n"
    "\t\t\t<state>rgb_devLight_W</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_NW\n"
    "\t\t<asset>asset_devLight_NW\n"
    "\t\t\t<state>rgb_devLight_NW</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devLight_C\n"
    "\t\t<asset>asset_devLight_C\n"
    "\t\t\t<state>rgb_devLight_C</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t</media>\n"
    "<experience>amBXL_devFan_experience_model\n"
    "<level>normal</level>\n"
    "<fragment>amBx_devFan_model_layout\n"
    "\t<object>object_devFan_N\n"
    "\t\t<state>devFan_N amBXL_base_fade</state>\n"
    "\t\t<location>N</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_NE\n"
    "\t\t<state>devFan_NE amBXL_base_fade</state>\n"
    "\t\t<location>NE</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_E\n"
    "\t\t<state>devFan_E amBXL_base_fade</state>\n"
    "\t\t<location>E</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_SE\n"
    "\t\t<state>devFan_SE amBXL_base_fade</state>\n"
    "\t\t<location>SE</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_S\n"
    "\t\t<state>devFan_S amBXL_base_fade</state>\n"
    "\t\t<location>S</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_SW\n"
    "\t\t<state>devFan_SW amBXL_base_fade</state>\n"
    "\t\t<location>SW</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_W\n"
    "\t\t<state>devFan_W amBXL_base_fade</state>\n"
    "\t\t<location>W</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_NW\n"
    "\t\t<state>devFan_NW amBXL_base_fade</state>\n"
    "\t\t<location>NW</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "\t<object>object_devFan_C\n"
    "\t\t<state>devFan_C amBXL_base_fade</state>\n"
    "\t\t<location>C</location> \n"
    "\t\t<start_time>+00:00:00.00</start_time>\n"
    "\t\t<duration>forever</duration>\n"
    "\t\t<importance>medium</importance>\n"
    "\t</object>\n"
    "</fragment>\n"
    "</experience>\n"
    "<media>amBXL_fan_model_assets\n"
    "\t<fragment>assetfragment_devFan_N\n"
    "\t\t<asset>asset_devFan_N\n"
    "\t\t\t<state>devFan_N</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_NE\n"
    "\t\t<asset>asset_devFan_NE\n"
    "\t\t\t<state>devFan_NE</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_E\n"
    "\t\t<asset>asset_devFan_E\n"
    "\t\t\t<state>devFan_E</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_SE\n"
    "\t\t<asset>asset_devFan_SE\n"
    "\t\t\t<state>devFan_SE</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_S\n"
    "\t\t<asset>asset_devFan_S\n"
    "\t\t\t<state>devFan_S</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_SW\n"
    "\t\t<asset>asset_devFan_SW\n"
    "\t\t\t<state>devFan_SW</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_W\n"
    "\t\t<asset>asset_devFan_W\n"
    "\t\t\t<state>devFan_W</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_NW\n"
    "\t\t<asset>asset_devFan_NW\n"
    "\t\t\t<state>devFan_NW</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t<fragment>assetfragment_devFan_C\n"
    "\t\t<asset>asset_devFan_C\n"
    "\t\t\t<state>devFan_C</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t\t<value>0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "\t</media>\n"
    "<media>amBX_model_effect\n"
    "\t<fragment>amBX_model_fade\n"
    "\t\t<effect>amBX_light_model_fade\n"
    "\t\t\t<state>amBXL_base_fade</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>amBX_fade</value>\n"
    "\t\t\t<parameter>+0:0:0.50\t\t\t</parameter>\n"
    "\t\t</effect>\n"
    "\t</fragment>\n"
    "</media>\n"
    "</amBX>\n";

// Expected when only the centre light and the centre fan have changed. A changed device gives two
// blocks: a retract of its asset fragment, then a media block that defines the same fragment again
// with the new value. The light pair comes before the fan pair, and the sixteen unchanged devices
// are absent. The fan value line has two tabs where the light value line has three, and no newline
// follows the closing tag.
constexpr const char* kUpdateDocument =
    "<amBX><version> 1.0.1 </version>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_C</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<media>amBX_light_model_assets\n"
    "\t<fragment>assetfragment_devLight_C\n"
    "\t\t<asset>asset_devLight_C\n"
    "\t\t\t<state>rgb_devLight_C</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>50 25 80</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "</media>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_C</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<media>amBXL_fan_model_assets\n"
    "\t<fragment>assetfragment_devFan_C\n"
    "\t\t<asset>asset_devFan_C\n"
    "\t\t\t<state>devFan_C</state>\n"
    "\t\t\t<type>amBX_fan</type>\n"
    "\t\t<value>30</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "</media>\n"
    "</amBX>";

// Undoes the layouts and device assets of the start document in twenty retract blocks: the light
// layout, its nine asset fragments, the fan layout, then its nine. Devices keep the order of the
// start document, N clockwise to NW and then C. Each fragment gets a retract block of its own,
// even where neighbours share the same media name.
constexpr const char* kStopDocument =
    "<amBX><version> 1.0.1 </version>\n"
    "<retract>\n"
    "<experience>amBXL_devLight_experience_model\n"
    "<fragment>amBx_devLight_model_layout</fragment>\n"
    "</experience>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_N</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_NE</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_E</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_SE</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_S</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_SW</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_W</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_NW</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBX_light_model_assets\n"
    "\t\t<fragment>assetfragment_devLight_C</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "<experience>amBXL_devFan_experience_model\n"
    "<fragment>amBx_devFan_model_layout</fragment>\n"
    "</experience>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_N</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_NE</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_E</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_SE</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_S</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_SW</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_W</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_NW</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "<retract>\n"
    "\t<media>amBXL_fan_model_assets\n"
    "\t\t<fragment>assetfragment_devFan_C</fragment>\n"
    "\t</media>\n"
    "</retract>\n"
    "</amBX>";

// Action number 0 goes into the experience, fragment, state, effect and asset names, while the
// object name amBX_flash carries no number. The requested 0.5 seconds appears as the fade
// parameter and as the delay of the retract, and the object's duration is a tenth longer, 0.60, so
// the retract falls due before the object runs out. The colour 80 40 0 comes from the arguments
// 0.9, 0.4 and -0.2, limited to 0 to 0.8 and written as hundredths.
constexpr const char* kFlash0 =
    "<amBX><version> 1.0.1 </version>\n"
    "<experience> amBXL_action_exp_0\n"
    "\t<fragment> amBXL_action_frag_0 \n"
    "\t\t<object> amBX_flash\n"
    "\t\t<state>amBX_rgb_flash_colour_0 ambxl_action_flash_fade_0</state>\n"
    "\t\t\t<location> n ne e se s sw w nw c</location>\n"
    "\t\t\t<start_time>+00:00:00</start_time>\n"
    "\t\t\t<duration>+0:0:0.60</duration>\n"
    "\t\t\t<importance>high</importance>\n"
    "<when> after +0:0:0.50 then <retract>\n"
    "<experience> amBXL_action_exp_0\n"
    "\t<fragment> amBXL_action_frag_0</fragment></experience>\n"
    "<media> amBX_simple_flash_media0\n"
    "\t<fragment>amBXL_action_media_frag_0</fragment></media>\n"
    "</retract>\n"
    " </when> \t\t</object>\n"
    "\t</fragment>\n"
    "</experience>\n"
    "<media>amBXL_action_media_0\n"
    "\t<fragment>amBXL_action_media_frag_0\n"
    "\t<effect>amBX_flash_fade_effect_0\n"
    "\t\t\t<state>amBX_flash_fade_0</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>amBX_fade</value>\n"
    "\t\t\t<parameter>+0:0:0.50\t\t\t</parameter>\n"
    "\t\t</effect>\n"
    "\t\t<asset>amBX_flash_colour_asset0\n"
    "\t\t\t<state>amBX_rgb_flash_colour_0 </state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>80 40 0</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "</media>\n"
    "</amBX>";

// Differs from the first flash only in the number 1 and in the colour. The arguments NaN, 0.0 and
// 1.0 become 0 0 80, so a NaN channel is written as dark and does not spoil the document.
constexpr const char* kFlash1 =
    "<amBX><version> 1.0.1 </version>\n"
    "<experience> amBXL_action_exp_1\n"
    "\t<fragment> amBXL_action_frag_1 \n"
    "\t\t<object> amBX_flash\n"
    "\t\t<state>amBX_rgb_flash_colour_1 ambxl_action_flash_fade_1</state>\n"
    "\t\t\t<location> n ne e se s sw w nw c</location>\n"
    "\t\t\t<start_time>+00:00:00</start_time>\n"
    "\t\t\t<duration>+0:0:0.60</duration>\n"
    "\t\t\t<importance>high</importance>\n"
    "<when> after +0:0:0.50 then <retract>\n"
    "<experience> amBXL_action_exp_1\n"
    "\t<fragment> amBXL_action_frag_1</fragment></experience>\n"
    "<media> amBX_simple_flash_media1\n"
    "\t<fragment>amBXL_action_media_frag_1</fragment></media>\n"
    "</retract>\n"
    " </when> \t\t</object>\n"
    "\t</fragment>\n"
    "</experience>\n"
    "<media>amBXL_action_media_1\n"
    "\t<fragment>amBXL_action_media_frag_1\n"
    "\t<effect>amBX_flash_fade_effect_1\n"
    "\t\t\t<state>amBX_flash_fade_1</state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>amBX_fade</value>\n"
    "\t\t\t<parameter>+0:0:0.50\t\t\t</parameter>\n"
    "\t\t</effect>\n"
    "\t\t<asset>amBX_flash_colour_asset1\n"
    "\t\t\t<state>amBX_rgb_flash_colour_1 </state>\n"
    "\t\t\t<type>amBX_rgb_light</type>\n"
    "\t\t\t<value>0 0 80</value>\n"
    "\t\t</asset>\n"
    "\t</fragment>\n"
    "</media>\n"
    "</amBX>";

constexpr const char* kRumble2 =
    "<amBX><version> 1.0.1 </version>\n"
    "<experience> amBXL_action_exp_2\n"
    "<level>high</level>\t<fragment> amBXL_action_frag_2 \n"
    "\t\t<object> amBX_simple_rumble\n"
    "\t\t\t<state>lightning</state>\n"
    "\t\t\t<location></location>\n"
    "\t\t\t<start_time>+00:00:00</start_time>\n"
    "\t\t\t<duration>+0:0:1.10</duration>\n"
    "\t\t\t<importance>high</importance>\n"
    "<when> after +0:0:1.0 then <retract>\n"
    "<experience> amBXL_action_exp_2\n"
    "<fragment> amBXL_action_frag_2</fragment>\n"
    "</experience>\n"
    "</retract>\n"
    " </when> \t\t</object>\n"
    "\t</fragment>\n"
    "</experience>\n"
    "</amBX>";

// A layer connected to the recording runtime, scripted ready.
class amBXLDocumentsTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, so the test platform is current before the
  // layer is touched. The reset drops state left by an earlier test, because the layer is global.
  // The runtime has to be scripted ready before the initialisation that is expected to return 1.
  // Clearing the records last lets tests read index 0 as their own first document or call. A fatal
  // ASSERT cannot be used in a constructor, so the result is checked with EXPECT.
  amBXLDocumentsTest() {
    amBXL_ResetForTests();
    runtime().ScriptReady();
    EXPECT_EQ(amBXL_Init(), 1u);
    runtime().ClearRecords();
  }
  // A destructor body runs before the members are destroyed, so the layer is reset while the test
  // platform and its runtime still exist.
  ~amBXLDocumentsTest() override { amBXL_ResetForTests(); }

  TestAmbientRuntime& runtime() { return m_platform.scriptedAmbientRuntime(); }

  // Declaration order matters here. Members are built from top to bottom and destroyed in reverse,
  // so the scope, which is given the platform, must stay below it: it then starts after the
  // platform exists and ends before the platform goes.
  ScopedThrowingFatalReporter m_reporter;
  TestPlatform m_platform;
  platform::CurrentPlatformScope m_current{m_platform};
};

// Gives the formatter an empty string to append to, so that a table row can compare the result as
// a plain value.
std::string TimeText(float seconds) {
  std::string text;
  amBXL_AppendTime(seconds, text);
  return text;
}

// The format is a plus sign, then hours, minutes, seconds and hundredths, each written without
// padding. For example, 3723.25 is 3600 + 120 + 3.25 and gives 1, 2, 3 and 25.
TEST_F(amBXLDocumentsTest, TimesAreWrittenFromTheirF32Fields) {
  struct Case {
    float seconds;
    const char* text;
  };
  // The rows for 0.5 and 0.05 belong together: fifty hundredths are written as 50 and five as 5,
  // so the digits after the point are a count and not a decimal fraction. The hour wrap shows at
  // 216000, which is 60 times 3600. NaN and infinity have no usable fields and must come out as
  // zero time.
  const Case cases[] = {
      {0.5f, "+0:0:0.50"},
      {1.3f, "+0:0:1.29"},  // the f32 just below 1.3: hundredths truncated
      {0.05f, "+0:0:0.5"},  // hundredths are not zero-padded
      {3600.0f, "+1:0:0.0"},
      {216000.0f, "+0:0:0.0"},  // hours wrap at 60
      {3723.25f, "+1:2:3.25"},
      {std::numeric_limits<float>::quiet_NaN(), "+0:0:0.0"},
      {std::numeric_limits<float>::infinity(), "+0:0:0.0"},
  };
  // The streamed seconds value names the failing row, since all rows share one assertion line.
  for (const Case& c : cases) EXPECT_EQ(TimeText(c.seconds), c.text) << c.seconds;
  // Text already in the string must survive, because documents are built up by appending to one
  // buffer.
  std::string appended = "x";
  amBXL_AppendTime(1.0f, appended);
  EXPECT_EQ(appended, "x+0:0:1.0");
}

// A value is multiplied by 100 and cut, not rounded: 0.0099 is 0.99 hundredths and gives 0. The
// result then lies between 0 and 80 whatever the input.
TEST_F(amBXLDocumentsTest, DeviceIntegersAreHundredthsWithinZeroTo80) {
  struct Case {
    float value;
    std::int32_t written;
  };
  // The row for 0.01 is sensitive to precision. The nearest f32 lies slightly below 0.01, so its
  // product with 100 rounds to exactly 1 in f32 but would stay under 1 in double and be cut to 0.
  // The rows for -1e30 and infinity need the limits applied before the conversion, because
  // converting a float outside the integer's range is undefined in C++. NaN fails every ordered
  // comparison, so a limit has to be written in a way that sends it to 0.
  const Case cases[] = {
      {0.0f, 0},
      {0.0099f, 0},
      {0.01f, 1},
      {0.5f, 50},
      {0.8f, 80},
      {0.8101f, 80},
      {5.0f, 80},
      {-0.3f, 0},
      {-1e30f, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 80},
  };
  for (const Case& c : cases) EXPECT_EQ(amBXL_DeviceInteger(c.value), c.written) << c.value;
}

// Runs the three documents as one session, because the update and the stop depend on the state
// left by the steps before them.
TEST_F(amBXLDocumentsTest, StartUpdateAndStopDocumentsMatchTheirGoldenTexts) {
  // The fade time must be set before activation, since activation sends the start document at
  // once. The 0.5 set here is the +0:0:0.50 in the parameter of the fade effect at the end of that
  // document.
  amBXL_SetFadeTime(0.5f);
  amBXL_SetActive(1);
  ASSERT_EQ(runtime().documents().size(), 1u);
  EXPECT_EQ(runtime().documents()[0], kStartDocument);
  // The length recorded for the call is the number of characters without the terminating null.
  EXPECT_EQ(runtime().calls()[0], "Send 3 " + std::to_string(std::string(kStartDocument).size()) + " 10000");

  // One light device and one fan device changed: sources at the camera
  // reach the centre devices alone.
  amBXL_SetLightThreshold(0.01f);
  // The thresholds are set far below the changes made next, which are at least 0.25 in each
  // channel that is driven, so both devices count as changed.
  amBXL_SetFanThreshold(0.01f);
  // Light sources come straight from the layer as a record, while the wind source further down is
  // created as a handle and then looked up.
  amBXL_Object* lamp = amBXL_AcquireLightRecord();
  lamp->category = AMBXL_CAT_LIGHT;
  lamp->type = AMBXL_FALLOFF_PNT;
  lamp->values[0] = 1.0f;  // limited to 0.8 before the scale
  lamp->values[1] = 0.5f;
  lamp->values[2] = 2.0f;
  // The scale is applied after the limit of 0.8. Red is 0.8 * 0.625 = 0.5, green is 0.5 * 0.5 =
  // 0.25, and blue is 2.0 limited to 0.8 and multiplied by 1. As hundredths they are the 50 25 80
  // of the update document. Scaling before the limit would give 0.625 for red, and so 62.
  amBXL_SetLightColourScale(0.625f, 0.5f, 1.0f);  // 0.5 0.25 0.8
  amBXL_ObjectHandle wind = amBXL_CreateObject();
  amBXL_Object* fan = amBXL_GetObject(wind);
  fan->category = AMBXL_CAT_WIND;
  fan->type = AMBXL_FALLOFF_PNT;
  fan->position = QyVector3(0.0f, 0.0f, 0.0f);  // at the camera: only "C"
  // No colour scale applies to a fan, so 0.3 is written directly as 30.
  fan->values[0] = 0.3f;
  // Drops the start document, so that the update is the only document recorded and sits at index
  // 0.
  runtime().ClearRecords();
  EXPECT_EQ(amBXL_SendUpdate(), 1u);
  ASSERT_EQ(runtime().documents().size(), 1u);
  EXPECT_EQ(runtime().documents()[0], kUpdateDocument);

  // Nothing changed: no update document at all.
  runtime().ClearRecords();
  // A return of 1 means that the update succeeded, not that something was sent. The sources are
  // the same as in the update before, so the device values equal those already sent and both
  // devices are left out.
  EXPECT_EQ(amBXL_SendUpdate(), 1u);
  EXPECT_TRUE(runtime().documents().empty());

  // The records need no clearing here, since the update just before sent nothing and the stop
  // document is therefore the first. The test does not release the lamp itself, yet the light
  // count is 0 once the stop returns.
  amBXL_Stop();
  ASSERT_EQ(runtime().documents().size(), 1u);
  EXPECT_EQ(runtime().documents()[0], kStopDocument);
  EXPECT_EQ(amBXL_IsActive(), 0u);
  EXPECT_EQ(amBXL_GetLightCount(), 0u);
}

// Flashes and rumbles share one counter, so the order of these calls fixes the numbers 0, 1 and 2
// that the golden texts contain.
TEST_F(amBXLDocumentsTest, ActionsAreNumberedConsecutivelyAndWrittenWhole) {
  // The last three arguments are the colour. The first and third differ between the two flashes,
  // 0x203 and 9.0 against 0x200 and 0.0, and neither changes the text: both documents list all
  // nine locations and use a fade of 0.50.
  amBXL_Document* first = amBXL_CreateFlashAction(0x203, 0.5f, 9.0f, 0.9f, 0.4f, -0.2f);
  amBXL_Document* second = amBXL_CreateFlashAction(0x200, 0.5f, 0.0f, std::nanf(""), 0.0f, 1.0f);
  amBXL_Document* rumble = amBXL_CreateRumbleAction(0, 0, 1.0f);
  // These checks are fatal because the lines below dereference the records.
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(rumble, nullptr);
  EXPECT_EQ(first->text, kFlash0);
  EXPECT_EQ(second->text, kFlash1);
  EXPECT_EQ(rumble->text, kRumble2);
  // The counter holds the next number to give out, so it reads 3 after actions 0 to 2.
  EXPECT_EQ(amBXL_GlobalState().actionNumber, 3);

  // An effect beyond the table builds nothing and takes no number.
  EXPECT_EQ(amBXL_CreateRumbleAction(8, 0x1FF, 1.0f), nullptr);
  EXPECT_EQ(amBXL_GlobalState().actionNumber, 3);
  // Effect 7 is accepted where 8 was refused. The mask selects locations by bit in the order N,
  // NE, E, SE, S, SW, W, NW, C, so 0x111, with bits 0, 4 and 8 set, gives N, S and C.
  amBXL_Document* largeexp = amBXL_CreateRumbleAction(7, 0x111, 1.0f);
  ASSERT_NE(largeexp, nullptr);
  // Each selected location is written with a space in front of it, which is why the element's text
  // begins with one.
  EXPECT_NE(largeexp->text.find("\t\t\t<state>largeexp</state>\n\t\t\t<location> N S C</location>\n"),
            std::string::npos);
  // Number 3 shows that the refused effect left no gap in the numbering.
  EXPECT_NE(largeexp->text.find("amBXL_action_exp_3\n"), std::string::npos);

  // Sent whole at their own length.
  EXPECT_EQ(amBXL_SendDocumentRecord(first), 1u);
  ASSERT_EQ(runtime().documents().size(), 1u);
  EXPECT_EQ(runtime().documents()[0], kFlash0);
  // Changes the runtime's answer for the next send, so that the same record which was just
  // accepted is now refused.
  runtime().SetSendAnswer(1001);
  EXPECT_EQ(amBXL_SendDocumentRecord(first), 0u);  // a refused document is a failure
  // Sending does not use a record up, whether it is accepted or refused: the first one was sent
  // twice and is still released here with the others. After the four releases the layer's own list
  // must be empty.
  for (amBXL_Document* record : {first, second, rumble, largeexp}) amBXL_ReleaseDocument(record);
  EXPECT_TRUE(amBXL_GlobalState().documents.empty());
}

}  // namespace
