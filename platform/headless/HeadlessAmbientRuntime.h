#pragma once
// The headless backend's ambient-device runtime: a recording fake.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/AmbientRuntime.h"

namespace platform {

/// Records every call and every document, and answers as scripted. By
/// default it answers as a machine without the runtime does (Start gives
/// NotInstalled); `ScriptReady` makes every step succeed. Objects it hands
/// out are numbered from 1 and tracked until released. Main thread only.
class HeadlessAmbientRuntime final : public AmbientRuntime {
 public:
  AmbientStart Start() override;
  void Stop() override;
  AmbientEntry Enter(std::uint32_t version, std::uint32_t* runtimeVersion) override;
  std::uint32_t CreateClient(AmbientObject engine, AmbientObject* client, const char* name,
                             const char* version, std::uint32_t timeoutMs) override;
  std::uint32_t CreateConnection(AmbientObject client, AmbientObject* connection,
                                 std::uint32_t timeoutMs) override;
  std::uint32_t Send(AmbientObject connection, const char* text, std::uint32_t length,
                     std::uint32_t timeoutMs) override;
  void Release(AmbientObject object) override;
  void Unload() override;

  // --- Script -------------------------------------------------------------

  /// Every step succeeds: Start is Ready, the entry call answers 1000 with
  /// an engine and an unload function, creations and sends answer 1000.
  void ScriptReady();
  /// What Start answers.
  void SetStartAnswer(AmbientStart answer) { startAnswer_ = answer; }
  /// The entry call: whether it is made at all, its result code, and whether
  /// it gives an engine object and an unload function.
  void SetEntryAnswer(bool called, std::uint32_t result, bool givesEngine, bool givesUnload);
  /// Client creation: its result code and whether it gives the object anyway.
  void SetClientAnswer(std::uint32_t result, bool givesObject);
  /// Connection creation: its result code and whether it gives the object.
  void SetConnectionAnswer(std::uint32_t result, bool givesObject);
  /// What Send answers.
  void SetSendAnswer(std::uint32_t result) { sendAnswer_ = result; }

  // --- Records ------------------------------------------------------------

  /// Each call in order, one text each: "Start", "Stop", "Enter 16777984",
  /// "CreateClient 1 amBXLite_JOV 1.0.1 10000", "CreateConnection 2 10000",
  /// "Send 3 <length> 10000", "Release 3", "Unload".
  const std::vector<std::string>& calls() const { return calls_; }
  /// The documents sent, whole, in order.
  const std::vector<std::string>& documents() const { return documents_; }
  /// True between a Start that answered Ready and the next Stop.
  bool running() const { return running_; }
  /// Starts that answered Ready so far.
  int startsReady() const { return startsReady_; }
  /// Objects handed out and not yet released.
  const std::set<AmbientObject>& liveObjects() const { return live_; }
  /// Forgets the calls and documents recorded so far.
  void ClearRecords();

 private:
  AmbientObject Make();

  AmbientStart startAnswer_ = AmbientStart::NotInstalled;
  bool entryCalled_ = true;
  std::uint32_t entryResult_ = 1000;
  bool entryGivesEngine_ = true;
  bool entryGivesUnload_ = true;
  std::uint32_t clientResult_ = 1000;
  bool clientGivesObject_ = true;
  std::uint32_t connectionResult_ = 1000;
  bool connectionGivesObject_ = true;
  std::uint32_t sendAnswer_ = 1000;

  std::vector<std::string> calls_;
  std::vector<std::string> documents_;
  std::set<AmbientObject> live_;
  AmbientObject next_ = 1;
  bool running_ = false;
  int startsReady_ = 0;
};

}  // namespace platform
