/*
 * Wraps counted engine nodes as a framework animation: a data file, the project that may have
 * loaded it, and the animation stream definition found inside. Load resolves a name to the engine
 * file, searches its top-level trees for a stream, and builds the object even when something was
 * not found, so a result can fail IsValid. Duration and SampleChannel both depend on the stream
 * definition and fall back to 0 or false without it. SampleChannel reads the stream's tracks
 * directly and needs no animation instance.
 */
#include "xq/animation/XQAnimationQy.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/scene/QyAnimChannelState.h"
#include "engine/scene/QyAnimChannelStream.h"
#include "engine/scene/QyAnimTrack.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "xq/animation/XQAnimationInstanceQy.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

XQAnimationQy::XQAnimationQy(const char* name, QyNodePtr file, QyNodePtr project, QyNodePtr streamDefinition)
    : XQAnimation(name),
      m_file(std::move(file)),
      m_project(std::move(project)),
      m_streamDefinition(std::move(streamDefinition)) {}

// Detach runs while m_project still holds its reference; the members release theirs only after
// this body has ended.
XQAnimationQy::~XQAnimationQy() {
  // The events project leaves the project manager's list, which holds a
  // reference of its own: a project loaded again with each load of the
  // animation would otherwise stay for good. Animations made from one
  // tagged load share it: it leaves the list with the first of them and
  // lives on until the last lets it go.
  if (QyNodeBase* project = m_project.Get()) project->Detach();
}

XQAnimationQy::EngineFile XQAnimationQy::LoadEngineFile(const char* name) {
  EngineFile result;
  const std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  XQ_ASSERT(file);
  if (!file || !name) return result;
  file->SetPathAndName(name);
  std::string path = file->GetResolvedPath();
  // Only the last extension is cut: "x/walk.abc" becomes "x/walk", so the project is sought as
  // "x/walk.qvp" and the plain data file as "x/walk".
  const std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos) path.erase(dot);
  if (QyProjectManager* projects = QyProjectManager::Find()) {
    QyDefProjectNode* project = projects->LoadFile((path + ".qvp").c_str());
    if (project) {
      result.project.Reset(project);
      if (project->GetPackages().GetCount() > 0) result.file.Reset(project->GetPackages()[0]);
      // A loaded project ends the search even when it has no packages; the file then stays null
      // and the direct load below is not tried.
      return result;
    }
  }
  if (QyFileManager* files = QyFileManager::Find())
    result.file.Reset(files->LoadFile(path.c_str(), 0, QyNodePtr(), QyNodePtr(), nullptr));
  return result;
}

std::vector<QyDefNode*> XQAnimationQy::TopLevelDefinitions(QyNodeBase* file) {
  std::vector<QyDefNode*> roots;
  auto* package = dynamic_cast<QyDefFileNode*>(file);
  if (!package) return roots;
  const QyNodePtrArray& definitions = package->GetDefinitions();
  for (std::uint32_t i = 0; i < definitions.GetCount(); ++i) {
    auto* definition = static_cast<QyDefNode*>(definitions[i].Get());
    // Definitions with a parent are left out because a search from their root reaches them;
    // listing them too would visit the same nodes twice.
    if (definition && !definition->GetParent()) roots.push_back(definition);
  }
  return roots;
}

namespace {

// The first node of the tree at `root` (depth first) that `test` accepts.
template <typename Test>
QyDefNode* FindFirst(QyDefNode* root, Test test) {
  if (!root) return nullptr;
  if (test(root)) return root;
  for (QyDefNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
    if (QyDefNode* found = FindFirst(child, test)) return found;
  return nullptr;
}

}  // namespace

QyDefAnimStreamNode* XQAnimationQy::FindStreamDefinition(QyDefNode* root) {
  return static_cast<QyDefAnimStreamNode*>(
      FindFirst(root, [](QyDefNode* node) { return dynamic_cast<QyDefAnimStreamNode*>(node) != nullptr; }));
}

QyDefNode* XQAnimationQy::FindCameraDefinition(QyDefNode* root) {
  return FindFirst(root, [](QyDefNode* node) { return node->IsCameraDefinition(); });
}

XQAnimationQy* XQAnimationQy::Load(const char* name) {
  EngineFile engineFile = LoadEngineFile(name);
  QyNodePtr stream;
  for (QyDefNode* root : TopLevelDefinitions(engineFile.file.Get())) {
    if (QyDefAnimStreamNode* found = FindStreamDefinition(root)) {
      // The counted pointer keeps the definition referenced after the local list of raw pointers
      // is gone.
      stream.Reset(found);
      break;
    }
  }
  return new XQAnimationQy(name, std::move(engineFile.file), std::move(engineFile.project),
                           std::move(stream));
}

float XQAnimationQy::GetDuration() {
  const QyDefAnimStreamNode* definition = GetStreamDefinition();
  return definition ? definition->GetDuration() : 0.0f;
}

XQAnimationInstance* XQAnimationQy::CreateInstance(XQModel* model) {
  auto* instance = new XQAnimationInstanceQy(this, model);
  if (!instance) XQFatalError(__FILE__, __LINE__, "CreateInstance() failed!");
  return instance;
}

bool XQAnimationQy::IsValid() const {
  // A stream found by Load implies a file, so the first test matters for objects built directly
  // through the constructor.
  return (m_file || m_project) && m_streamDefinition;
}

QyDefAnimStreamNode* XQAnimationQy::GetStreamDefinition() const {
  // The cast is unchecked, so the constructor must be given either null or a node that really is
  // an animation stream definition.
  return static_cast<QyDefAnimStreamNode*>(m_streamDefinition.Get());
}

bool XQAnimationQy::SampleChannel(std::uint32_t channel, float time, QyAnimChannelState& state) const {
  const QyDefAnimStreamNode* definition = GetStreamDefinition();
  const QyResAnimStreamNode* resource = definition ? definition->GetStreamResource() : nullptr;
  if (!resource) return false;
  const std::vector<std::uint16_t>& channels = definition->GetChannelIndices();
  // Entry i of the channel indices belongs to channel stream i; the smaller count bounds both, so
  // 5 indices with 3 streams examine 3 pairs.
  const std::size_t count = std::min<std::size_t>(channels.size(), resource->GetChannelStreamCount());
  // Track times include the definition's start: with a start time of 2.0, a time of 0.5 is
  // evaluated at 2.5.
  const float t = definition->GetStartTime() + time;
  for (std::size_t i = 0; i < count; ++i) {
    const QyAnimChannelStream& stream = resource->GetChannelStreams()[i];
    if (channels[i] != channel || !stream.IsTransform()) continue;
    const QyAnimTrack* tracks = stream.GetTracks();
    // Working on a copy that starts from the caller's state keeps the components no track drives.
    QyAnimChannelState sample = state;
    std::uint16_t previous = 0;
    std::uint16_t next = 0;
    // Track 0 alone supplies the two key indices and the fraction between them, and these serve
    // all four rotation tracks. With previous 2, next 3 and f 0.25, the rotation lies a quarter of
    // the way from key 2 to key 3.
    const float f = tracks[0].Evaluate(sample, previous, next, t);
    // Tracks 1-3 hold at least track 0's keys (checked when the resource
    // was accepted); a track without keys gives indices 0.
    if (tracks[0].GetKeyCount() > 0) {
      QyQuaternion rotation(tracks[0].GetKeys()[previous].m_fValue, tracks[1].GetKeys()[previous].m_fValue,
                            tracks[2].GetKeys()[previous].m_fValue, tracks[3].GetKeys()[previous].m_fValue);
      const QyQuaternion towards(tracks[0].GetKeys()[next].m_fValue, tracks[1].GetKeys()[next].m_fValue,
                                 tracks[2].GetKeys()[next].m_fValue, tracks[3].GetKeys()[next].m_fValue);
      // At fraction 0 the previous key's rotation is used exactly as stored.
      if (f != 0.0f) rotation.Slerp(towards, f);
      sample.m_qRotation = rotation;
    }
    // These calls reuse previous and next as scratch, so the rotation has to be built before this
    // loop.
    for (std::uint32_t j = 4; j < stream.GetTrackCount(); ++j) tracks[j].Evaluate(sample, previous, next, t);
    state = sample;
    return true;
  }
  return false;
}
