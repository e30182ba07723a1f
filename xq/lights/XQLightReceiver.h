#pragma once
// What a lit object offers to the light manager.

#include <cstdint>

class XQLightDefinition;
class XQLightDefinitionForSets;

/// An object that set lights reach. The manager offers it the lights that
/// affect its position (`AddLight`; the definition it is given is the
/// manager's scratch object, valid only during the call, so a receiver
/// copies what it keeps, for example through
/// `XQLightDefinitionForSets::CopyFromDefinition`), asks it about the lights
/// it holds (enumerated as `XQLightDefinitionForSets`), and hands it and
/// takes back the pooled lights picked for it. Main thread only.
class XQLightReceiver {
 public:
  XQLightReceiver() = default;
  virtual ~XQLightReceiver() = default;
  XQLightReceiver(const XQLightReceiver&) = delete;
  XQLightReceiver& operator=(const XQLightReceiver&) = delete;

  /// A light reaches the receiver (the manager's scratch definition).
  virtual void AddLight(const XQLightDefinitionForSets& light) = 0;
  /// Whether the receiver takes a light it does not hold yet.
  virtual bool AcceptNewLight(const XQLightDefinitionForSets& light) = 0;
  virtual std::int32_t GetLightCount() = 0;
  /// The receiver's lights, in its order; null past the last.
  virtual const XQLightDefinitionForSets* GetFirstLight() = 0;
  virtual const XQLightDefinitionForSets* GetNextLight() = 0;
  /// A pooled light picked for the receiver, and its return.
  virtual void TakeLight(XQLightDefinition* light) = 0;
  virtual void DropLight(XQLightDefinition* light) = 0;
  virtual void ClearLights() = 0;
  /// Whether the receiver's light `index` is still lit.
  virtual bool IsLightLive(std::int32_t index) = 0;
  /// The index of the receiver's light over the same light record as the
  /// definition; negative when it holds none.
  virtual std::int32_t FindLight(const XQLightDefinitionForSets& light) = 0;

  /// Zero: the receiver takes no lights.
  std::int32_t m_enabled = 1;
};
