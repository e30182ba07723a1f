/*
 * Opens engine-backed streams and stores a listener's pose once AttachListener has made the object
 * for it. Until then the listener setters drop their values and the getters answer with zero or
 * the identity. SetListenerTransform splits a matrix among the three single setters, and
 * GetListenerTransform rebuilds one from what they stored. Requests for sounds and effects get
 * null, so callers must test for it.
 */
#include "xq/audio/XQAudioManagerQy.h"

#include <string>

#include "xq/audio/XQAudioEffect.h"
#include "xq/audio/XQAudioObject.h"
#include "xq/audio/XQAudioStreamQy.h"
#include "xq/maths/XQMatrix4.h"

XQAudioManagerQy::XQAudioManagerQy() = default;
XQAudioManagerQy::~XQAudioManagerQy() = default;

void XQAudioManagerQy::SetListenerPosition(const XQVector3& position) {
  if (m_listener) m_listener->position = position;
}

void XQAudioManagerQy::GetListenerPosition(XQVector3& position) {
  position = m_listener ? m_listener->position : XQVector3(0.0f, 0.0f, 0.0f);
}

void XQAudioManagerQy::SetListenerUp(const XQVector3& up) {
  if (m_listener) m_listener->up = up;
}

void XQAudioManagerQy::SetListenerForward(const XQVector3& forward) {
  if (m_listener) m_listener->forward = forward;
}

void XQAudioManagerQy::SetListenerTransform(const XQMatrix4& transform) {
  SetListenerPosition(transform.pos);
  SetListenerUp(transform.up);
  SetListenerForward(transform.at);
}

void XQAudioManagerQy::GetListenerTransform(XQMatrix4& transform) {
  // Fills the parts not assigned below, such as posw, and is the whole answer without a listener.
  transform.SetIdentity();
  if (!m_listener) return;
  transform.up = m_listener->up;
  transform.at = m_listener->forward;
  // The order matters: up (0, 1, 0) with forward (0, 0, 1) gives right (1, 0, 0), and swapping
  // them would negate it.
  m_listener->up.Cross(m_listener->forward, transform.right);
  transform.pos = m_listener->position;
}

std::unique_ptr<XQAudioStream> XQAudioManagerQy::CreateStream(const char* fileName, std::int32_t a,
                                                              std::int32_t b, std::int32_t c, float gain,
                                                              float /*unused*/, std::int32_t layers,
                                                              std::int32_t category) {
  std::string path = GetStreamDirectory();
  if (fileName) path += fileName;
  // Leaves room for the terminator: at most 1023 characters remain.
  if (path.size() > kMaxStreamPath - 1) path.resize(kMaxStreamPath - 1);
  auto stream = std::make_unique<XQAudioStreamQy>();
  stream->Open(path.c_str(), a, b, c, layers, category);
  // Layer -1 means every layer.
  stream->SetGain(gain, -1);
  return stream;
}

std::unique_ptr<XQAudioObject> XQAudioManagerQy::CreateSound(const char* /*name*/, std::int32_t /*mode*/) {
  return nullptr;
}

std::unique_ptr<XQAudioEffect> XQAudioManagerQy::CreateEffect(const char* /*name*/, std::int32_t /*mode*/) {
  return nullptr;
}

void XQAudioManagerQy::SetSpeakerConfiguration(std::int32_t /*configuration*/) {}

void XQAudioManagerQy::AttachListener() {
  // A second call keeps the listener and its pose.
  if (!m_listener) m_listener = std::make_unique<Listener>();
}
