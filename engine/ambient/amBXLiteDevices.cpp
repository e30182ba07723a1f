// The device sets, the mixing of ambient sources into device values, the
// pools of the ambient-device layer and its update cycle.

#include <cmath>
#include <cstring>

#include "engine/ambient/amBXLite.h"
#include "platform/Platform.h"

namespace {

// Storage of the pools grows by 16 entries at a time.
template <typename T>
void GrowBy16(std::vector<T>& list) {
  // Call this just before adding an entry: it reserves only when the list is full, for example
  // from a capacity of 16 to 32. Growing moves the entries, but records held through unique_ptr
  // stay where they are, so pointers to them remain valid.
  if (list.size() == list.capacity()) list.reserve(list.capacity() + 16);
}

// Caps only the top; a negative sum passes through unchanged.
float Clamp08(float sum) {
  return sum > 0.8f ? 0.8f : sum;
}

// The falloff power's attenuation: dist to the power, none for power 0.
float Power(float distance, std::uint32_t power) {
  // The result is a divisor: distance 2 with power 2 gives 4, which the callers turn into a factor
  // of 1/4.
  return power == 0 ? 1.0f : std::pow(distance, static_cast<float>(power));
}

bool Connected() {
  return amBXL_GlobalState().connection != 0;
}

// Drops the runtime's answer and does not test the connection, so callers check Connected() first.
void SendText(const std::string& text) {
  amBXL_State& state = amBXL_GlobalState();
  amBXL_Runtime().Send(state.connection, text.data(), static_cast<std::uint32_t>(text.size()), AMBXL_TIMEOUT);
}

// Visits the light records in use in this cycle, in order, then every live
// object-node record in creation order.
template <typename Visit>
void ForEachSource(Visit visit) {
  const amBXL_ObjectPool& pool = amBXL_GlobalState().objects;
  // Records past lightsInUse are leftovers of earlier cycles and must not be mixed.
  for (std::uint32_t r = 0; r < pool.lightsInUse; ++r) visit(pool.lights[r].get());
  for (std::uint32_t slot : pool.order) visit(pool.slots[slot].record.get());
}

}  // namespace

// --- State --------------------------------------------------------------------------------

amBXL_State& amBXL_GlobalState() {
  static amBXL_State state;
  return state;
}

// Slot generations start again at 1 as well, so a handle from before the reset could match a new
// record and must not be used again.
void amBXL_ResetForTests() {
  amBXL_GlobalState() = amBXL_State();
}

// Looked up on every call, so a change of platform takes effect at once.
platform::AmbientRuntime& amBXL_Runtime() {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  return current ? current->ambientRuntime() : platform::NotInstalledAmbientRuntime();
}

// --- Categories ------------------------------------------------------------------------------

amBXL_Category::amBXL_Category(const char* name, std::uint32_t value, std::unique_ptr<amBXL_DeviceSet> set)
    : m_szName(name), m_uiValue(value), m_pSet(std::move(set)) {}

amBXL_Category::~amBXL_Category() = default;

// The sets hold the intensity, threshold and weight settings. After amBXL_Shutdown clears the
// list, the next call makes new sets with default settings and no devices.
amBXL_CategoryList& amBXL_GetCategories() {
  amBXL_CategoryList& list = amBXL_GlobalState().categories;
  if (list.empty()) {
    auto light = std::make_unique<amBXL_DeviceSetLight>();
    light->SetName("devLight");
    auto fan = std::make_unique<amBXL_DeviceSetFan>();
    fan->SetName("devFan");
    list.push_back(std::make_unique<amBXL_Category>("light", AMBXL_CAT_LIGHT, std::move(light)));
    list.push_back(std::make_unique<amBXL_Category>("fan", AMBXL_CAT_WIND, std::move(fan)));
  }
  return list;
}

// Creates the categories if needed, so null comes back only for a value that is neither 2 nor 4.
amBXL_DeviceSet* amBXL_FindDeviceSet(std::uint32_t value) {
  for (const auto& category : amBXL_GetCategories()) {
    if (category->GetValue() == value) return category->GetDeviceSet();
  }
  return nullptr;
}

namespace {
// The colour scale and offset exist only on the light set, hence the cast.
amBXL_DeviceSetLight* LightSet() {
  return dynamic_cast<amBXL_DeviceSetLight*>(amBXL_FindDeviceSet(AMBXL_CAT_LIGHT));
}
}  // namespace

// --- Device sets --------------------------------------------------------------------------------

amBXL_DeviceSet::amBXL_DeviceSet() = default;
amBXL_DeviceSet::~amBXL_DeviceSet() = default;

// Any configuration other than 1 leaves the set without devices. m_uiValuesPerDevice must be set
// beforehand, because it sizes the value array: 9 x 3 = 27 floats for lights, 9 for fans.
void amBXL_DeviceSet::SetConfiguration(std::uint32_t configuration) {
  m_aDirections.clear();
  m_aChanged.clear();
  m_aValues.clear();
  m_uiDeviceCount = 0;
  if (configuration != 1) return;
  m_uiDeviceCount = AMBXL_DEVICES;
  m_aDirections.assign(AMBXL_DEVICES, QyVector3());
  m_aChanged.assign(AMBXL_DEVICES, 0);
  m_aValues.assign(static_cast<std::size_t>(AMBXL_DEVICES) * m_uiValuesPerDevice, 0.0f);
}

float amBXL_DeviceSet::GetValue(std::uint32_t device, std::uint32_t channel) const {
  if (device >= m_uiDeviceCount || channel >= m_uiValuesPerDevice) return -1.0f;
  // Channels of one device lie together: device 2, channel 1 of a light set is entry 2 x 3 + 1 =
  // 7.
  return m_aValues[static_cast<std::size_t>(device) * m_uiValuesPerDevice + channel];
}

// With forward (0,0,1) and up (0,1,0), X is (1,0,0). Device 0 then points along (0,0,1), device 2
// along (-1,0,0), and device 1 along (-1,0,1) scaled by 1/1.414. Only the diagonals are scaled, so
// the camera vectors should be perpendicular unit vectors if all eight directions are to have
// length 1.
void amBXL_DeviceSet::ComputeDirections() {
  if (m_uiDeviceCount < AMBXL_DEVICES) return;
  const amBXL_State& state = amBXL_GlobalState();
  const QyVector3& f = state.cameraForward;
  const QyVector3& u = state.cameraUp;
  // X = U x F, written out as the layer has always computed it.
  const QyVector3 x(f.z * u.y - f.y * u.z, u.z * f.x - f.z * u.x, f.y * u.x - u.y * f.x);
  // X is perpendicular to F, so F - X and F + X have the same length and one factor serves all
  // four diagonals.
  const float l = QyVector3::Length(f - x);
  // A camera without a forward axis has no diagonals.
  const float inv = l != 0.0f ? 1.0f / l : 0.0f;
  m_aDirections[0] = f;
  m_aDirections[1] = QyVector3::Scale(inv, f - x);
  m_aDirections[2] = -x;
  m_aDirections[3] = QyVector3::Scale(inv, -f - x);
  m_aDirections[4] = -f;
  m_aDirections[5] = QyVector3::Scale(inv, x - f);
  m_aDirections[6] = x;
  m_aDirections[7] = QyVector3::Scale(inv, x + f);
  // The centre has no direction; both AddObject methods treat it separately instead of taking a
  // dot product with zero.
  m_aDirections[8] = QyVector3();
}

bool amBXL_DeviceSet::BeginCycle() {
  if (m_fIntensity == 0.0f) {
    // Intensity 0 sends every device as 0, whatever it showed.
    std::fill(m_aValues.begin(), m_aValues.end(), 0.0f);
    // Marked without comparing, so every cycle at intensity 0 writes all devices again, even those
    // already at 0.
    std::fill(m_aChanged.begin(), m_aChanged.end(), 1);
    return false;
  }
  ComputeDirections();
  return true;
}

QyVector3 amBXL_DeviceSet::FromCamera(const amBXL_Object& record, float& distance) {
  QyVector3 d = record.position - amBXL_GlobalState().cameraPosition;
  distance = QyVector3::Length(d);
  // A source exactly at the camera keeps the zero vector. Its dot product with every direction is
  // 0, so as a point source it reaches only the centre device.
  if (distance != 0.0f) d = QyVector3(d.x / distance, d.y / distance, d.z / distance);
  return d;
}

amBXL_DeviceSetLight::amBXL_DeviceSetLight() {
  m_uiValuesPerDevice = 3;
}

void amBXL_DeviceSetLight::SetConfiguration(std::uint32_t configuration) {
  // Must precede the base call, which multiplies by it to size the values.
  m_uiValuesPerDevice = 3;
  amBXL_DeviceSet::SetConfiguration(configuration);
}

// Adds value x attenuation x weight per channel. A point light with red 1.0 at distance 2, power 1
// and weight 1 adds 0.5 to the device that faces it directly, and about 0.35 to a device 45
// degrees away.
void amBXL_DeviceSetLight::AddObject(std::uint32_t device, const amBXL_Object* record, float sums[3]) const {
  if (!record || !record->enabled || record->category != AMBXL_CAT_LIGHT) return;
  float distance = 0.0f;
  const QyVector3 d = FromCamera(*record, distance);
  // The power sits in bits 8 to 15: type 0x0201 is a point source with power 2.
  const float p = Power(distance, (record->type >> 8) & 0xFFu);
  // A divisor of 0, as at distance 0, counts as full strength. The cap keeps near lights from
  // being amplified: distance 0.5 with power 2 gives 1 / 0.25 = 4, cut to 1.
  float attenuation = p == 0.0f ? 1.0f : 1.0f / p;
  if (attenuation > 1.0f) attenuation = 1.0f;
  float weight = 0.0f;
  switch (record->type & 0xFFu) {
    case AMBXL_FALLOFF_AMB:
      weight = m_fWeightAmbient;
      break;
    case AMBXL_FALLOFF_PNT:
      weight = m_fWeightPoint;
      if (device != AMBXL_CENTRE) {
        const float f = QyVector3::Dot(m_aDirections[device], d);
        // Sources at a right angle or behind the device add nothing. Written as a negation so that
        // a NaN is rejected too.
        if (!(f > 0.0f)) return;
        attenuation *= f;
      }
      break;
    case AMBXL_FALLOFF_DIR:
      weight = m_fWeightDirectional;
      if (device != AMBXL_CENTRE) {
        // Negated because the light arrives from the side opposite to where it points: one
        // pointing backwards lights the front device. The direction is not normalised here, so its
        // length scales the result.
        const float f = -QyVector3::Dot(m_aDirections[device], record->direction);
        if (!(f > 0.0f)) return;
        attenuation *= f;
      }
      break;
    default:
      return;
  }
  for (int c = 0; c < 3; ++c) sums[c] += record->values[c] * attenuation * weight;
}

// Mixes all sources for each device and compares the result with the stored value, which is the
// last one that passed the threshold. Slow drift therefore adds up until it is large enough to be
// marked.
void amBXL_DeviceSetLight::UpdateValues() {
  if (!BeginCycle()) return;
  for (std::uint32_t i = 0; i < m_uiDeviceCount; ++i) {
    m_aChanged[i] = 0;
    float sums[3] = {0.0f, 0.0f, 0.0f};
    ForEachSource([&](const amBXL_Object* record) { AddObject(i, record, sums); });
    float* current = &m_aValues[static_cast<std::size_t>(i) * 3];
    for (int c = 0; c < 3; ++c) {
      // The cap comes before scale, offset and intensity: a sum of 1.2 becomes 0.8, and with scale
      // 1, offset 0 and intensity 0.5 the value is 0.4.
      const float v = (m_afScale[c] * Clamp08(sums[c]) + m_afOffset[c]) * m_fIntensity;
      // Strictly greater, so at threshold 0 an unchanged value is not marked. Channels are tested
      // separately; one that moved too little keeps its old value even when another marks the
      // device.
      if (std::fabs(v - current[c]) > m_fThreshold) {
        m_aChanged[i] = 1;
        current[c] = v;
      }
    }
  }
}

amBXL_DeviceSetFan::amBXL_DeviceSetFan() {
  m_uiValuesPerDevice = 1;
}

void amBXL_DeviceSetFan::SetConfiguration(std::uint32_t configuration) {
  m_uiValuesPerDevice = 1;
  amBXL_DeviceSet::SetConfiguration(configuration);
}

// Works like the light version with three differences: ambient sources ignore distance, near
// sources are not capped, and the centre takes a maximum instead of a sum.
void amBXL_DeviceSetFan::AddObject(std::uint32_t device, const amBXL_Object* record, float& sum) const {
  if (!record || !record->enabled || record->category != AMBXL_CAT_WIND) return;
  const std::uint32_t type = record->type & 0xFFu;
  if (type == AMBXL_FALLOFF_AMB) {
    sum += record->values[0] * m_fWeightAmbient;
    return;
  }
  if (type != AMBXL_FALLOFF_PNT && type != AMBXL_FALLOFF_DIR) return;
  float distance = 0.0f;
  const QyVector3 d = FromCamera(*record, distance);
  float p = Power(distance, (record->type >> 8) & 0xFFu);
  // Avoids dividing by zero at the camera. Above 0 there is no upper limit: distance 0.5 with
  // power 1 doubles the value.
  if (p == 0.0f) p = 1.0f;
  const float attenuation = 1.0f / p;
  const float weight = type == AMBXL_FALLOFF_PNT ? m_fWeightPoint : m_fWeightDirectional;
  if (device == AMBXL_CENTRE) {
    const float v = record->values[0] * attenuation * weight;
    // Directed sources do not add up here: 0.3 and 0.5 give 0.5. Ambient sources still add, so
    // order counts: ambient 0.2 before a 0.5 source gives 0.5, after it 0.7.
    if (v > sum) sum = v;
    return;
  }
  const float f = type == AMBXL_FALLOFF_PNT ? QyVector3::Dot(m_aDirections[device], d)
                                            : -QyVector3::Dot(m_aDirections[device], record->direction);
  if (f > 0.0f) sum += record->values[0] * attenuation * f * weight;
}

void amBXL_DeviceSetFan::UpdateValues() {
  if (!BeginCycle()) return;
  for (std::uint32_t i = 0; i < m_uiDeviceCount; ++i) {
    m_aChanged[i] = 0;
    float sum = 0.0f;
    ForEachSource([&](const amBXL_Object* record) { AddObject(i, record, sum); });
    // Unlike the lights, the sum is not capped before scaling.
    const float v = (m_fScale * sum + m_fOffset) * m_fIntensity;
    // With one value per device, the device number is also the index into the values.
    if (std::fabs(v - m_aValues[i]) > m_fThreshold) {
      m_aChanged[i] = 1;
      m_aValues[i] = v;
    }
  }
}

// --- State and setters -------------------------------------------------------------------------

std::uint32_t amBXL_IsActive() {
  return amBXL_GlobalState().active;
}

void amBXL_Enable() {
  amBXL_GlobalState().enabled = 1;
}

// Turns the devices dark before output is switched off. Intensity 0 makes the update write every
// device as 0; the saved intensities are then put back so that amBXL_Enable resumes with the old
// settings.
void amBXL_Disable() {
  amBXL_DeviceSet* light = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT);
  amBXL_DeviceSet* fan = amBXL_FindDeviceSet(AMBXL_CAT_WIND);
  const float lightIntensity = light ? light->m_fIntensity : 0.0f;
  const float fanIntensity = fan ? fan->m_fIntensity : 0.0f;
  if (light) light->m_fIntensity = 0.0f;
  if (fan) fan->m_fIntensity = 0.0f;
  amBXL_ResetLightRecords();
  amBXL_SendUpdate();
  if (light) light->m_fIntensity = lightIntensity;
  if (fan) fan->m_fIntensity = fanIntensity;
  // Must come last: amBXL_SendUpdate sends nothing once the layer is disabled.
  amBXL_GlobalState().enabled = 0;
}

// Stores the vectors as given, without normalising; the next update cycle uses them.
void amBXL_SetCamera(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                     float uz) {
  amBXL_State& state = amBXL_GlobalState();
  state.cameraPosition = QyVector3(px, py, pz);
  state.cameraForward = QyVector3(fx, fy, fz);
  state.cameraUp = QyVector3(ux, uy, uz);
}

// This and the setters below write into the device set, so they work before the layer is active
// and take effect at the next update.
void amBXL_SetLightIntensity(float intensity) {
  if (amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT)) set->m_fIntensity = intensity;
}
void amBXL_SetLightThreshold(float threshold) {
  if (amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT)) set->m_fThreshold = threshold;
}
void amBXL_SetLightWeightAmbient(float weight) {
  if (amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT)) set->m_fWeightAmbient = weight;
}
void amBXL_SetLightWeightPoint(float weight) {
  if (amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT)) set->m_fWeightPoint = weight;
}
void amBXL_SetLightWeightDirectional(float weight) {
  if (amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT)) set->m_fWeightDirectional = weight;
}
void amBXL_SetLightColourScale(float r, float g, float b) {
  if (amBXL_DeviceSetLight* set = LightSet()) {
    set->m_afScale[0] = r;
    set->m_afScale[1] = g;
    set->m_afScale[2] = b;
  }
}
void amBXL_SetLightColourOffset(float r, float g, float b) {
  if (amBXL_DeviceSetLight* set = LightSet()) {
    set->m_afOffset[0] = r;
    set->m_afOffset[1] = g;
    set->m_afOffset[2] = b;
  }
}
void amBXL_SetFanIntensity(float intensity) {
  if (amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_WIND)) set->m_fIntensity = intensity;
}
void amBXL_SetFanThreshold(float threshold) {
  if (amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_WIND)) set->m_fThreshold = threshold;
}

std::uint32_t amBXL_GetLightCount() {
  const amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT);
  return set ? set->GetDeviceCount() : 0;
}
std::uint32_t amBXL_GetFanCount() {
  const amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_WIND);
  return set ? set->GetDeviceCount() : 0;
}
// While the layer is inactive the set has no devices, so every query gives -1.
float amBXL_GetLightValue(std::uint32_t device, std::uint32_t channel) {
  const amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_LIGHT);
  return set ? set->GetValue(device, channel) : -1.0f;
}
float amBXL_GetFanValue(std::uint32_t device, std::uint32_t channel) {
  const amBXL_DeviceSet* set = amBXL_FindDeviceSet(AMBXL_CAT_WIND);
  return set ? set->GetValue(device, channel) : -1.0f;
}

// --- Object records ------------------------------------------------------------------------------

void amBXL_ResetLightRecords() {
  // Keeps the records allocated, so the next cycle can reuse them from the first one on.
  amBXL_GlobalState().objects.lightsInUse = 0;
}

// A reused record still holds the fields of its earlier use, so the caller has to set all of them.
// The pool owns the record, and the pointer stays valid until the pool's records are freed.
amBXL_Object* amBXL_AcquireLightRecord() {
  amBXL_ObjectPool& pool = amBXL_GlobalState().objects;
  if (pool.lightsInUse == pool.lights.size()) {
    GrowBy16(pool.lights);
    pool.lights.push_back(std::make_unique<amBXL_Object>());
  }
  return pool.lights[pool.lightsInUse++].get();
}

amBXL_ObjectHandle amBXL_CreateObject() {
  amBXL_ObjectPool& pool = amBXL_GlobalState().objects;
  std::uint32_t slot = 0;
  if (!pool.freeSlots.empty()) {
    // The slot released last is reused first. Its generation was raised on release: slot 3, once
    // given out as {3, 1}, comes back as {3, 2}, and the old handle no longer matches.
    slot = pool.freeSlots.back();
    pool.freeSlots.pop_back();
  } else {
    GrowBy16(pool.slots);
    slot = static_cast<std::uint32_t>(pool.slots.size());
    pool.slots.emplace_back();
  }
  pool.slots[slot].record = std::make_unique<amBXL_Object>();
  GrowBy16(pool.order);
  // Slot numbers say nothing about age once slots are reused, so the creation order is kept in its
  // own list.
  pool.order.push_back(slot);
  return amBXL_ObjectHandle{slot, pool.slots[slot].generation};
}

// The index test guards the access, the generation test rejects handles whose slot was released or
// reused. The pointer is valid only until the record is released.
amBXL_Object* amBXL_GetObject(amBXL_ObjectHandle handle) {
  amBXL_ObjectPool& pool = amBXL_GlobalState().objects;
  if (!handle || handle.index >= pool.slots.size()) return nullptr;
  amBXL_ObjectPool::Slot& slot = pool.slots[handle.index];
  return slot.generation == handle.generation ? slot.record.get() : nullptr;
}

void amBXL_ReleaseObject(amBXL_ObjectHandle handle) {
  if (!amBXL_GetObject(handle)) return;  // none, or stale
  amBXL_ObjectPool& pool = amBXL_GlobalState().objects;
  // A live slot appears once in the list, so the search stops at the first match. Erasing rather
  // than swapping keeps the others in creation order.
  for (std::size_t i = pool.order.size(); i-- > 0;) {
    if (pool.order[i] == handle.index) {
      pool.order.erase(pool.order.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  amBXL_ObjectPool::Slot& slot = pool.slots[handle.index];
  slot.record.reset();
  // Makes every copy of the handle stale at once, and releasing it a second time does nothing.
  ++slot.generation;
  pool.freeSlots.push_back(handle.index);
  if (pool.order.empty()) pool.order.shrink_to_fit();
}

void amBXL_SetObjectEnabled(amBXL_ObjectHandle handle, std::uint32_t value) {
  if (amBXL_Object* record = amBXL_GetObject(handle)) record->enabled = value;
}

// Frees every record of the pool; every handle given out becomes stale.
void amBXL_FreeObjectRecords() {
  amBXL_ObjectPool& pool = amBXL_GlobalState().objects;
  pool.lights.clear();
  pool.lights.shrink_to_fit();
  pool.lightsInUse = 0;
  pool.freeSlots.clear();
  // The slots stay and only their generations rise; dropping the slots would restart generations
  // at 1 and let old handles match new records. The free list was emptied first so that slots
  // already on it are not entered twice.
  for (std::uint32_t i = 0; i < pool.slots.size(); ++i) {
    pool.slots[i].record.reset();
    ++pool.slots[i].generation;
    pool.freeSlots.push_back(i);
  }
  pool.order.clear();
  pool.order.shrink_to_fit();
}

// --- Documents ----------------------------------------------------------------------------------------

amBXL_Document* amBXL_CreateDocument() {
  // The pool owns the document, and the pointer stays valid until amBXL_ReleaseDocument. It starts
  // without text, and sending it in that state returns 0.
  auto& pool = amBXL_GlobalState().documents;
  GrowBy16(pool);
  pool.push_back(std::make_unique<amBXL_Document>());
  return pool.back().get();
}

void amBXL_SetDocumentText(amBXL_Document* record, const char* text) {
  // A null text leaves the earlier text in place, while an empty string counts as having text.
  if (!record || !text) return;
  record->hasText = true;
  record->text = text;
}

void amBXL_ReleaseDocument(amBXL_Document* record) {
  if (!record) return;
  auto& pool = amBXL_GlobalState().documents;
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    // Compares addresses without reading the record, so a pointer that is not in the pool is
    // ignored.
    if (it->get() == record) {
      pool.erase(it);
      break;
    }
  }
  if (pool.empty()) pool.shrink_to_fit();
}

namespace {
// Returns 1 only when the runtime accepted the text; disabled, not connected, no text and a
// refused send all give 0.
std::uint32_t SendWhole(const char* text, std::size_t length) {
  const amBXL_State& state = amBXL_GlobalState();
  if (!state.enabled || !text || !Connected()) return 0;
  return amBXL_Runtime().Send(state.connection, text, static_cast<std::uint32_t>(length), AMBXL_TIMEOUT) ==
                 AMBXL_OK
             ? 1
             : 0;
}
}  // namespace

std::uint32_t amBXL_SendDocument(const char* text) {
  // strlen must not see a null pointer; SendWhole then turns the null into 0.
  return SendWhole(text, text ? std::strlen(text) : 0);
}

std::uint32_t amBXL_SendDocumentRecord(const amBXL_Document* record) {
  if (!record || !Connected()) return 0;
  return record->hasText ? SendWhole(record->text.data(), record->text.size()) : 0;
}

// --- Cycle and activity ----------------------------------------------------------------------------

std::uint32_t amBXL_SendUpdate() {
  const amBXL_State& state = amBXL_GlobalState();
  // Having nothing to do counts as success when inactive, whereas a disabled layer reports 0.
  if (!state.active) return 1;
  if (!state.enabled) return 0;
  // Values are mixed before the connection is tested, so the value getters stay current without a
  // runtime.
  for (const auto& category : amBXL_GetCategories()) category->GetDeviceSet()->UpdateValues();
  std::string text;
  text.reserve(8192);
  const std::uint32_t written = amBXL_WriteUpdateDocument(text);
  // A document in which no device changed is not sent.
  if (written > 0 && state.enabled && Connected()) SendText(text);
  return 1;
}

std::uint32_t amBXL_SetActive(std::uint32_t configuration) {
  amBXL_State& state = amBXL_GlobalState();
  // A second call while active changes nothing, not even for a different configuration; amBXL_Stop
  // has to come first.
  if (state.active) return 1;
  state.active = configuration;
  // Sizes the sets before the start document is written. All values begin at 0, so the first
  // update marks only devices that differ from 0 by more than the threshold, unless the intensity
  // is 0.
  for (const auto& category : amBXL_GetCategories())
    category->GetDeviceSet()->SetConfiguration(configuration);
  if (configuration == 0) {
    amBXL_Stop();
    return 1;
  }
  std::string text;
  text.reserve(8192);
  amBXL_WriteStartDocument(text);
  // Sent whether output is enabled or not; the answer is not needed.
  if (Connected()) SendText(text);
  return 1;
}

std::uint32_t amBXL_Stop() {
  amBXL_State& state = amBXL_GlobalState();
  if (!state.active) return 1;
  std::string text;
  text.reserve(8192);
  // Written while the sets still have their devices; the loop below removes them.
  amBXL_WriteStopDocument(text);
  // Unlike the start document, this one is held back when output is disabled. The layer becomes
  // inactive either way.
  if (state.enabled && Connected()) SendText(text);
  for (const auto& category : amBXL_GetCategories()) category->GetDeviceSet()->SetConfiguration(0);
  state.active = 0;
  return 1;
}
