/*
 * Plays an ambient-device runtime from scripted answers and logs each call as text. A call is
 * logged before the script is consulted, so refused calls show up too. Engines, clients and
 * connections all come from Make, which draws them from one number series and enters them in live_
 * until Release removes them. Object numbers passed in are logged but not checked, and no order of
 * calls is enforced.
 */
#include "platform/headless/HeadlessAmbientRuntime.h"

namespace platform {

AmbientStart HeadlessAmbientRuntime::Start() {
  calls_.emplace_back("Start");
  // A start that is refused leaves running_ as it was; only Stop clears it.
  if (startAnswer_ == AmbientStart::Ready) {
    running_ = true;
    ++startsReady_;
  }
  return startAnswer_;
}

void HeadlessAmbientRuntime::Stop() {
  calls_.emplace_back("Stop");
  running_ = false;
}

AmbientEntry HeadlessAmbientRuntime::Enter(std::uint32_t version, std::uint32_t* runtimeVersion) {
  calls_.push_back("Enter " + std::to_string(version));
  AmbientEntry entry;
  // When the entry call is scripted as not made, the caller gets a default entry, runtimeVersion
  // stays untouched and no object number is used up.
  if (!entryCalled_) return entry;
  entry.called = true;
  entry.result = entryResult_;
  if (entryGivesEngine_) entry.engine = Make();
  entry.hasUnload = entryGivesUnload_;
  // Echoes the requested version whatever the result code is, so Enter(7, &v) sets v to 7 even
  // with a failing entryResult_.
  if (runtimeVersion) *runtimeVersion = version;
  return entry;
}

std::uint32_t HeadlessAmbientRuntime::CreateClient(AmbientObject engine, AmbientObject* client,
                                                   const char* name, const char* version,
                                                   std::uint32_t timeoutMs) {
  calls_.push_back("CreateClient " + std::to_string(engine) + " " + (name ? name : "") + " " +
                   (version ? version : "") + " " + std::to_string(timeoutMs));
  // Object and result code are scripted separately, so a failing code can still come with a live
  // object that the caller has to release. A null client skips Make and uses no number.
  if (client) *client = clientGivesObject_ ? Make() : 0;
  return clientResult_;
}

std::uint32_t HeadlessAmbientRuntime::CreateConnection(AmbientObject client, AmbientObject* connection,
                                                       std::uint32_t timeoutMs) {
  calls_.push_back("CreateConnection " + std::to_string(client) + " " + std::to_string(timeoutMs));
  if (connection) *connection = connectionGivesObject_ ? Make() : 0;
  return connectionResult_;
}

std::uint32_t HeadlessAmbientRuntime::Send(AmbientObject connection, const char* text, std::uint32_t length,
                                           std::uint32_t timeoutMs) {
  calls_.push_back("Send " + std::to_string(connection) + " " + std::to_string(length) + " " +
                   std::to_string(timeoutMs));
  // Copies exactly length bytes, so text needs no terminator. Null text adds an empty document,
  // which keeps one document per Send, and a failing sendAnswer_ does not prevent the recording.
  documents_.emplace_back(text ? std::string(text, length) : std::string());
  return sendAnswer_;
}

void HeadlessAmbientRuntime::Release(AmbientObject object) {
  calls_.push_back("Release " + std::to_string(object));
  // Erasing a number that is not live changes nothing, so a double release is visible only in
  // calls_.
  live_.erase(object);
}

void HeadlessAmbientRuntime::Unload() {
  calls_.emplace_back("Unload");
}

void HeadlessAmbientRuntime::ScriptReady() {
  startAnswer_ = AmbientStart::Ready;
  // Only answers change here; records, live objects and the numbering carry on.
  SetEntryAnswer(true, 1000, true, true);
  SetClientAnswer(1000, true);
  SetConnectionAnswer(1000, true);
  sendAnswer_ = 1000;
}

void HeadlessAmbientRuntime::SetEntryAnswer(bool called, std::uint32_t result, bool givesEngine,
                                            bool givesUnload) {
  entryCalled_ = called;
  entryResult_ = result;
  entryGivesEngine_ = givesEngine;
  entryGivesUnload_ = givesUnload;
}

void HeadlessAmbientRuntime::SetClientAnswer(std::uint32_t result, bool givesObject) {
  clientResult_ = result;
  clientGivesObject_ = givesObject;
}

void HeadlessAmbientRuntime::SetConnectionAnswer(std::uint32_t result, bool givesObject) {
  connectionResult_ = result;
  connectionGivesObject_ = givesObject;
}

// Live objects, the running state, the start count and next_ survive, so numbers in later records
// continue from the earlier ones.
void HeadlessAmbientRuntime::ClearRecords() {
  calls_.clear();
  documents_.clear();
}

AmbientObject HeadlessAmbientRuntime::Make() {
  // Numbers are not reused after a release: once 1 and 2 have been handed out, the next object is
  // 3.
  const AmbientObject object = next_++;
  live_.insert(object);
  return object;
}

}  // namespace platform
