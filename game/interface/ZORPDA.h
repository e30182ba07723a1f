#pragma once
// The player's PDA.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class XQRendererQy;

/// The PDA the player opens during play: it takes the mouse and fades in
/// and out while the player's own input is off, shows whether it has a
/// signal, and draws its model. Its screens, phone and model come with the
/// in-game interface. Owned by the game logic. Main thread only.
class ZORPDA {
 public:
  ZORPDA() = default;
  virtual ~ZORPDA() = default;
  ZORPDA(const ZORPDA&) = delete;
  ZORPDA& operator=(const ZORPDA&) = delete;

  /// Takes the mouse while the PDA has the screen.
  virtual void UpdateMouse() {}
  /// Advances its fade by `seconds`.
  virtual void UpdateFade(float /*seconds*/) {}
  /// Advances its model by `seconds`.
  virtual void UpdateModel(float /*seconds*/) {}
  /// Draws the PDA with the renderer.
  virtual void Render(XQRendererQy* /*renderer*/) {}
  /// Connects the GUI links of the PDA's root layer.
  virtual void ConnectLinks() { m_bLinksConnected = true; }
  /// Hides the PDA (`hidden`) while the game's interface is hidden, or lets
  /// it show again.
  virtual void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool AreLinksConnected() const { return m_bLinksConnected; }
  /// No screen, model colour white, held scene object released.
  virtual void Reset() { m_bOpen = false; }
  /// Closes its screen and clears its flags.
  virtual void ResetState() { m_bOpen = false; }
  /// Whether the PDA is open.
  bool IsOpen() const { return m_bOpen; }
  void SetOpen(bool open) { m_bOpen = open; }
  bool IsHidden() const { return m_bHidden; }

  /// Whether the PDA shows a signal.
  void SetHasSignal(bool hasSignal) { m_hasSignal = hasSignal; }
  bool HasSignal() const { return m_hasSignal; }

  // --- What the scripts drive -----------------------------------------------------------
  // The screens' state as the scripts see it; the layers, the model and the
  // signals come with the in-game interface.

  /// Requests raised by the screens: connect, notes, phone, main menu.
  static constexpr std::int32_t kRequestConnect = 1;
  static constexpr std::int32_t kRequestNotes = 2;
  static constexpr std::int32_t kRequestPhone = 4;
  static constexpr std::int32_t kRequestMainMenu = 8;
  /// The phone holds at most this many contacts.
  static constexpr std::size_t kMaxPhoneContacts = 7;

  /// One entry of the list screen.
  struct ListEntry {
    std::u16string text;
    std::string bullet;
    std::string bulletHighlight;
  };
  /// One page of the notes entry screen.
  struct NotesPage {
    std::u16string title;
    std::u16string text;
    std::string name;
  };

  /// Requests = 0 and closed by the player = 0.
  void ClearRequest() {
    m_request = 0;
    m_isCloseRequested = false;
  }
  /// Opens the PDA: the root layer, the background and the main menu shown.
  virtual void OpenFromScript() {
    m_bOpen = true;
    m_isMainMenuShown = true;
  }
  /// As the close command: the closing starts at the next update and the
  /// close is marked as the player's.
  virtual void RequestClose() { m_isCloseRequested = true; }
  /// Closes after a call: requests = 8 and the closing fade starts (not the
  /// player's close).
  virtual void CloseAfterCall() {
    m_request = kRequestMainMenu;
    m_isClosing = true;
  }
  /// Back at the main menu: requests = 8, the main menu shown, the video
  /// hidden, every other screen hidden and the list emptied.
  virtual void GoMainMenu() {
    ShowBackground();
    m_isMainMenuShown = true;
    m_request = kRequestMainMenu;
  }
  /// As `GoMainMenu`, with the main menu hidden and requests = 2.
  virtual void ShowNotesScreen() {
    ShowBackground();
    m_isMainMenuShown = false;
    m_request = kRequestNotes;
  }
  void HideMainMenu() { m_isMainMenuShown = false; }
  /// The main menu hidden, the list title emptied and the list marked open
  /// (each entry added then shows its layer).
  void ShowList() {
    m_isMainMenuShown = false;
    m_listTitle.clear();
    if (m_isListOpen) m_isListShown = true;
    m_isListOpen = true;
  }
  void ShowPhone() {
    m_isMainMenuShown = false;
    m_isPhoneShown = true;
  }
  /// The video layer fades in with the movie ("ChangeVideoImage" mode 0,
  /// then "PlayMovie").
  virtual void PlayVideo(const char* movie) {
    m_isVideoShown = true;
    m_videoName = movie ? movie : "";
    m_videoCommand = 0;
    ++m_moviesPlayed;
  }
  /// The video image cleared (mode 2) and the video layer fading out.
  virtual void StopVideo() {
    m_videoName.clear();
    m_videoCommand = 2;
    m_isVideoShown = false;
  }
  /// Sends the value on "StartSearchRamp".
  virtual void StartSearchRamp(float value) { m_searchRamp = value; }
  /// The PDA model on the player's hand at that bone index (-1: none).
  virtual void AttachPdaToHand(std::int32_t bone) { m_handBone = bone; }
  /// Hand bone -1 and the held model hidden.
  virtual void DetachPda() { m_handBone = -1; }
  std::int32_t GetHandBone() const { return m_handBone; }

  // Phone.
  /// Adds the contact (name and display text); false when the phone is full.
  bool AddPhoneEntry(const std::string& name, const std::u16string& display) {
    if (m_phoneContacts.size() >= kMaxPhoneContacts) return false;
    m_phoneContacts.push_back(name);
    m_phoneDisplays.push_back(display);
    return true;
  }
  void ClearPhone() {
    m_phoneContacts.clear();
    m_phoneDisplays.clear();
  }
  const std::vector<std::string>& GetPhoneContacts() const { return m_phoneContacts; }
  /// The player picks a contact on the phone.
  void ChoosePhoneContact(const std::string& name) {
    m_phoneChosen = name;
    m_isPhoneContactChosen = true;
  }

  // Dialog.
  /// Shows up to three texts with the button set (0: none, 1..3).
  void ShowDialog(const std::array<std::u16string, 3>& texts, std::int32_t buttonSet) {
    m_dialogTexts = texts;
    m_dialogButtonSet = buttonSet;
    m_isDialogShown = true;
  }
  bool IsDialogAnswered() const { return m_answer != 0; }
  /// Texts and button sets hidden, the dialog hidden; the answer stays.
  void CloseDialog() {
    m_isDialogShown = false;
    m_dialogButtonSet = 0;
  }

  // List.
  /// Entry count 0, the list layer hidden.
  void ClearList() {
    m_listEntries.clear();
    m_isListShown = false;
  }
  void AddListEntry(const std::u16string& text) {
    m_listEntries.push_back({text, "pda_list_bullet", "pda_list_bullet_highlight"});
    if (m_isListOpen) m_isListShown = true;
  }
  void SetListTitle(const std::u16string& title) { m_listTitle = title; }
  /// The title, the dialog closed, the choice cleared; the list waits.
  void ShowListMenu(const std::u16string& title) {
    SetListTitle(title);
    CloseDialog();
    m_listChosen.clear();
    m_isListRunning = true;
  }
  /// The player picks an entry: the list stops waiting.
  void ChooseListEntry(const std::u16string& text) {
    m_listChosen = text;
    m_isListRunning = false;
  }

  // Notes entry.
  void PushNotesPage(NotesPage page) { m_notesPages.push_back(std::move(page)); }
  /// The base page's title and text.
  void SetNotesBasePage(const std::u16string& title, const std::u16string& text) {
    if (m_notesPages.empty()) m_notesPages.emplace_back();
    m_notesPages.front().title = title;
    m_notesPages.front().text = text;
  }
  const std::vector<NotesPage>& GetNotesPages() const { return m_notesPages; }

  // The scripts' reading of the state.
  std::int32_t m_request = 0;
  bool m_isCloseRequested = false;
  /// True from the start until a list entry is added; set by a new list.
  static inline bool ms_isListUnfilled = true;
  bool m_isClosing = false;
  bool m_isMainMenuShown = false;
  bool m_isPhoneShown = false;
  bool m_isVideoShown = false;
  std::string m_videoName;
  std::int32_t m_videoCommand = -1;
  std::int32_t m_moviesPlayed = 0;
  float m_searchRamp = 0.0f;
  std::string m_phoneChosen;
  bool m_isPhoneContactChosen = false;
  std::array<std::u16string, 3> m_dialogTexts;
  std::int32_t m_dialogButtonSet = 0;
  bool m_isDialogShown = false;
  /// 0 none, 1 yes, 2 no.
  std::int32_t m_answer = 0;
  std::vector<ListEntry> m_listEntries;
  std::u16string m_listTitle;
  std::u16string m_listChosen;
  bool m_isListOpen = false;
  bool m_isListShown = false;
  bool m_isListRunning = false;
  /// The notes entry's input: the name of what the player picked (empty:
  /// none).
  std::string m_notesInput;

 private:
  // The PDA layer and the background shown; the video hidden; the dialog,
  // the list, the notes entry and the phone hidden; the list emptied.
  void ShowBackground() {
    m_isVideoShown = false;
    CloseDialog();
    m_isPhoneShown = false;
    m_isListOpen = false;
    ClearList();
  }

  std::vector<std::string> m_phoneContacts;
  std::vector<std::u16string> m_phoneDisplays;
  std::vector<NotesPage> m_notesPages;
  std::int32_t m_handBone = -1;
  bool m_hasSignal = true;
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
  bool m_bOpen = false;
};
