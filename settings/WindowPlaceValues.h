#pragma once
// The main window's place among the settings: values beside the ten, which an older browser
// leaves alone. Absent until the window has been placed otherwise than laid out.
#include "core/State.h"
#include "settings/RegistryKey.h"

namespace vandrel {

// "Window Left", "Window Top" (signed), "Window Height" and "Window Maximized" (1 or 0), each a
// REG_DWORD. Any of them present gives the place, the layout's filling in the rest; values out
// of bounds are brought within them.
void readWindowPlace(const RegistryKey& key, State& state);
// Writes the four values when the state holds a place.
void writeWindowPlace(RegistryKey& key, const State& state);

} // namespace vandrel
