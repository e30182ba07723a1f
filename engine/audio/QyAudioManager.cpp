/*
 * Connects the audio manager to the platform's sound output and fills audio definitions from WAV
 * headers. Init gets the device, unless one was set, and a voice for movie sound; Shutdown gives
 * back just what Init took. Without a device the manager clears its enabled flag and hands out no
 * listener or voice.
 */
#include "engine/audio/QyAudioManager.h"

#include "engine/audio/QyAudioCameraListener.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QyWaveFileReader.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyFileManager.h"
#include "platform/Platform.h"
#include "platform/SoundOutput.h"

QyAudioManager::QyAudioManager() = default;

QyAudioManager::~QyAudioManager() = default;

int QyAudioManager::Init() {
  QyAudioManagerBase::Init();
  if (!m_pDevice) {
    if (platform::Platform* current = platform::CurrentPlatformOrNull()) {
      m_pDevice = platform::SoundOutputOf(
          *current, m_bOpensAudioDevice ? platform::SoundSink::Device : platform::SoundSink::Null);
      // Recorded only when the device comes from the platform. For a device set beforehand it
      // stays null, and Shutdown releases nothing.
      m_pOwnPlatform = current;
    }
  }
  CreateReverb();
  if (!m_pDevice) {
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  } else if (!m_pMovieSound) {
    // A movie output set before Init is kept.
    m_pOwnMovieSound = m_pDevice->CreateQueuedVoice();
    m_pMovieSound = m_pOwnMovieSound.get();
  }
  return 1;
}

void QyAudioManager::Shutdown() {
  // The base stops the nodes first, while their device still exists; the movie voice also goes
  // before the device.
  QyAudioManagerBase::Shutdown();
  if (m_pMovieSound == m_pOwnMovieSound.get()) m_pMovieSound = nullptr;
  m_pOwnMovieSound.reset();
  m_pDevice = nullptr;
  if (m_pOwnPlatform) platform::ReleaseSoundOutput(*m_pOwnPlatform);
  m_pOwnPlatform = nullptr;
}

void QyAudioManager::CreateReverb() {
  if (!m_pDevice) return;
  m_pDevice->SetReverbPreset(0);
  m_pDevice->SetReverbPreset(28);
}

QyAudioCameraListener* QyAudioManager::CreateListener() {
  if (!m_pDevice) return nullptr;
  return new QyAudioCameraListener(&m_pDevice->Listener());
}

std::unique_ptr<platform::MovieSoundOutput> QyAudioManager::CreateMovieSoundOutput() {
  return m_pDevice ? m_pDevice->CreateQueuedVoice() : nullptr;
}

int QyAudioManager::PrepareDefinition(QyDefAudioNode* definition) {
  QyFileManager* files = QyFileManager::Find();
  if (!definition || !files) return 0;
  // A loose file's header is read from its disk path; a file held only in a
  // pack is read through the packs, so that its rate and length are known
  // too (else a 22.05 kHz sound would play at the default rate).
  QyWaveFileReader reader;
  std::int32_t opened = QY_WAVE_E_FAIL;
  const QyString path = files->GetExistingPath(definition->GetAudioFilename());
  if (!path.IsEmpty()) {
    opened = reader.Open(path.GetText());
  } else {
    opened = reader.OpenFile(std::unique_ptr<QyFile>(files->OpenFile(definition->GetAudioFilename(), false)));
  }
  const platform::SoundFormat* format = reader.GetFormat();
  // The format decides, not the result of opening: a file refused for its sample width still has
  // one and fills the definition, though the answer is then 0.
  if (!format) return 0;
  std::unique_ptr<QyFile> file(files->OpenFile(definition->GetAudioFilename(), true));
  if (!file) return 0;
  const std::uint32_t size = file->GetSize();
  file.reset();
  definition->m_fPitch = static_cast<float>(format->samplesPerSec);
  // Only the remainder is stored: 2 stays 2, 8 becomes 0.
  definition->SetChannels(format->channels % 8u);
  definition->SetSize(size);
  // The size is that of the whole file, headers included. At 44100 bytes a second, 88200 bytes
  // give 2 seconds; a rate of 0 gives -1 instead of a division by zero.
  definition->m_fDuration =
      format->avgBytesPerSec == 0
          ? -1.0f
          : static_cast<float>(size) / (static_cast<float>(format->avgBytesPerSec) * 1.0f);
  return opened == QY_WAVE_OK ? 1 : 0;
}
