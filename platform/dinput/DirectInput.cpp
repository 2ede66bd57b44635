// DirectInput 7 over the InputHardware seam: the DirectInput object, its device objects and the
// two predefined data formats. The objects keep DirectInput's rules (a device must have a data
// format and be acquired before it can be read, a read with a state size that does not fit the
// format fails, a device that lost its input reports DIERR_INPUTLOST until an attempt to
// acquire it again, and DIERR_NOTACQUIRED after one that failed, a foreground device loses its
// input when its window leaves the front, an exclusive device is acquired by one device object
// at a time) and are counted, so that a run can show that every one was given back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "DirectInput.h"
#include "InputHardware.h"

constexpr DWORD kKeyboardFormatFlags = 0x2;  // relative axes
constexpr DWORD kJoystickFormatFlags = 0x1;  // absolute axes

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT),  0, kKeyboardFormatFlags,
                                     DIKEYBOARD_STATE_SIZE, 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), 0, kJoystickFormatFlags,
                                     sizeof(DIJOYSTATE),   0, nullptr};

namespace platform {
namespace {

constexpr HRESULT kInvalidHandle = static_cast<HRESULT>(0x80070006u);

// A reference count with the faults of its use recorded instead of acted on: the last Release
// leaves the object in place, so a Release too many is counted rather than touching freed
// memory.
class Counted {
public:
    virtual ~Counted() = default;
    ULONG References() const { return m_references; }

protected:
    ULONG AddReference() { return ++m_references; }
    ULONG DropReference();
    // QueryInterface for an object that has one interface, `self`.
    template <class Interface>
    HRESULT QueryOwn(Interface* self, REFIID ownIid, REFIID iid, void** object) {
        if (!object) {
            return E_POINTER;
        }
        *object = nullptr;
        if (!IsEqualGUID(iid, ownIid)) {
            return DIERR_NOINTERFACE;
        }
        self->AddRef();
        *object = self;
        return S_OK;
    }
    // Called when the last reference goes.
    virtual void LastReferenceGone() {}

private:
    ULONG m_references = 1;
};

class DeviceObject;
class DirectInputObject;

// Every object created in this process, alive or given back, until the process ends.
struct Registry {
    std::vector<std::unique_ptr<DirectInputObject>> directInputs;
    std::vector<std::unique_ptr<DeviceObject>> devices;
    int releasedWhileAcquired = 0;
    int releasedTooOften = 0;
};

Registry& Objects() {
    static Registry registry;
    return registry;
}

// The devices held in exclusive use, by hardware and device index: one device object at a time
// can acquire a device exclusively.
struct ExclusiveUse {
    const InputHardware* hardware;
    std::size_t device;
    const void* holder;
};

std::vector<ExclusiveUse>& ExclusiveUses() {
    static std::vector<ExclusiveUse> uses;
    return uses;
}

// A machine without input devices: what DirectInput finds before any hardware is set.
class NoInputHardware final : public InputHardware {
public:
    const std::vector<InputDeviceDescription>& Devices() const override { return m_none; }
    HRESULT CreateDirectInput() override { return S_OK; }
    std::optional<std::size_t> EnumerationFailsAfter() override { return std::nullopt; }
    HRESULT DeviceStep(std::size_t, InputStep) override { return S_OK; }
    HRESULT ReadResult(std::size_t) override { return S_OK; }
    void ReadKeyboard(std::size_t, std::array<BYTE, 256>& keys) override { keys.fill(0); }
    void ReadJoystick(std::size_t, DIJOYSTATE& state) override { state = DIJOYSTATE{}; }

private:
    std::vector<InputDeviceDescription> m_none;
};

std::shared_ptr<InputHardware>& HardwareSlot() {
    static std::shared_ptr<InputHardware> hardware;
    return hardware;
}

ULONG Counted::DropReference() {
    if (m_references == 0) {
        ++Objects().releasedTooOften;
        return 0;
    }
    if (--m_references == 0) {
        LastReferenceGone();
    }
    return m_references;
}

bool IsPredefinedFormat(LPCDIDATAFORMAT format) {
    return format == &c_dfDIKeyboard || format == &c_dfDIJoystick;
}

void CopyName(const std::string& name, CHAR (&out)[MAX_PATH]) {
    const std::size_t length = std::min<std::size_t>(name.size(), MAX_PATH - 1);
    std::memcpy(out, name.data(), length);
    out[length] = '\0';
}

DIDEVICEINSTANCEA InstanceOf(const InputDeviceDescription& description) {
    DIDEVICEINSTANCEA instance{};
    instance.dwSize = sizeof(DIDEVICEINSTANCEA);
    instance.guidInstance = description.instanceGuid;
    instance.guidProduct = description.productGuid;
    instance.dwDevType = description.devType;
    CopyName(description.productName, instance.tszInstanceName);
    CopyName(description.productName, instance.tszProductName);
    return instance;
}

class DeviceObject final : public IDirectInputDevice7A, public Counted {
public:
    DeviceObject(std::shared_ptr<InputHardware> hardware, std::size_t index)
        : m_hardware(std::move(hardware)), m_index(index) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return QueryOwn(static_cast<IDirectInputDevice7A*>(this), IID_IDirectInputDevice7A, iid,
                        object);
    }
    ULONG AddRef() override { return AddReference(); }
    ULONG Release() override { return DropReference(); }

    HRESULT Acquire() override {
        if (!m_format) {
            return DIERR_INVALIDPARAM;
        }
        if (m_acquired) {
            return DI_NOEFFECT;
        }
        // A foreground device is acquired only while its window is the one in front, and an
        // exclusive one only while no other device object uses the device exclusively.
        if (OutOfFront()) {
            return DIERR_OTHERAPPHASPRIO;
        }
        if ((m_cooperation & DISCL_EXCLUSIVE) != 0 && ExclusiveHolder() != nullptr) {
            return DIERR_OTHERAPPHASPRIO;
        }
        const HRESULT result = m_hardware->DeviceStep(m_index, InputStep::Acquire);
        if (FAILED(result)) {
            // The loss has been answered: a device that could not be taken again (an unplugged
            // joystick) is simply not acquired now, and its reads say so.
            m_lost = false;
            return result;
        }
        m_acquired = true;
        m_lost = false;
        if ((m_cooperation & DISCL_EXCLUSIVE) != 0) {
            ExclusiveUses().push_back({m_hardware.get(), m_index, this});
        }
        return DI_OK;
    }

    HRESULT Unacquire() override {
        m_lost = false;
        if (!m_acquired) {
            return DI_NOEFFECT;
        }
        LetGo();
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        if (!data || !m_format || size != m_format->dwDataSize || !FormatFitsDevice()) {
            return DIERR_INVALIDPARAM;
        }
        if (const HRESULT readable = Readable(); FAILED(readable)) {
            return readable;
        }
        // A failed read writes nothing into the caller's buffer.
        switch (const HRESULT result = m_hardware->ReadResult(m_index)) {
            case S_OK:
                break;
            case DIERR_INPUTLOST:
                LetGo();
                m_lost = true;
                return result;
            case DIERR_NOTACQUIRED:
                LetGo();
                return result;
            default:
                return result;
        }
        if (m_format == &c_dfDIKeyboard) {
            std::array<BYTE, 256> keys{};
            m_hardware->ReadKeyboard(m_index, keys);
            std::memcpy(data, keys.data(), keys.size());
        } else {
            DIJOYSTATE state{};
            m_hardware->ReadJoystick(m_index, state);
            std::memcpy(data, &state, sizeof state);
        }
        return DI_OK;
    }

    HRESULT SetDataFormat(LPCDIDATAFORMAT format) override {
        if (!IsPredefinedFormat(format)) {
            return DIERR_INVALIDPARAM;
        }
        return ChangeSetting(InputStep::SetDataFormat, [&] { m_format = format; });
    }

    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
        constexpr DWORD kKnownFlags =
            DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND;
        const DWORD sharing = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
        const DWORD focus = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
        if ((flags & ~kKnownFlags) != 0 || sharing == 0 ||
            sharing == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE) || focus == 0 ||
            focus == (DISCL_FOREGROUND | DISCL_BACKGROUND)) {
            return DIERR_INVALIDPARAM;
        }
        if (!::IsWindow(hwnd)) {
            return kInvalidHandle;
        }
        // The keyboard is never used exclusively in the background: that would take every
        // key from every other program.
        if (flags == (DISCL_EXCLUSIVE | DISCL_BACKGROUND) &&
            GET_DIDEVICE_TYPE(m_hardware->Devices()[m_index].devType) == DIDEVTYPE_KEYBOARD) {
            return DIERR_UNSUPPORTED;
        }
        return ChangeSetting(InputStep::SetCooperativeLevel, [&] {
            m_window = hwnd;
            m_cooperation = flags;
        });
    }

    HRESULT GetDeviceInfo(LPDIDEVICEINSTANCEA instance) override {
        if (!instance) {
            return E_POINTER;
        }
        if (instance->dwSize != sizeof(DIDEVICEINSTANCEA)) {
            return DIERR_INVALIDPARAM;
        }
        const HRESULT result = m_hardware->DeviceStep(m_index, InputStep::GetDeviceInfo);
        if (SUCCEEDED(result)) {
            *instance = InstanceOf(m_hardware->Devices()[m_index]);
        }
        return result;
    }

    HRESULT Poll() override {
        if (const HRESULT readable = Readable(); FAILED(readable)) {
            return readable;
        }
        m_hardware->Poll(m_index);
        return DI_NOEFFECT;
    }

private:
    // Whether the device can be read now: it has not lost the foreground it needs, it is not
    // lost, and it is acquired.
    HRESULT Readable() {
        if (const HRESULT taken = LoseToTheForeground(); FAILED(taken)) {
            return taken;
        }
        if (m_lost) {
            return DIERR_INPUTLOST;
        }
        if (!m_acquired) {
            return DIERR_NOTACQUIRED;
        }
        return DI_OK;
    }

    // A setting that changes only while the device is not acquired, and that the hardware may
    // refuse: `take` keeps it once the hardware agrees.
    template <class Take>
    HRESULT ChangeSetting(InputStep step, Take take) {
        if (m_acquired) {
            return DIERR_ACQUIRED;
        }
        const HRESULT result = m_hardware->DeviceStep(m_index, step);
        if (SUCCEEDED(result)) {
            take();
        }
        return result;
    }

    void LastReferenceGone() override {
        if (m_acquired) {
            ++Objects().releasedWhileAcquired;
            LetGo();
        }
    }

    // No longer acquired, and no longer holding the device exclusively.
    void LetGo() {
        m_acquired = false;
        std::erase_if(ExclusiveUses(),
                      [this](const ExclusiveUse& use) { return use.holder == this; });
    }

    const void* ExclusiveHolder() const {
        for (const ExclusiveUse& use : ExclusiveUses()) {
            if (use.hardware == m_hardware.get() && use.device == m_index) {
                return use.holder;
            }
        }
        return nullptr;
    }

    // Whether this is a foreground device whose window is not the one in front.
    bool OutOfFront() const {
        return (m_cooperation & DISCL_FOREGROUND) != 0 && ::GetForegroundWindow() != m_window;
    }

    // A foreground device loses its input as soon as its window is no longer the one in front:
    // the first use after that reports the loss, and acquiring it again fails until the window
    // is back in front.
    HRESULT LoseToTheForeground() {
        if (m_acquired && OutOfFront()) {
            LetGo();
            m_lost = true;
            return DIERR_INPUTLOST;
        }
        return S_OK;
    }

    // The keyboard format reads keyboards only, the joystick format joysticks only.
    bool FormatFitsDevice() const {
        const BYTE type = GET_DIDEVICE_TYPE(m_hardware->Devices()[m_index].devType);
        return m_format == &c_dfDIKeyboard ? type == DIDEVTYPE_KEYBOARD
                                           : type == DIDEVTYPE_JOYSTICK;
    }

    std::shared_ptr<InputHardware> m_hardware;
    std::size_t m_index;
    LPCDIDATAFORMAT m_format = nullptr;
    // The cooperative level: its window and DISCL_* flags, non-exclusive background until set.
    HWND m_window = nullptr;
    DWORD m_cooperation = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool m_acquired = false;
    bool m_lost = false;
};

class DirectInputObject final : public IDirectInput7A, public Counted {
public:
    explicit DirectInputObject(std::shared_ptr<InputHardware> hardware)
        : m_hardware(std::move(hardware)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return QueryOwn(static_cast<IDirectInput7A*>(this), IID_IDirectInput7A, iid, object);
    }
    ULONG AddRef() override { return AddReference(); }
    ULONG Release() override { return DropReference(); }

    HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref,
                        DWORD flags) override {
        constexpr DWORD kKnownFlags = DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK;
        if (!callback || (flags & ~kKnownFlags) != 0 || devType > 0xFF) {
            return DIERR_INVALIDPARAM;
        }
        const std::optional<std::size_t> failsAfter = m_hardware->EnumerationFailsAfter();
        // The list is copied: a callback may do anything, even set up other hardware.
        const std::vector<InputDeviceDescription> devices = m_hardware->Devices();
        std::size_t offered = 0;
        for (const InputDeviceDescription& device : devices) {
            if (devType != 0 && GET_DIDEVICE_TYPE(device.devType) != devType) {
                continue;
            }
            if ((flags & DIEDFL_FORCEFEEDBACK) != 0) {
                continue;  // no device of ours has force feedback
            }
            if (failsAfter && offered == *failsAfter) {
                return DIERR_GENERIC;
            }
            const DIDEVICEINSTANCEA instance = InstanceOf(device);
            ++offered;
            if (callback(&instance, ref) == DIENUM_STOP) {
                return DI_OK;
            }
        }
        return failsAfter ? DIERR_GENERIC : DI_OK;
    }

    HRESULT CreateDeviceEx(REFGUID instance, REFIID iid, LPVOID* device, IUnknown* outer) override {
        if (!device) {
            return E_POINTER;
        }
        *device = nullptr;
        if (outer) {
            return DIERR_INVALIDPARAM;
        }
        if (!IsEqualGUID(iid, IID_IDirectInputDevice7A)) {
            return DIERR_NOINTERFACE;
        }
        const auto& devices = m_hardware->Devices();
        // Devices are usually created in the order they were enumerated: the search starts
        // after the last one found, so creating every device of a long list stays linear.
        const auto matches = [&](const auto& d) { return IsEqualGUID(d.instanceGuid, instance); };
        const auto hint =
            devices.begin() + static_cast<std::ptrdiff_t>(std::min(m_searchFrom, devices.size()));
        auto found = std::find_if(hint, devices.end(), matches);
        if (found == devices.end()) {
            found = std::find_if(devices.begin(), hint, matches);
            if (found == hint) {
                return DIERR_DEVICENOTREG;
            }
        }
        const auto index = static_cast<std::size_t>(found - devices.begin());
        m_searchFrom = index + 1;
        const HRESULT result = m_hardware->DeviceStep(index, InputStep::CreateDevice);
        if (FAILED(result)) {
            return result;
        }
        auto& registry = Objects();
        registry.devices.push_back(std::make_unique<DeviceObject>(m_hardware, index));
        *device = static_cast<IDirectInputDevice7A*>(registry.devices.back().get());
        return DI_OK;
    }

private:
    std::shared_ptr<InputHardware> m_hardware;
    std::size_t m_searchFrom = 0;
};

}  // namespace

void SetInputHardware(std::shared_ptr<InputHardware> hardware) {
    HardwareSlot() = std::move(hardware);
}

std::shared_ptr<InputHardware> CurrentInputHardware() {
    auto& hardware = HardwareSlot();
    if (!hardware) {
        hardware = std::make_shared<NoInputHardware>();
    }
    return hardware;
}

InputObjectCounts CountInputObjects() {
    const Registry& registry = Objects();
    InputObjectCounts counts;
    for (const auto& object : registry.directInputs) {
        counts.directInputObjects += object->References() > 0 ? 1 : 0;
    }
    for (const auto& object : registry.devices) {
        counts.deviceObjects += object->References() > 0 ? 1 : 0;
    }
    counts.releasedWhileAcquired = registry.releasedWhileAcquired;
    counts.releasedTooOften = registry.releasedTooOften;
    return counts;
}

bool ReportInputObjects() {
    const InputObjectCounts counts = CountInputObjects();
    const auto report = [](int count, const char* what) {
        if (count > 0) {
            std::fprintf(stderr, "DirectInput: %d %s\n", count, what);
        }
    };
    report(counts.directInputObjects, "DirectInput object(s) never released");
    report(counts.deviceObjects, "device object(s) never released");
    report(counts.releasedWhileAcquired, "device object(s) released while still acquired");
    report(counts.releasedTooOften, "Release call(s) on objects already released");
    return counts.directInputObjects == 0 && counts.deviceObjects == 0 &&
           counts.releasedWhileAcquired == 0 && counts.releasedTooOften == 0;
}

}  // namespace platform

HRESULT DirectInputCreateEx(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* object,
                            IUnknown* outer) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    if (!instance || outer) {
        return DIERR_INVALIDPARAM;
    }
    if (version != DIRECTINPUT_VERSION) {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (!IsEqualGUID(iid, IID_IDirectInput7A)) {
        return DIERR_NOINTERFACE;
    }
    std::shared_ptr<platform::InputHardware> hardware = platform::CurrentInputHardware();
    const HRESULT result = hardware->CreateDirectInput();
    if (FAILED(result)) {
        return result;
    }
    auto& registry = platform::Objects();
    registry.directInputs.push_back(
        std::make_unique<platform::DirectInputObject>(std::move(hardware)));
    *object = static_cast<IDirectInput7A*>(registry.directInputs.back().get());
    return DI_OK;
}
