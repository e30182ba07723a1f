/*
 * Exercises the ambient layer's device side: camera, scene sources and settings go in, and the
 * tests read back device values, changed flags and the documents that a scripted runtime recorded.
 * The layer keeps its state in globals, so the fixture resets it around each test and connects and
 * activates it before the body runs. The usual path is to take source records, run one cycle with
 * amBXL_SendUpdate, then look at the light or fan set. Other tests cover when documents may be
 * sent, and who owns the source records, object handles and document records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ambient/QyAmbientTestHelpers.h"
#include "engine/ambient/amBXLite.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Device indices.
constexpr std::uint32_t kN = 0;
// The indices are positions in amBXL_LocationNames, which goes round the compass from N in steps
// of 45 degrees, so S is entry 4. The centre comes last, after the eight directions.
constexpr std::uint32_t kS = 4;
constexpr std::uint32_t kC = 8;

// A connected layer with nine devices per set; the camera at the origin looks
// along +z with +y up.
class amBXLDevicesTest : public ::testing::Test {
 protected:
  amBXLDevicesTest() {
    // The members are already built when this body runs, so runtime() can be used. The reset comes
    // first because the layer's state is global and would otherwise carry over from an earlier
    // test.
    amBXL_ResetForTests();
    runtime().ScriptReady();
    EXPECT_EQ(amBXL_Init(), 1u);
    amBXL_SetActive(1);
    // Activating sends a start document. Dropping it here lets each test count documents from
    // zero.
    runtime().ClearRecords();
  }
  // This body runs before the members are destroyed, so the layer is reset while the platform is
  // still current.
  ~amBXLDevicesTest() override { amBXL_ResetForTests(); }

  TestAmbientRuntime& runtime() { return m_platform.scriptedAmbientRuntime(); }
  // The result is dereferenced unchecked, so ask only for a category that has a device set.
  static amBXL_DeviceSet& Lights() { return *amBXL_FindDeviceSet(AMBXL_CAT_LIGHT); }
  static amBXL_DeviceSet& Fans() { return *amBXL_FindDeviceSet(AMBXL_CAT_WIND); }

  // Adds one source to the scene and returns its record, so that a test can still change a field
  // such as direction or enabled before the cycle runs.
  static amBXL_Object* Source(std::uint32_t category, std::uint32_t type, QyVector3 position, float red) {
    amBXL_Object* record = amBXL_AcquireLightRecord();
    *record = amBXL_Object();
    // The assignment above is needed because a reused record keeps its old contents; without it,
    // values from an earlier use would leak into this source.
    record->category = category;
    record->type = type;
    record->position = position;
    record->values[0] = red;
    return record;
  }

  ScopedThrowingFatalReporter m_reporter;
  TestPlatform m_platform;
  // Built from m_platform, so it must be declared after it.
  platform::CurrentPlatformScope m_current{m_platform};
};

TEST_F(amBXLDevicesTest, CategoriesAreMadeOnFirstUseLightThenFan) {
  // The fixture has already made the categories, so the reset is what brings back the empty state.
  // The first amBXL_GetCategories call then fills the list, and a later call must return the same
  // list rather than a second one.
  amBXL_ResetForTests();
  EXPECT_TRUE(amBXL_GlobalState().categories.empty());
  const amBXL_CategoryList& list = amBXL_GetCategories();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0]->GetName(), "light");
  EXPECT_EQ(list[0]->GetValue(), 2u);
  EXPECT_STREQ(list[0]->GetDeviceSet()->GetName(), "devLight");
  EXPECT_EQ(list[0]->GetDeviceSet()->GetValuesPerDevice(), 3u);
  EXPECT_STREQ(list[1]->GetName(), "fan");
  EXPECT_EQ(list[1]->GetValue(), 4u);
  EXPECT_STREQ(list[1]->GetDeviceSet()->GetName(), "devFan");
  EXPECT_EQ(list[1]->GetDeviceSet()->GetValuesPerDevice(), 1u);
  EXPECT_EQ(&amBXL_GetCategories(), &list);
  EXPECT_EQ(amBXL_GetLightCount(), 0u);  // not configured yet
  // With no devices configured even index 0 is out of range, and the getter answers -1 instead of
  // reading a value.
  EXPECT_EQ(amBXL_GetLightValue(0, 0), -1.0f);
}

TEST_F(amBXLDevicesTest, CompassDirectionsFollowTheCamera) {
  // X = U x F is the camera's x axis: "W" along it, "E" against it.
  amBXL_SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
  // The directions are read after a cycle has run with this camera.
  amBXL_SendUpdate();
  const float h = 0.70710678f;
  // Listed by device index. With U = (0,1,0) and F = (0,0,1), U x F is (1,0,0), so W at index 6 is
  // +x and E at index 2 is -x. Diagonals have length one, hence h, the square root of one half.
  // The centre has no direction and stays zero.
  const QyVector3 expected[9] = {{0, 0, 1},  {-h, 0, h}, {-1, 0, 0}, {-h, 0, -h}, {0, 0, -1},
                                 {h, 0, -h}, {1, 0, 0},  {h, 0, h},  {0, 0, 0}};
  for (std::uint32_t i = 0; i < 9; ++i) {
    const QyVector3& d = Lights().GetDirection(i);
    EXPECT_NEAR(d.x, expected[i].x, 1e-6f) << i;
    EXPECT_NEAR(d.y, expected[i].y, 1e-6f) << i;
    EXPECT_NEAR(d.z, expected[i].z, 1e-6f) << i;
  }
}

// The mixing edge cases, one row each: what the scene holds, then what the
// devices show after one cycle.
TEST_F(amBXLDevicesTest, MixingEdgeCases) {
  // The lambdas capture nothing: Source, Lights and Fans are static and the index constants are at
  // namespace scope. The name is what a failing row prints.
  struct Case {
    const char* name;
    std::function<void()> scene;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"intensity 0 sends all nine, even at 0 already", [] { amBXL_SetLightIntensity(0.0f); },
       [] {
         for (std::uint32_t i = 0; i < 9; ++i) {
           // All values are 0 before and after, so the flags can't come from a difference; an
           // intensity of 0 marks the devices by itself.
           EXPECT_TRUE(Lights().IsChanged(i));
           EXPECT_EQ(Lights().GetValue(i, 0), 0.0f);
         }
       }},
      {"a change of exactly the threshold is not sent",
       [] {
         amBXL_SetLightThreshold(0.01f);
         // Red moves by exactly the threshold, green by slightly more. The comparison must be
         // strict, and it is made per channel, while the changed flag belongs to the whole device.
         amBXL_SetLightColourOffset(0.01f, 0.0101f, 0.0f);
       },
       [] {
         EXPECT_EQ(Lights().GetValue(kN, 0), 0.0f);  // kept its old value
         EXPECT_TRUE(Lights().IsChanged(kN));        // green moved further
         EXPECT_FLOAT_EQ(Lights().GetValue(kN, 1), 0.0101f);
       }},
      {"three sources of 0.5 are limited to 0.8 before scale and offset",
       [] {
         // Ambient sources reach every device alike. The sum 1.5 is cut to 0.8, scaled by 0.5 to
         // 0.4, and the offset 0.1 gives 0.5. Limiting after the scale would give a different
         // result: 0.75 + 0.1.
         for (int i = 0; i < 3; ++i) Source(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_AMB, {0, 0, 0}, 0.5f);
         amBXL_SetLightColourScale(0.5f, 1.0f, 1.0f);
         amBXL_SetLightColourOffset(0.1f, 0.0f, 0.0f);
       },
       [] {
         for (std::uint32_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(Lights().GetValue(i, 0), 0.5f);
       }},
      {"a point source at the camera reaches only the centre",
       [] {
         // At distance zero there is no direction from camera to source, so none of the eight
         // outer devices can face it.
         Source(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_PNT, {0, 0, 0}, 0.5f);
       },
       [] {
         for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Lights().GetValue(i, 0), 0.0f) << i;
         EXPECT_FLOAT_EQ(Lights().GetValue(kC, 0), 0.5f);
       }},
      {"a directional source along the forward axis lights S, not N",
       [] {
         // The direction is where the light travels, so light moving forward comes from behind the
         // camera and falls on S. The centre receives it as well.
         Source(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_DIR, {0, 0, 0}, 0.5f)->direction = QyVector3(0, 0, 1);
       },
       [] {
         EXPECT_FLOAT_EQ(Lights().GetValue(kS, 0), 0.5f);
         EXPECT_EQ(Lights().GetValue(kN, 0), 0.0f);
         EXPECT_FLOAT_EQ(Lights().GetValue(kC, 0), 0.5f);
       }},
      {"a far point light is weakened by its falloff power",
       [] {
         // The falloff power sits above the low eight bits of the type. Distance 2 with power 2
         // divides by 4, so 0.8 becomes 0.2 at N, which faces the source, and at the centre.
         Source(AMBXL_CAT_LIGHT, (2u << 8) | AMBXL_FALLOFF_PNT, {0, 0, 2}, 0.8f);
       },
       [] {
         EXPECT_FLOAT_EQ(Lights().GetValue(kN, 0), 0.2f);
         EXPECT_FLOAT_EQ(Lights().GetValue(kC, 0), 0.2f);
       }},
      {"a fan of power 2 at distance 0.5 is strengthened fourfold",
       [] {
         // The same division below distance 1 amplifies: 1.0 / 0.25 is 4. The fan set keeps that
         // 4.0 unclamped; S faces away and gets nothing.
         Source(AMBXL_CAT_WIND, (2u << 8) | AMBXL_FALLOFF_PNT, {0, 0, 0.5f}, 1.0f);
       },
       [] {
         EXPECT_FLOAT_EQ(Fans().GetValue(kC, 0), 4.0f);
         EXPECT_FLOAT_EQ(Fans().GetValue(kN, 0), 4.0f);
         EXPECT_EQ(Fans().GetValue(kS, 0), 0.0f);
         EXPECT_EQ(Lights().GetValue(kC, 0), 0.0f);  // a fan feeds no light
       }},
      {"the centre fan takes the strongest source, the others add",
       [] {
         Source(AMBXL_CAT_WIND, AMBXL_FALLOFF_PNT, {0, 0, 1}, 0.3f);
         Source(AMBXL_CAT_WIND, AMBXL_FALLOFF_PNT, {0, 0, 1}, 0.2f);
         Source(AMBXL_CAT_WIND, AMBXL_FALLOFF_AMB, {0, 0, 100}, 0.1f);
       },
       [] {
         EXPECT_FLOAT_EQ(Fans().GetValue(kC, 0), 0.4f);  // 0.1 ambient, then max(0.1, 0.3)
         // N adds everything that reaches it, 0.3 + 0.2 + 0.1. S faces away from both point
         // sources and keeps only the ambient 0.1, whose distance of 100 plays no part.
         EXPECT_FLOAT_EQ(Fans().GetValue(kN, 0), 0.6f);
         EXPECT_FLOAT_EQ(Fans().GetValue(kS, 0), 0.1f);
       }},
      {"categories and falloff types outside the tables contribute nothing",
       [] {
         Source(AMBXL_CAT_RUMBLE, AMBXL_FALLOFF_AMB, {0, 0, 0}, 0.5f);
         Source(AMBXL_CAT_LIGHT, 3, {0, 0, 0}, 0.5f);
         Source(AMBXL_CAT_WIND, 7, {0, 0, 0}, 0.5f);
         // This source is valid in every other respect, so only the cleared enabled field keeps it
         // out of the mix.
         Source(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_AMB, {0, 0, 0}, 0.5f)->enabled = 0;
       },
       [] {
         for (std::uint32_t i = 0; i < 9; ++i) {
           EXPECT_EQ(Lights().GetValue(i, 0), 0.0f);
           EXPECT_EQ(Fans().GetValue(i, 0), 0.0f);
         }
       }},
      {"an empty scene gives offset times intensity",
       [] {
         // Intensity applies after the offset: 0.2, 0.4 and 0.6 are halved even though no source
         // contributes.
         amBXL_SetLightColourOffset(0.2f, 0.4f, 0.6f);
         amBXL_SetLightIntensity(0.5f);
       },
       [] {
         for (std::uint32_t i = 0; i < 9; ++i) {
           EXPECT_FLOAT_EQ(Lights().GetValue(i, 0), 0.1f);
           EXPECT_FLOAT_EQ(Lights().GetValue(i, 1), 0.2f);
           EXPECT_FLOAT_EQ(Lights().GetValue(i, 2), 0.3f);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a fresh, connected and active layer, so thresholds, offsets and device
    // values of one row can't affect the next.
    amBXL_ResetForTests();
    runtime().ScriptReady();
    ASSERT_EQ(amBXL_Init(), 1u);
    amBXL_SetActive(1);
    amBXL_ResetLightRecords();
    c.scene();
    EXPECT_EQ(amBXL_SendUpdate(), 1u);
    c.check();
  }
}

TEST_F(amBXLDevicesTest, DisableSendsZerosOnceThenNothingUntilEnabled) {
  amBXL_SetLightThreshold(0.01f);
  Source(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_AMB, {0, 0, 0}, 0.5f);
  amBXL_SendUpdate();
  ASSERT_EQ(runtime().documents().size(), 1u);
  // Values are written in hundredths, so 0.5 appears as 50.
  EXPECT_EQ(CountOccurrences(runtime().documents()[0], "<value>50 0 0</value>"), 9u);
  runtime().ClearRecords();

  amBXL_Disable();
  ASSERT_EQ(runtime().documents().size(), 1u);
  // Disabling sends zeros to both sets, including the fans, which had no source. The next lines
  // check that the intensity is back afterwards, so enabling again doesn't leave the lights dark.
  EXPECT_EQ(CountOccurrences(runtime().documents()[0], "<value>0 0 0</value>"), 9u);
  EXPECT_EQ(CountOccurrences(runtime().documents()[0], "<value>0</value>"), 9u);
  EXPECT_EQ(Lights().m_fIntensity, 1.0f);  // restored
  EXPECT_EQ(amBXL_GlobalState().enabled, 0u);

  runtime().ClearRecords();
  amBXL_Disable();
  EXPECT_EQ(amBXL_SendUpdate(), 0u);
  // While disabled, a direct send is refused too, and reports 0.
  EXPECT_EQ(amBXL_SendDocument("<amBX/>"), 0u);
  amBXL_Stop();  // retracts without sending while disabled
  EXPECT_TRUE(runtime().documents().empty());

  // The start document goes out whether output is enabled or not.
  amBXL_SetActive(1);
  EXPECT_EQ(runtime().documents().size(), 1u);
  amBXL_Enable();
  Source(AMBXL_CAT_LIGHT, AMBXL_FALLOFF_AMB, {0, 0, 0}, 0.5f);
  EXPECT_EQ(amBXL_SendUpdate(), 1u);
  // One start document and one update since the records were cleared.
  EXPECT_EQ(runtime().documents().size(), 2u);
}

TEST_F(amBXLDevicesTest, ActivityAndTheConnectionGateWhatIsSent) {
  amBXL_SetActive(1);  // already active: nothing
  EXPECT_TRUE(runtime().documents().empty());
  amBXL_Stop();
  EXPECT_EQ(runtime().documents().size(), 1u);
  amBXL_Stop();  // nothing active: nothing
  EXPECT_EQ(runtime().documents().size(), 1u);
  // An inactive layer still returns 1, unlike a disabled one, which returns 0; the document count
  // shows that nothing went out.
  EXPECT_EQ(amBXL_SendUpdate(), 1u);  // not active: no cycle
  amBXL_SetActive(0);
  EXPECT_EQ(amBXL_IsActive(), 0u);
  EXPECT_EQ(runtime().documents().size(), 1u);

  // Without a connection nothing is sent, and sending reports failure.
  amBXL_Shutdown();
  // Cleared after the shutdown, so that the final check counts only what the calls below send.
  runtime().ClearRecords();
  amBXL_SetActive(1);
  EXPECT_EQ(amBXL_SendDocument("<amBX/>"), 0u);
  amBXL_Document* record = amBXL_CreateDocument();
  amBXL_SetDocumentText(record, "<amBX/>");
  EXPECT_EQ(amBXL_SendDocumentRecord(record), 0u);
  EXPECT_EQ(amBXL_SendDocumentRecord(nullptr), 0u);
  EXPECT_TRUE(runtime().documents().empty());
  // A failed send doesn't consume the record; the caller still has to release it.
  amBXL_ReleaseDocument(record);
}

TEST_F(amBXLDevicesTest, LightRecordsAreReusedFromCycleToCycle) {
  amBXL_Object* first = amBXL_AcquireLightRecord();
  first->values[1] = 0.25f;
  amBXL_Object* second = amBXL_AcquireLightRecord();
  EXPECT_NE(first, second);
  EXPECT_EQ(amBXL_GlobalState().objects.lightsInUse, 2u);
  // The reset only sets the in-use count back. The records stay allocated and are handed out again
  // in the same order.
  amBXL_ResetLightRecords();
  EXPECT_EQ(amBXL_AcquireLightRecord(), first);
  EXPECT_EQ(first->values[1], 0.25f);  // kept until overwritten
  EXPECT_EQ(amBXL_AcquireLightRecord(), second);
  EXPECT_EQ(amBXL_GlobalState().objects.lights.size(), 2u);
  // Two records are in use, so all twenty requests need new ones, which makes 22.
  for (int i = 0; i < 20; ++i) amBXL_AcquireLightRecord();
  EXPECT_EQ(amBXL_GlobalState().objects.lights.size(), 22u);
}

TEST_F(amBXLDevicesTest, ObjectRecordsAreHandlesThatGoStale) {
  amBXL_ObjectHandle a = amBXL_CreateObject();
  amBXL_ObjectHandle b = amBXL_CreateObject();
  ASSERT_NE(amBXL_GetObject(a), nullptr);
  EXPECT_EQ(amBXL_GetObject(a)->enabled, 1u);
  EXPECT_EQ(amBXL_GetObject(a)->category, 0u);
  amBXL_SetObjectEnabled(a, 0);
  EXPECT_EQ(amBXL_GetObject(a)->enabled, 0u);
  amBXL_ReleaseObject(a);
  EXPECT_EQ(amBXL_GetObject(a), nullptr);
  // A new record in the released slot is not reached by the old handle.
  amBXL_ObjectHandle c = amBXL_CreateObject();
  // The slot is reused, so index alone can't tell the two records apart. Releasing or disabling
  // through the old handle must leave the new record untouched.
  EXPECT_EQ(c.index, a.index);
  amBXL_ReleaseObject(a);
  amBXL_SetObjectEnabled(a, 0);
  ASSERT_NE(amBXL_GetObject(c), nullptr);
  EXPECT_EQ(amBXL_GetObject(c)->enabled, 1u);
  // Only b and c remain; a second release through a would have made this 1.
  EXPECT_EQ(amBXL_GlobalState().objects.order.size(), 2u);

  // Shutdown frees every record: every handle is stale afterwards.
  amBXL_Shutdown();
  EXPECT_EQ(amBXL_GetObject(b), nullptr);
  EXPECT_EQ(amBXL_GetObject(c), nullptr);
  amBXL_ReleaseObject(b);
  amBXL_SetObjectEnabled(c, 1);
  // The new record may land in a slot that b or c once named, and both must still fail to resolve.
  // Shutdown therefore can't let old handles become valid again.
  amBXL_ObjectHandle d = amBXL_CreateObject();
  EXPECT_NE(amBXL_GetObject(d), nullptr);
  EXPECT_EQ(amBXL_GetObject(b), nullptr);
  EXPECT_EQ(amBXL_GetObject(c), nullptr);
  // A default-made handle refers to no record.
  EXPECT_EQ(amBXL_GetObject(amBXL_ObjectHandle{}), nullptr);
}

TEST_F(amBXLDevicesTest, DocumentsAreOwnedCopies) {
  amBXL_Document* record = amBXL_CreateDocument();
  EXPECT_FALSE(record->hasText);
  std::string text = "<amBX>one</amBX>";
  amBXL_SetDocumentText(record, text.c_str());
  // Changing the caller's buffer shows that the record holds its own copy.
  text[1] = 'x';
  EXPECT_EQ(record->text, "<amBX>one</amBX>");
  amBXL_SetDocumentText(record, nullptr);  // no text: unchanged
  EXPECT_EQ(record->text, "<amBX>one</amBX>");
  EXPECT_EQ(amBXL_SendDocumentRecord(record), 1u);
  EXPECT_EQ(runtime().documents().back(), "<amBX>one</amBX>");
  amBXL_ReleaseDocument(record);
  amBXL_ReleaseDocument(nullptr);
  EXPECT_TRUE(amBXL_GlobalState().documents.empty());
}

}  // namespace
