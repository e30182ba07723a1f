// The set's effects on the sample installation: the sector's project file
// defines a particle system and an arc cylinder beside the sector's
// package, and the program's own start and in-game frames on the headless
// platform run and draw them.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/effects/QySfxLightningBolt.h"
#include "engine/effects/QySgSfxArcCylinderNode.h"
#include "engine/effects/QySgSfxLightningNode.h"
#include "engine/effects/QySgSfxScreenFlash.h"
#include "engine/effects/QySgThumbnail.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerLit.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgRain.h"
#include "engine/particles/QySgStaticParticle.h"
#include "engine/particles/QySgTracerParticle.h"
#include "engine/render/QyPrimManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgLightNode.h"
#include "game/app/QyJovApp.h"
#include "game/app/QySgJovMain.h"
#include "game/app/ZORApplicationPC.h"
#include "game/saves/JOVSaveAlphaMask.h"
#include "game/saves/ZORSaveGame.h"
#include "platform/Platform.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGamePlayer.h"
#include "tests/support/WholeGameRun.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

class CalvornWholeGameEffectsTest : public WholeGameTest {
 protected:
  // Starts the sample with its effects (the chapter's script triggering the
  // bolt and the flash with `triggerFromChapter`) and runs `count` in-game
  // frames; the text of any fatal report on the way.
  std::string StartAndRun(int count, bool triggerFromChapter = false) {
    sample.AddEffects();
    if (triggerFromChapter) sample.TriggerEffectsFromChapter();
    return WholeGameTest::StartAndRun(count);
  }
  // The pool at registry index `index` of the particle system named `name`,
  // or null.
  template <class Pool>
  static Pool* PoolOf(const char* name, std::uint32_t index) {
    auto* system = Find<QySgParticleSystemNode>(name);
    return system ? static_cast<Pool*>(system->GetPool(index)) : nullptr;
  }
  template <class Node>
  static Node* Find(const char* name) {
    QySgNode* found = nullptr;
    QyApp::FindSgNodeByName(name, &found);
    return dynamic_cast<Node*>(found);
  }
};

// Particles spawn in the emitter's box over the floor and rise; rain falls
// in its box; the arc cylinder's spine runs up its default curve; the floor
// still loads.
TEST_F(CalvornWholeGameEffectsTest, TheSetsParticlesRiseItsRainFallsAndItsArcCylinderStands) {
  ASSERT_EQ(StartAndRun(30), "") << desktop.debugText();
  auto* system = Find<QySgParticleSystemNode>(SampleInstallBuilder::kParticleSystemInstance);
  ASSERT_NE(system, nullptr);
  const auto* pool = static_cast<const QyParticleContainerStatic*>(
      system->GetPool(QyParticleContainerStatic::GetStaticIndex()));
  ASSERT_NE(pool, nullptr);
  EXPECT_GT(pool->GetCount(), 10u) << "40 a second for a second, each living two";
  for (std::uint32_t i = 0; i < pool->GetCount(); ++i) {
    const QyVector3& at = pool->GetLive(i)->m_vPosition;
    EXPECT_GE(at.x, 3.0f);
    EXPECT_LE(at.x, 5.0f);
    EXPECT_GE(at.y, 0.5f) << "risen from the box";
    EXPECT_LE(at.y, 1.5f + 2.0f);
  }
  auto* arc = Find<QySgSfxArcCylinderNode>(SampleInstallBuilder::kArcCylinderInstance);
  ASSERT_NE(arc, nullptr);
  ASSERT_EQ(arc->GetSpine().size(), QySgSfxArcCylinderNode::SPINE_POINTS);
  EXPECT_FLOAT_EQ(arc->GetSpine().back().y, 15.0f);
  EXPECT_NE(Find<QySgNode>("SECTOR_0"), nullptr) << "the sector's package loads through the project";
  // The bolt and the flash wait for a trigger.
  auto* bolt = Find<QySgSfxLightningNode>(SampleInstallBuilder::kLightningInstance);
  auto* flash = Find<QySgSfxScreenFlash>(SampleInstallBuilder::kScreenFlashInstance);
  ASSERT_NE(bolt, nullptr);
  ASSERT_NE(flash, nullptr);
  EXPECT_FALSE(bolt->IsStriking());
  EXPECT_EQ(flash->GetCurrentColour().a, 0.0f);
  // The rain falls in its box, past its warm-up, and the camera sees some.
  auto* rain = Find<QySgRain>(SampleInstallBuilder::kRainInstance);
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->GetWarmUp(), 0u);
  ASSERT_EQ(rain->GetDrops().size(), 100u);
  for (const QyVector4& drop : rain->GetDrops()) {
    EXPECT_GE(drop.x, 2.5f);
    EXPECT_LE(drop.x, 5.5f);
    EXPECT_GE(drop.z, 0.5f);
    EXPECT_LE(drop.z, 3.5f);
    EXPECT_GE(drop.y, 0.0f);
    EXPECT_LE(drop.y, 5.0f);
  }
  EXPECT_FALSE(rain->GetVisibleDrops().empty());

  // The next frame draws them: the tube's eight strips of 40 vertices and
  // four vertices for each particle drawn (those removed at the frame's end
  // are not), in triangle strips.
  desktop.recordingGpu().ClearCalls();
  ASSERT_TRUE(run->Frames(1));
  const std::uint32_t particles = pool->GetCount();
  std::size_t stripVertices = 0;
  for (const std::string& call : desktop.recordingGpu().calls()) {
    int type = 0;
    int base = 0;
    unsigned minIndex = 0;
    unsigned vertices = 0;
    if (std::sscanf(call.c_str(), "DrawIndexedPrimitive(%d,%d,%u,%u", &type, &base, &minIndex, &vertices) ==
            4 &&
        type == 5)
      stripVertices += vertices;
  }
  EXPECT_GE(stripVertices, 8u * 40u + 4u * (particles - particles / 4));
}

// Basic particles fall under their force and rest on their collision plane;
// tracers carry a history along their flight; lit particles are drawn;
// particles dying over (9, 1, 2) trigger the burst emitter, which spawns
// again at each death.
TEST_F(CalvornWholeGameEffectsTest, ParticlesRestOnTheirPlaneTrailAreLitAndFireTheBurstAsTheyDie) {
  ASSERT_EQ(StartAndRun(90), "") << desktop.debugText();
  const auto* fall = PoolOf<QyParticleContainerBasic>(SampleInstallBuilder::kFallingSystemInstance,
                                                      QyParticleContainerBasic::GetBasicIndex());
  ASSERT_NE(fall, nullptr);
  ASSERT_GT(fall->GetCount(), 0u);
  std::uint32_t resting = 0;
  for (std::uint32_t i = 0; i < fall->GetCount(); ++i) {
    const QySgBasicParticle& p = *fall->GetLive(i);
    EXPECT_GE(p.m_vPosition.y, 0.49f) << "particle " << i << " went through the plane";
    EXPECT_LE(p.m_vPosition.y, 2.5f) << "particle " << i << " pushed down only";
    if (p.m_vPosition.y < 0.6f && QyVector3::Length(p.m_vVelocity) == 0.0f) ++resting;
  }
  EXPECT_GT(resting, 0u) << "particles stopped on the plane";

  const auto* trails = PoolOf<QyParticleContainerTracer>(SampleInstallBuilder::kTrailSystemInstance,
                                                         QyParticleContainerTracer::GetTracerIndex());
  ASSERT_NE(trails, nullptr);
  ASSERT_GT(trails->GetCount(), 0u);
  std::uint32_t ribbons = 0;
  for (std::uint32_t i = 0; i < trails->GetCount(); ++i) {
    const QySgTracerParticle& p = *trails->GetLive(i);
    if (QyVector3::Length(p.m_avHistory[0] - p.m_avHistory[QySgTracerParticle::HISTORY_POINTS - 1]) > 0.01f)
      ++ribbons;
  }
  EXPECT_GT(ribbons, 0u) << "tracers with a history along their flight";
  auto* lit = PoolOf<QyParticleContainerLit>(SampleInstallBuilder::kTrailSystemInstance,
                                             QyParticleContainerLit::GetLitIndex());
  ASSERT_NE(lit, nullptr);
  ASSERT_GT(lit->GetCount(), 0u);
  // The warm light's node hangs itself in the default scene's lights, which
  // the scene pushes onto the active list while its tree draws: drawn there,
  // the lit particles take its warm colour (red over blue), where unlit
  // they keep their own grey.
  // (Near the light its red and green saturate; its blue stays below.)
  auto* light = Find<QySgLightNode>(SampleInstallBuilder::kWarmLightInstance);
  ASSERT_NE(light, nullptr);
  auto* scene = Find<QySgNode>("QyDefaultScene");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->GetLights().GetCount(), 1u);
  EXPECT_EQ(scene->GetLights()[0], light);
  QyLightManager* lights = QyLightManager::Find();
  QyPrimManager* prims = QyPrimManager::Find();
  ASSERT_NE(lights, nullptr);
  ASSERT_NE(prims, nullptr);
  const auto firstColour = [&](bool lightsOn) {
    prims->BeginWindow();
    lights->ClearActiveLights();
    if (lightsOn) lights->PushNodeLights(scene);
    lit->Render();
    const std::uint32_t colour =
        prims->GetOpenBatchCount() > 0 ? prims->GetOpenBatch(0).GetChunk()->Colours()[0] : 0xDEADBEEFu;
    if (lightsOn) lights->PopNodeLights(scene);
    prims->BeginWindow();
    return colour;
  };
  const std::uint32_t unlit = firstColour(false);
  const std::uint32_t warm = firstColour(true);
  ASSERT_NE(unlit, 0xDEADBEEFu) << "the lit particles' strips";
  EXPECT_EQ(unlit & 0xFFu, (unlit >> 16) & 0xFFu) << std::hex << unlit;
  EXPECT_LT(warm & 0xFFu, (warm >> 16) & 0xFFu) << std::hex << warm;

  // One burst of 3 at the start; each death of the dying particles (10 a
  // second, living 0.3 s) triggers another.
  const auto* burst = PoolOf<QyParticleContainerStatic>(SampleInstallBuilder::kBurstSystemInstance,
                                                        QyParticleContainerStatic::GetStaticIndex());
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(burst->GetCount(), 3u) << "bursts fired by deaths";
}

// The chapter's script strikes the bolt between its two points and
// triggers the flash, which fades out over its length while the bolt stays.
TEST_F(CalvornWholeGameEffectsTest, TheChaptersScriptStrikesTheBoltAndTriggersTheFlash) {
  ASSERT_EQ(StartAndRun(30, true), "") << desktop.debugText();
  auto* bolt = Find<QySgSfxLightningNode>(SampleInstallBuilder::kLightningInstance);
  auto* flash = Find<QySgSfxScreenFlash>(SampleInstallBuilder::kScreenFlashInstance);
  ASSERT_NE(bolt, nullptr);
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(bolt->IsStriking());
  EXPECT_FLOAT_EQ(bolt->GetBrightness(), 1.0f);
  const QyVector3 start(SampleInstallBuilder::kLightningStart[0], SampleInstallBuilder::kLightningStart[1],
                        SampleInstallBuilder::kLightningStart[2]);
  const QyVector3 end(SampleInstallBuilder::kLightningEnd[0], SampleInstallBuilder::kLightningEnd[1],
                      SampleInstallBuilder::kLightningEnd[2]);
  EXPECT_LT(QyVector3::Length(bolt->GetStrikeStart() - start), 1e-4f);
  EXPECT_LT(QyVector3::Length(bolt->GetStrikeEnd() - end), 1e-4f);
  // Three iterations: 28 points from the start to the end.
  const QySfxLightningBolt& points = bolt->GetBolt();
  ASSERT_EQ(points.GetPointCount(), 28u);
  // The flash runs on its node's time: about a second of its two gone.
  const float age = flash->GetAge();
  EXPECT_GT(age, 0.5f);
  EXPECT_LT(age, SampleInstallBuilder::kScreenFlashLength);
  EXPECT_NEAR(flash->GetCurrentColour().a, 1.0f - age / SampleInstallBuilder::kScreenFlashLength, 0.05f);
  EXPECT_EQ(flash->FillColour() & 0xFFFFFFu, 0x808080u) << "white";

  // Past its length the flash is gone; the bolt is still shown.
  ASSERT_TRUE(run->Frames(45));
  EXPECT_EQ(flash->GetCurrentColour().a, 0.0f);
  EXPECT_TRUE(bolt->IsStriking());
}

// A capture request (the logic raises one when the player pauses, the window
// loses its focus or the game ends) copies the next drawn frame into the scene root's thumbnail; a game
// saved through the save screen's path then carries that picture.
TEST_F(CalvornWholeGameEffectsTest, AGameSavedAfterACaptureRequestCarriesTheDrawnFrameAsItsThumbnail) {
  TempDirectory documents;
  desktop.setDocumentsFolder(documents.File("Documents"));
  sample.AddFrontEnd();
  ASSERT_EQ(StartAndRun(10), "") << desktop.debugText();
  auto* root = dynamic_cast<QySgJovMain*>(QyJovApp::GetSceneRoot());
  ASSERT_NE(root, nullptr);
  const QyNodePtr node = root->GetThumbnail();
  auto* thumbnail = dynamic_cast<QySgThumbnail*>(node.Get());
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->GetTarget(), nullptr) << "nothing copied unasked";

  // The player switches to another program: the window's message reaches
  // the input at the next pass, the logic's step after it raises the
  // request, the scene's pass queues the copy and the next frame drawn
  // makes it.
  desktop.SwitchAway();
  ASSERT_TRUE(run->Frames(2));
  EXPECT_EQ(thumbnail->GetGrabRequest(), 0u);
  EXPECT_EQ(thumbnail->GetTarget(), nullptr) << "queued, not yet drawn";
  ASSERT_TRUE(run->Frames(1));
  ASSERT_NE(thumbnail->GetTarget(), nullptr);
  platform::GpuPicture frame;
  ASSERT_EQ(desktop.gpu().ReadBackBuffer(frame), platform::GpuResult::Ok);
  ASSERT_GT(frame.width, 0u);

  // Back in the game's window, paused: saved into a new slot from the pause
  // menu's save page.
  desktop.SwitchTo(*QyJovApp::Find()->GetWindow());
  ASSERT_EQ(QyFatalTextOf([&] {
              WaitFor("the menus", [&] { return Game().GetState() == ZOR_APP_STATE_FRONT_END; });
              ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl);
              ASSERT_TRUE(run->Frames(2));
            }),
            "")
      << desktop.debugText();
  std::vector<ZORSaveFileEntry> saves;
  ASSERT_TRUE(ListSaveFiles(saves));
  ASSERT_EQ(saves.size(), 1u);
  ZORSaveThumbnailPicture picture;
  ASSERT_TRUE(ReadSaveThumbnailPicture(saves[0].path, JOVSaveAlphaMask(), picture));
  ASSERT_EQ(picture.width, QySgThumbnail::kSize);
  ASSERT_EQ(picture.height, QySgThumbnail::kSize);
  // The picture is the frame scaled down: its middle is the frame's middle.
  const std::size_t middle = (static_cast<std::size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4;
  const std::uint32_t frameMiddle =
      frame.bgra[middle] | (frame.bgra[middle + 1] << 8) | (frame.bgra[middle + 2] << 16);
  EXPECT_EQ(picture.pixels[128 * 256 + 128] & 0xFFFFFFu, frameMiddle);
  EXPECT_NE(ZORCheckSaveGameFile(saves[0].path), nullptr) << "the body behind the picture still loads";
}

// On the OpenGL device (SDL's offscreen driver in CI) the saved game's
// thumbnail shows the set as drawn: the cards' and the floor's colours.
class CalvornWholeGameEffectsGlTest : public WholeGameGlTest {};

TEST_F(CalvornWholeGameEffectsGlTest, ASavedGamesThumbnailShowsTheSet) {
  // The saves folder lies under the documents folder the environment names.
  const char* documentsVariable = std::getenv("XDG_DOCUMENTS_DIR");
  const std::string previousDocuments = documentsVariable ? documentsVariable : "";
  ::setenv("XDG_DOCUMENTS_DIR", folder.File("Documents").c_str(), 1);
  std::vector<ZORSaveFileEntry> saves;
  ZORSaveThumbnailPicture picture;
  const std::string fatal = Run(SampleInstallBuilder().AddFrontEnd(), [&](WholeGameRun& run) {
    // Once the set is shown, the player switches to another program and
    // back (the frame drawn meanwhile is copied), then saves into a new slot
    // from the pause menu.
    WholeGamePlayer player(run);
    ASSERT_NO_FATAL_FAILURE(player.WaitUntilTheSetIsShown());
    ASSERT_NO_FATAL_FAILURE(player.Pause());
    ASSERT_NO_FATAL_FAILURE(
        player.ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl));
    ASSERT_TRUE(run.Frames(2));
    ASSERT_TRUE(ListSaveFiles(saves));
    ASSERT_EQ(saves.size(), 1u);
    ASSERT_TRUE(ReadSaveThumbnailPicture(saves[0].path, JOVSaveAlphaMask(), picture));
  });
  if (documentsVariable)
    ::setenv("XDG_DOCUMENTS_DIR", previousDocuments.c_str(), 1);
  else
    ::unsetenv("XDG_DOCUMENTS_DIR");
  ASSERT_EQ(fatal, "");
  ASSERT_EQ(picture.width, QySgThumbnail::kSize);
  ASSERT_EQ(picture.height, QySgThumbnail::kSize);
  std::map<std::uint32_t, std::size_t> counts;
  for (std::uint32_t pixel : picture.pixels) ++counts[pixel & 0xFFFFFFu];
  EXPECT_GT(counts[SampleInstallBuilder::kFloorColour], 256u) << "the floor";
  for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced)
    EXPECT_GT(counts[placed.colour], 16u) << placed.name << "'s card";
}

// On the OpenGL device: while the chapter's flash runs, the background the
// game clears to black shows it in grey; once it is over the background is
// black again and the bolt shows white along its points.
TEST_F(CalvornWholeGameEffectsGlTest, TheFlashAndTheBoltTheChapterTriggersShowInTheFrame) {
  platform::GpuPicture flashed;
  platform::GpuPicture after;
  QyMatrix44 viewProjection;
  std::vector<QyVector3> boltPoints;
  float flashAge = 0.0f;
  const std::string fatal =
      Run(SampleInstallBuilder().AddEffects().TriggerEffectsFromChapter(), [&](WholeGameRun& run) {
        // Each pass moves the clock by a thirtieth of a second: frames run
        // until the flash has run a few frames (its picture is drawn a frame
        // after its update) and the set is shown (the loading screen's veil
        // gone), less than a second of its two, then until it is over.
        WholeGamePlayer player(run);
        QySgNode* found = nullptr;
        ASSERT_TRUE(player.WaitFor("the flash", [&] {
          QyApp::FindSgNodeByName(SampleInstallBuilder::kScreenFlashInstance, &found);
          return found != nullptr;
        }));
        auto* flash = dynamic_cast<QySgSfxScreenFlash*>(found);
        ASSERT_NE(flash, nullptr);
        ASSERT_TRUE(player.WaitFor("the flash's strongest frames in the set shown",
                                   [&] { return flash->GetAge() >= 0.4f && player.IsTheSetShown(); }));
        ASSERT_NO_FATAL_FAILURE(player.DrawTheLastUpdate());
        flashAge = flash->GetAge();
        desktop->gpu().ReadBackBuffer(flashed);
        ASSERT_TRUE(player.WaitFor(
            "the flash's end", [&] { return flash->GetAge() > SampleInstallBuilder::kScreenFlashLength; }));
        // The frames drawn after its last update (on the passes' clock).
        ASSERT_TRUE(run.Frames(3));
        desktop->gpu().ReadBackBuffer(after);
        const QyNodePtr camera = QyCameraManager::Find()->GetCurrentCamera();
        viewProjection = static_cast<QySgCameraNode*>(camera.Get())->GetViewProjectionMatrix();
        found = nullptr;
        QyApp::FindSgNodeByName(SampleInstallBuilder::kLightningInstance, &found);
        if (auto* bolt = dynamic_cast<QySgSfxLightningNode*>(found)) boltPoints = bolt->GetBolt().Points();
      });
  ASSERT_EQ(fatal, "");
  ASSERT_GT(flashed.width, 0u);
  ASSERT_EQ(after.width, flashed.width);
  ASSERT_LT(flashAge, 1.0f) << "frames too slow to see the flash at half strength or more";
  const auto pixel = [](const platform::GpuPicture& picture, std::uint32_t x, std::uint32_t y) {
    const std::size_t i = (static_cast<std::size_t>(y) * picture.width + x) * 4;
    return picture.bgra[i] | (picture.bgra[i + 1] << 8) | (picture.bgra[i + 2] << 16);
  };
  // Where the later frame shows the black background, the flashed one shows
  // it grey (a few pixels of moving particles and rain aside).
  std::size_t background = 0;
  std::size_t grey = 0;
  for (std::uint32_t y = 0; y < after.height; y += 8) {
    for (std::uint32_t x = 0; x < after.width; x += 8) {
      if (pixel(after, x, y) != 0) continue;
      ++background;
      const std::uint32_t rgb = pixel(flashed, x, y);
      const std::uint32_t b = rgb & 0xFFu;
      if (b > 0x20u && b == ((rgb >> 8) & 0xFFu) && b == ((rgb >> 16) & 0xFFu)) ++grey;
    }
  }
  ASSERT_GT(background, 1000u) << std::hex << pixel(after, 0, 0);
  EXPECT_GT(grey, background * 9 / 10) << grey << " of " << background;
  // Near each inner point of the bolt the frame is white.
  ASSERT_EQ(boltPoints.size(), 28u);
  std::size_t white = 0;
  std::size_t probed = 0;
  for (std::size_t k = 4; k + 4 < boltPoints.size(); k += 4) {
    const QyVector3& p = boltPoints[k];
    float clip[4];
    for (int c = 0; c < 4; ++c)
      clip[c] = p.x * viewProjection.m[0][c] + p.y * viewProjection.m[1][c] + p.z * viewProjection.m[2][c] +
                viewProjection.m[3][c];
    if (!(clip[3] > 0.0f)) continue;
    const auto px =
        static_cast<std::int32_t>((clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(after.width));
    const auto py =
        static_cast<std::int32_t>((1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(after.height));
    if (px < 2 || py < 2 || px + 2 >= static_cast<std::int32_t>(after.width) ||
        py + 2 >= static_cast<std::int32_t>(after.height))
      continue;
    ++probed;
    bool found = false;
    for (std::int32_t dy = -2; dy <= 2 && !found; ++dy) {
      for (std::int32_t dx = -2; dx <= 2 && !found; ++dx) {
        const std::uint32_t rgb =
            pixel(after, static_cast<std::uint32_t>(px + dx), static_cast<std::uint32_t>(py + dy));
        found = (rgb & 0xFFu) > 0xC0u && ((rgb >> 8) & 0xFFu) > 0xC0u && ((rgb >> 16) & 0xFFu) > 0xC0u;
      }
    }
    if (found) ++white;
  }
  ASSERT_GT(probed, 3u) << "the bolt is in view";
  // A thrown particle may pass in front of one of them.
  EXPECT_GE(white + 1, probed) << white << " of " << probed;
}

}  // namespace
