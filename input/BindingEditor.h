// The binding editor's store steps: which binding slot each action line feeds.
#pragma once

#include "InputManager.h"

constexpr int KEYBOARD_ACTION_LINES = 8;
constexpr int JOYSTICK_ACTION_LINES = 4;

// Binding slot fed by each keyboard and each joystick action line. No line feeds slot 4.
extern const int g_keyboardLineSlots[KEYBOARD_ACTION_LINES];
extern const int g_joystickLineSlots[JOYSTICK_ACTION_LINES];

// Copies the answers of a run of boxes (one byte per action line, `count` lines) into the
// device's slots. Lines past the table are dropped; slots whose line has no answer keep
// their value.
void StoreKeyboardAnswers(InputDevice* keyboard, const BYTE* answers, INT_PTR count);
void StoreJoystickAnswers(InputDevice* joystick, const BYTE* answers, INT_PTR count);

// The position of the system keyboard's record in the manager's list; 0 when there is none.
INT_PTR KeyboardPosition(const CInputManager* manager);
