/*
 * Keeps the playing audio nodes serviced, on a worker thread or, when single-threaded, from
 * PostUpdate. A started node waits in m_StartedList until PostUpdate starts its voice and
 * registers it in m_ActiveList, which is what the servicing walks. Nodes to be removed wait in
 * m_RemovalList until the next Update stops them. The lists hold a reference to each node. Changes
 * to the active list need the worker parked or joined, because it reads that list without a lock.
 */
#include "engine/audio/QyAudioManagerBase.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/audio/QyAudioAttributes.h"
#include "engine/audio/QyAudioHandleBase.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QyDefDirectorNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/audio/QySgDirectorNode.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyThreadManager.h"
#include "engine/core/QyThreadWorkerProcessor.h"
#include "engine/overlay/QyROSManager.h"

QyAudioManagerBase* QyAudioManagerBase::ms_pInstance = nullptr;
float QyAudioManagerBase::ms_fHalfStreamBufferFactor = 0.0f;

namespace {

// Indexed by category number. The names also serve as attribute names in RegisterAttributes, so
// changing one changes the attribute.
constexpr const char* kCategoryNames[QY_AUDIO_CATEGORY_COUNT] = {
    "DEFAULT", "MUSIC", "SFX",   "SPEECH", "AMBIENCE", "UI",    "USER0", "USER1",
    "USER2",   "USER3", "USER4", "USER6",  "USER7",    "USER8", "USER9"};

// The worker's pause between passes.
void YieldSleep(int milliseconds) {
  std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  std::this_thread::yield();
}

}  // namespace

const char* QyAudioCategoryName(std::uint32_t category) {
  return category < QY_AUDIO_CATEGORY_COUNT ? kCategoryNames[category] : kCategoryNames[0];
}

// Converts a linear gain to hundredths of a decibel. A gain of 1 gives 0 and 0.5 gives 2000 *
// log10(0.5), truncated to -602; the sign of the gain is ignored.
std::int32_t QyAudioGainToMillibels(float gain) {
  const float magnitude = std::fabs(gain);
  // Zero has no finite logarithm, and NaN fails the comparison too; both become the lowest volume.
  if (!(magnitude > 0.0f)) return -10000;
  const float millibels = 2000.0f * std::log10(magnitude);
  if (millibels <= -10000.0f) return -10000;
  // Keeps the conversion to a 32-bit integer within range.
  if (millibels >= 2.0e9f) return 2000000000;
  return static_cast<std::int32_t>(millibels);
}

// The size is the attenuation of the quieter side and the sign tells the direction: 0.5 gives 602,
// -0.5 gives -602, 0 gives 0. At 1 and beyond nothing remains, which gives the full 10000.
std::int32_t QyAudioPanToMillibels(float pan) {
  const float remaining = 1.0f - std::fabs(pan);
  std::int32_t attenuation = -10000;
  if (remaining > 0.0f) {
    const float millibels = 2000.0f * std::log10(remaining);
    attenuation = millibels <= -10000.0f ? -10000 : static_cast<std::int32_t>(millibels);
  }
  return pan < 0.0f ? attenuation : -attenuation;
}

// --- Node list -------------------------------------------------------------------

std::int32_t QyAudioNodeList::Add(QySgAudioNode* node) {
  // The vector's size is the capacity and m_uiCount the number of nodes in use. The capacity grows
  // 0, 4, 6, 9; growing moves the storage, so nobody may be reading the list meanwhile.
  const std::uint32_t count = GetCount();
  if (count == m_Items.size()) {
    const std::size_t capacity = m_Items.size();
    m_Items.resize(capacity == 0 ? 4 : capacity + capacity / 2, nullptr);
  }
  node->AddRef();
  m_Items[count] = node;
  // The count is raised last, when the slot already holds its node.
  m_uiCount.store(count + 1);
  return static_cast<std::int32_t>(count);
}

// Fills the gap with the last node, so the order is not kept: removing index 0 from A, B, C leaves
// C, B. The list's reference passes to the caller, who must release it.
QySgAudioNode* QyAudioNodeList::RemoveAt(std::uint32_t index) {
  const std::uint32_t count = GetCount();
  if (index >= count) return nullptr;
  QySgAudioNode* removed = m_Items[index];
  m_Items[index] = m_Items[count - 1];
  m_Items[count - 1] = nullptr;
  m_uiCount.store(count - 1);
  return removed;
}

void QyAudioNodeList::Clear() {
  for (QySgAudioNode* node : Take()) node->Release();
}

// Empties the list but keeps its capacity. The references move with the pointers, so the caller
// must release each node.
std::vector<QySgAudioNode*> QyAudioNodeList::Take() {
  const std::uint32_t count = GetCount();
  std::vector<QySgAudioNode*> items(m_Items.begin(), m_Items.begin() + count);
  std::fill(m_Items.begin(), m_Items.end(), nullptr);
  m_uiCount.store(0);
  return items;
}

// --- Manager ---------------------------------------------------------------------

QyAudioManagerBase::QyAudioManagerBase() {
  SetPriority(QY_AUDIO_MANAGER_PRIORITY);
  // The first manager built stays the one recorded; a later one doesn't replace it.
  if (!ms_pInstance) ms_pInstance = this;
  SetName("QyAudioManager");
  StaticClassDesc()->SetClassFlag(8);
  for (std::atomic<float>& volume : m_afCategoryVolume) volume.store(1.0f);
}

QyAudioManagerBase::~QyAudioManagerBase() {
  // The worker must have ended before the lists it reads are emptied.
  m_Thread.Stop();
  m_ActiveList.Clear();
  m_StartedList.Clear();
  m_RemovalList.Clear();
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyAudioManagerBase, QyManagerBase, "QAUM", 344)

void QyAudioManagerBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyManagerBase::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons(QY_AUDIO_NODE_ICON, QY_AUDIO_NODE_ICON);
  if (menu) {
    menu->SetTitle("Audio Menu");
    menu->AddItem(QyEditorMenuItemDesc{"Add Director Node", true, 1, 1, QyMakeTag("QDID"), nullptr});
    menu->AddItem(QyEditorMenuItemDesc{"Add Audio Node", true, 1, 1, QyMakeTag("QAUD"), nullptr});
  }
  if (!attributes) return;
  attributes->AddHeading("Test Volumes ( Not Saved )");
  attributes->AddValue("MasterVolume", QY_DATATYPE_F32, reinterpret_cast<float*>(&m_fMasterVolume));
  attributes->AddValue("m_bDSoundLocDeferOn", QY_DATATYPE_U32, &m_bDSoundLocDeferOn);
  attributes->AddValue("m_bDSoundLocForceSoftwareOn", QY_DATATYPE_U32, &m_bDSoundLocForceSoftwareOn);
  attributes->AddValue("m_bDisableAudio", QY_DATATYPE_U32, &m_bDisableAudio);
  for (std::uint32_t i = 0; i < QY_AUDIO_CATEGORY_COUNT; ++i) {
    attributes->AddValue(kCategoryNames[i], QY_DATATYPE_F32,
                         reinterpret_cast<float*>(&m_afCategoryVolume[i]));
  }
}

int QyAudioManagerBase::Init() {
  SetName("QyAudioManager");
  SetClassIdentity(QyAudioManagerBase::StaticClassDesc()->GetClassId());
  // The registration, which runs after the constructor, resets the word.
  StaticClassDesc()->SetClassFlag(8);
  m_fMasterVolume.store(1.0f);
  for (std::atomic<float>& volume : m_afCategoryVolume) volume.store(1.0f);
  // A repeated Init keeps the thread it has.
  if (!m_uiSingleThreaded && !m_Thread.HasThread()) {
    // The run flag must be set before the thread starts, since ProcessJob leaves its loop as soon
    // as the flag isn't 1.
    m_Thread.SetRunFlag(1);
    m_Thread.SetStoppedFlag(0);
    m_Thread.SetRequestedState(0);
    m_Thread.SetReportedState(0);
    m_Thread.SetJob(this, 0);
    // Threads are started by the thread manager; without one the manager
    // runs single-threaded.
    QyThreadManager* threads = QyThreadManager::Find();
    if (!threads || !threads->StartObjectThread(&m_Thread, 0)) m_uiSingleThreaded = 1;
  }
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefAudioNode::StaticClassDesc());
  classes.Add(QySgAudioNode::StaticClassDesc());
  classes.Add(QyDefDirectorNode::StaticClassDesc());
  classes.Add(QySgDirectorNode::StaticClassDesc());
  classes.Add(QyAudioManagerBase::StaticClassDesc());
  return 1;
}

bool QyAudioManagerBase::IsAudioEnabled() const {
  return (GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
}

float QyAudioManagerBase::GetCategoryVolume(std::uint32_t category) const {
  // An unknown category reads as category 0, whereas SetCategoryVolume ignores it.
  return m_afCategoryVolume[category < QY_AUDIO_CATEGORY_COUNT ? category : 0].load();
}

void QyAudioManagerBase::SetCategoryVolume(std::uint32_t category, float volume) {
  if (category < QY_AUDIO_CATEGORY_COUNT) m_afCategoryVolume[category].store(volume);
}

void QyAudioManagerBase::GetListenerPosition(float* xyz) const {
  for (int i = 0; i < 3; ++i) xyz[i] = m_afListenerPosition[i].load();
}

// The coordinates are stored one by one, so a reader on another thread can't count on all three
// belonging to the same call.
void QyAudioManagerBase::SetListenerPosition(float x, float y, float z) {
  m_afListenerPosition[0].store(x);
  m_afListenerPosition[1].store(y);
  m_afListenerPosition[2].store(z);
}

// The returned pointer holds a reference of its own. The counter makes the names AudioDef0,
// AudioDef1 and so on.
QyNodePtr QyAudioManagerBase::CreateAudioDefinition() {
  QyNodePtr made(new QyDefAudioNode);
  auto* definition = static_cast<QyDefAudioNode*>(made.Get());
  char name[32];
  std::snprintf(name, sizeof name, "AudioDef%u", m_uiDefinitionCounter++);
  definition->SetName(name);
  AddDefNode(definition);
  return made;
}

// --- Worker ----------------------------------------------------------------------

void QyAudioManagerBase::ParkWorker() {
  // Without a running worker there is nobody to wait for, and the depth stays unchanged.
  if (m_uiSingleThreaded || !m_Thread.HasThread() || m_Thread.GetStoppedFlag()) return;
  // Calls may nest: only the step from 0 to 1 waits for the worker, and only the matching last
  // ReleaseWorker lets it go on.
  if (m_uiParkDepth++ == 0) QyThreadWorkerProcessor::SetStateAndWait(m_Thread, 1);
}

void QyAudioManagerBase::ReleaseWorker() {
  // A depth of 0 means that ParkWorker had nothing to park, so the pair does nothing.
  if (m_uiSingleThreaded || m_uiParkDepth == 0) return;
  if (--m_uiParkDepth == 0) {
    m_Thread.SetRequestedState(0);
  }
}

void QyAudioManagerBase::UpdateAudioTime() {
  // The last time is left as it was, so the first delta after the window returns spans the whole
  // minimised period.
  if (QyApp::GetMinimised()) return;
  QyClockManager* clock = QyClockManager::Find();
  const float now = clock ? clock->GetTime() : 0.0f;
  // The first call only records the time. From 10.0 to 10.5 the delta is then 0.5.
  if (m_fLastAudioTime != 0.0f) m_fAudioDeltaTime.store(now - m_fLastAudioTime);
  m_fLastAudioTime = now;
}

void QyAudioManagerBase::ServiceActiveNodes() {
  // The count is read again at each turn, in case servicing a node changes the list.
  for (std::uint32_t i = 0; i < m_ActiveList.GetCount(); ++i) {
    QySgAudioNode* node = m_ActiveList.Get(i);
    if (node && !node->GetPlayState().Has(QY_AUDIOSTATEFLAG_PAUSED)) node->Service();
  }
}

void QyAudioManagerBase::ProcessJob(std::uint32_t /*argument*/) {
  while (m_Thread.GetRunFlag() == 1) {
    UpdateAudioTime();
    // A request is answered here, between passes, so a parked worker is never in the middle of a
    // node. Reporting state 1 confirms the parking, and the inner loop lasts until state 0 is
    // requested. That loop doesn't look at the run flag, so a parked worker has to be released
    // before it can end.
    if (m_Thread.GetRequestedState() != m_Thread.GetReportedState()) {
      m_Thread.SetReportedState(m_Thread.GetRequestedState());
      while (m_Thread.GetReportedState() != 0) {
        if (m_Thread.GetRequestedState() != m_Thread.GetReportedState()) {
          m_Thread.SetReportedState(m_Thread.GetRequestedState());
        }
        YieldSleep(1);
      }
    }
    const bool minimised = QyApp::GetMinimised() != 0;
    if (!minimised) ServiceActiveNodes();
    // While minimised there is nothing to service, so the worker wakes less often.
    YieldSleep(minimised ? 11 : 1);
  }
  // Tells ParkWorker that no worker is left to answer.
  m_Thread.SetStoppedFlag(1);
}

// --- Lists -----------------------------------------------------------------------

std::int32_t QyAudioManagerBase::RegisterActiveNode(QySgAudioNode* node) {
  const std::lock_guard<std::mutex> hold(m_RegistrationMutex);
  ParkWorker();
  const std::int32_t index = m_ActiveList.Add(node);
  // The node remembers its slot, which is the index that UnregisterActiveNode expects back.
  node->SetActiveIndex(index);
  ReleaseWorker();
  return index;
}

void QyAudioManagerBase::UnregisterActiveNode(std::int32_t index) {
  QySgAudioNode* removed = nullptr;
  {
    const std::lock_guard<std::mutex> hold(m_RegistrationMutex);
    ParkWorker();
    if (index >= 0) removed = m_ActiveList.RemoveAt(static_cast<std::uint32_t>(index));
    // The node moved into the gap must learn its new index, or its own removal would later take
    // out another node.
    if (QySgAudioNode* moved = index >= 0 ? m_ActiveList.Get(static_cast<std::uint32_t>(index)) : nullptr) {
      moved->SetActiveIndex(index);
    }
    if (removed) removed->SetActiveIndex(-1);
    ReleaseWorker();
  }
  // This may be the last reference. It is released after the lock and the parking end, so that a
  // destructor calling back into the manager doesn't meet the held mutex.
  if (removed) removed->Release();
}

// Takes no lock, so it must run on the thread that calls PostUpdate.
void QyAudioManagerBase::AddStartedNode(QySgAudioNode* node) {
  m_StartedList.Add(node);
}

void QyAudioManagerBase::AddRemovalNode(QySgAudioNode* node) {
  const std::lock_guard<std::mutex> hold(m_RemovalMutex);
  m_RemovalList.Add(node);
}

std::uint32_t QyAudioManagerBase::GetRemovalCount() {
  const std::lock_guard<std::mutex> hold(m_RemovalMutex);
  return m_RemovalList.GetCount();
}

void QyAudioManagerBase::StopRemovedNodes() {
  std::vector<QySgAudioNode*> removed;
  {
    const std::lock_guard<std::mutex> hold(m_RemovalMutex);
    // The nodes are taken out under the lock but stopped outside it, so a Stop that leads to
    // AddRemovalNode can't block on the same mutex.
    removed = m_RemovalList.Take();
  }
  for (QySgAudioNode* node : removed) {
    if (node->GetState() != QY_SGAN_INACTIVE) {
      node->Stop();
      node->SetState(QY_SGAN_INACTIVE);
    }
    node->Release();
  }
}

// --- Frame -----------------------------------------------------------------------

void QyAudioManagerBase::Update() {
  StopRemovedNodes();
  if (QyApp::GetMinimised()) {
    // The worker is kept out while the nodes are paused. This repeats at every Update as long as
    // the window stays minimised.
    ParkWorker();
    for (std::uint32_t i = 0; i < m_ActiveList.GetCount(); ++i) m_ActiveList.Get(i)->Pause();
    ReleaseWorker();
  }
}

void QyAudioManagerBase::ProcessStartedNodes() {
  // Taking the list first means that nodes added during these steps wait for the next call. The
  // passes are separate so that every voice is started before the first playback begins, which
  // keeps sounds started in one frame close together.
  std::vector<QySgAudioNode*> started = m_StartedList.Take();
  for (QySgAudioNode* node : started) {
    QyAudioPlayState& state = node->GetPlayState();
    // A skipped node keeps its flags; the later passes still see it.
    if (state.Has(QY_AUDIOSTATEFLAG_PAUSED) || !state.Has(QY_AUDIOSTATEFLAG_STARTPENDING)) continue;
    state.Clear(QY_AUDIOSTATEFLAG_STARTPENDING);
    bool failed = false;
    {
      const std::lock_guard<std::recursive_mutex> hold(node->GetLock());
      failed = node->GetVoice() && !node->GetVoice()->Start();
    }
    // Called after the node's lock is let go. Stopping can wait for the worker to park, and a
    // worker waiting for that same lock would never get there.
    if (failed) node->Stop();
  }
  for (QySgAudioNode* node : started) {
    const std::lock_guard<std::recursive_mutex> hold(node->GetLock());
    if (node->GetVoice() && node->GetPlayState().Has(QY_AUDIOSTATEFLAG_PLAYBACKPENDING)) {
      node->GetVoice()->StartPlayback();
    }
  }
  for (QySgAudioNode* node : started) {
    bool registering = false;
    {
      const std::lock_guard<std::recursive_mutex> hold(node->GetLock());
      if (node->GetVoice() && node->GetPlayState().Has(QY_AUDIOSTATEFLAG_PLAYBACKPENDING)) {
        node->GetPlayState().Clear(QY_AUDIOSTATEFLAG_PLAYBACKPENDING);
        // An index of -1 means not in the active list; a node already there must not be added
        // twice. The registering itself waits until the lock is released, because it parks the
        // worker.
        registering = node->GetActiveIndex() == -1;
      }
    }
    if (registering) RegisterActiveNode(node);
  }
  // Released last, as the passes above use plain pointers.
  for (QySgAudioNode* node : started) node->Release();
}

void QyAudioManagerBase::PostUpdate() {
  // Comes first, so that in single-threaded mode a node started now is also serviced in this
  // frame.
  ProcessStartedNodes();
  if (m_uiSingleThreaded) {
    UpdateAudioTime();
    if (!QyApp::GetMinimised()) ServiceActiveNodes();
  }
}

void QyAudioManagerBase::Shutdown() {
  // The worker is joined first: nothing then services the nodes this stops.
  m_Thread.Stop();
  StopRemovedNodes();
  while (m_ActiveList.GetCount() != 0) {
    // Holds a reference of its own, because Stop or UnregisterActiveNode may drop the list's while
    // the node is still in use here.
    QyNodePtr first(m_ActiveList.Get(0));
    auto* node = static_cast<QySgAudioNode*>(first.Get());
    node->Stop();
    // A node that answered by starting its fade-out stops at the next call.
    if (node->GetActiveIndex() != -1) node->Stop();
    // Each turn has to take its node off the list, or the loop would not end; this covers a node
    // that is still registered after both stops.
    if (node->GetActiveIndex() != -1) UnregisterActiveNode(node->GetActiveIndex());
  }
  m_StartedList.Clear();
  QyManagerBase::Shutdown();
}

void QyAudioManagerBase::DebugRender() {
  QyManagerBase::DebugRender();
  QyROSManager* overlay = QyROSManager::Find();
  if (!overlay || !(GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER)) return;
  constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
  char text[64];
  const auto category = [&](float y, const char* name, float volume) {
    std::snprintf(text, sizeof text, "Cat:%s", name);
    overlay->DrawText2D(kWhite, QyVector3(10.0f, y, 0.0f), 0, text, -1);
    std::snprintf(text, sizeof text, "Vol:%2.2f", static_cast<double>(volume));
    overlay->DrawText2D(kWhite, QyVector3(150.0f, y, 0.0f), 0, text, -1);
  };
  category(70.0f, "MASTER", GetMasterVolume());
  // The lines are 15 apart and each category is followed by its active nodes. With two nodes in
  // the first category at 100, they stand at 115 and 130 and the next category at 145.
  float y = 100.0f;
  for (std::uint32_t c = 0; c < QY_AUDIO_CATEGORY_COUNT; ++c) {
    category(y, QyAudioCategoryName(c), GetCategoryVolume(c));
    y += 15.0f;
    for (std::uint32_t i = 0; i < m_ActiveList.GetCount(); ++i) {
      QySgAudioNode* node = m_ActiveList.Get(i);
      if (!node || node->GetCategory() != c) continue;
      overlay->DrawText2D(kWhite, QyVector3(10.0f, y, 0.0f), 0, node->DebugStatusLine().c_str(), -1);
      y += 15.0f;
    }
  }
}
