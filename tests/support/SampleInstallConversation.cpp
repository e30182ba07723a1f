// The sample's conversation and music: a speaker with a face beside the
// crate, spoken lines with their voices, subtitles and lip sync, a speech
// menu of two choices whose answers differ, and a music track that fades in
// as the chapter begins and out when the conversation ends.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORSimpleActor.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/LipSyncWriter.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/Mp3Maker.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScreenFileWriter.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/WaveWriter.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQModelQy.h"

namespace {

// The voices' and the music's sample rate.
constexpr std::uint32_t kVoiceRate = 22050;
// The logic functions the chapter's event manager calls.
constexpr std::uint16_t kIsInteracting = 0x40A7;
constexpr std::uint16_t kIsAction = 0x400C;
constexpr std::uint16_t kTakeInteraction = 0x400E;
constexpr std::uint16_t kSetIntegerVariable = 0x101B;
constexpr std::uint16_t kForceSubtitles = 0x4134;
constexpr std::uint16_t kSpeechPlay = 0x409B;
constexpr std::uint16_t kSayLine = 0x4015;
constexpr std::uint16_t kSpeechMenuAddOption = 0x4011;
constexpr std::uint16_t kSpeechMenuRun = 0x4012;
constexpr std::uint16_t kSpeechMenuIsChosen = 0x4013;
constexpr std::uint16_t kSpeechMenuClose = 0x4144;
constexpr std::uint16_t kCuePlay = 0x4032;
constexpr std::uint16_t kCueStop = 0x4056;
constexpr std::uint16_t kReadyForChange = 0x2011;
constexpr std::uint16_t kWaitForEvent = 0x1004;
// The talk action.
constexpr std::int32_t kTalk = 15;

void AppendVoiceFloat(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void AppendVoiceU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The speaker's card, seen from both sides, whose top edge the open-mouth
// viseme ("CID_VISEME_AAA") lifts: the base positions, then one delta set
// per facial channel (channel k's at stream 1 + k), the channels following
// the skeleton's `transforms` transform channels.
std::vector<std::uint8_t> FaceCard(std::uint32_t transforms) {
  const float w = SampleInstallBuilder::kCardHalfWidth;
  const float h = SampleInstallBuilder::kCardHeight;
  const std::array<QyVector3, 4> corners = {QyVector3(-w, 0.0f, 0.0f), QyVector3(-w, h, 0.0f),
                                            QyVector3(w, h, 0.0f), QyVector3(w, 0.0f, 0.0f)};
  std::vector<std::uint8_t> positions;
  std::vector<std::uint8_t> normals;
  std::vector<std::uint8_t> colours;
  std::vector<std::uint8_t> uvs;
  for (const QyVector3& c : corners) {
    for (const float v : {c.x, c.y, c.z, 1.0f}) AppendVoiceFloat(positions, v);
    for (const float v : {0.0f, 0.0f, -1.0f, 0.0f}) AppendVoiceFloat(normals, v);
    AppendVoiceU32(colours, 0xFF808080u);
    for (const float v : {0.0f, 0.0f}) AppendVoiceFloat(uvs, v);
  }
  std::vector<std::uint8_t> indices;
  for (const std::uint16_t i : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) {
    indices.push_back(static_cast<std::uint8_t>(i));
    indices.push_back(static_cast<std::uint8_t>(i >> 8));
  }
  constexpr std::uint32_t channels = ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS;
  EntityResourceBuilder mesh;
  mesh.Counts(4, 12).Streams(0, 1 + channels).Streams(1, 1).Streams(2, 1).Streams(3, 1).Streams(4, 1);
  mesh.StreamData(0, positions).StreamData(1, normals).StreamData(2, colours).StreamData(3, uvs);
  mesh.StreamData(4, indices).Morph(transforms, channels);
  mesh.Bounds(QyVector3(-w, 0.0f, 0.0f), QyVector3(w, h + 0.2f, 0.0f));
  for (std::uint32_t channel = 0; channel < channels; ++channel) {
    const bool mouth = std::strcmp(XQModelQy::kFacialChannelNames[channel], "CID_VISEME_AAA") == 0;
    std::vector<std::uint8_t> deltas;
    for (std::uint32_t vertex = 0; vertex < 4; ++vertex) {
      const bool top = vertex == 1 || vertex == 2;
      for (const float v : {0.0f, mouth && top ? 0.2f : 0.0f, 0.0f, 0.0f}) AppendVoiceFloat(deltas, v);
    }
    mesh.StreamDataAt(0, 1 + channel, deltas);
  }
  EntityNodeSpec node;
  node.boxMin = QyVector3(-w, 0.0f, 0.0f);
  node.boxMax = QyVector3(w, h + 0.2f, 0.0f);
  node.groups = {{EntityRunSpec{3, 0, 0, 4, 0, 4, 0}}};
  mesh.Node(node);
  return mesh.Build();
}

// The speaker's model: a plain material, the face card and a skeleton of
// the bones a character looks for, with the 23 facial channels.
std::vector<std::uint8_t> SpeakerModel() {
  const std::string name = SampleInstallBuilder::kSpeaker;
  constexpr std::uint32_t rgb = 0xE0C040u;
  const auto channel = [](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  DataPackageBuilder model;
  DataPackageBuilder::Chunk material = MaterialChunk(
      SampleInstallBuilder::kPlainMaterialKey, QyVector4(channel(16), channel(8), channel(0), 1.0f), {}, 0);
  material.name = "Mat|" + name;
  model.Add(material);
  const std::vector<SkeletonChannel> bones = {
      {name + "|hip", -1, 1, BindAt(0.0f, 1.0f, 0.0f)},
      {name + "|head", 0, ZOR_BONE_HEAD, BindAt(0.0f, 1.1f, 0.0f)},
      {name + "|eye", 1, ZOR_BONE_SECOND_JOINT, BindAt(0.0f, 1.15f, 0.1f)},
      {name + "|look", 1, ZOR_BONE_LOOK, BindAt(0.0f, 1.15f, 0.2f)},
      {name + "|neck", 0, ZOR_BONE_THIRD_JOINT, BindAt(0.0f, 1.0f, 0.0f)},
      {name + "|left_toe", 0, ZOR_BONE_LEFT_TOE, BindAt(-0.2f, 0.0f, 0.1f)},
      {name + "|right_toe", 0, ZOR_BONE_RIGHT_TOE, BindAt(0.2f, 0.0f, 0.1f)},
      {name + "|left_upper_leg", 0, ZOR_BONE_LEFT_UPPER_LEG, BindAt(-0.2f, 0.6f, 0.0f)},
      {name + "|left_lower_leg", 0, ZOR_BONE_LEFT_LOWER_LEG, BindAt(-0.2f, 0.3f, 0.0f)},
      {name + "|left_foot", 0, ZOR_BONE_LEFT_FOOT, BindAt(-0.2f, 0.0f, 0.0f)}};
  DataPackageBuilder::Chunk entity = DrawnEntityHeaderChunk(name);
  entity.resource = FaceCard(static_cast<std::uint32_t>(bones.size()));
  const auto entityIndex = static_cast<std::int32_t>(model.Add(entity));
  std::vector<SkeletonChannel> face;
  for (const char* channelName : XQModelQy::kFacialChannelNames)
    face.push_back({channelName, -1, 0, BindAt(0, 0, 0)});
  DataPackageBuilder::Chunk skeleton = SkeletonChunk(name + "_skeleton", bones, face);
  skeleton.parentIndex = entityIndex;
  model.Add(skeleton);
  return model.Build();
}

// A tone of `seconds` at `hertz`, mono.
std::vector<std::int16_t> VoiceTone(double hertz, double seconds) {
  return WaveWriter::Sine(kVoiceRate, 1, static_cast<std::uint32_t>(seconds * kVoiceRate), hertz);
}

// A spoken line: its voice, then its subtitle and lip sync on the speaker.
void Say(ScriptAssembler& code, const SampleInstallBuilder::SpokenLine& line) {
  code.Op(101).I32(line.number).Op(101).I32(0).Call(kSpeechPlay, 2);
  code.Op(106).String(SampleInstallBuilder::kSpeaker).Op(101).I32(line.number);
  code.Op(101).F32(SampleInstallBuilder::kLineSeconds).Call(kSayLine, 3);
}

// The player's "scene_status" becomes `status` (2: in a scene).
void SetPlayerSceneStatus(ScriptAssembler& code, std::int32_t status) {
  code.Op(101).I32(status).Op(108).VarRef(SampleInstallBuilder::kPlayer, "scene_status");
}

// The chapter's event manager: while the player's interaction with the
// crate waits, the action given is noted and the interaction taken; a talk
// runs the conversation. Each turn ends in a restart, which gives the rest
// of the turn away.
std::vector<unsigned char> ConversationScript() {
  ScriptAssembler code;
  code.Op(106).String("player").Op(106).String(SampleInstallBuilder::kHotSpot).Call(kIsInteracting, 2);
  code.Op(107).Branch(137, "end");
  for (const std::int32_t action : SampleInstallBuilder::kHotSpotActions) {
    const std::string next = "not" + std::to_string(action);
    code.Op(101).I32(action).Call(kIsAction, 1).Op(107).Branch(137, next);
    code.Op(106).String("global").Op(106).String(SampleInstallBuilder::kHotSpotActionVariable);
    code.Op(101).F32(static_cast<float>(action)).Call(kSetIntegerVariable, 3).Label(next);
  }
  code.Op(106).String("player").Op(106).String(SampleInstallBuilder::kHotSpot).Call(kTakeInteraction, 2);
  code.Op(103).VarRef("global", SampleInstallBuilder::kHotSpotActionVariable).Op(101).I32(kTalk).Op(115);
  code.Branch(137, "end");
  // The conversation: the player in the scene, the greeting, the choices
  // once it is over, and the chosen one's answer.
  SetPlayerSceneStatus(code, 2);
  code.Op(101).I32(1).Call(kForceSubtitles, 1);
  Say(code, SampleInstallBuilder::kGreeting);
  for (const char* choice : SampleInstallBuilder::kSpeechChoices)
    code.Op(106).String(choice).Call(kSpeechMenuAddOption, 1);
  code.Call(kSpeechMenuRun, 0, true);
  code.Op(106).String(SampleInstallBuilder::kSpeechChoices[0]).Call(kSpeechMenuIsChosen, 1);
  code.Op(107).Branch(137, "second");
  Say(code, SampleInstallBuilder::kWeatherAnswer);
  code.Branch(140, "answered");
  code.Label("second");
  Say(code, SampleInstallBuilder::kTimeAnswer);
  code.Label("answered");
  code.Call(kSpeechMenuClose, 0);
  SetPlayerSceneStatus(code, 0);
  code.Op(106).String(SampleInstallBuilder::kMusicTrack).Op(101).F32(SampleInstallBuilder::kMusicFadeOut);
  code.Call(kCueStop, 2);
  code.Label("end").Op(142);
  return code.Finish();
}

}  // namespace

std::string SampleInstallBuilder::VoiceFile(const SpokenLine& line) {
  return "data/streams/ENGLISH/" + std::to_string(line.number) + line.voiceExtension;
}

std::string SampleInstallBuilder::LipSyncFile(const SpokenLine& line) {
  return "data/lipsync/ENGLISH/" + std::to_string(line.number) + ".JOVLIP";
}

SampleInstallBuilder& SampleInstallBuilder::AddConversation() {
  if (!m_hotSpot) AddHotSpot();
  m_conversation = true;
  // The speaker: a character beside the crate, with its subtitles' colour.
  PlacedObject speaker;
  speaker.name = kSpeaker;
  speaker.model = kSpeaker;
  speaker.x = kSpeakerAt[0];
  speaker.z = kSpeakerAt[2];
  speaker.interactable = false;
  speaker.type = kSpeakerType;
  speaker.variables =
      "\tI[4]:\tsubtitle_colour\r\n\t\t[0] = " + std::to_string((kSpeakerColour >> 16) & 0xFFu) +
      "\r\n\t\t[1] = " + std::to_string((kSpeakerColour >> 8) & 0xFFu) +
      "\r\n\t\t[2] = " + std::to_string(kSpeakerColour & 0xFFu) +
      "\r\n\t\t[3] = 255\r\n\tI:\tscene_status = 0\r\n";
  m_placed.push_back(speaker);
  AddSectionLogic();
  AddSet();
  // The set's models again: the crate keeps its collision.
  MakeTheCratePickable();
  AddPackage(ObjectModelPath(kSpeaker), SpeakerModel());

  // The lines, their voices and their lip sync.
  for (const SpokenLine& line : {kGreeting, kWeatherAnswer, kTimeAnswer}) {
    AddGlobalText(line.number, line.text);
    const std::vector<std::int16_t> voice = VoiceTone(line.voiceHertz, kVoiceSeconds);
    AddDataFile(VoiceFile(line), std::string(line.voiceExtension) == ".mp3"
                                     ? MakeMp3(voice, kVoiceRate, 1)
                                     : WaveWriter::Pcm16File(kVoiceRate, 1, voice));
    AddDataFile(LipSyncFile(line),
                LipSyncWriter(ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS).PatternKeys(kLipSyncKeys).Bytes());
  }
  // The choices: their display texts and their icons, which the menu
  // loads from the script icons' folder and the strip finds by name.
  for (std::size_t i = 0; i < std::size(kSpeechChoices); ++i) {
    const std::u16string text = i == 0 ? u"Rain" : u"Time";
    AddGlobalText(kSpeechChoiceTexts[i], text);
    AddIconText(kSpeechChoices[i], kSpeechChoiceTexts[i]);
    DataPackageBuilder icon;
    icon.Add(TextureChunk(std::string("Tex|") + kSpeechChoices[i], std::nullopt,
                          TextureImage(16, 16, 1, 1, 16 * 16 * 4)));
    AddPackage(std::string("data/global/ui/script_icons/") + kSpeechChoices[i], icon.Build());
  }
  AddGui();
  SetChapterScript(ConversationScript());
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::AddMusic() {
  m_musicCatalogue = BlockText("music", std::string("\tS[1]:\tmusic_tags\r\n\t\t[0] = \"") + kMusicTrack +
                                            "\"\r\n\tS[1]:\tmusic_filenames\r\n\t\t[0] = \"" + kMusicFile +
                                            "\"\r\n\tI[1]:\tmusic_num_layers\r\n\t\t[0] = 1\r\n");
  AddDataFile("./data/global/logic/music_definitions.txt", m_musicCatalogue);
  AddDataFile(std::string(kMusicFile) + ".wav",
              WaveWriter::Pcm16File(kVoiceRate, 1, VoiceTone(kMusicHertz, 2.0)));
  // The player's script starts the track, looping, as music (type 1) that
  // fades in, at full gain.
  ScriptAssembler code;
  code.Call(kReadyForChange, 0);
  code.Op(106).String(kMusicTrack).Op(101).I32(1).Op(101).I32(1).Op(101).F32(kMusicFadeIn).Op(101).F32(0.0f);
  code.Call(kCuePlay, 5).Call(kWaitForEvent, 0);
  const std::vector<unsigned char> bytes = code.Finish();
  m_typeScripts[ZOR_LOBTYPE_PLAYER] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  WriteTypeScripts();
  return *this;
}

void SampleInstallBuilder::AddSpeechMenuLayer(ScreenFileWriter& screen) const {
  screen.OpenLayer("TALK_Root_Layer").Leaf("LayerVisible", "0");
  if (m_conversation) {
    // The strip of choices: a click on one chooses it, a hover highlights
    // it.
    screen.OpenControl(kSpeechMenuControl, "JOVLinearMenu", kSpeechMenuRect[0], kSpeechMenuRect[1],
                       kSpeechMenuRect[2], kSpeechMenuRect[3]);
    screen.Open("Slots")
        .Link("OnLeftSelect", "TALK.LeftSelect")
        .Link("OnRightSelect", "TALK.RightSelect")
        .Link("OnHighlight", "TALK.Highlight");
    screen.Close().Close();
  }
  screen.Close();
}

void SampleInstallBuilder::AddSpeechMenuEvents(ScreenFileWriter& screen) {
  screen.Open("Event").Leaf("SignalOwner", "TALK").Leaf("SignalName", "ItemsMessage");
  screen.Leaf("SlotOwner", kSpeechMenuControl).Leaf("SlotName", "OnMessage").Close();
}

void SampleInstallBuilder::AddIconText(const std::string& name, std::int32_t number) {
  m_iconTexts[name] = number;
  std::string values;
  for (const auto& [icon, text] : m_iconTexts)
    values += "\tI:\t" + icon + " = " + std::to_string(text) + "\r\n";
  AddDataFile("./data/global/logic/text_lookup.txt", BlockText("icon_text", values));
}
