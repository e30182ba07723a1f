#pragma once
// The city map screen.

#include "game/frontend/ZORInteractableModelBase.h"

/// The 3D map of the city on which the player picks a known location. Its
/// locations and texts come with the screen. Owned by the game logic. Main
/// thread only.
class ZORCityMap : public ZORInteractableModelBase {};
