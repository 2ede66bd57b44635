/*
 * Keeps a numbered list of SDL joysticks along with the open handles that reading them needs.
 * Refresh fills m_joysticks and m_opened side by side, so one index fits both and stays valid
 * while a device is unplugged; OpenJoystick later finds the device again by its GUID. Update
 * brings in new states and plug events, which Attached and State then report. Virtual joysticks
 * have a list of their own, with a separate handle while plugged in, and join the listed joysticks
 * at the next Refresh.
 */
#include "SdlJoysticks.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::host {

// Owns one opening of a joystick and closes it exactly once, which is why it cannot be copied. SDL
// counts openings, so a listed joystick and a virtual one can each hold a handle on the same
// device. The pointer must not be null.
struct SdlJoysticks::Handle {
    SDL_Joystick* joystick = nullptr;
    explicit Handle(SDL_Joystick* opened) : joystick(opened) {}
    ~Handle() { SDL_JoystickClose(joystick); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SDL_JoystickID Id() const { return SDL_JoystickInstanceID(joystick); }
    bool Attached() const { return SDL_JoystickGetAttached(joystick) == SDL_TRUE; }
};

// A virtual joystick as it was described, and our own handle on it while it is plugged in
// (setting its buttons needs it open).
struct SdlJoysticks::Virtual {
    std::string name;
    int buttons = 0;
    bool gamepad = false;
    // Null while unplugged; the code uses this as the plugged-in flag.
    std::unique_ptr<Handle> handle;
};

namespace {

// The device index at which SDL lists the device with this instance id now, or -1.
int DeviceIndexOf(SDL_JoystickID id) {
    // Device indices shift as devices come and go while instance ids do not, so the index is
    // looked up just before it is used.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            return i;
        }
    }
    return -1;
}

SdlGuid GuidAt(int deviceIndex) {
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(deviceIndex);
    SdlGuid bytes{};
    std::memcpy(bytes.data(), guid.data, bytes.size());
    return bytes;
}

}  // namespace

void SdlJoysticks::EndOfThread() {
    SDL_TLSCleanup();
}

std::unique_ptr<SdlJoysticks> SdlJoysticks::Open() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The program has its own ways of ending; SDL is not to catch SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL installs its signal handlers while starting up, so the hint above has to be set first.
    // On failure no object is made, and so no destructor shuts down what never started.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<SdlJoysticks> joysticks(new SdlJoysticks());
    joysticks->Refresh();
    return joysticks;
}

SdlJoysticks::~SdlJoysticks() {
    // All handles must be closed before the subsystems quit. Left to the members' own destruction,
    // they would be closed after this body, when SDL is already down.
    m_opened.clear();
    for (std::size_t which = 0; which < m_virtuals.size(); ++which) {
        UnplugVirtual(which);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    // With 0 as argument SDL returns the mask of all running subsystems; SDL is shut down entirely
    // only when no other part of the program still uses one.
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();  // frees what SDL keeps beside its subsystems (hints, for one)
    }
}

void SdlJoysticks::Refresh() {
    SDL_JoystickUpdate();
    // SDL reports an error as a negative number, which counts as no joysticks.
    const int count = std::max(0, SDL_NumJoysticks());
    m_joysticks.clear();
    m_opened.clear();
    for (int i = 0; i < count; ++i) {
        SdlJoystickInfo info;
        const char* name = SDL_JoystickNameForIndex(i);
        info.name = name ? name : "Joystick";
        info.guid = GuidAt(i);
        info.gamepad = SDL_IsGameController(i) == SDL_TRUE;
        // Counted before this entry is added, so devices with the GUIDs A, B, A get 0, 0, 1.
        info.equalBefore = static_cast<int>(std::count_if(
            m_joysticks.begin(), m_joysticks.end(),
            [&info](const SdlJoystickInfo& other) { return other.guid == info.guid; }));
        info.vendor = SDL_JoystickGetDeviceVendor(i);
        info.product = SDL_JoystickGetDeviceProduct(i);
        // The button count needs the device open; it stays open for the program to use.
        std::unique_ptr<Handle> handle;
        if (SDL_Joystick* joystick = SDL_JoystickOpen(i)) {
            handle = std::make_unique<Handle>(joystick);
            info.buttons = SDL_JoystickNumButtons(joystick);
        }
        m_joysticks.push_back(info);
        // A null handle is stored when opening failed, to keep both lists the same length.
        m_opened.push_back(std::move(handle));
    }
}

bool SdlJoysticks::OpenJoystick(std::size_t index) {
    if (index >= m_joysticks.size()) {
        return false;
    }
    if (Attached(index)) {
        return true;
    }
    // The old handle belongs to an instance that is gone and will not come back to life, so it is
    // closed before the search.
    m_opened[index].reset();
    // A device with the same GUID that no other listed joystick holds: the one unplugged, back
    // again (SDL gives a device that comes back a new instance id).
    const auto heldByAnother = [this, index](SDL_JoystickID id) {
        for (std::size_t other = 0; other < m_opened.size(); ++other) {
            if (other != index && Attached(other) && m_opened[other]->Id() == id) {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // With two equal pads listed as 0 and 1, and 1 plugged back in, the device held by 0
        // matches the GUID too. Skipping it keeps both positions from reading the same pad.
        if (GuidAt(i) != m_joysticks[index].guid ||
            heldByAnother(SDL_JoystickGetDeviceInstanceID(i))) {
            continue;
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (!joystick) {
            return false;
        }
        m_opened[index] = std::make_unique<Handle>(joystick);
        return true;
    }
    return false;
}

void SdlJoysticks::Update() {
    SDL_JoystickUpdate();
}

bool SdlJoysticks::Attached(std::size_t index) const {
    return index < m_opened.size() && m_opened[index] && m_opened[index]->Attached();
}

SdlJoystickState SdlJoysticks::State(std::size_t index) const {
    // The values are those of the last SDL update; reading them does not fetch new ones.
    SdlJoystickState state;
    if (!Attached(index)) {
        return state;
    }
    SDL_Joystick* joystick = m_opened[index]->joystick;
    for (int i = 0; i < SDL_JoystickNumButtons(joystick); ++i) {
        state.buttons.push_back(SDL_JoystickGetButton(joystick, i) != 0);
    }
    for (int i = 0; i < SDL_JoystickNumAxes(joystick); ++i) {
        state.axes.push_back(SDL_JoystickGetAxis(joystick, i));
    }
    for (int i = 0; i < SDL_JoystickNumHats(joystick); ++i) {
        state.hats.push_back(SDL_JoystickGetHat(joystick, i));
    }
    return state;
}

bool SdlJoysticks::AttachVirtual(const std::string& name, int buttons, bool gamepad) {
    auto device = std::make_unique<Virtual>();
    device->name = name;
    device->buttons = buttons;
    device->gamepad = gamepad;
    // Added before plugging because PlugVirtual finds the description by its position. A failure
    // takes it out again, so VirtualCount covers only devices that were attached.
    m_virtuals.push_back(std::move(device));
    if (PlugVirtual(m_virtuals.size() - 1)) {
        return true;
    }
    m_virtuals.pop_back();
    return false;
}

bool SdlJoysticks::VirtualPlugged(std::size_t which) const {
    return which < m_virtuals.size() && m_virtuals[which]->handle;
}

bool SdlJoysticks::SetVirtualButton(std::size_t which, int button, bool down) {
    if (!VirtualPlugged(which)) {
        return false;
    }
    // SDL applies the new value at its next update, so a read before that still shows the old one.
    return SDL_JoystickSetVirtualButton(m_virtuals[which]->handle->joystick, button,
                                        down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool SdlJoysticks::UnplugVirtual(std::size_t which) {
    if (!VirtualPlugged(which)) {
        return false;
    }
    // The id must be read while the handle is open, since it is needed to find the device index
    // after closing. The description stays in m_virtuals, ready for PlugVirtual.
    const SDL_JoystickID id = m_virtuals[which]->handle->Id();
    m_virtuals[which]->handle.reset();
    const int deviceIndex = DeviceIndexOf(id);
    return deviceIndex >= 0 && SDL_JoystickDetachVirtual(deviceIndex) == 0;
}

bool SdlJoysticks::PlugVirtual(std::size_t which) {
    if (which >= m_virtuals.size() || m_virtuals[which]->handle) {
        return false;
    }
    const Virtual& device = *m_virtuals[which];
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(device.gamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                                                   : SDL_JOYSTICK_TYPE_UNKNOWN);
    desc.nbuttons = static_cast<Uint16>(device.buttons);
    // A gamepad gets the full set of controller axes, any other device none. The hats stay at 0
    // from the zeroed description.
    desc.naxes = device.gamepad ? static_cast<Uint16>(SDL_CONTROLLER_AXIS_MAX) : 0;
    desc.name = device.name.c_str();
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0) {
        return false;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        // Without a handle nothing here could find the device again to unplug it, so it is
        // detached at once.
        SDL_JoystickDetachVirtual(deviceIndex);
        return false;
    }
    m_virtuals[which]->handle = std::make_unique<Handle>(joystick);
    return true;
}

}  // namespace platform::host
