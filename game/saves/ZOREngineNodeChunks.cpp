/*
 * Saves the state of live engine nodes as named chunks and puts it back on a restore. A NodeChunk
 * record ties a chunk identifier to a manager, a node class and a getter and setter, and one
 * writer and one reader template serve these records, so saving and restoring walk the same tables
 * in the same order. The material alphas and the colour filter have fixed layouts and are handled
 * directly in the two public functions. A restore creates no nodes: it finds the present ones by
 * name, so the scene has to be in place before it runs.
 */
#include "game/saves/ZOREngineNodeChunks.h"

#include <array>
#include <bit>
#include <cstring>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/common/QyByteReader.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyFindMaterialByNameSuffix.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"
#include "engine/effects/QySgSfxScreenFlash.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleEmitterNode.h"
#include "engine/particles/QySgParticleForceBase.h"
#include "engine/particles/QySgParticleNodeBase.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"
#include "engine/scene/QySgRamp.h"
#include "engine/scene/QySgTimelineNode.h"
#include "engine/scene/QyTimelineManager.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using Colour = std::array<float, 4>;

// Replaces a null or empty name so that the entry still has a string to point at; on a restore it
// is looked up like any other name.
constexpr const char* kNoName = "NoName";
// The step is the lifetime divided by this, so a lifetime of 2 s is run ahead in steps of 0.1 s.
constexpr std::uint32_t kPreRollSteps = 20;
// The position in this list is the position in the chunk: entry i lies at byte i * 4, so the
// second name has bytes 4 to 7. Reordering the list would give old saves' alphas to other
// materials, and a fifth name would break the check for 16 bytes.
constexpr const char* kMaterialNames[4] = {"pinkGloves", "hands_to_fade_out", "ostrands_book.mb::cardOn",
                                           "ostrands_book_table.mb::cardOn"};
constexpr const char* kFilterName = "QySgFilter";

// How a value of each kind is stored.
void PutValue(XQStreamGrowableMemory& stream, std::uint32_t value) {
  XQSaveItems::WriteU32(stream, value);
}
void PutValue(XQStreamGrowableMemory& stream, float value) {
  // The bit pattern is stored, so a float comes back exactly, without rounding.
  XQSaveItems::WriteU32(stream, std::bit_cast<std::uint32_t>(value));
}
void PutValue(XQStreamGrowableMemory& stream, const Colour& value) {
  for (const float channel : value) PutValue(stream, channel);
}
// The unused pointer picks the overload, since C++ cannot overload on the return type; the reader
// template passes a null pointer to its value type. A word past the end of the data reads as 0.
std::uint32_t GetValue(const QyByteReader& reader, std::uint32_t at, std::uint32_t* /*kind*/) {
  return reader.ReadU32LE(at).value_or(0);
}
float GetValue(const QyByteReader& reader, std::uint32_t at, float* /*kind*/) {
  return std::bit_cast<float>(reader.ReadU32LE(at).value_or(0));
}
Colour GetValue(const QyByteReader& reader, std::uint32_t at, Colour* /*kind*/) {
  Colour value{};
  for (std::uint32_t i = 0; i < 4; ++i) value[i] = GetValue(reader, at + i * 4, static_cast<float*>(nullptr));
  return value;
}
// Fixes the stored channel order as r, g, b, a; ToRGBA has to mirror it.
Colour ToColour(const QyfRGBA& colour) {
  return {colour.r, colour.g, colour.b, colour.a};
}
QyfRGBA ToRGBA(const Colour& colour) {
  QyfRGBA rgba;
  rgba.r = colour[0];
  rgba.g = colour[1];
  rgba.b = colour[2];
  rgba.a = colour[3];
  return rgba;
}

// One chunk kind: the runtime nodes of class `Node` in a manager, and the
// attribute of type `Value` that the chunk keeps.
template <class Node, class Value>
struct NodeChunk {
  const char* ident;
  // Null while the manager is not running: the writer then adds an empty chunk and the reader has
  // nothing to set. The pointer is fetched when the record is built, so records are built anew for
  // each save and restore.
  QyManagerBase* manager;
  // Plain function pointers, so the lambdas in the tables cannot capture anything.
  Value (*get)(const Node& node);
  void (*set)(Node& node, const Value& value);
};

// The one writer: an entry for every node of the class, in list order.
template <class Node, class Value>
void WriteChunk(XQSaveGame& save, const NodeChunk<Node, Value>& kind) {
  XQSaveGameChunkWriter chunk(kind.ident, 0);
  XQStreamGrowableMemory stream;
  // With no manager the loop is not entered, but the chunk is still added. The enable-state chunks
  // depend on this, because a restore fails when one of them is absent.
  for (QySgNode* sg = kind.manager ? kind.manager->GetFirstSgNode() : nullptr; sg; sg = sg->GetNextNode()) {
    // A manager can hold nodes of several classes, as the particle manager does with systems,
    // emitters and forces. The cast keeps those of the wanted class and of classes derived from
    // it.
    const auto* node = dynamic_cast<const Node*>(sg);
    if (!node) continue;
    const char* name = node->GetName();
    PutValue(stream, chunk.AddString(name && name[0] ? name : kNoName));
    PutValue(stream, kind.get(*node));
  }
  chunk.GetDataBuffer().AssignFromStream(stream);
  save.AddChunk(chunk);
}

// The one reader: 1 without the chunk, 2 for a size that is not a whole
// number of entries, else 0; each entry goes to the node of its name when
// there is one of the class.
template <class Node, class Value>
std::int32_t ReadChunk(const XQSaveGameImage& image, const NodeChunk<Node, Value>& kind) {
  const XQSaveGameChunkHeader* chunk = image.FindChunk(nullptr, XQSaveGameChunkId(kind.ident, 0, 0), 0);
  if (!chunk) return 1;
  // 8 bytes for a u32 or float value, 20 for a Colour, which relies on four floats taking 16 bytes
  // without padding.
  constexpr std::uint32_t kEntrySize = 4 + sizeof(Value);
  // An empty chunk passes, as 0 leaves no remainder. The check stands before the manager test, so
  // a damaged size is reported even when no manager is running.
  if (chunk->GetDataSize() % kEntrySize != 0) return 2;
  if (!kind.manager) return 0;
  const QyByteReader reader = chunk->GetDataReader();
  for (std::uint32_t at = 0; at < chunk->GetDataSize(); at += kEntrySize) {
    const std::uint32_t nameOffset = reader.ReadU32LE(at).value_or(XQSaveGameChunkWriter::kNoString);
    // The no-string mark is tested on its own so that it does not reach the lookup by name.
    if (nameOffset == XQSaveGameChunkWriter::kNoString || !chunk->IsStringIdValid(nameOffset)) continue;
    const QyNodePtr found = kind.manager->FindSgByName(chunk->GetString(nameOffset));
    // A node of the right name but another class gives null here, and its entry is dropped.
    auto* node = dynamic_cast<Node*>(found.Get());
    if (node) kind.set(*node, GetValue(reader, at + 4, static_cast<Value*>(nullptr)));
  }
  return 0;
}

NodeChunk<QySgNode, std::uint32_t> EnableChunk(const char* ident, QyManagerBase* manager) {
  return {ident, manager, [](const QySgNode& node) { return node.GetBaseFlags() & QY_BASEFLAG_ENABLED; },
          [](QySgNode& node, const std::uint32_t& value) {
            // Merges the one saved bit into the node's present flags: a saved 0 turns 0x301 into
            // 0x300 and leaves the higher bits alone.
            node.SetBaseFlags((node.GetBaseFlags() & ~std::uint32_t{QY_BASEFLAG_ENABLED}) |
                              (value & QY_BASEFLAG_ENABLED));
          }};
}

// The enable-state chunks in their order; the managers are those running now.
std::array<NodeChunk<QySgNode, std::uint32_t>, 10> EnableChunks() {
  // A restore stops at the first bad chunk in this order, so the order also decides which nodes
  // have been set by then.
  return {
      EnableChunk("EN_AMBX_", QyAmBXLiteManager::Find()), EnableChunk("EN_ANIM_", QyAnimationManager::Find()),
      EnableChunk("EN_AREA_", QyAreaManager::Find()),     EnableChunk("QY_AUDIO", QyAudioManager::Find()),
      EnableChunk("QY_ENTIT", QyEntityManager::Find()),   EnableChunk("QY_LIGHT", QyLightManager::Find()),
      EnableChunk("QY_SFX__", QySfxManager::Find()),      EnableChunk("QY_PART_", QyParticleManager::Find()),
      EnableChunk("QY_RAMP_", QyRampManager::Find()),     EnableChunk("QY_TIMEL", QyTimelineManager::Find())};
}

// Rows 12 to 22 and the light chunk, each written and read by the one pattern.
template <class Function>
void ForEachTimeChunk(Function function) {
  // The rows differ in node and value type and so cannot share an array; the callback is a generic
  // lambda, instantiated once for each pair of types.
  function(NodeChunk<QySgTimelineNode, float>{
      "TIMELINE", QyTimelineManager::Find(), [](const QySgTimelineNode& node) { return node.GetLocalTime(); },
      [](QySgTimelineNode& node, const float& value) { node.SetLocalTime(value); }});
  // The whole flag word is put back here, unlike the enable chunks, which touch one bit.
  function(NodeChunk<QySgAnimStreamNode, std::uint32_t>{
      "ANIMPLAY", QyAnimationManager::Find(), [](const QySgAnimStreamNode& node) { return node.GetFlags(); },
      [](QySgAnimStreamNode& node, const std::uint32_t& value) { node.SetFlags(value); }});
  function(NodeChunk<QySgAnimStreamNode, float>{
      "ANIM_LT_", QyAnimationManager::Find(),
      [](const QySgAnimStreamNode& node) { return node.GetLocalTime(); },
      [](QySgAnimStreamNode& node, const float& value) { node.SetLocalTime(value); }});
  function(NodeChunk<QySgEntityNode, float>{
      "ENTCOLAM", QyEntityManager::Find(), [](const QySgEntityNode& node) { return node.GetColourMulA(); },
      [](QySgEntityNode& node, const float& value) { node.SetColourMulA(value); }});
  // Stored as 1 or 0; a non-zero word reads back as running.
  function(NodeChunk<QySgRamp, std::uint32_t>{
      "RAMPALIV", QyRampManager::Find(),
      [](const QySgRamp& node) { return static_cast<std::uint32_t>(node.IsRunning() ? 1 : 0); },
      [](QySgRamp& node, const std::uint32_t& value) { node.SetRunning(value != 0); }});
  // Follows the running state, so the saved elapsed time is what is set last on the ramp.
  function(NodeChunk<QySgRamp, float>{"RAMPCTT_", QyRampManager::Find(),
                                      [](const QySgRamp& node) { return node.GetElapsed(); },
                                      [](QySgRamp& node, const float& value) { node.SetElapsed(value); }});
  function(NodeChunk<QySgParticleSystemNode, float>{
      "PSYSAGES", QyParticleManager::Find(),
      [](const QySgParticleSystemNode& node) { return node.GetAccumulatedTime(); },
      [](QySgParticleSystemNode& node, const float& value) { node.SetAccumulatedTime(value); }});
  function(NodeChunk<QySgParticleEmitterNode, float>{
      "PQYSRMUL", QyParticleManager::Find(),
      [](const QySgParticleEmitterNode& node) { return node.GetSpawnRateMultiplier(); },
      [](QySgParticleEmitterNode& node, const float& value) { node.SetSpawnRateMultiplier(value); }});
  function(NodeChunk<QySgParticleForceBase, float>{
      "PFRCEMUL", QyParticleManager::Find(),
      [](const QySgParticleForceBase& node) { return node.GetForceMultiplier(); },
      [](QySgParticleForceBase& node, const float& value) { node.SetForceMultiplier(value); }});
  function(NodeChunk<QySgParticleNodeBase, Colour>{
      "PNODEMUL", QyParticleManager::Find(),
      [](const QySgParticleNodeBase& node) { return ToColour(node.GetColourMul()); },
      [](QySgParticleNodeBase& node, const Colour& value) { node.SetColourMul(ToRGBA(value)); }});
  function(NodeChunk<QySgParticleNodeBase, Colour>{
      "PNODEADD", QyParticleManager::Find(),
      [](const QySgParticleNodeBase& node) { return ToColour(node.GetColourAdd()); },
      [](QySgParticleNodeBase& node, const Colour& value) { node.SetColourAdd(ToRGBA(value)); }});
}

// Kept out of the time chunks because a restore runs the particles ahead between those and this
// one.
NodeChunk<QySgLightNode, float> LightChunk() {
  return {"LIGHTINT", QyLightManager::Find(),
          [](const QySgLightNode& node) { return node.GetIntensityMultiplier(); },
          [](QySgLightNode& node, const float& value) { node.SetIntensityMultiplier(value); }};
}

template <class Function>
void ForEachFlashChunk(Function function) {
  function(NodeChunk<QySgSfxScreenFlash, Colour>{
      "FLASHCOL", QySfxManager::Find(),
      [](const QySgSfxScreenFlash& node) { return ToColour(node.GetCurrentColour()); },
      [](QySgSfxScreenFlash& node, const Colour& value) { node.SetCurrentColour(ToRGBA(value)); }});
  function(NodeChunk<QySgSfxScreenFlash, float>{
      "FLASHAGE", QySfxManager::Find(), [](const QySgSfxScreenFlash& node) { return node.GetAge(); },
      [](QySgSfxScreenFlash& node, const float& value) { node.SetAge(value); }});
}

// Null when no material is found or the found node is of another class. The raw pointer carries no
// ownership, and the callers use it at once.
QyDefMaterialNode* FindMaterial(const char* name) {
  QyNodePtr found;
  QyFindMaterialByNameSuffix(found, name);
  return dynamic_cast<QyDefMaterialNode*>(found.Get());
}

QySgFilter* FindFilter() {
  QySfxManager* sfx = QySfxManager::Find();
  if (!sfx) return nullptr;
  const QyNodePtr found = sfx->FindSgByName(kFilterName);
  return dynamic_cast<QySgFilter*>(found.Get());
}

constexpr const char* kMaterialChunk = "QYMATALP";
constexpr const char* kFilterChunk = "COLFILTR";
// Two colours of four floats: the target colour at byte 0 and the target intensity at byte 16.
constexpr std::uint32_t kFilterChunkSize = 32;

}  // namespace

void ZORWriteEngineNodeChunks(XQSaveGame& save) {
  {
    XQSaveGameChunkWriter chunk(kMaterialChunk, 0);
    XQStreamGrowableMemory stream;
    for (const char* name : kMaterialNames) {
      const QyDefMaterialNode* material = FindMaterial(name);
      // A material that is not found still takes its four bytes, which keeps the later ones at
      // their fixed places.
      PutValue(stream, material ? material->m_ColourMul.w : 0.0f);
    }
    chunk.GetDataBuffer().AssignFromStream(stream);
    save.AddChunk(chunk);
  }
  for (const auto& kind : EnableChunks()) WriteChunk(save, kind);
  ForEachTimeChunk([&](const auto& kind) { WriteChunk(save, kind); });
  WriteChunk(save, LightChunk());
  if (const QySgFilter* filter = FindFilter()) {
    XQSaveGameChunkWriter chunk(kFilterChunk, 0);
    XQStreamGrowableMemory stream;
    // The targets are saved, not the colours on show, so a save made in the middle of a blend
    // comes back as the finished blend.
    PutValue(stream, ToColour(filter->GetTargetColour()));
    PutValue(stream, ToColour(filter->GetTargetIntensity()));
    chunk.GetDataBuffer().AssignFromStream(stream);
    save.AddChunk(chunk);
  }
  ForEachFlashChunk([&](const auto& kind) { WriteChunk(save, kind); });
}

std::int32_t ZORRestoreEngineNodeChunks(const XQSaveGameImage& image) {
  const XQSaveGameChunkHeader* materials =
      image.FindChunk(nullptr, XQSaveGameChunkId(kMaterialChunk, 0, 0), 0);
  // Checked before anything is set, so a refusal here leaves the nodes untouched.
  if (!materials || materials->GetDataSize() != 16) return 2;
  const QyByteReader materialReader = materials->GetDataReader();
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (QyDefMaterialNode* material = FindMaterial(kMaterialNames[i])) {
      material->m_ColourMul.w = GetValue(materialReader, i * 4, static_cast<float*>(nullptr));
    }
  }
  for (const auto& kind : EnableChunks()) {
    // Nodes handled by earlier chunks keep their restored state when a later one is refused.
    if (ReadChunk(image, kind) != 0) return 2;
  }
  ForEachTimeChunk([&](const auto& kind) { (void)ReadChunk(image, kind); });
  // Runs once the ages, spawn rates and force multipliers are back, so the particles are simulated
  // from the restored values. The run adds to the restored age: a system saved at 4 s with a
  // lifetime of 2 s ends at 6 s.
  if (QyParticleManager* particles = QyParticleManager::Find()) {
    for (QySgNode* sg = particles->GetFirstSgNode(); sg; sg = sg->GetNextNode()) {
      auto* system = dynamic_cast<QySgParticleSystemNode*>(sg);
      if (!system) continue;
      const float lifetime = system->GetMaxLifetime();
      system->PreRoll(lifetime, lifetime / kPreRollSteps);
    }
  }
  (void)ReadChunk(image, LightChunk());
  const XQSaveGameChunkHeader* filterChunk =
      image.FindChunk(nullptr, XQSaveGameChunkId(kFilterChunk, 0, 0), 0);
  if (filterChunk && filterChunk->GetDataSize() == kFilterChunkSize) {
    if (QySgFilter* filter = FindFilter()) {
      const QyByteReader reader = filterChunk->GetDataReader();
      const Colour colour = GetValue(reader, 0, static_cast<Colour*>(nullptr));
      const Colour intensity = GetValue(reader, 16, static_cast<Colour*>(nullptr));
      // A duration of 0 shows the saved colours at once instead of blending towards them.
      filter->BlendToColour(ToRGBA(colour), ToRGBA(intensity), 0.0f);
    }
  }
  ForEachFlashChunk([&](const auto& kind) { (void)ReadChunk(image, kind); });
  return 0;
}
