#pragma once
// An audio camera listener that records its updates.

#include <vector>

#include "engine/audio/QyAudioCameraListener.h"
#include "engine/audio/QyAudioManager.h"

/// Records the camera of each `Update`; `destroyed`, when set, is raised
/// when the record is deleted.
class RecordingAudioCameraListener : public QyAudioCameraListener {
 public:
  explicit RecordingAudioCameraListener(bool* destroyed = nullptr) : m_pDestroyed(destroyed) {}
  ~RecordingAudioCameraListener() override {
    if (m_pDestroyed) *m_pDestroyed = true;
  }
  void Update() override {
    updates.push_back(GetCamera());
    QyAudioCameraListener::Update();
  }
  std::vector<QySgCameraNode*> updates;

 private:
  bool* m_pDestroyed;
};

/// An audio manager whose `CreateListener` hands out recording listeners
/// (the last one made stays readable).
class RecordingAudioManager : public QyAudioManager {
 public:
  QyAudioCameraListener* CreateListener() override {
    last = new RecordingAudioCameraListener(&lastDestroyed);
    lastDestroyed = false;
    return last;
  }
  RecordingAudioCameraListener* last = nullptr;
  bool lastDestroyed = false;
};
