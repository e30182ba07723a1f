#pragma once
// The player's PDA.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XQModel;
class XQRendererQy;
class ZORLogic;
class ZORPDA3DModel;
class ZORPDABackground;
class ZORPDADialogGeneral;
class ZORPDAList;
class ZORPDANotesReader;
class ZORPDAPhone;

namespace Gui {
class Gui;
class Layer;
class MessageEmpty;
class MessageFloat;
class MessageMovie;
class SlotBase;
template <typename M>
class Signal;
}  // namespace Gui

/// The PDA the player opens during play. Its model floats before the camera
/// (`ZORPDA3DModel`) and its screen is the root layer "PDAL_Root_Layer",
/// drawn into the texture "PDATexture" (370 x 450) that the model shows;
/// the mouse reaches it through the cursor's hit on the model. The main
/// menu's slots ("PDA_CORE": "OpenConnect", "OpenNotes", "OpenPhone",
/// "GoMainMenu", "ClosePDA") store a request that the scripts read and
/// clear; the scripts then drive its screens, videos and the low-detail
/// model in the player's hand. It fades in over 0.5 s and out over 0.25 s.
/// Without a GUI (or a GUI without the PDA's layers) it keeps its state
/// without layers, model or signals. Owned by the game logic. Main thread
/// only.
class ZORPDA {
 public:
  static constexpr const char* kOwner = "PDA_CORE";
  static constexpr const char* kRootLayer = "PDAL_Root_Layer";
  static constexpr const char* kVideoLayer = "PDAL_Video_Layer";
  static constexpr const char* kMainMenuLayer = "PDA_MainMenu";
  static constexpr const char* kTextureName = "PDATexture";
  static constexpr const char* kTextureUid = "QyTexture_Uid_PdaRenderTarget";
  static constexpr std::int32_t kScreenWidth = 370;
  static constexpr std::int32_t kScreenHeight = 450;
  static constexpr const char* kHandModelPath = "data/global/graphics/objects/pda/pda_low.qpc";
  /// Alpha per second while opening and while closing.
  static constexpr float kOpenRate = 2.0f;
  static constexpr float kCloseRate = 4.0f;
  /// The fade: none, opening, closing.
  static constexpr std::int32_t kFadeNone = 0;
  static constexpr std::int32_t kFadeIn = 1;
  static constexpr std::int32_t kFadeOut = 2;
  /// Commands of "ChangeVideoImage".
  static constexpr std::int32_t kVideoChange = 0;
  static constexpr std::int32_t kVideoPause = 1;
  static constexpr std::int32_t kVideoStop = 2;
  static constexpr std::int32_t kVideoResume = 3;

  /// The PDA of `logic` on the layers of `gui` (none: without layers).
  explicit ZORPDA(ZORLogic* logic = nullptr, Gui::Gui* gui = nullptr);
  virtual ~ZORPDA();
  ZORPDA(const ZORPDA&) = delete;
  ZORPDA& operator=(const ZORPDA&) = delete;

  /// Points the screen's cursor at the cursor's hit on the model, in the
  /// texture's 370 x 450 coordinates ((-370, -450) off the model).
  virtual void UpdateMouse();
  /// Steps the fade by `seconds`, takes the pending close requests and
  /// updates the model.
  virtual void UpdateFade(float seconds);
  /// Keeps the held model on the player's hand bone.
  virtual void UpdateModel(float seconds);
  /// The render hook: the model is drawn with the scene.
  virtual void Render(XQRendererQy* renderer);
  /// Connects the GUI links of the PDA's root layer.
  void ConnectLinks();
  /// The game's interface hidden (`hidden`) or shown again: a video pauses
  /// or resumes with it.
  void SetHidden(bool hidden);
  bool AreLinksConnected() const { return m_bLinksConnected; }
  bool IsHidden() const { return m_bHidden; }
  /// The held model hidden and off the hand; the model's tint white and
  /// worked out afresh.
  void Reset();
  /// Off the hand, closed at once, every request and flag cleared, signal
  /// on.
  void ResetState();
  /// Whether the PDA is open.
  bool IsOpen() const { return m_bOpen; }
  void SetOpen(bool open) { m_bOpen = open; }

  /// Whether the PDA shows a signal.
  void SetHasSignal(bool hasSignal) { m_hasSignal = hasSignal; }
  bool HasSignal() const { return m_hasSignal; }

  float GetAlpha() const { return m_alpha; }
  std::int32_t GetFade() const { return m_fade; }
  ZORPDA3DModel* GetModel() const { return m_pModel.get(); }
  XQModel* GetHeldModel() const { return m_pHeldModel.get(); }
  Gui::Layer* GetRootLayer() const { return m_pPDALayer; }
  Gui::Layer* GetVideoLayer() const { return m_pVideoLayer; }
  Gui::Layer* GetMainMenuLayer() const { return m_pMainMenu; }
  bool IsCloseAfterCallPending() const { return m_isCloseAfterCallPending; }

  // --- What the scripts drive -----------------------------------------------------------

  /// Requests raised by the screens: connect, notes, phone, main menu.
  static constexpr std::int32_t kRequestConnect = 1;
  static constexpr std::int32_t kRequestNotes = 2;
  static constexpr std::int32_t kRequestPhone = 4;
  static constexpr std::int32_t kRequestMainMenu = 8;
  /// Requests = 0 and closed by the player = 0.
  void ClearRequest() {
    m_request = 0;
    m_isCloseRequested = false;
  }
  /// Opens: the root layer and the background shown, the model shown while
  /// the screen has its texture, the fade in started, the main menu shown.
  void Open();
  /// `Open`, for the script that opens the PDA (which has put the player in
  /// the PDA mode with the input off).
  void OpenFromScript() { Open(); }
  /// With `fadeOut` only the closing fade starts; else closed at once: the
  /// player's input back, every layer and screen hidden, the list emptied,
  /// the model hidden, the hacking puzzle gone and the video cleared.
  void CloseNow(bool fadeOut);
  /// As the close command: the closing starts at the next fade step, which
  /// marks the close as the player's.
  void RequestClose() { m_isClosePending = true; }
  /// Closes after a call: requests = 8 and the closing starts at the next
  /// fade step (not the player's close).
  void CloseAfterCall() {
    m_request = kRequestMainMenu;
    m_isCloseAfterCallPending = true;
  }
  /// Back at the main menu: requests = 8, the root, background and main
  /// menu shown, the video hidden, every other screen hidden, the list
  /// emptied and the hacking puzzle hidden.
  void GoMainMenu();
  /// As `GoMainMenu`, with the main menu hidden and requests = 2.
  void ShowNotesScreen();
  void HideMainMenu();
  /// The main menu hidden, the list's title emptied and the list activated
  /// (each entry added then shows its layer).
  void ShowList();
  /// The main menu hidden and the phone shown.
  void ShowPhone();
  /// The video layer fades in with the movie ("ChangeVideoImage" command 0,
  /// then "PlayMovie"); an empty name clears the picture.
  void PlayVideo(const char* movie);
  /// The video stopped (command 2) and the video layer fading out.
  void StopVideo();
  /// A playing video pauses (command 1) or resumes (command 3).
  void PauseVideo(bool paused);
  /// Sends the value on "StartSearchRamp".
  void StartSearchRamp(float value);
  /// The low-detail model (loaded on first use) shown on the player's hand
  /// at that bone index; a model that does not load is a fatal error.
  void AttachPdaToHand(std::int32_t bone);
  /// Hand bone -1 and the held model hidden.
  void DetachPda();
  std::int32_t GetHandBone() const { return m_handBone; }

  // The screens, which hold what the scripts fill and read back. Each
  // exists from construction to destruction (inert without a GUI).
  ZORPDADialogGeneral& GetDialog() const { return *m_pDialog; }
  ZORPDABackground& GetBackground() const { return *m_pBackground; }
  ZORPDAList& GetList() const { return *m_pList; }
  ZORPDANotesReader& GetNotes() const { return *m_pNotes; }
  ZORPDAPhone& GetPhone() const { return *m_pPhone; }

  // Dialog.
  /// Whether the dialog holds an answer.
  bool IsDialogAnswered() const;
  /// The dialog hidden (the answer stays readable).
  void CloseDialog();

  // List.
  /// The list-empty flag set and the list emptied.
  void ClearList();
  /// The list-empty flag cleared and `text` added to the list.
  void AddListEntry(const char16_t* text);
  /// The title, the dialog hidden and the list waiting for a choice.
  void ShowListMenu(const char16_t* title);

  // Notes.
  /// The notes reader shows the current notepad under `title`; the dialog
  /// hidden.
  void ShowNotes(const char16_t* title);
  /// The notes reader pushes the current notepad's external notepad `name`
  /// under `title` (nothing without one); the dialog hidden.
  void ShowNotepadEntry(const char16_t* title, const char* name);

  // The scripts' reading of the state.
  std::int32_t m_request = 0;
  /// Closed by the player: set when the close command's request is taken.
  bool m_isCloseRequested = false;
  /// The list-empty flag: true from the start until a list entry is added;
  /// set again by `ClearList`.
  static inline bool ms_isListUnfilled = true;
  bool m_isMainMenuShown = false;
  bool m_isVideoShown = false;
  std::string m_videoName;
  std::int32_t m_videoCommand = -1;
  std::int32_t m_moviesPlayed = 0;
  float m_searchRamp = 0.0f;

 private:
  void Init();
  // The dialog, background, list, notes reader and phone, all hidden.
  void MakeScreens();
  // The PDA layer and the background shown; the video hidden; the dialog,
  // the list, the notes entry and the phone hidden; the list emptied; the
  // hacking puzzle hidden.
  void ShowBackground();
  // The dialog, the list, the notes and the phone hidden; the list emptied.
  void HideScreens();
  void HideHackingPuzzle();
  void SendVideo(std::int32_t command, const char* movie);
  // The slots.
  void OnOpenConnect();
  void OnOpenNotes();
  void OnOpenPhone();
  void OnGoMainMenu();
  void OnClosePDA();

  ZORLogic* m_pLogic = nullptr;
  Gui::Gui* m_pGui = nullptr;
  Gui::Layer* m_pPDALayer = nullptr;
  Gui::Layer* m_pVideoLayer = nullptr;
  Gui::Layer* m_pMainMenu = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageMovie>> m_pVideoSignal;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pPlaySignal;
  std::unique_ptr<Gui::Signal<Gui::MessageFloat>> m_pSearchRampSignal;
  std::vector<std::unique_ptr<Gui::SlotBase>> m_slots;
  std::unique_ptr<ZORPDA3DModel> m_pModel;
  std::unique_ptr<XQModel> m_pHeldModel;
  float m_alpha = 0.0f;
  std::int32_t m_fade = kFadeNone;
  bool m_isClosePending = false;
  bool m_isCloseAfterCallPending = false;

  // Made in this order, after the slots and signals.
  std::unique_ptr<ZORPDADialogGeneral> m_pDialog;
  std::unique_ptr<ZORPDABackground> m_pBackground;
  std::unique_ptr<ZORPDAList> m_pList;
  std::unique_ptr<ZORPDANotesReader> m_pNotes;
  std::unique_ptr<ZORPDAPhone> m_pPhone;
  std::int32_t m_handBone = -1;
  bool m_hasSignal = true;
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
  bool m_bOpen = false;
};
