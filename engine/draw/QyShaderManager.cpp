#include "engine/draw/QyShaderManager.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/common/QyDebugLine.h"
#include "engine/draw/QyShader.h"

namespace {

constexpr std::uint32_t kBucketMask = 0xFFFu;

// The warm-up keys: the first draws of common materials need no build.
// Rows 0-2, 5, 10 and 250 are fixed; the others are common keys (mostly
// generator 3, then 6, 7 and 5, six of the custom list) made from the row
// number, all distinct.
constexpr std::array<QyShaderKey, QyShaderManager::WARM_UP_KEYS> MakeWarmUpTable() {
  std::array<QyShaderKey, QyShaderManager::WARM_UP_KEYS> table{};
  // Word 3 choices: positions with normals and one or two coordinate sets,
  // with colours, with normals, colours and coordinates.
  constexpr std::uint32_t kStreams[] = {0x1011, 0x1111, 0x2011, 0x1001, 0x2111, 0x1101};
  // Word 1 choices: one texture, texture and light map, texture and
  // multiply, normal map and texture, normal, gloss and texture.
  constexpr std::uint32_t kKinds[] = {0x1, 0xA1, 0x21, 0xD1, 0xCD1, 0x11};
  constexpr std::uint32_t kLights[] = {0, 1u << 17, 2u << 17, 1u << 20, (1u << 17) | (1u << 20), 3u << 17};
  constexpr std::uint32_t kCustom[] = {0x3, 0x5, 0x7, 0x9, 0xB, 0xD};  // list B generators 1-6
  for (std::uint32_t row = 0; row < QyShaderManager::WARM_UP_KEYS; ++row) {
    QyShaderKey& key = table[row];
    // Rows 3, 4 and 6 to 9 hold the custom-list keys.
    if (row >= 3 && row <= 9 && row != 5) {
      key.m_auiWords[0] = kCustom[row < 5 ? row - 3 : row - 4];
      key.m_auiWords[3] = 0x1011;
      continue;
    }
    const std::uint32_t n = row;
    std::uint32_t generator = 3;
    if (n % 10 == 7) generator = 6;
    if (n % 10 == 8) generator = 7;
    if (n % 20 == 9) generator = 5;
    key.m_auiWords[0] = (generator << 1) | kLights[n % 6] | ((n / 36) % 2 == 1 ? 0x1000u : 0u);
    key.m_auiWords[1] = kKinds[(n / 6) % 6];
    key.m_auiWords[2] = 0;
    key.m_auiWords[3] = kStreams[(n / 72) % 6] + ((n / 216) << 8);
  }
  table[0] = {{0x2, 0, 0, 0}};
  table[1] = {{0x6, 0, 0, 0}};
  table[2] = {{0x6, 0, 0, 0x111}};
  table[5] = {{0x100e, 0xcd22, 0, 0x4231}};
  table[10] = {{0x20006, 0x2, 0x2, 0x1111}};
  table[250] = {{0xe, 0xcd71, 0, 0x4131}};
  return table;
}

constexpr std::array<QyShaderKey, QyShaderManager::WARM_UP_KEYS> kWarmUp = MakeWarmUpTable();

}  // namespace

QyShaderManager* QyShaderManager::ms_pInstance = nullptr;

QyShaderManager::QyShaderManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyShaderManager::~QyShaderManager() {
  ReleaseAll();
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void QyShaderManager::Init() {
  m_uiBuilt = 0;
  m_uiWarmUpPosition = 0;
}

void QyShaderManager::ReleaseAll() {
  m_pCurrent = nullptr;
  for (std::uint32_t i = 0; i < SLOTS; ++i) m_pSlots[i] = Slot{};
  for (auto& bucket : m_aBuckets) bucket.clear();
  m_pNoBucket.reset();
}

QyShaderKey QyShaderManager::KeyOf(const QyShader* shader) {
  return shader ? shader->GetKey() : QyShaderKey{};
}

const QyShaderKey& QyShaderManager::GetWarmUpKey(std::uint32_t index) {
  return kWarmUp[index < WARM_UP_KEYS ? index : 0];
}

std::size_t QyShaderManager::Search(const std::vector<Entry>& bucket, const QyShaderKey& key) {
  // Word 0 descending, then words 3, 2 and 1 ascending.
  const auto before = [](const Entry& entry, const QyShaderKey& k) {
    const std::uint32_t* a = entry.key.m_auiWords;
    const std::uint32_t* b = k.m_auiWords;
    if (a[0] != b[0]) return a[0] > b[0];
    if (a[3] != b[3]) return a[3] < b[3];
    if (a[2] != b[2]) return a[2] < b[2];
    return a[1] < b[1];
  };
  return static_cast<std::size_t>(std::lower_bound(bucket.begin(), bucket.end(), key, before) -
                                  bucket.begin());
}

std::uint32_t QyShaderManager::SlotOf(const QyShaderKey& key) {
  const std::uint32_t* w = key.m_auiWords;
  const std::uint64_t h = ((std::uint64_t{w[0]} << 32 | w[1]) * 0x9E3779B97F4A7C15ull) ^
                          ((std::uint64_t{w[3]} << 32 | w[2]) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::uint32_t>((h ^ (h >> 29)) >> 54);
}

QyShader* QyShaderManager::GetShader(const QyDeferredSection* section, const QyShaderKey& key,
                                     QyDefMaterialNode* material) {
  Slot& slot = m_pSlots[SlotOf(key)];
  if (slot.shader && slot.key == key) return slot.shader;
  const std::uint32_t bucketIndex = key.m_auiWords[0] & kBucketMask;
  if (bucketIndex >= BUCKETS) {
    // A generator index past 10 (set through an attribute) names no bucket
    // and no generator: one shared shader without device objects answers.
    if (!m_pNoBucket) m_pNoBucket = std::make_unique<QyShader>(QyShaderKey{}, 0xFFFFFFFFu);
    return m_pNoBucket.get();
  }
  std::vector<Entry>& bucket = m_aBuckets[bucketIndex];
  const std::size_t at = Search(bucket, key);
  if (at < bucket.size() && bucket[at].key == key) {
    slot = Slot{key, bucket[at].shader.get()};
    return slot.shader;
  }
  auto shader = std::make_unique<QyShader>(key, m_uiBuilt);
  shader->SetBuilt(static_cast<std::uint32_t>(shader->Build(section, material)));
  // A generator may have reduced the key's light counts while generating.
  shader->GetKeyForWrite() = key;
  shader->SetId(m_uiBuilt);
  char line[48];
  std::snprintf(line, sizeof line, "Building shader:%d\n", static_cast<int>(m_uiBuilt));
  QyDebugLine(line);
  ++m_uiBuilt;
  QyShader* made = shader.get();
  bucket.insert(bucket.begin() + static_cast<std::ptrdiff_t>(at), Entry{key, std::move(shader)});
  slot = Slot{key, made};
  return made;
}

void QyShaderManager::Bind(QyShader* shader, QyDefMaterialNode* material) {
  if (shader == m_pCurrent) return;
  m_pCurrent = shader;
  if (shader) shader->Bind(material);
}

void QyShaderManager::WarmUpOne() {
  if (m_uiWarmUpOff != 0 || m_uiWarmUpPosition >= WARM_UP_KEYS) return;
  GetShader(nullptr, kWarmUp[m_uiWarmUpPosition], nullptr);
  ++m_uiWarmUpPosition;
}
