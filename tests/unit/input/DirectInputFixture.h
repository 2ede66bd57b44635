// A test fixture with DirectInput over a hidden dialog window on the input hardware a test
// gives, and devices opened on it as Config opens them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "DirectInput.h"
#include "InputHardware.h"
#include "WindowManager.h"

namespace input_test {

// `Base` is the gtest fixture to derive from: testing::Test, or TestWithParam for a table.
template <class Base = testing::Test>
class DirectInputFixture : public Base {
protected:
    // Installs `hardware`, and creates the window and DirectInput over it; call from SetUp.
    void StartDirectInput(std::shared_ptr<platform::InputHardware> hardware) {
        platform::SetInputHardware(std::move(hardware));
        m_window = platform::WindowManager::Instance().CreateDialogWindow(102, nullptr, nullptr);
        ASSERT_EQ(
            DirectInputCreateEx(platform::ModuleInstance(), DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                reinterpret_cast<LPVOID*>(&m_input), nullptr),
            DI_OK);
    }
    void TearDown() override {
        if (m_input) {
            m_input->Release();
        }
        platform::WindowManager::Instance().Destroy(m_window);
        platform::SetInputHardware(nullptr);
    }

    // Opened as Config opens a device: its data format, non-exclusive in the background,
    // acquired.
    IDirectInputDevice7A* Open(const GUID& guid, LPCDIDATAFORMAT format) {
        IDirectInputDevice7A* device = nullptr;
        EXPECT_EQ(m_input->CreateDeviceEx(guid, IID_IDirectInputDevice7A,
                                          reinterpret_cast<LPVOID*>(&device), nullptr),
                  DI_OK);
        EXPECT_EQ(device->SetDataFormat(format), DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(m_window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
                  DI_OK);
        EXPECT_EQ(device->Acquire(), DI_OK);
        return device;
    }

    static void Close(std::initializer_list<IDirectInputDevice7A*> devices) {
        for (IDirectInputDevice7A* device : devices) {
            device->Unacquire();
            device->Release();
        }
    }

    HWND m_window = nullptr;
    IDirectInput7A* m_input = nullptr;
};

}  // namespace input_test
