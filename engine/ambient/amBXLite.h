#pragma once
// The ambient-device layer: device sets of lights and fans around the
// player, the mixing of the scene's ambient sources into their values, the
// documents that carry them to the ambient-device runtime, and the
// connection to that runtime (through the platform's `AmbientRuntime`).
//
// Free functions over one global state (`amBXL_State`); main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "platform/AmbientRuntime.h"

// --- Result codes -----------------------------------------------------------

inline constexpr std::uint32_t AMBXL_OK = 1000;
inline constexpr std::uint32_t AMBXL_NO_OUT_ARGUMENT = 2002;
inline constexpr std::uint32_t AMBXL_NO_RESOURCES = 2003;
inline constexpr std::uint32_t AMBXL_NOT_INSTALLED = 2011;
inline constexpr std::uint32_t AMBXL_ENTRY_FAILED = 2012;
inline constexpr std::uint32_t AMBXL_OTHER_FAILURE = 2014;

/// The version the entry call asks for, and the client's name and version.
inline constexpr std::uint32_t AMBXL_ENTRY_VERSION = 0x1000300;
inline constexpr const char* AMBXL_CLIENT_NAME = "amBXLite_JOV";
inline constexpr const char* AMBXL_VERSION_TEXT = "1.0.1";
/// Time-out of every runtime operation, in milliseconds.
inline constexpr std::uint32_t AMBXL_TIMEOUT = 10000;

// --- Object categories and falloff types -------------------------------------

enum amBXL_ObjectCategory : std::uint32_t {
  AMBXL_CAT_UNKNOWN = 0,
  AMBXL_CAT_CAMERA = 1,
  AMBXL_CAT_LIGHT = 2,
  AMBXL_CAT_RUMBLE = 3,
  AMBXL_CAT_WIND = 4,
};

enum amBXL_FalloffType : std::uint32_t {
  AMBXL_FALLOFF_AMB = 0,  ///< ambient: no direction
  AMBXL_FALLOFF_PNT = 1,  ///< point: from the camera to the object
  AMBXL_FALLOFF_DIR = 2,  ///< directional: the object's own direction
};

/// Device index of the centre device; 0 to 7 run "N", "NE", ... "NW".
inline constexpr std::uint32_t AMBXL_CENTRE = 8;
/// The device count of configuration 1.
inline constexpr std::uint32_t AMBXL_DEVICES = 9;

/// The location names "N" ... "C", then "everywhere".
extern const char* const amBXL_LocationNames[10];

// --- Records ---------------------------------------------------------------------

/// One ambient source as the mixing sees it.
struct amBXL_Object {
  QyVector3 position;
  QyVector3 direction;
  float values[3] = {0.0f, 0.0f, 0.0f};  ///< red, green, blue (a fan uses red)
  std::uint32_t type = 0;                ///< bits 0-7 falloff type, 8-15 falloff power
  std::uint32_t category = 0;
  std::uint32_t enabled = 1;
};

/// An object node's record as the node holds it: a slot and its generation.
/// A handle whose slot was released, or any handle after `amBXL_Shutdown`,
/// is stale and stands for no record.
struct amBXL_ObjectHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0: no record
  explicit operator bool() const { return generation != 0; }
};

/// One document: an owned text, or none.
struct amBXL_Document {
  bool hasText = false;
  std::string text;
};

// --- Device sets -------------------------------------------------------------------

/// Nine devices (configuration 1) of one kind around the player.
class amBXL_DeviceSet {
 public:
  amBXL_DeviceSet();
  virtual ~amBXL_DeviceSet();

  /// Mixes every object record into the device values and marks the devices
  /// that moved by more than the threshold.
  virtual void UpdateValues() = 0;
  /// Frees the device arrays; 1 sizes them for nine devices, all zero.
  virtual void SetConfiguration(std::uint32_t configuration);
  virtual void WriteStartFragment(std::string& text) = 0;
  /// Appends the marked devices; returns how many it wrote.
  virtual std::uint32_t WriteUpdateFragment(std::string& text) = 0;
  virtual void WriteRetractFragment(std::string& text) = 0;

  std::uint32_t GetDeviceCount() const { return m_uiDeviceCount; }
  std::uint32_t GetValuesPerDevice() const { return m_uiValuesPerDevice; }
  /// The current value, or -1.0 out of range.
  float GetValue(std::uint32_t device, std::uint32_t channel) const;
  bool IsChanged(std::uint32_t device) const { return device < m_uiDeviceCount && m_aChanged[device] != 0; }
  const QyVector3& GetDirection(std::uint32_t device) const { return m_aDirections[device]; }
  const char* GetName() const { return m_szName.c_str(); }
  void SetName(const char* name) { m_szName = name; }

  float m_fThreshold = 0.0f;
  float m_fIntensity = 1.0f;
  float m_fWeightAmbient = 1.0f;
  float m_fWeightPoint = 1.0f;
  float m_fWeightDirectional = 1.0f;

 protected:
  /// The compass directions of the nine devices from the layer's camera.
  void ComputeDirections();
  /// The first step of a cycle: at intensity 0 every device is marked
  /// changed with every value 0 and the cycle ends there (false); otherwise
  /// the compass directions are computed (true).
  bool BeginCycle();
  /// Direction of a source from the camera (unit, or zero at the camera) and
  /// its distance.
  static QyVector3 FromCamera(const amBXL_Object& record, float& distance);

  std::uint32_t m_uiDeviceCount = 0;
  std::uint32_t m_uiValuesPerDevice = 0;
  std::vector<QyVector3> m_aDirections;
  std::vector<std::uint8_t> m_aChanged;
  std::vector<float> m_aValues;  ///< device-major
  std::string m_szName = "amBXLObj";
};

/// The light devices: red, green, blue.
class amBXL_DeviceSetLight final : public amBXL_DeviceSet {
 public:
  amBXL_DeviceSetLight();
  void UpdateValues() override;
  void SetConfiguration(std::uint32_t configuration) override;
  void WriteStartFragment(std::string& text) override;
  std::uint32_t WriteUpdateFragment(std::string& text) override;
  void WriteRetractFragment(std::string& text) override;
  /// Adds one record's contribution to device `device`'s sums.
  void AddObject(std::uint32_t device, const amBXL_Object* record, float sums[3]) const;

  float m_afScale[3] = {1.0f, 1.0f, 1.0f};
  float m_afOffset[3] = {0.0f, 0.0f, 0.0f};
};

/// The fans: one value each.
class amBXL_DeviceSetFan final : public amBXL_DeviceSet {
 public:
  amBXL_DeviceSetFan();
  void UpdateValues() override;
  void SetConfiguration(std::uint32_t configuration) override;
  void WriteStartFragment(std::string& text) override;
  std::uint32_t WriteUpdateFragment(std::string& text) override;
  void WriteRetractFragment(std::string& text) override;
  void AddObject(std::uint32_t device, const amBXL_Object* record, float& sum) const;

  float m_fScale = 1.0f;
  float m_fOffset = 0.0f;
};

/// A device category: "light" (2) or "fan" (4) and its device set.
class amBXL_Category {
 public:
  amBXL_Category(const char* name, std::uint32_t value, std::unique_ptr<amBXL_DeviceSet> set);
  virtual ~amBXL_Category();
  const char* GetName() const { return m_szName.c_str(); }
  std::uint32_t GetValue() const { return m_uiValue; }
  amBXL_DeviceSet* GetDeviceSet() const { return m_pSet.get(); }

 private:
  std::string m_szName;
  std::uint32_t m_uiValue;
  std::unique_ptr<amBXL_DeviceSet> m_pSet;
};

using amBXL_CategoryList = std::vector<std::unique_ptr<amBXL_Category>>;

// --- Global state ----------------------------------------------------------------------

/// The object pool: light records reused each cycle, and object-node records
/// in creation order, reached by handle.
struct amBXL_ObjectPool {
  struct Slot {
    std::unique_ptr<amBXL_Object> record;
    std::uint32_t generation = 1;
  };
  std::vector<std::unique_ptr<amBXL_Object>> lights;
  std::uint32_t lightsInUse = 0;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> order;  ///< slots of live records, creation order
};

/// Everything the layer keeps.
struct amBXL_State {
  std::uint32_t active = 0;
  std::uint32_t enabled = 1;
  QyVector3 cameraPosition;
  QyVector3 cameraForward;
  QyVector3 cameraUp;
  std::int32_t fade[4] = {0, 0, 0, 0};  ///< hours, minutes, seconds, hundredths
  std::int32_t actionNumber = 0;
  amBXL_CategoryList categories;
  amBXL_ObjectPool objects;
  std::vector<std::unique_ptr<amBXL_Document>> documents;
  // The runtime connection.
  platform::AmbientObject engine = 0;
  platform::AmbientObject client = 0;
  platform::AmbientObject connection = 0;
  std::uint32_t refCount = 0;
  bool hasUnload = false;
  bool runtimeStarted = false;
};

/// The layer's one state.
amBXL_State& amBXL_GlobalState();
/// Puts the layer back as at program start (tests): drops every record,
/// document and category and forgets the connection without a runtime call.
void amBXL_ResetForTests();
/// The runtime the layer talks to: the current platform's, or one that is
/// not installed when there is no platform.
platform::AmbientRuntime& amBXL_Runtime();

// --- Documents (text) ---------------------------------------------------------------

/// Appends a time of `seconds` as "+h:m:s.hh" (hours wrap at 60; fields of a
/// time that is not finite are 0).
void amBXL_AppendTime(float seconds, std::string& text);
/// A device value as written: trunc(value x 100) within 0 to 80.
std::int32_t amBXL_DeviceInteger(float value);
/// The start document of every category's set with the stored fade time.
void amBXL_WriteStartDocument(std::string& text);
/// The update document; returns the number of devices it wrote.
std::uint32_t amBXL_WriteUpdateDocument(std::string& text);
/// The stop document.
void amBXL_WriteStopDocument(std::string& text);

// --- State and setters --------------------------------------------------------------

std::uint32_t amBXL_IsActive();
void amBXL_Enable();
void amBXL_Disable();
void amBXL_SetCamera(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                     float uz);
void amBXL_SetFadeTime(float seconds);
void amBXL_SetLightIntensity(float intensity);
void amBXL_SetLightThreshold(float threshold);
void amBXL_SetLightWeightAmbient(float weight);
void amBXL_SetLightWeightPoint(float weight);
void amBXL_SetLightWeightDirectional(float weight);
void amBXL_SetLightColourScale(float r, float g, float b);
void amBXL_SetLightColourOffset(float r, float g, float b);
void amBXL_SetFanIntensity(float intensity);
void amBXL_SetFanThreshold(float threshold);
std::uint32_t amBXL_GetLightCount();
std::uint32_t amBXL_GetFanCount();
float amBXL_GetLightValue(std::uint32_t device, std::uint32_t channel);
float amBXL_GetFanValue(std::uint32_t device, std::uint32_t channel);

/// The category list, made with "light" and "fan" when there is none.
amBXL_CategoryList& amBXL_GetCategories();
/// The first category's set of `value` (2 lights, 4 fans), or null.
amBXL_DeviceSet* amBXL_FindDeviceSet(std::uint32_t value);

// --- Object records ----------------------------------------------------------------------

void amBXL_ResetLightRecords();
amBXL_Object* amBXL_AcquireLightRecord();
amBXL_ObjectHandle amBXL_CreateObject();
/// The record of a live handle; null for none or a stale handle.
amBXL_Object* amBXL_GetObject(amBXL_ObjectHandle handle);
void amBXL_ReleaseObject(amBXL_ObjectHandle handle);
void amBXL_SetObjectEnabled(amBXL_ObjectHandle handle, std::uint32_t value);
/// Frees every record of the pool (light and object-node records); every
/// handle given out so far becomes stale.
void amBXL_FreeObjectRecords();

// --- Documents ------------------------------------------------------------------------------

amBXL_Document* amBXL_CreateDocument();
void amBXL_SetDocumentText(amBXL_Document* record, const char* text);
void amBXL_ReleaseDocument(amBXL_Document* record);
std::uint32_t amBXL_SendDocument(const char* text);
std::uint32_t amBXL_SendDocumentRecord(const amBXL_Document* record);
/// A flash at `locations` (bits 0-9) of `duration` seconds in a colour; the
/// second duration is not used.
amBXL_Document* amBXL_CreateFlashAction(std::uint32_t locations, float duration, float unused, float red,
                                        float green, float blue);
/// A rumble effect (0-7) at `locations`; null (and no number taken) for
/// another effect.
amBXL_Document* amBXL_CreateRumbleAction(std::uint32_t effect, std::uint32_t locations, float duration);

// --- Cycle and activity --------------------------------------------------------------------

std::uint32_t amBXL_SendUpdate();
std::uint32_t amBXL_SetActive(std::uint32_t configuration);
std::uint32_t amBXL_Stop();

// --- Connection ----------------------------------------------------------------------------

std::uint32_t amBXL_Connect(platform::AmbientObject* engine, std::uint32_t* version);
void amBXL_Disconnect();
std::uint32_t amBXL_StartComThread();
void amBXL_StopComThread();
std::uint32_t amBXL_Init();
std::uint32_t amBXL_Shutdown();
