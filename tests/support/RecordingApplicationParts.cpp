/*
 * Builds application parts that write their calls, as lines of text, into one shared log, so that
 * a test can check the order of calls across parts. RecordingApplicationParts makes the parts and
 * gives each the address of its log. Some overrides log and then call the real class, while others
 * only log and so switch the real work off. Logic and front end can also be given queued results
 * to return. Text files come from a table in memory unless the platform is to provide them, and a
 * missing screen file is served from a pack. The log must outlive the parts, because several write
 * to it in their destructors.
 */
#include "tests/support/RecordingApplicationParts.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/QyApp.h"
#include "engine/core/QyPackFileManager.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScreenFileWriter.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

std::string Number(float value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: 1.0f becomes "1" and 1/60 becomes
  // "0.0166667". Expected log lines must use this form.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Unless the framework finds the screen file, installs a pack holding the
// game's test screen under the name the framework asks the packs for.
void ServeScreenFromPack(const char* fileName) {
  XQPlatform* platform = XQPlatform::GetPlatform();
  // Without a platform, an application or a pack manager there is nowhere to look or install, so
  // the load goes on unaided.
  if (!platform || !QyApp::Find() || !QyPackFileManager::Find()) return;
  const std::unique_ptr<XQFile> file(platform->CreateFile());
  if (!file) return;
  file->SetPathAndName(fileName);
  // A screen file that is already there wins over the test screen.
  if (file->Exists()) return;
  // The packs hold a name from the data root (base path 2) on.
  std::string path = file->GetResolvedPath();
  const std::string root = QyApp::Get().GetBasePath(2).GetText();
  if (!root.empty()) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The search ignores ASCII case, since the resolved path may spell the root differently. With
    // root "Data", "C:\Game\data\gui\a.txt" is cut to "data\gui\a.txt": the root itself stays. A
    // path without the root is kept whole.
    const auto at = std::search(path.begin(), path.end(), root.begin(), root.end(),
                                [&](char a, char b) { return lower(a) == lower(b); });
    if (at != path.end()) path.erase(path.begin(), at);
  }
  // Base path 1 goes in front: with "C:\Prep" the entry becomes "C:\Prep\data\gui\a.txt".
  std::string entry = QyApp::Get().GetBasePath(1).GetText();
  entry += '\\';
  entry += path;
  PackWriter().Add(entry, ScreenFileWriter::GameScreen()).Install("screens");
}

}  // namespace

std::vector<std::string> ApplicationLog::Matching(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls) {
    // A call shorter than the prefix compares unequal, and an empty prefix matches all calls.
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
  }
  return found;
}

XQFile* RecordingLogicCore::Serve(const std::string& path) {
  auto file = std::make_unique<NamedMemoryXQFile>(m_files);
  file->SetPathAndName(path.c_str());
  // On failure the unique_ptr frees the file; on success it is released, and the caller has to
  // take ownership of the raw pointer.
  if (!file->Open(1)) return nullptr;
  return file.release();
}

XQFile* RecordingLogicCore::OpenSectionTextFile(const char* sectionName) {
  // A null table means that files come from the platform, so the real lookup is used.
  if (!m_files) return ZORLogicCore::OpenSectionTextFile(sectionName);
  const std::string path = SectionTextPath(sectionName, "text.txt");
  // The section's own text.txt comes first. Only when the table lacks it is sections_text.txt
  // tried, and the result is null if that cannot be opened either.
  if (m_files->count(path)) return Serve(path);
  return Serve(SectionTextPath(sectionName, "sections_text.txt"));
}

XQFile* RecordingLogicCore::GetLogicDataFile(const char* fileName, bool isSectionData,
                                             const char* extension) {
  if (!m_files) return ZORLogicCore::GetLogicDataFile(fileName, isSectionData, extension);
  return Serve(LogicDataPath(fileName, isSectionData, extension));
}

void RecordingLogicCore::ChangeChapterOrSet(std::int32_t mode) {
  // Logged before the call is passed on, so anything the change itself logs follows this line.
  m_log->Add("core.ChangeChapterOrSet " + std::to_string(mode));
  TestZORLogicCore::ChangeChapterOrSet(mode);
}

void RecordingPDA::UpdateMouse() {
  // Only logged, as are the other calls of this class: the real PDA code does not run, so the test
  // needs no PDA model.
  m_log->Add("pda.UpdateMouse");
}
void RecordingPDA::UpdateFade(float seconds) {
  m_log->Add("pda.UpdateFade " + Number(seconds));
}
void RecordingPDA::UpdateModel(float seconds) {
  m_log->Add("pda.UpdateModel " + Number(seconds));
}
void RecordingPDA::Render(XQRendererQy* /*renderer*/) {
  m_log->Add("pda.Render");
}

void RecordingHackingPuzzle::Init() {
  // Does not pass the call on, so no puzzle is set up.
  m_log->Add("hackingPuzzle.Init");
}
void RecordingHackingPuzzle::Update(float seconds) {
  m_log->Add("hackingPuzzle.Update " + Number(seconds));
}

RecordingLogic::RecordingLogic(XQObjectManagerForSets* objectManager, const NamedMemoryXQFile::Table* files,
                               ApplicationLog* log)
    : ZORLogic(objectManager), m_files(files), m_log(log) {
  // Runs after the ZORLogic constructor, so the recorders replace whatever it may have put into
  // these two members.
  m_pPDA = std::make_unique<RecordingPDA>(log);
  m_pHackingPuzzle = std::make_unique<RecordingHackingPuzzle>(log);
}

void RecordingLogic::AddStateScope(const char* scope, const std::string& namedDataText) {
  auto store = std::make_unique<XQNamedDataStore>();
  XQStreamMemory stream(namedDataText.data(), static_cast<std::uint32_t>(namedDataText.size()));
  // Parses the text straight from the string's memory, which must therefore stay alive until the
  // read is done.
  store->TextRead(stream);
  XQStateVariables& variables = *GetStateVariables();
  variables.OpenScope(scope, nullptr);
  // Added while the scope is open, so that the data belongs to `scope`. The store is handed over
  // as a raw pointer, and this function no longer frees it.
  variables.AddDataStore(store.release());
  variables.CloseScope();
}

RecordingLogic::~RecordingLogic() {
  // Written before the members and the base class are destroyed, so any lines they log come after
  // it.
  m_log->Add("logic deleted");
}

void RecordingLogic::Init() {
  m_log->Add("logic.Init");
  ZORLogic::Init();
}

bool RecordingLogic::Run(float subStep, bool first) {
  // The real step runs before the log line here, so calls made during the step appear above
  // "logic.Run". Its own return value is dropped in favour of the queued answers.
  ZORLogic::Run(subStep, first);
  m_log->Add("logic.Run " + Number(subStep) + (first ? " first" : ""));
  // Each run uses up one answer. With a single queued answer of result false and code 2, the first
  // run returns false and sets the error code to 2; the second returns true and leaves the code
  // alone.
  if (answers.empty()) return true;
  const Answer answer = answers.front();
  answers.pop_front();
  m_errorCode = answer.code;
  return answer.result;
}

void RecordingLogic::StartChapter(const char* section, const char* chapter, const char* set) {
  // Gives "logic.StartChapter section:chapter:set". None of the three may be null, as they are
  // appended to a std::string.
  m_log->Add(std::string("logic.StartChapter ") + section + ":" + chapter + ":" + set);
  ZORLogic::StartChapter(section, chapter, set);
}

void RecordingLogic::BeginRequestedChapter() {
  // The request is noted but not carried out, so a test sees that it was made without a chapter
  // being loaded by it.
  m_log->Add("logic.BeginRequestedChapter");
}

RecordingObjectManager::~RecordingObjectManager() {
  m_log->Add("objectManager deleted");
}
void RecordingObjectManager::Update(float dt, const XQVector3& position) {
  // For example "objectManager.Update 0.5 at 1 2 3" for a step of 0.5 at position (1, 2, 3).
  m_log->Add("objectManager.Update " + Number(dt) + " at " + Number(position.x) + " " + Number(position.y) +
             " " + Number(position.z));
  ZORObjectManagerForSets::Update(dt, position);
}
void RecordingObjectManager::Render(XQRenderer* renderer, int minPriority, int maxPriority) {
  m_log->Add("objectManager.Render " + std::to_string(minPriority) + " " + std::to_string(maxPriority));
  ZORObjectManagerForSets::Render(renderer, minPriority, maxPriority);
}

void RecordingMouseController::UpdateCursor(const ZORInteractMapBase* hovered) {
  // This is the cursor type before the call below, which may change it; a new type shows up in the
  // next line logged here.
  m_log->Add("mouse.UpdateCursor " + std::to_string(GetCursorType()));
  ZORMouseController::UpdateCursor(hovered);
}

RecordingGui::~RecordingGui() {
  m_log->Add("gui deleted");
}
bool RecordingGui::Load(const char* fileName) {
  m_log->Add(std::string("gui.Load ") + fileName);
  // Must come before the load, which would otherwise not find a screen that exists only in the
  // pack.
  ServeScreenFromPack(fileName);
  return Gui::Load(fileName);
}
void RecordingGui::AttachLoadedLayers() {
  // Attaching, connecting, input, updating and drawing are only logged; loading and the input
  // policy reach the real GUI.
  m_log->Add("gui.AttachLoadedLayers");
}
void RecordingGui::ConnectGlobalEvents() {
  m_log->Add("gui.ConnectGlobalEvents");
}
void RecordingGui::ConnectLinks(::Gui::Layer* layer) {
  // A null layer is accepted and logged as "-".
  m_log->Add(std::string("gui.ConnectLinks ") + (layer ? layer->GetName() : "-"));
}
void RecordingGui::ConnectRootLinks() {
  m_log->Add("gui.ConnectRootLinks");
}
void RecordingGui::SetInputPolicy(::Gui::InputPolicy* policy) {
  // "game" stands for any policy that is not null; the log does not tell two policies apart.
  m_log->Add(std::string("gui.SetInputPolicy ") + (policy ? "game" : "none"));
  Gui::SetInputPolicy(policy);
}
void RecordingGui::ProcessInput() {
  m_log->Add("gui.ProcessInput");
}
void RecordingGui::Update(float seconds) {
  m_log->Add("gui.Update " + Number(seconds));
}
void RecordingGui::Render() {
  m_log->Add("gui.Render");
}
bool RecordingGui::OnKeyPress(std::int32_t keyCode) {
  m_log->Add("gui.OnKeyPress " + std::to_string(keyCode));
  // The same answer for each key, without asking the real GUI.
  return false;
}

RecordingFrontEnd::~RecordingFrontEnd() {
  m_log->Add("frontEnd deleted");
}
void RecordingFrontEnd::Start(bool silent, ZORInputControllerPC* controller) {
  // The suffix is present only for a silent start, so searching the log for the prefix
  // "frontEnd.Start" finds both kinds.
  m_log->Add(std::string("frontEnd.Start") + (silent ? " silent" : ""));
  ZORFrontEndManager::Start(silent, controller);
}
std::int32_t RecordingFrontEnd::Update(float seconds) {
  m_log->Add("frontEnd.Update " + Number(seconds));
  // The real update is not called. Queued results are returned one per call, in order, and after
  // them ZOR_FE_RESULT_NONE, so a test chooses the frame in which a menu result arrives.
  if (results.empty()) return ZOR_FE_RESULT_NONE;
  const std::int32_t result = results.front();
  results.pop_front();
  return result;
}
void RecordingFrontEnd::ShowMainMenu(bool startMusic) {
  m_log->Add("frontEnd.ShowMainMenu");
  ZORFrontEndManager::ShowMainMenu(startMusic);
}
void RecordingFrontEnd::ShowPauseMenu() {
  m_log->Add("frontEnd.ShowPauseMenu");
  ZORFrontEndManager::ShowPauseMenu();
}
void RecordingFrontEnd::ShowEndGame() {
  m_log->Add("frontEnd.ShowEndGame");
  ZORFrontEndManager::ShowEndGame();
}
void RecordingFrontEnd::SetDebugMode(bool on) {
  m_log->Add(std::string("frontEnd.SetDebugMode ") + (on ? "on" : "off"));
  // Also kept in a field, so a test can read the last setting without searching the log.
  debugMode = on;
  ZORFrontEndManager::SetDebugMode(on);
}
void RecordingFrontEnd::RequestExit() {
  m_log->Add("frontEnd.RequestExit");
  ZORFrontEndManager::RequestExit();
}

RecordingLogoManager::~RecordingLogoManager() {
  m_log->Add("logoManager deleted");
}
void RecordingLogoManager::Prepare(bool silent) {
  m_log->Add(std::string("logoManager.Prepare") + (silent ? " silent" : ""));
  ZORLogoManager::Prepare(silent);
}
void RecordingLogoManager::Start() {
  m_log->Add("logoManager.Start");
  ZORLogoManager::Start();
}
void RecordingLogoManager::Update(float seconds) {
  m_log->Add("logoManager.Update " + Number(seconds));
  ZORLogoManager::Update(seconds);
}

RecordingLoadingThread::~RecordingLoadingThread() {
  m_log->Add("loadingScreen deleted");
}
void RecordingLoadingThread::RebuildLayout() {
  // The layout is not rebuilt, although Render below still goes to the real loading screen.
  m_log->Add("loadingScreen.RebuildLayout");
}
void RecordingLoadingThread::Render(bool shown, float frameTime) {
  // Shown as 1 or 0 before the time: "loadingScreen.Render 1 0.5".
  m_log->Add(std::string("loadingScreen.Render ") + (shown ? "1 " : "0 ") + Number(frameTime));
  ZORLoadingThread::Render(shown, frameTime);
}

RecordingInputController::~RecordingInputController() {
  m_log->Add("inputController deleted");
}
void RecordingInputController::SaveKeyMapping() {
  // Not passed on, so a test run does not overwrite a saved key mapping through this call.
  m_log->Add("inputController.SaveKeyMapping");
}
void RecordingInputController::ApplySuppressUntilReleased() {
  m_log->Add("inputController.ApplySuppressUntilReleased");
  ZORInputControllerPC::ApplySuppressUntilReleased();
}

void RecordingRenderer::Update(float seconds) {
  // The frame calls and the camera sync stop here, so nothing is drawn through them. The clear
  // colour and render states below do reach XQRendererQy, which can then be asked for them.
  m_log->Add("renderer.Update " + Number(seconds));
}
void RecordingRenderer::BeginFrame() {
  m_log->Add("renderer.BeginFrame");
}
void RecordingRenderer::EndScene() {
  m_log->Add("renderer.EndScene");
}
void RecordingRenderer::EndFrame() {
  m_log->Add("renderer.EndFrame");
}
void RecordingRenderer::SyncCamera() {
  m_log->Add("renderer.SyncCamera");
}
void RecordingRenderer::SetClearColour(const XQColour& colour) {
  m_log->Add("renderer.SetClearColour " + std::to_string(colour.r) + " " + std::to_string(colour.g) + " " +
             std::to_string(colour.b) + " " + std::to_string(colour.a));
  XQRendererQy::SetClearColour(colour);
}
void RecordingRenderer::SetRenderState(std::int32_t state, std::int32_t value) {
  m_log->Add("renderer.SetRenderState " + std::to_string(state) + " " + std::to_string(value));
  XQRendererQy::SetRenderState(state, value);
}

void RecordingAudioSystem::Update(float seconds, const XQMatrix4& listener) {
  // Only the position of the listener is logged, not its orientation, and no sound system is
  // updated.
  const XQVector3& at = listener.GetPos();
  m_log->Add("audio.Update " + Number(seconds) + " at " + Number(at.x) + " " + Number(at.y) + " " +
             Number(at.z));
}

RecordingCameraManager::~RecordingCameraManager() {
  m_log->Add("cameraManager deleted");
}
std::int32_t RecordingCameraManager::Update(float dt) {
  m_log->Add("cameraManager.Update " + Number(dt));
  // The recording object manager holds no set, so there is no camera to
  // place; a manager given a set places it.
  const XQObjectManagerForSets* objects = GetObjectManager();
  // The call is logged in both cases. A null object manager counts as having no set and gives 0.
  return objects && objects->IsSetReady() ? ZORCameraManager::Update(dt) : 0;
}

RecordingLightManager::~RecordingLightManager() {
  m_log->Add("lightManager deleted");
}
void RecordingLightManager::BeginFrame(float seconds) {
  m_log->Add("lightManager.BeginFrame " + Number(seconds));
  XQLightManagerForSets::BeginFrame(seconds);
}

RecordingFlashingIcon::~RecordingFlashingIcon() {
  m_log->Add("flashingIcon deleted");
}
void RecordingFlashingIcon::Update(float seconds) {
  m_log->Add("flashingIcon.Update " + Number(seconds));
}

RecordingApplicationParts::RecordingApplicationParts() {
  // The lookup ties S_LOADING to number 1, and the language files below give number 1 the text
  // "Loading". The numbers must agree for the name to lead to the text.
  const std::string index = "{gui_text}\r\n\tI:\tS_LOADING = 1\r\n{\\gui_text}\r\n";
  files["data/global/logic/gui_text_lookup.txt"] = {index.begin(), index.end()};
  // Each language gets the same text, so the language in force does not change the result.
  for (const char* language : {"ENGLISH", "FRENCH", "GERMAN", "SPANISH", "ITALIAN"}) {
    files[std::string("data/global/logic/") + language + "/text.txt"] = NumberedTextFile(u"1 Loading\r\n");
  }
}

std::unique_ptr<::Gui::Gui> RecordingApplicationParts::CreateGui() {
  // Logged before construction, so that the lines of parts made or used by the constructor come
  // after it.
  log.Add("create gui");
  auto made = std::make_unique<RecordingGui>(&log);
  // Ownership goes to the caller; the plain pointer is kept so the test can reach the part. It
  // dangles once the owner destroys the part. The other create functions that store a pointer work
  // alike.
  gui = made.get();
  return made;
}

std::unique_ptr<ZORObjectManagerForSets> RecordingApplicationParts::CreateObjectManager() {
  log.Add("create objectManager");
  // No pointer is kept, so a test can follow this part only through the log or its owner.
  return std::make_unique<RecordingObjectManager>(&log);
}

std::unique_ptr<ZORCameraManager> RecordingApplicationParts::CreateCameraManager() {
  log.Add("create cameraManager");
  auto made = std::make_unique<RecordingCameraManager>(&log);
  cameraManager = made.get();
  return made;
}

std::unique_ptr<XQLightManagerForSets> RecordingApplicationParts::CreateLightManager() {
  log.Add("create lightManager");
  auto made = std::make_unique<RecordingLightManager>(&log);
  lightManager = made.get();
  return made;
}

std::unique_ptr<ZORLogic> RecordingApplicationParts::CreateLogic(ZORObjectManagerForSets* objectManager) {
  log.Add("create logic");
  // Null selects the platform's files. Otherwise the logic points into this object's table, which
  // must outlive it, and entries a test adds later are seen too.
  auto made = std::make_unique<RecordingLogic>(objectManager, filesFromPlatform ? nullptr : &files, &log);
  logic = made.get();
  return made;
}

std::unique_ptr<ZORFrontEndManager> RecordingApplicationParts::CreateFrontEndManager(::Gui::Gui* guiRoot,
                                                                                     ZORLogic* logicModule) {
  log.Add("create frontEnd");
  auto made = std::make_unique<RecordingFrontEnd>(guiRoot, logicModule, &log);
  frontEnd = made.get();
  return made;
}

std::unique_ptr<ZORLogoManager> RecordingApplicationParts::CreateLogoManager(::Gui::Gui* guiRoot) {
  log.Add("create logoManager");
  auto made = std::make_unique<RecordingLogoManager>(guiRoot, &log);
  logoManager = made.get();
  return made;
}

std::unique_ptr<ZORLoadingThread> RecordingApplicationParts::CreateLoadingScreen() {
  log.Add("create loadingScreen");
  auto made = std::make_unique<RecordingLoadingThread>(&log);
  loadingScreen = made.get();
  return made;
}

std::unique_ptr<ZORFlashingIcon> RecordingApplicationParts::CreateFlashingIcon(::Gui::Gui* guiRoot) {
  log.Add("create flashingIcon");
  return std::make_unique<RecordingFlashingIcon>(guiRoot, &log);
}

std::unique_ptr<ZORInputControllerPC> RecordingApplicationParts::CreateInputController(std::int32_t mode) {
  log.Add("create inputController " + std::to_string(mode));
  // The mode is passed on as well as logged, so the controller is built the way the application
  // asked for.
  auto made = std::make_unique<RecordingInputController>(mode, &log);
  inputController = made.get();
  return made;
}

void RecordingApplicationParts::RefreshSavedGamesFolder() {
  log.Add("refresh savedGamesFolder");
  // The real refresh still runs after the log line.
  ZORApplicationParts::RefreshSavedGamesFolder();
}
