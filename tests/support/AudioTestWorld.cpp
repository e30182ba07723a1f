/*
 * Runs the audio manager against a sink that advances only when a test renders, inside a temporary
 * working folder. Definitions and instances are kept in one list, so the raw pointers handed out
 * stay valid until the world ends.
 */
#include "tests/support/AudioTestWorld.h"

#include <cmath>
#include <fstream>

AudioTestWorld::AudioTestWorld(bool worker) {
  previous = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  QyAudioManagerBase::ComputeStreamBufferFactors();
  audio.SetDevice(&sink);
  audio.SetSingleThreaded(worker ? 0 : 1);
  audio.Init();
}

AudioTestWorld::~AudioTestWorld() {
  // The manager stops before its nodes go, and the working folder is restored before the temporary
  // one is destroyed as a member.
  audio.Shutdown();
  for (QyNodePtr& node : nodes) {
    if (node) node->Detach();
  }
  nodes.clear();
  std::filesystem::current_path(previous);
}

void AudioTestWorld::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(temp.File(name), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

QyDefAudioNode* AudioTestWorld::Define(const std::string& file, std::uint32_t flags) {
  QyNodePtr made = audio.CreateAudioDefinition();
  auto* definition = static_cast<QyDefAudioNode*>(made.Get());
  definition->SetAudioFilename(file.c_str());
  definition->SetFlags(definition->GetFlags() | flags);
  nodes.push_back(made);
  return definition;
}

QySgAudioNode* AudioTestWorld::Instance(QyDefAudioNode* definition) {
  QyNodePtr made;
  definition->CreateInstance(made, 0, "sound", nullptr);
  nodes.push_back(made);
  return static_cast<QySgAudioNode*>(made.Get());
}

void AudioTestWorld::Frame() {
  audio.Update();
  audio.PostUpdate();
}

void AudioTestWorld::Play(double seconds) {
  // Rounds to whole steps: 0.25 seconds gives 25 steps of 441 frames, 11025 in all.
  const auto steps = static_cast<int>(std::lround(seconds * 100.0));
  audio.SetAudioDeltaTime(0.01f);
  for (int i = 0; i < steps; ++i) {
    sink.Render(441);
    audio.ServiceActiveNodes();
  }
}
