/*
 * Keeps the start-up texts in a constant table compiled into the program and looks them up by
 * message, then by language. The lookup asserts its arguments and then handles the same bad values
 * again, so that it still returns a usable text if a failed assertion lets execution continue.
 */
#include "xq/common/XQBakedMsgs.h"

#include "xq/platform/XQLanguages.h"
#include "xq/util/XQFatalError.h"

namespace {

// By message, then language: English, French, German, Spanish, Italian.
constexpr const char16_t* kMessages[XQ_BAKED_NUM_MSGS][XQ_NUM_LANGUAGES] = {
    {u"Calvorn - Thessary", u"Calvorn : Thessary", u"Calvorn: Thessary", u"Calvorn - El Thessary",
     u"Calvorn: Thessary"},
    {u"The game is not installed yet.", u"Le jeu n'est pas encore install\u00e9.",
     u"Das Spiel ist noch nicht installiert.", u"El juego no se ha instalado todav\u00eda.",
     u"Il gioco non \u00e8 ancora stato installato."},
    {u"There was an error starting DirectX.", u"Une erreur est survenue lors du lancement de DirectX.",
     u"Fehler beim Aufruf von DirectX.", u"Se ha producido un error al inicializar DirectX.",
     u"Si \u00e8 verificato un errore nell'avvio di DirectX."},
    {u"A required file could not be read. The game installation may be corrupt.",
     u"Un fichier requis n'a pas pu \u00eatre lu. Il se peut que l'installation du jeu soit corrompue.",
     // One German text in two pieces.
     // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
     u"Eine ben\u00f6tigte Datei konnte nicht gelesen werden. Eventuell ist die Spielinstallation "
     u"fehlerhaft.",
     u"No se ha podido leer un archivo necesario. La instalaci\u00f3n del juego puede estar da\u00f1ada.",
     u"Impossibile accedere a un file richiesto, l'installazione potrebbe essere danneggiata."},
    {u"English", u"Fran\u00e7ais", u"Deutsch", u"Espa\u00f1ol", u"Italiano"},
    {u"The game will not run with virtual memory disabled.",
     u"Le jeu ne peut pas fonctionner si la m\u00e9moire virtuelle est d\u00e9sactiv\u00e9e.",
     u"Das Spiel l\u00e4uft nicht, wenn der virtuelle Speicher deaktiviert ist.",
     u"El juego no funciona si la memoria virtual est\u00e1 desactivada.",
     u"Il gioco non pu\u00f2 essere avviato, se la memoria virtuale \u00e8 disabilitata."},
    {u"Calvorn - Thessary is Already Running.",
     u"Une application Qyvern (Calvorn : Thessary) est d\u00e9j\u00e0 lanc\u00e9e.",
     u"Die Qyvern-Anwendung Calvorn: Thessary l\u00e4uft bereits.",
     u"Aplicaci\u00f3n emergente: Calvorn: El Thessary ya est\u00e1 en ejecuci\u00f3n.",
     u"L'applicazione Calvorn: Thessary \u00e8 gi\u00e0 in esecuzione."},
};

}  // namespace

// Message 1 in language 3 gives the Spanish "not installed" text. Message 7 fails the first
// assertion and, if execution goes on, yields an empty text, since no row exists to fall back to.
const char16_t* XQBakedMsgs(std::int32_t msgId, std::int32_t language) {
  // clang-format off
  XQ_ASSERT(msgId>=0&&msgId<XQ_BAKED_NUM_MSGS);
  XQ_ASSERT(language>=0&&language<XQ_NUM_LANGUAGES);
  // clang-format on
  if (msgId < 0 || msgId >= XQ_BAKED_NUM_MSGS) return u"";
  // Must come before the table is indexed: a row has five entries, so language 5 would read
  // outside it. The message itself is still known here, so English can stand in.
  if (language < 0 || language >= XQ_NUM_LANGUAGES) language = 0;
  const char16_t* msg = kMessages[msgId][language];
  // A row with fewer texts than languages would compile, with its remaining entries null; those
  // fall back to the English entry.
  if (!msg) msg = kMessages[msgId][0];
  XQ_ASSERT(msg);
  // The result is never null, so a caller can read it as a string without checking.
  return msg ? msg : u"";
}
