// The sample's hero as it moves: its stand and walk, the walk's footsteps,
// and the sound a footstep makes on the sample's floor.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/QyClassId.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyNavMeshMessageHandler.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/WaveWriter.h"

namespace {

// The skeleton's channel the stand and the walk move: the left upper leg.
constexpr std::uint16_t kLegChannel = 7;
// Where the leg's top lies from the hip's origin (the skeleton's bind poses
// put the hip at (0, 1, 0) and the leg's top at (-0.2, 0.9, 0)).
constexpr float kLegFromHip[3] = {-0.2f, -0.1f, 0.0f};

// A tag as the project files write a raw word: eight hexadecimal digits.
std::string TagWord(std::uint32_t tag) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", tag);
  return text;
}

// An animation of `seconds` on the leg channel through the rotations
// `turns` (about x, in radians) at even steps, the last at the end.
DataPackageBuilder::Chunk LegStream(const std::string& name, float seconds, const std::vector<float>& turns) {
  std::vector<float> times;
  std::vector<QyQuaternion> rotations;
  std::vector<float> translations;
  for (std::size_t k = 0; k < turns.size(); ++k) {
    times.push_back(turns.size() > 1 ? seconds * static_cast<float>(k) / static_cast<float>(turns.size() - 1)
                                     : 0.0f);
    rotations.emplace_back(std::sin(turns[k] / 2.0f), 0.0f, 0.0f, std::cos(turns[k] / 2.0f));
    translations.push_back(0.0f);
  }
  // The leg keeps its place below the hip (its translation from the hip
  // in the skeleton's bind pose), turning about its top.
  AnimStreamDesc stream = TransformStream(times, rotations, translations);
  for (AnimTrackDesc& track : stream) {
    if (track.component < 8) continue;
    for (QyAnimKey& key : track.keys) key.m_fValue = kLegFromHip[track.component - 8];
  }
  DataPackageBuilder::Chunk chunk = AnimHeaderChunk(name, 0.0f, seconds, seconds, 1.0f, {kLegChannel}, 0);
  chunk.resource = AnimStreamBlock({stream});
  return chunk;
}

std::vector<std::uint8_t> Package(const DataPackageBuilder::Chunk& stream) {
  DataPackageBuilder package;
  package.Add(stream);
  return package.Build();
}

}  // namespace

DataPackageBuilder::Chunk SampleInstallBuilder::HeroFeetChunk(std::int32_t entity) {
  // At the entity's origin, on no animation channel.
  DataPackageBuilder::Chunk feet = DataPackageBuilder::Header(QyMakeTag("QODH"), kHeroFeet, entity);
  feet.instanceSize = 160;
  feet.fields.assign(160 - 88, 0);
  for (int i = 0; i < 4; ++i) PutF32(feet.fields, 92 - 88 + 4 * (5 * i), 1.0f);
  PutU32(feet.fields, 156 - 88, 0xFFFFFFFFu);
  return feet;
}

std::vector<std::uint8_t> SampleInstallBuilder::HeroMesh() {
  const float w = kCardHalfWidth;
  const float h = kCardHeight;
  // Palette entry 0 is the hip, channel 0; entry 1 the leg.
  return EntityResourceBuilder::SkinnedQuad(
      {QyVector3(-w, 0.0f, 0.0f), QyVector3(-w, h, 0.0f), QyVector3(w, h, 0.0f), QyVector3(w, 0.0f, 0.0f)},
      QyVector3(0.0f, 0.0f, -1.0f), 0, {1, 0, 0, 1}, {0, static_cast<std::uint8_t>(kLegChannel)});
}

std::vector<std::int16_t> SampleInstallBuilder::HeroFootstepSamples() {
  return WaveWriter::Sine(22050, 1, 2205, 220.0);
}

void SampleInstallBuilder::AddHeroAnimations() {
  const std::string folder =
      std::string("data/") + kSection + "/graphics/animations/" + kPlayer + "/generic/";
  AddPackage(folder + "IDLING/STAND", Package(LegStream(kHeroStandStream, 1.0f, {0.0f, 0.0f})));
  const std::string walk = folder + "MOVING/WALK";
  AddPackage(walk, Package(LegStream(kHeroWalkStream, 1.0f, {0.4f, -0.4f, 0.4f})));

  // The walk's project: its package, a timeline under its stream, and a
  // footstep event at each foot down, sent to the locator at the hero's
  // feet, whose name starts the sound's.
  const std::string shown = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000181"));
  const std::string timeline = std::string(kHeroWalkStream) + "_timeline";
  std::string elements = ProjectElement("DeQFIM:QMDF", TextElement("Name", walk));
  elements += ProjectElement(
      "DeQTLM:QTLD", TextElement("Name", timeline) +
                         TextElement("QyParent", std::string("QANM?QADN?") + kHeroWalkStream) + shown);
  int step = 0;
  for (const float at : kHeroFootdowns) {
    char start[32];
    std::snprintf(start, sizeof start, "%f", static_cast<double>(at));
    elements += ProjectElement(
        "DeQTLM:QEVD",
        TextElement("Name", timeline + "_footdown" + std::to_string(step++)) +
            TextElement("QyParent", "QTLM?QTLD?" + timeline) + shown +
            ProjectElement("QyDefTimeLineEventNodeBase",
                           TextElement("Start", start) + TextElement("Duration", "0.1")) +
            ProjectElement("QyDefTimeLineEventNode",
                           TextElement("Recipient", std::string(kHeroFeet) + ":0") +
                               TextElement("ClassId", TagWord(QyMakeTag("QOIN"))) +
                               TextElement("ManagerId", TagWord(QyMakeTag("QETM"))) +
                               TextElement("m_sMessageIds0", "NAV_CHARACTER_EVENTS") +
                               TextElement("m_sMessageParams0", QyNavMeshMessageHandler::GetEventName(1))));
  }
  // The footstep on the floor's material: heard alike near and far.
  elements += ProjectElement(
      "DeQAUM:QAUD", TextElement("Name", kHeroFootstepSound) +
                         ProjectElement("QyDefAudioNode", TextElement("AudioFilename", kHeroFootstepFile) +
                                                              TextElement("MinRadius", "50.0") +
                                                              TextElement("MaxRadius", "100.0")));
  AddDataFile(walk + ".qvp", ProjectDocument(elements));
  AddDataFile(kHeroFootstepFile, WaveWriter::Pcm16File(22050, 1, HeroFootstepSamples()));
}
