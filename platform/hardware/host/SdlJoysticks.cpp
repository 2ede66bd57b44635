#include "SdlJoysticks.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::host {

struct SdlJoysticks::Opened {
    SDL_Joystick* joystick = nullptr;
    ~Opened() {
        if (joystick) {
            SDL_JoystickClose(joystick);
        }
    }
};

std::unique_ptr<SdlJoysticks> SdlJoysticks::Open() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    std::unique_ptr<SdlJoysticks> joysticks(new SdlJoysticks());
    joysticks->Refresh();
    return joysticks;
}

SdlJoysticks::~SdlJoysticks() {
    m_opened.clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void SdlJoysticks::Refresh() {
    SDL_JoystickUpdate();
    const int count = std::max(0, SDL_NumJoysticks());
    m_joysticks.clear();
    m_instanceIds.clear();
    for (int i = 0; i < count; ++i) {
        SdlJoystickInfo info;
        const char* name = SDL_JoystickNameForIndex(i);
        info.name = name ? name : "Joystick";
        const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        std::memcpy(info.guid.data(), guid.data, 16);
        info.gamepad = SDL_IsGameController(i) == SDL_TRUE;
        info.equalBefore = static_cast<int>(std::count_if(
            m_joysticks.begin(), m_joysticks.end(),
            [&info](const SdlJoystickInfo& other) { return other.guid == info.guid; }));
        // The button count needs the device open for a moment.
        if (SDL_Joystick* joystick = SDL_JoystickOpen(i)) {
            info.buttons = SDL_JoystickNumButtons(joystick);
            SDL_JoystickClose(joystick);
        }
        m_joysticks.push_back(info);
        m_instanceIds.push_back(SDL_JoystickGetDeviceInstanceID(i));
    }
    m_opened.resize(m_joysticks.size());
}

bool SdlJoysticks::OpenJoystick(std::size_t index) {
    if (index >= m_joysticks.size()) {
        return false;
    }
    if (m_opened[index] && m_opened[index]->joystick) {
        return true;
    }
    // The device's position may have moved since the list was taken: find it by its id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instanceIds[index]) {
            auto opened = std::make_unique<Opened>();
            opened->joystick = SDL_JoystickOpen(i);
            if (!opened->joystick) {
                return false;
            }
            m_opened[index] = std::move(opened);
            return true;
        }
    }
    return false;
}

void SdlJoysticks::CloseJoystick(std::size_t index) {
    if (index < m_opened.size()) {
        m_opened[index].reset();
    }
}

void SdlJoysticks::Update() { SDL_JoystickUpdate(); }

bool SdlJoysticks::Attached(std::size_t index) const {
    return index < m_opened.size() && m_opened[index] &&
           SDL_JoystickGetAttached(m_opened[index]->joystick) == SDL_TRUE;
}

bool SdlJoysticks::Button(std::size_t index, int button) const {
    return Attached(index) && SDL_JoystickGetButton(m_opened[index]->joystick, button) != 0;
}

bool SdlJoysticks::AttachVirtual(const std::string& name, int buttons, bool gamepad) {
#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = name.c_str();
    if (gamepad) {
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = static_cast<Uint16>(std::max(buttons, 1));
    }
    const int index = SDL_JoystickAttachVirtualEx(&desc);
#else
    const int index = SDL_JoystickAttachVirtual(
        gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN, 0, buttons, 0);
    (void)name;
#endif
    if (index < 0) {
        return false;
    }
    Refresh();
    return true;
}

bool SdlJoysticks::SetVirtualButton(std::size_t index, int button, bool down) {
    if (!Attached(index)) {
        return false;
    }
    return SDL_JoystickSetVirtualButton(m_opened[index]->joystick, button,
                                        down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool SdlJoysticks::DetachVirtual(std::size_t index) {
    if (index >= m_instanceIds.size()) {
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instanceIds[index]) {
            return SDL_JoystickDetachVirtual(i) == 0;
        }
    }
    return false;
}

}  // namespace platform::host
