#include "BindingEditor.h"

#include "Config.h"
#include "ConfigDlg.h"
#include "JoystickBox.h"
#include "KEYBOARDBOX.h"

const int g_keyboardLineSlots[KEYBOARD_ACTION_LINES] = {0, 1, 2, 3, 7, 8, 6, 5};
const int g_joystickLineSlots[JOYSTICK_ACTION_LINES] = {7, 8, 6, 5};

void StoreKeyboardAnswers(InputDevice* keyboard, const BYTE* answers, INT_PTR count) {
    for (INT_PTR line = 0; line < KEYBOARD_ACTION_LINES && line < count; line++) {
        keyboard->bindings[g_keyboardLineSlots[line]] = answers[line];
    }
}

void StoreJoystickAnswers(InputDevice* joystick, const BYTE* answers, INT_PTR count) {
    for (INT_PTR line = 0; line < JOYSTICK_ACTION_LINES && line < count; line++) {
        joystick->bindings[g_joystickLineSlots[line]] = answers[line];
    }
}

INT_PTR KeyboardPosition(const CInputManager* manager) {
    for (INT_PTR i = 0; i < manager->m_devices.GetSize(); i++) {
        const InputDevice* device = static_cast<InputDevice*>(manager->m_devices[i]);
        if (IsEqualGUID(device->instanceGuid, GUID_SysKeyboard)) {
            return i;
        }
    }
    return 0;
}

void CConfigDlg::OnConfigureClicked() {
    // Without a device list, or without a selected device in it, there is nothing to edit.
    if (g_inputManager == nullptr || g_inputManager->m_devices.GetSize() == 0) {
        return;
    }
    CPtrArray& devices = g_inputManager->m_devices;
    const INT_PTR keyboardPosition = KeyboardPosition(g_inputManager);
    const int sel = m_inputCombo.GetCurSel();
    if (sel < 0 || sel >= devices.GetSize()) {
        return;
    }
    InputDevice* keyboard = static_cast<InputDevice*>(devices[keyboardPosition]);

    if (sel == keyboardPosition) {
        const INT_PTR count = g_keyboardActionNames.GetSize();
        BYTE* answers = new BYTE[static_cast<std::size_t>(count)];
        // An action keeps its key unless a box answers it.
        for (INT_PTR line = 0; line < count; line++) {
            answers[line] =
                line < KEYBOARD_ACTION_LINES ? keyboard->bindings[g_keyboardLineSlots[line]] : 0;
        }
        CKeyboardBox box(nullptr);
        for (INT_PTR line = 0; line < count; line++) {
            box.m_deviceIndex = m_inputCombo.GetCurSel();
            box.m_actionName = static_cast<const char*>(g_keyboardActionNames[line]);
            const INT_PTR result = box.DoModal();
            // A box that ended as Cancel would (its device gone) ends the editing run.
            if (box.m_deviceGone) {
                break;
            }
            answers[line] = static_cast<BYTE>(result & 0xFF);
        }
        StoreKeyboardAnswers(keyboard, answers, count);
        delete[] answers;
    } else {
        const INT_PTR count = g_joystickActionNames.GetSize();
        InputDevice* joystick = static_cast<InputDevice*>(devices[sel]);
        BYTE* answers = new BYTE[static_cast<std::size_t>(count)];
        // An action keeps its button unless a box answers it.
        for (INT_PTR line = 0; line < count; line++) {
            answers[line] =
                line < JOYSTICK_ACTION_LINES ? joystick->bindings[g_joystickLineSlots[line]] : 0;
        }
        CJoystickBox box(nullptr);
        for (INT_PTR line = 0; line < count; line++) {
            box.m_deviceIndex = m_inputCombo.GetCurSel();
            box.m_actionName = static_cast<const char*>(g_joystickActionNames[line]);
            const INT_PTR result = box.DoModal();
            // A box that ended as Cancel would (no device left that could answer it) ends the
            // editing run.
            if (box.m_deviceGone) {
                break;
            }
            answers[line] = static_cast<BYTE>(result & 0xFF);
            // A key answer binds the keyboard at once, to the slot of the same action.
            if (box.m_isButton == 0 && line < JOYSTICK_ACTION_LINES) {
                keyboard->bindings[g_joystickLineSlots[line]] = answers[line];
            }
        }
        StoreJoystickAnswers(joystick, answers, count);
        delete[] answers;
    }
}
