// A simulated machine for the input tests: the system keyboard, a game pad and a second keyboard,
// opened by a CInputManager over a hidden main dialog, and a display that plays one device state
// per tick.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Display.h"
#include "InputManager.h"
#include "SimInput.h"
#include "SimulatedMachine.h"
#include "WindowManager.h"

namespace input_test {

constexpr INT_PTR kNeverEnded = 1000;  // what DoModal gives when the ticks ran out

// What is down at one tick, which device loses its input, or fails its next read, just before
// it, and whether the box is asked to close (the system's Close, as Alt+F4 gives) at it.
struct Tick {
    std::vector<BYTE> keys;
    std::vector<BYTE> secondKeyboardKeys;
    std::vector<int> buttons;
    bool stickAndHatMoved = false;
    int loseKeyboard = -1;  // -1: no loss; else how many attempts to acquire it again fail
    int losePad = -1;
    HRESULT keyboardReadFails = S_OK;
    HRESULT padReadFails = S_OK;
    bool closeAsked = false;

    Tick LosingKeyboard(int failedReacquires) const {
        return With(&Tick::loseKeyboard, failedReacquires);
    }
    Tick LosingPad(int failedReacquires) const { return With(&Tick::losePad, failedReacquires); }
    Tick FailingKeyboardRead(HRESULT error) const { return With(&Tick::keyboardReadFails, error); }
    Tick FailingPadRead(HRESULT error) const { return With(&Tick::padReadFails, error); }
    Tick AskingToClose() const { return With(&Tick::closeAsked, true); }

private:
    // This tick with one of its fields changed.
    template <class Field>
    Tick With(Field Tick::*field, Field value) const {
        Tick tick = *this;
        tick.*field = value;
        return tick;
    }
};

inline Tick Idle() {
    return Tick();
}
inline Tick Keys(std::vector<BYTE> keys) {
    Tick tick;
    tick.keys = std::move(keys);
    return tick;
}
inline Tick Buttons(std::vector<int> buttons) {
    Tick tick;
    tick.buttons = std::move(buttons);
    return tick;
}
inline Tick KeysAndButtons(std::vector<BYTE> keys, std::vector<int> buttons) {
    Tick tick = Keys(std::move(keys));
    tick.buttons = std::move(buttons);
    return tick;
}
inline Tick SecondKeyboardKeys(std::vector<BYTE> keys) {
    Tick tick;
    tick.secondKeyboardKeys = std::move(keys);
    return tick;
}
inline Tick StickAndHatMoved() {
    Tick tick;
    tick.stickAndHatMoved = true;
    return tick;
}

// Applies one Tick each time the program waits for the next timer, then moves time to it.
// When the ticks run out it ends the box under test with kNeverEnded.
class TickDisplay final : public platform::Display {
public:
    TickDisplay(platform::sim::SimInputHardware& hardware, std::vector<Tick> ticks, CDialog& box)
        : m_hardware(hardware), m_ticks(std::move(ticks)), m_box(box) {}

    std::size_t TicksPlayed() const { return m_next; }

    void WindowChanged(const platform::Window&, platform::Change) override {}
    void IconDrawn(const platform::Window&, int, int, int) override {}
    void MessageBoxAnswered(const platform::Window&, int) override {}
    void Note(std::string_view) override {}
    platform::Millis Now() override { return m_now; }
    platform::ScreenSize Screen() override { return {}; }

    void WaitForInput(std::optional<platform::Millis> deadline) override {
        auto& manager = platform::WindowManager::Instance();
        if (m_next >= m_ticks.size() || !deadline) {
            m_box.EndDialog(static_cast<int>(kNeverEnded));
            return;
        }
        const Tick& tick = m_ticks[m_next++];
        manager.Keyboard().ReleaseAll();
        for (BYTE key : tick.keys) {
            manager.Keyboard().Set(key, true);
        }
        for (BYTE key : std::exchange(m_secondKeyboardDown, tick.secondKeyboardKeys)) {
            m_hardware.SetKey(kSecondKeyboard, key, false);
        }
        for (BYTE key : tick.secondKeyboardKeys) {
            m_hardware.SetKey(kSecondKeyboard, key, true);
        }
        for (int b = 0; b < 32; b++) {
            m_hardware.SetButton(kPad, b, false);
        }
        for (int b : tick.buttons) {
            m_hardware.SetButton(kPad, b, true);
        }
        m_hardware.SetStick(kPad, tick.stickAndHatMoved ? 0 : 32767,
                            tick.stickAndHatMoved ? 65535 : 32767);
        m_hardware.SetHat(kPad, tick.stickAndHatMoved ? 9000 : 0xFFFFFFFF);
        if (tick.loseKeyboard >= 0) {
            m_hardware.LoseInputAtNextRead(kKeyboard, tick.loseKeyboard);
        }
        if (tick.losePad >= 0) {
            m_hardware.LoseInputAtNextRead(kPad, tick.losePad);
        }
        if (FAILED(tick.keyboardReadFails)) {
            m_hardware.FailNextRead(kKeyboard, tick.keyboardReadFails);
        }
        if (FAILED(tick.padReadFails)) {
            m_hardware.FailNextRead(kPad, tick.padReadFails);
        }
        if (tick.closeAsked) {
            manager.SystemCommand(m_box.m_hWnd, SC_CLOSE);
        }
        m_now = *deadline;
    }

private:
    platform::sim::SimInputHardware& m_hardware;
    std::vector<Tick> m_ticks;
    CDialog& m_box;
    std::size_t m_next = 0;
    platform::Millis m_now = 0;
    std::vector<BYTE> m_secondKeyboardDown;
};

// The machine of SimulatedMachine.h, a hidden main dialog and g_inputManager over them, for one
// test.
class SimulatedInput {
public:
    SimulatedInput()
        : m_hardware(std::make_shared<platform::sim::SimInputHardware>(KeyboardAndPad())) {
        platform::SetInputHardware(m_hardware);
        auto& manager = platform::WindowManager::Instance();
        manager.Keyboard().ReleaseAll();
        m_dialog = manager.CreateDialogWindow(102, nullptr, nullptr);
        g_inputManager = new CInputManager;
        m_ready = g_inputManager->Init(m_dialog);
    }
    ~SimulatedInput() {
        delete g_inputManager;
        g_inputManager = nullptr;
        platform::WindowManager::Instance().Destroy(m_dialog);
        platform::WindowManager::Instance().SetDisplay(nullptr);
        platform::SetInputHardware(nullptr);
    }
    SimulatedInput(const SimulatedInput&) = delete;
    SimulatedInput& operator=(const SimulatedInput&) = delete;

    bool Ready() const { return m_ready && g_inputManager->m_devices.GetSize() == 3; }

    // Installs a display that plays these ticks to `box`; it stays until the next call.
    TickDisplay& Play(std::vector<Tick> ticks, CDialog& box) {
        auto display = std::make_unique<TickDisplay>(*m_hardware, std::move(ticks), box);
        TickDisplay& installed = *display;
        platform::WindowManager::Instance().SetDisplay(std::move(display));
        return installed;
    }

private:
    std::shared_ptr<platform::sim::SimInputHardware> m_hardware;
    HWND m_dialog = nullptr;
    bool m_ready = false;
};

}  // namespace input_test
