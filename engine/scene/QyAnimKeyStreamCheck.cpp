/*
 * Builds one bone's matrix from its first ten key streams. Each stream has its type and keys
 * checked before one key's value is taken from it; the ten values then fill a channel state, whose
 * ToMatrix gives the result. A failed check goes through Refuse and ends the call.
 */
#include "engine/scene/QyAnimKeyStreamCheck.h"

#include "engine/common/QyFatal.h"
#include "engine/common/QyMatrix44.h"
#include "engine/scene/QyAnimChannelState.h"

namespace {

// Entry s is the text for stream s, so the order has to follow QY_ANIM_KEY_STREAM_TYPES.
constexpr const char* kTypeChecks[10] = {
    "stream->m_pKeyStream[0].m_usType==QyDefKeyStream::KeyType_Rotation_Quaternion_X",
    "stream->m_pKeyStream[1].m_usType==QyDefKeyStream::KeyType_Rotation_Quaternion_Y",
    "stream->m_pKeyStream[2].m_usType==QyDefKeyStream::KeyType_Rotation_Quaternion_Z",
    "stream->m_pKeyStream[3].m_usType==QyDefKeyStream::KeyType_Rotation_Quaternion_W",
    "stream->m_pKeyStream[4].m_usType==QyDefKeyStream::KeyType_Scale_X",
    "stream->m_pKeyStream[5].m_usType==QyDefKeyStream::KeyType_Scale_Y",
    "stream->m_pKeyStream[6].m_usType==QyDefKeyStream::KeyType_Scale_Z",
    "stream->m_pKeyStream[7].m_usType==QyDefKeyStream::KeyType_Translate_X",
    "stream->m_pKeyStream[8].m_usType==QyDefKeyStream::KeyType_Translate_Y",
    "stream->m_pKeyStream[9].m_usType==QyDefKeyStream::KeyType_Translate_Z",
};

// The installed reporter may return, so callers leave the function themselves right after this
// call.
void Refuse(const char* check) {
  QyReportFatalF(__FILE__, __LINE__, "Assert failure: (%s)", check);
}

}  // namespace

void QyAnimKeyStreamCheck(const QyAnimKeyStreamSource* animation, std::int32_t bone, bool final,
                          QyMatrix44& out) {
  // Set before the checks, so that each early return below leaves the identity.
  out.SetIdentity();
  if (!animation) return;
  if (bone < 0 || static_cast<std::uint32_t>(bone) >= animation->GetBoneCount()) {
    Refuse("bone<animation->GetBoneCount()");
    return;
  }
  const auto index = static_cast<std::uint32_t>(bone);
  if (animation->GetStreamCount(index) < 10) {
    Refuse("stream->m_iNumKeyStreams>=10");
    return;
  }
  float values[10];
  for (std::uint32_t s = 0; s < 10; ++s) {
    if (animation->GetStreamType(index, s) != QY_ANIM_KEY_STREAM_TYPES[s]) {
      Refuse(kTypeChecks[s]);
      return;
    }
    std::uint32_t count = 0;
    const QyAnimKeyStreamSource::Key* keys = animation->GetStreamKeys(index, s, count);
    if (!keys || count == 0) {
      Refuse("stream->m_pKeyStream[i].m_iNumKeys>0");
      return;
    }
    std::uint32_t key = 0;
    // The count is at least 1 here, so count - 1 cannot wrap. With key times 0, 1, 0 the search
    // starts at key 2 and stops at key 1; with all times 0 it ends at key 0.
    if (final) {
      key = count - 1;
      while (key > 0 && keys[key].m_fTime == 0.0f) --key;
    }
    values[s] = keys[key].m_fValue;
  }
  QyAnimChannelState state;
  state.m_qRotation = QyQuaternion(values[0], values[1], values[2], values[3]);
  state.m_afScale[0] = values[4];
  state.m_afScale[1] = values[5];
  state.m_afScale[2] = values[6];
  // Values are indexed by stream, not by component: stream 7 drives component 8, as word 7 of the
  // state holds the flags.
  state.m_afTranslation[0] = values[7];
  state.m_afTranslation[1] = values[8];
  state.m_afTranslation[2] = values[9];
  out = state.ToMatrix();
}
