#pragma once
// The speech menu's view on the GUI.

#include "game/interface/ZORInterfaceView.h"

/// The GUI side of the speech menu: the strip of topics on the layer
/// "TALK_Root_Layer". The topics come with the speech menu. Owned by the
/// game logic. Main thread only.
class ZORSpeechUI : public ZORInterfaceView {};
