// Real key presses (XTest) into whatever window and control hold the keyboard focus.
#pragma once

#include <wx/uiaction.h>

#include "tests/support/ui_input.h"

// Presses and releases the key, then lets the events it causes run.
inline void PressKey(int keyCode, int modifiers = wxMOD_NONE) {
    wxUIActionSimulator simulator;
    simulator.Char(keyCode, modifiers);
    LetEventsRun();
}
