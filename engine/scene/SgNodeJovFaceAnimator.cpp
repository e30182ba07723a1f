/*
 * Turns named morph channels and their weights into moved vertex positions for one entity. The
 * constructor walks the resource's parts once, and AddPart checks each morphing part, sorts its
 * channels by name prefix and writes a 0 or 1 mark into the fourth float of the delta streams.
 * Every Render then merges frame, animated and channel weights into m_aFinalWeights, derives one
 * blend factor from them and writes base plus deltas into one stream per recorded part. Both
 * phases share the raw delta pointers in m_aParts and the face channel numbering, which starts at
 * 0 for the first deformer channel. Setters must be called before the Render that should use their
 * values.
 */
#include "engine/scene/SgNodeJovFaceAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QyRenderStream.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "engine/scene/QySgEntityNode.h"

QY_DEFINE_CLASS_BY_NAME(SgNodeJovFaceAnimator, QySgTransformNode, 0, nullptr)

namespace {

// Serves two measures: the length a viseme delta must exceed to mark its vertex, and the weight a
// channel must exceed to count. Both comparisons are strict, so a weight of exactly 0.001f is
// still idle.
constexpr float kThreshold = 0.001f;

// Finding the prefix at position 0 makes this a starts-with test, and it is case-sensitive:
// "cid_viseme_AAA" is OTHER.
int TypeOf(const std::string& name) {
  if (name.rfind("CID_VISEME_", 0) == 0) return SgNodeJovFaceAnimator::VISEME;
  if (name.rfind("CID_MOUTH_", 0) == 0) return SgNodeJovFaceAnimator::MOUTH;
  return SgNodeJovFaceAnimator::OTHER;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut off, since vsnprintf keeps one byte for the terminator.
// Callers pass c_str() of the returned temporary straight to Trace, which is valid because the
// temporary lives until that full expression ends.
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return text;
}

}  // namespace

// A null entity is accepted and gives an inert node, so later methods test the pointer again
// before using it.
SgNodeJovFaceAnimator::SgNodeJovFaceAnimator(QySgEntityNode* entity)
    : m_pEntity(entity), m_pOverride(new QyRenderStreamOverride) {
  Trace(Format("%s: animating \"%s\":\n", "SgNodeJovFaceAnimator::SgNodeJovFaceAnimator",
               entity && entity->GetName() && *entity->GetName() ? entity->GetName() : "NoName")
            .c_str());
  QySgAnimatorNode* animator = entity ? entity->GetAnimatorNode() : nullptr;
  QyResEntityBase* resource = entity ? entity->GetResource() : nullptr;
  if (!animator || !animator->GetAnimatorDefinition() || !resource) {
    Trace("SgNodeJovFaceAnimator: the entity has no animator or no resource; the face stays still\n");
    // Returning here leaves the weight vectors empty, so the setters ignore every index and
    // GetChannelCount gives 0.
    m_bInert = true;
    return;
  }
  std::uint32_t visemes = 0;
  std::uint32_t lastCount = 0;
  for (QyResEntityBase* part = resource; part; part = part->GetNextPart()) {
    Trace(Format("    ResEntity @ %p:\n", static_cast<void*>(part)).c_str());
    auto* entityPart = dynamic_cast<QyResEntity*>(part);
    // Parts of another type or without morph channels are skipped, not refused. They get no record
    // and no stream, so positions in m_aParts can differ from the entity's part indices.
    if (!entityPart || part->GetMorphChannelCount() == 0) {
      Trace("        no deformer channels.\n");
      continue;
    }
    // One part that does not fit disables the whole face, including parts already accepted.
    if (!AddPart(*entityPart, visemes)) {
      m_bInert = true;
      m_aParts.clear();
      return;
    }
    lastCount = part->GetMorphChannelCount();
  }
  // AddPart holds every recorded part to the same count, so the last one stands for all. It stays
  // 0 when no part morphs, and Render then never installs an override.
  m_aFrameWeights.assign(lastCount, 0.0f);
  m_aFinalWeights.assign(lastCount, 0.0f);
  // Channel weights are multipliers and start at 1, so they change nothing until set.
  m_aChannelWeights.assign(lastCount, 1.0f);
  // Either group may hold every channel at once, so both lists reserve the full count.
  m_aActiveA.reserve(lastCount);
  m_aActiveB.reserve(lastCount);
}

// Records one part, or returns false before changing anything in it. The channel range is summed
// in 64 bits: a first channel of 0xFFFFFFFF with 2 channels would wrap to 1 in 32 bits and pass
// the check.
bool SgNodeJovFaceAnimator::AddPart(QyResEntity& part, std::uint32_t& visemes) {
  auto* entity = static_cast<QySgEntityNode*>(m_pEntity.Get());
  QySgAnimatorNode* animator = entity->GetAnimatorNode();
  const QyDefAnimatorNode* definition = animator->GetAnimatorDefinition();
  const std::uint32_t count = part.GetMorphChannelCount();
  const std::uint32_t first = part.GetFirstMorphChannel();
  const std::uint32_t vertices = part.GetVertexCount();
  // A position takes four floats, 16 bytes, in the base stream and the delta streams alike.
  const std::size_t bytes = static_cast<std::size_t>(vertices) * 16;
  // Every part is indexed like the animator's deformer channels and the
  // first part's types: a part that differs would read and write outside.
  bool fits = count == animator->GetDeformerCount() && count == definition->GetDeformerCount() &&
              std::uint64_t{first} + count <= definition->GetChannelCount() &&
              part.GetStreamCount(QyResEntity::POSITIONS) >= std::uint64_t{count} + 1 &&
              (m_aMorphTypes.empty() || m_aMorphTypes.size() == count);
  // Stream 0 is the base and streams 1 to count are the deltas, hence the inclusive bound. The
  // loop ends at the first stream that is too short.
  for (std::uint32_t s = 0; fits && s <= count; ++s)
    fits = part.GetWritableStreamData(QyResEntity::POSITIONS, s).size() >= bytes;
  if (!fits) {
    Trace(Format("SgNodeJovFaceAnimator: a part's %u deformer channels from %d do not fit the animator's %u; "
                 "the face stays still\n",
                 count, static_cast<std::int32_t>(first), animator->GetDeformerCount())
              .c_str());
    return false;
  }

  // The first morphing part fixes the channel types and the first channel index for the whole
  // face; later parts are marked by those types.
  const bool firstPart = m_aParts.empty();
  if (firstPart) {
    m_aMorphTypes.assign(count, OTHER);
    m_iFirstChannel = static_cast<std::int32_t>(first);
  }
  m_uiMaxVertices = std::max(m_uiMaxVertices, vertices);
  PartRecord record;
  record.m_pPart = &part;
  // Points into the part's own stream data instead of copying it. Positions changed later are
  // picked up by the next Render, but the marks are not computed again.
  record.m_pBase =
      reinterpret_cast<const float*>(part.GetWritableStreamData(QyResEntity::POSITIONS, 0).data());
  record.m_uiVertices = vertices;
  Trace(Format("        %u vertices; base positions are:\n", vertices).c_str());
  Trace(Format("        %d deformer channels:\n", static_cast<std::int32_t>(count)).c_str());

  // Counts, for each vertex, how many viseme channels move it.
  std::vector<float> marks(vertices, 0.0f);
  for (std::uint32_t o = 0; o < count; ++o) {
    auto* deltas = reinterpret_cast<float*>(part.GetWritableStreamData(QyResEntity::POSITIONS, 1 + o).data());
    record.m_apDeltas.push_back(deltas);
    const std::string& name = definition->GetChannelName(first + o);
    const int type = TypeOf(name);
    if (type == VISEME) ++visemes;
    if (firstPart) {
      m_aMorphTypes[o] = type;
      Trace(Format("m_morphTypes[%d]=%d\n", static_cast<int>(o), type).c_str());
    }
    record.m_afVertices.assign(static_cast<std::size_t>(vertices) * 4, 0.0f);
    for (std::uint32_t v = 0; v < vertices; ++v) record.m_afVertices[v * 4 + 3] = 1.0f;
    Trace(Format("            %d. %s:\n", static_cast<int>(o), name.c_str()).c_str());
    float largest = 0.0f;
    for (std::uint32_t v = 0; v < vertices; ++v) {
      float* d = deltas + static_cast<std::size_t>(v) * 4;
      const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      largest = std::max(largest, length);
      // The fourth float of a delta is overwritten with the mark, so whatever the stream held
      // there is lost. Mouth and other channels start with 0 and can only gain a mark in the pass
      // below.
      d[3] = m_aMorphTypes[o] == VISEME && length > kThreshold ? 1.0f : 0.0f;
      marks[v] += d[3];
    }
    record.m_afLargest.push_back(largest);
  }
  // A vertex moved by more than one viseme channel is marked in every
  // channel of the part.
  if (visemes != 0) {
    // Dividing both sides by the same total makes the test mean "more than one viseme". With 2
    // visemes, a vertex moved by both gives 2/2 = 1 > 0.5 and is marked everywhere, while one
    // moved once gives 0.5 and is not. The total runs on over the parts, which changes nothing: at
    // 4 the test is 2/4 > 1/4.
    const float share = 1.0f / static_cast<float>(visemes);
    for (float& mark : marks) mark /= static_cast<float>(visemes);
    for (float* deltas : record.m_apDeltas)
      for (std::uint32_t v = 0; v < vertices; ++v)
        if (marks[v] > share) deltas[static_cast<std::size_t>(v) * 4 + 3] = 1.0f;
  }
  auto* streams = static_cast<QyRenderStreamOverride*>(m_pOverride.Get());
  // Streams are added in the same order as the records, because Render asks for them by record
  // position and not by part index. Adding one without the other would pair a part with the wrong
  // stream.
  streams->AddPositionStream(part.GetPartIndex(), std::make_unique<QyRenderStream>(0, &part, 1));
  Trace(Format("    Uses a svelte %u bytes for vertex data.\n", vertices * 32).c_str());
  m_aParts.push_back(std::move(record));
  return true;
}

SgNodeJovFaceAnimator::~SgNodeJovFaceAnimator() {
  Trace("SgNodeJovFaceAnimator::~SgNodeJovFaceAnimator\n");
}

void SgNodeJovFaceAnimator::Trace(const char* text) const {
  QyDebugLine(text);
}

std::int32_t SgNodeJovFaceAnimator::FindChannel(const char* name) const {
  if (m_bInert || !name) return -1;
  auto* entity = static_cast<QySgEntityNode*>(m_pEntity.Get());
  const QySgAnimatorNode* animator = entity ? entity->GetAnimatorNode() : nullptr;
  const QyDefAnimatorNode* definition = animator ? animator->GetAnimatorDefinition() : nullptr;
  // The result is a face channel, not an animator channel: with two bones first, animator channel
  // 5 is face channel 3. If a name occurs twice, the lower index wins.
  for (std::uint32_t i = 0; i < m_aFrameWeights.size(); ++i) {
    const char* channel = "internal error";
    if (m_iFirstChannel >= 0 && definition)
      channel = definition->GetChannelName(static_cast<std::uint32_t>(m_iFirstChannel) + i).c_str();
    if (std::strcmp(channel, name) == 0) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The value stays until it is set again, since Render consumes the animated weight but not this
// one.
void SgNodeJovFaceAnimator::SetFrameWeight(std::uint32_t index, float value) {
  if (index < m_aFrameWeights.size()) m_aFrameWeights[index] = value;
}

void SgNodeJovFaceAnimator::SetChannelWeight(std::uint32_t index, float value) {
  if (index < m_aChannelWeights.size()) m_aChannelWeights[index] = value;
}

// Clears the entity's pointer only. The streams stay in m_pOverride, so a later Render can install
// them again.
void SgNodeJovFaceAnimator::RemoveOverride() {
  if (auto* entity = static_cast<QySgEntityNode*>(m_pEntity.Get()))
    entity->GetRenderParams().m_pStreamOverride.Release();
}

int SgNodeJovFaceAnimator::GetBounds(QyBounds& bounds) {
  if (auto* entity = static_cast<QySgEntityNode*>(m_pEntity.Get())) return entity->GetWorldBounds(bounds);
  return QySgTransformNode::GetBounds(bounds);
}

// Runs in a fixed order: merge the weights, leave early if none is active, find the blend, fill
// each part's stream, install the override. Both early exits leave m_fBlend at its previous value.
void SgNodeJovFaceAnimator::Render() {
  auto* entity = static_cast<QySgEntityNode*>(m_pEntity.Get());
  QySgAnimatorNode* animator = entity ? entity->GetAnimatorNode() : nullptr;
  const std::size_t channels = m_aFinalWeights.size();
  // The animator is looked up anew each time, so its deformer count is compared again before its
  // states are indexed by face channel.
  if (m_bInert || !animator || animator->GetDeformerCount() != channels) {
    RemoveOverride();
    return;
  }

  // Step 2: the larger of the frame weight and the animated one (consumed),
  // times the channel weight.
  QyAnimChannelState* states =
      animator->GetChannelStates(QyFrameState::GetUpdateBufferIndex()) + animator->GetTransformCount();
  bool active = false;
  // The states begin with the animator's transforms, which the pointer has already skipped, so
  // index i is face channel i here.
  for (std::size_t i = 0; i < channels; ++i) {
    const float animated = states[i].m_fMorphWeight;
    // A negative weight gets through only when both are negative: a frame weight of -0.5 against
    // an animated 0 yields 0.
    const float chosen = m_aFrameWeights[i] >= animated ? m_aFrameWeights[i] : animated;
    // For example, frame 0.3 and animated 0.8 choose 0.8, and a channel weight of 0.5 makes it
    // 0.4.
    m_aFinalWeights[i] = m_aChannelWeights[i] * chosen;
    // A channel the animation does not write again before the next Render then counts as 0 instead
    // of holding its old shape.
    states[i].m_fMorphWeight = 0.0f;
    // The signed value is tested, so negative weights alone never install the override.
    if (m_aFinalWeights[i] > kThreshold) active = true;
  }
  if (!active) {
    RemoveOverride();
    return;
  }

  std::uint32_t visemes = 0;
  std::uint32_t others = 0;
  float maxA = 0.0f;
  float maxB = 0.0f;
  for (std::size_t j = 0; j < channels; ++j) {
    const float w = m_aFinalWeights[j];
    // Here the magnitude counts, so negative channels take part once some positive one is active.
    // The negated form also skips a NaN weight.
    if (!(std::fabs(w) > kThreshold)) continue;
    if (m_aMorphTypes[j] == VISEME) {
      ++visemes;
      maxA = std::max(maxA, w);
    } else {
      ++others;
      // An OTHER channel joins this group's sum but has no say in the blend. With one viseme and
      // only OTHER channels active, maxB stays 0, blend is 1, and marked vertices follow the
      // viseme alone.
      if (m_aMorphTypes[j] == MOUTH) maxB = std::max(maxB, w);
    }
  }
  // Negative weights can cancel the maxima out: the groups then share evenly.
  const float sum = maxA + maxB;
  // Maxima of 0.6 and 0.2 give 0.75 for the visemes and 0.25 for the rest. The zero test prevents
  // 0/0, which would spread NaN into the positions.
  const float blend = sum == 0.0f ? 0.5f : maxA / sum;
  const float rest = 1.0f - blend;
  m_fBlend = blend;

  auto* streams = static_cast<QyRenderStreamOverride*>(m_pOverride.Get());
  for (std::size_t p = 0; p < m_aParts.size(); ++p) {
    PartRecord& record = m_aParts[p];
    const std::uint32_t n = record.m_uiVertices;
    if (visemes + others == 0) {
      for (std::uint32_t v = 0; v < n; ++v)
        std::memcpy(&record.m_afVertices[static_cast<std::size_t>(v) * 4], record.m_pBase + v * 4, 12);
      continue;
    }
    // The active channels of each group, in channel order (their capacity is
    // set at construction: nothing is allocated here).
    m_aActiveA.clear();
    m_aActiveB.clear();
    // The weights are the same for every part but the delta pointers are not, so the lists are
    // rebuilt per part.
    for (std::size_t j = 0; j < channels; ++j) {
      const float w = m_aFinalWeights[j];
      if (!(std::fabs(w) > kThreshold)) continue;
      (m_aMorphTypes[j] == VISEME ? m_aActiveA : m_aActiveB).push_back({record.m_apDeltas[j], w});
    }
    QyRenderStream* stream = streams->GetStream(0, static_cast<std::uint32_t>(p));
    auto* target = stream ? static_cast<float*>(stream->LockCurrent(0)) : nullptr;
    // Without a buffer the part is skipped, and so is the unlock, which belongs to a successful
    // lock.
    if (!target) continue;
    const float* base = record.m_pBase;
    const std::size_t countA = m_aActiveA.size();
    const std::size_t countB = m_aActiveB.size();
    const Weighted* listA = m_aActiveA.data();
    const Weighted* listB = m_aActiveB.data();
    // Per vertex, each group's sum: its first channel sets it, later ones
    // add; the viseme marks add unweighted.
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) * 4; i += 4, target += 4) {
      // The index i counts floats, four per vertex, and target moves in step with it.
      float ax = 0.0f, ay = 0.0f, az = 0.0f, am = 0.0f;
      if (countA != 0) {
        const float* d = listA[0].m_pDeltas + i;
        const float w = listA[0].m_fWeight;
        ax = w * d[0];
        ay = w * d[1];
        az = w * d[2];
        // A positive sum means some active viseme marks this vertex. As vertices shared by several
        // visemes are marked in every channel, any active viseme makes them blend, even one that
        // does not move them.
        am = d[3];
        for (std::size_t k = 1; k < countA; ++k) {
          d = listA[k].m_pDeltas + i;
          ax += listA[k].m_fWeight * d[0];
          ay += listA[k].m_fWeight * d[1];
          az += listA[k].m_fWeight * d[2];
          am += d[3];
        }
      }
      float bx = 0.0f, by = 0.0f, bz = 0.0f;
      if (countB != 0) {
        const float* d = listB[0].m_pDeltas + i;
        const float w = listB[0].m_fWeight;
        bx = w * d[0];
        by = w * d[1];
        bz = w * d[2];
        for (std::size_t k = 1; k < countB; ++k) {
          d = listB[k].m_pDeltas + i;
          bx += listB[k].m_fWeight * d[0];
          by += listB[k].m_fWeight * d[1];
          bz += listB[k].m_fWeight * d[2];
        }
      }
      // With blend 0.5, viseme sum (0.5, 0, 0) and mouth sum (0, 0, 0.5), a marked vertex moves by
      // (0.25, 0, 0.25). Adding both sums in full would let a mouth shape and a viseme pull the
      // same lips twice.
      if (countA != 0 && countB != 0 && am > 0.0f) {
        target[0] = base[i] + blend * ax + rest * bx;
        target[1] = base[i + 1] + blend * ay + rest * by;
        target[2] = base[i + 2] + blend * az + rest * bz;
      } else if (countB != 0) {
        // Reached by unmarked vertices too when both groups are active: they take the whole second
        // sum and drop the viseme sum.
        target[0] = base[i] + bx;
        target[1] = base[i + 1] + by;
        target[2] = base[i + 2] + bz;
      } else {
        // Only visemes are active, so their sum applies in full, marked or not.
        target[0] = base[i] + ax;
        target[1] = base[i + 1] + ay;
        target[2] = base[i + 2] + az;
      }
    }
    stream->UnlockAndAdvance();
  }
  // Installed after the parts have been processed, so the entity is not switched to the streams
  // before they are filled.
  entity->GetRenderParams().m_pStreamOverride.Reset(streams);
}
