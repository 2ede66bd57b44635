// DirectDraw 7 and Direct3D 7 over the chosen GraphicsHardware: the driver enumeration, the
// four kinds of reference-counted objects and the records they report.
#include <algorithm>
#include <cstring>
#include <string>

#include "GraphicsHardware.h"

// Interface identities, as the platform defines them.
const IID IID_IDirectDraw7 = {
    0x15e65ec0, 0x3b9c, 0x11d2, {0xb9, 0x2f, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};
const IID IID_IDirect3D7 = {
    0xf5049e77, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};
const IID IID_IDirectDrawSurface7 = {
    0x06675a80, 0x3b9b, 0x11d2, {0xb9, 0x2f, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};
const IID IID_IDirect3DDevice7 = {
    0xf5049e79, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};
const GUID IID_IDirect3DRGBDevice = {
    0xa4665c60, 0x2673, 0x11cf, {0xa3, 0x1a, 0x00, 0xaa, 0x00, 0xb9, 0x33, 0x56}};
const GUID IID_IDirect3DHALDevice = {
    0x84e63de0, 0x46aa, 0x11cf, {0x81, 0x6f, 0x00, 0x00, 0xc0, 0x20, 0x15, 0x6e}};
const GUID IID_IDirect3DTnLHalDevice = {
    0xf5049e78, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};

namespace platform {
namespace {

// Built on first use, so a caller running during static initialisation finds it ready. It starts
// with a driverless machine and SetGraphicsHardware replaces null with the same, so the code below
// dereferences the pointer without a check.
std::unique_ptr<GraphicsHardware>& Hardware() {
    static std::unique_ptr<GraphicsHardware> hardware = std::make_unique<NoGraphicsHardware>();
    return hardware;
}

// Raised and lowered by the Object constructor and destructor, and read through
// LiveGraphicsObjects. It is a plain integer with no locking.
int g_liveObjects = 0;

// The reference count and the live-object count shared by the four kinds of object. An object
// starts with one reference, held by whoever created it, and deletes itself on the last Release.
template <class Interface>
class Object : public Interface {
public:
    Object() { ++g_liveObjects; }
    // A copied object would carry a reference count that belongs to the holders of another one, so
    // copying is ruled out.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // The count is kept in a local because m_references is gone once the object has deleted
        // itself; the return below must not touch a member.
        const ULONG left = --m_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    // Protected, so outside code cannot delete an object and has to go through Release. It is
    // virtual because Release deletes through this base, and the derived class's members (the Held
    // references and the hardware handle) must be destroyed too.
    virtual ~Object() { --g_liveObjects; }

    // QueryInterface for the object's own interface.
    HRESULT QueryOwn(REFIID ownIid, REFIID iid, void** object) {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualGUID(iid, ownIid)) {
            // The caller receives a reference of its own and owes a Release for it. Any other
            // identity clears *object and leaves the count as it was.
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    ULONG m_references = 1;
};

// A reference held by one object on another, given back when the holder goes.
template <class T>
class Held {
public:
    // The object must not be null, since AddRef is called on it at once. The reference is added to
    // the creator's own, so the program may release its pointer while the holder still needs the
    // object.
    explicit Held(T* object) : m_object(object) { m_object->AddRef(); }
    // A copy would release the same reference a second time.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { m_object->Release(); }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    T* m_object;
};

// Objects keep a driver's index and look the record up here at each use, in whichever hardware is
// current. An index outside the list throws std::out_of_range.
const GraphicsDriverInfo& DriverAt(std::size_t driver) {
    return Hardware()->Drivers().at(driver);
}

using HardwareObject = GraphicsHardware::HardwareObject;

class DirectDraw final : public Object<IDirectDraw7> {
public:
    // The handle is what the CreateDirectDraw step made. It may be null, as with hardware that
    // makes nothing real, and is passed on to later steps as their `within`.
    DirectDraw(std::size_t driver, HardwareObject hardware)
        : m_driver(driver), m_hardware(std::move(hardware)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override;

    HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS helCaps) override {
        if (driverCaps == nullptr && helCaps == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        // The caller must set dwSize before the call. Both records are checked before either is
        // written, so a wrong size in one leaves the other untouched.
        if ((driverCaps && driverCaps->dwSize != sizeof(DDCAPS)) ||
            (helCaps && helCaps->dwSize != sizeof(DDCAPS))) {
            return DDERR_INVALIDPARAMS;
        }
        const GraphicsDriverInfo& info = DriverAt(m_driver);
        if (driverCaps) {
            // Clearing the record also wipes the caller's dwSize, which is why it is written again
            // on the next line.
            std::memset(driverCaps, 0, sizeof(DDCAPS));
            driverCaps->dwSize = sizeof(DDCAPS);
            // The 3D bits here and in ddsCaps depend on the driver listing at least one Direct3D
            // device, the same test by which CheckSurface answers DDERR_NO3D.
            driverCaps->dwCaps = DDCAPS_BLT | (info.devices.empty() ? 0 : DDCAPS_3D);
            driverCaps->dwVidMemTotal = info.videoMemory;
            // Free memory is reported as equal to the total; surfaces already created are not
            // subtracted.
            driverCaps->dwVidMemFree = info.videoMemory;
            driverCaps->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE |
                                         DDSCAPS_VIDEOMEMORY |
                                         (info.devices.empty() ? 0 : DDSCAPS_3DDEVICE);
        }
        if (helCaps) {
            // The emulation layer blits in system memory and draws nothing in 3D.
            std::memset(helCaps, 0, sizeof(DDCAPS));
            helCaps->dwSize = sizeof(DDCAPS);
            helCaps->dwCaps = DDCAPS_BLT;
            helCaps->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE;
        }
        return DD_OK;
    }

    HRESULT EnumDisplayModes(DWORD flags, LPDDSURFACEDESC2 filter, LPVOID context,
                             LPDDENUMMODESCALLBACK2 callback) override {
        // Only the whole list is supported: no filter and no refresh-rate or mode-X variants.
        if (callback == nullptr || flags != 0 || filter != nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        for (const GraphicsMode& mode : DriverAt(m_driver).modes) {
            // Each call gets a fresh record, so a callback that writes to it does not disturb the
            // next mode.
            DDSURFACEDESC2 desc = DescribeMode(mode);
            // Cancelling ends the list early but still counts as success.
            if (callback(&desc, context) == DDENUMRET_CANCEL) {
                break;
            }
        }
        return DD_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        // DirectX 7 takes one of two levels: the normal one, with or without a window, or the
        // exclusive one, which is always full-screen and needs the window that owns the screen
        // (the normal flag beside it is then ignored).
        const bool normal = (flags & DDSCL_NORMAL) != 0;
        const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
        const bool fullscreen = (flags & DDSCL_FULLSCREEN) != 0;
        // Exclusive and full-screen must come together: NORMAL with FULLSCREEN is refused because
        // exclusive is false and fullscreen is true, while EXCLUSIVE with FULLSCREEN passes given
        // an existing window. NORMAL alone passes with a null window, as the window test applies
        // to the exclusive level.
        if ((!normal && !exclusive) || exclusive != fullscreen ||
            (exclusive && (window == nullptr || !::IsWindow(window)))) {
            return DDERR_INVALIDPARAMS;
        }
        if (!Hardware()
                 ->Perform(GraphicsStep::SetCooperativeLevel, m_driver, 0, m_hardware)
                 .succeeded) {
            return DDERR_GENERIC;
        }
        // CreateSurface refuses to work until this is set. It is set after the hardware step has
        // succeeded, and a later call that fails does not take it back.
        m_cooperativeLevelSet = true;
        return DD_OK;
    }

    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                          IUnknown* outer) override;
    HRESULT CheckSurface(const DDSURFACEDESC2& desc) const;

    std::size_t Driver() const { return m_driver; }

private:
    std::size_t m_driver;
    HardwareObject m_hardware;  // the opened driver
    bool m_cooperativeLevelSet = false;
};

class Surface final : public Object<IDirectDrawSurface7> {
public:
    Surface(DirectDraw& owner, const DDSURFACEDESC2& desc, HardwareObject hardware)
        : m_owner(&owner), m_desc(desc), m_hardware(std::move(hardware)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return QueryOwn(IID_IDirectDrawSurface7, iid, object);
    }

    // Lends the pointer without adding a reference. Direct3D::CreateDevice compares it with its
    // own DirectDraw object to tell whether a surface belongs there.
    const DirectDraw* Owner() const { return &*m_owner; }
    const DDSURFACEDESC2& Desc() const { return m_desc; }
    const HardwareObject& HardwareImage() const { return m_hardware; }

private:
    Held<DirectDraw> m_owner;  // the DirectDraw object that created the surface
    DDSURFACEDESC2 m_desc;
    // Declared after m_owner and so destroyed before it: the image is given back while the
    // DirectDraw object, with its opened driver, is still held.
    HardwareObject m_hardware;  // the image on the hardware
};

// A device keeps its whole chain alive: it holds the Direct3D object and the surface, and each of
// those holds the DirectDraw object. If the program has already released the other three, the last
// Release of the device destroys all four, and the live count falls from 4 to 0.
class Device final : public Object<IDirect3DDevice7> {
public:
    Device(IDirect3D7& direct3D, Surface& surface, const Direct3DDeviceInfo& info,
           HardwareObject hardware)
        : m_direct3D(&direct3D),
          m_surface(&surface),
          m_desc(DescribeDevice(info)),
          m_hardware(std::move(hardware)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return QueryOwn(IID_IDirect3DDevice7, iid, object);
    }

    HRESULT GetCaps(LPD3DDEVICEDESC7 desc) override {
        if (desc == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        *desc = m_desc;
        return D3D_OK;
    }

private:
    Held<IDirect3D7> m_direct3D;
    Held<Surface> m_surface;  // the render target
    D3DDEVICEDESC7 m_desc;
    // Being the last member it is destroyed first, before the references to the render target and
    // to the Direct3D object are given back.
    HardwareObject m_hardware;  // what renders on the hardware
};

class Direct3D final : public Object<IDirect3D7> {
public:
    explicit Direct3D(DirectDraw& directDraw) : m_directDraw(&directDraw) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        return QueryOwn(IID_IDirect3D7, iid, object);
    }

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, LPVOID context) override {
        if (callback == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        for (const Direct3DDeviceInfo& device : DriverAt(m_directDraw->Driver()).devices) {
            // The callback takes writable text, so it is handed copies; the driver's own record
            // stays as it is, and the copies last until the callback returns.
            std::string description = device.description;
            std::string name = device.name;
            D3DDEVICEDESC7 desc = DescribeDevice(device);
            if (callback(description.data(), name.data(), &desc, context) == D3DENUMRET_CANCEL) {
                break;
            }
        }
        return D3D_OK;
    }

    HRESULT CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE7 target,
                         LPDIRECT3DDEVICE7* device) override {
        if (device == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        *device = nullptr;
        // The cast gives null both for a null target and for a surface that is not one of this
        // layer's own, so one test refuses both.
        auto* surface = dynamic_cast<Surface*>(target);
        // A surface made by another DirectDraw object is refused even if both objects opened the
        // same driver, because the objects are compared and not their driver indexes.
        if (surface == nullptr || surface->Owner() != &*m_directDraw) {
            return DDERR_INVALIDPARAMS;
        }
        if ((surface->Desc().ddsCaps.dwCaps & DDSCAPS_3DDEVICE) == 0) {
            return DDERR_INVALIDCAPS;
        }
        const std::size_t driver = m_directDraw->Driver();
        const auto& devices = DriverAt(driver).devices;
        // The loop runs by index because the hardware step identifies a device by its position in
        // the driver's list.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            if (IsEqualGUID(devices[i].guid, deviceGuid)) {
                // A hardware device renders into video memory only. A surface given a pixel
                // format of its own must have a depth the device renders to; one without takes
                // the display's.
                const DDSURFACEDESC2& surfaceDesc = surface->Desc();
                if ((devices[i].devCaps & D3DDEVCAPS_HWRASTERIZATION) != 0 &&
                    (surfaceDesc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0) {
                    return D3DERR_SURFACENOTINVIDMEM;
                }
                // RenderDepthBit turns the bit count into a DDBD_* bit. For a device with DDBD_16
                // | DDBD_24, a 16-bit format passes and a 32-bit one is refused. A count such as
                // 15 has no bit, gives 0 and is refused for every device.
                if ((surfaceDesc.dwFlags & DDSD_PIXELFORMAT) != 0 &&
                    (devices[i].renderBitDepths &
                     RenderDepthBit(surfaceDesc.ddpfPixelFormat.dwRGBBitCount)) == 0) {
                    return DDERR_INVALIDPIXELFORMAT;
                }
                // The surface's image goes along as `within`, so the hardware knows what the
                // device is to render to. What the step makes moves into the Device.
                auto made = Hardware()->Perform(GraphicsStep::CreateDevice, driver, i,
                                                surface->HardwareImage());
                if (!made.succeeded) {
                    return DDERR_GENERIC;
                }
                *device = new Device(*this, *surface, devices[i], std::move(made.made));
                return D3D_OK;
            }
        }
        // No device of the driver has this GUID, which is also the answer for a driver that lists
        // no devices.
        return D3DERR_INVALID_DEVICE;
    }

private:
    Held<DirectDraw> m_directDraw;  // Direct3D is a view of its DirectDraw object
};

// Asking for Direct3D makes a new object on each call, which starts with the one reference the
// caller then owns, so no AddRef is needed. A null `object` skips this branch and gets E_POINTER
// from QueryOwn.
HRESULT DirectDraw::QueryInterface(REFIID iid, void** object) {
    if (object != nullptr && IsEqualGUID(iid, IID_IDirect3D7)) {
        *object = nullptr;
        // The output is already null here, so a refused step leaves the caller no stale pointer.
        if (!Hardware()->Perform(GraphicsStep::QueryDirect3D, m_driver, 0, m_hardware).succeeded) {
            return E_NOINTERFACE;
        }
        *object = static_cast<IDirect3D7*>(new Direct3D(*this));
        return S_OK;
    }
    return QueryOwn(IID_IDirectDraw7, iid, object);
}

HRESULT DirectDraw::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                  IUnknown* outer) {
    if (surface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    // The description's form is checked before the cooperative level, so a malformed description
    // answers DDERR_INVALIDPARAMS even when no level has been set.
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2) || outer != nullptr ||
        (desc->dwFlags & DDSD_CAPS) == 0) {
        return DDERR_INVALIDPARAMS;
    }
    if (!m_cooperativeLevelSet) {
        return DDERR_NOCOOPERATIVELEVELSET;
    }
    if (const HRESULT refused = CheckSurface(*desc); FAILED(refused)) {
        return refused;
    }
    // Goes through the hardware's CreateSurface and not Perform, since it needs the description.
    // Its default implementation drops the description and calls Perform.
    auto made = Hardware()->CreateSurface(m_driver, *desc, m_hardware);
    if (!made.succeeded) {
        return DDERR_OUTOFVIDEOMEMORY;
    }
    *surface = new Surface(*this, *desc, std::move(made.made));
    return DD_OK;
}

// What DirectDraw refuses in a surface description, beyond its size and DDSD_CAPS.
HRESULT DirectDraw::CheckSurface(const DDSURFACEDESC2& desc) const {
    constexpr DWORD kKnownCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE |
                                 DDSCAPS_SYSTEMMEMORY | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    const DWORD caps = desc.ddsCaps.dwCaps;
    const bool primary = (caps & DDSCAPS_PRIMARYSURFACE) != 0;
    const bool inSystemMemory = (caps & DDSCAPS_SYSTEMMEMORY) != 0;
    // Three refusals: a capability bit outside the known set, a primary surface also marked
    // off-screen, and a surface placed in system and video memory at once.
    if ((caps & ~kKnownCaps) != 0 || (primary && (caps & DDSCAPS_OFFSCREENPLAIN) != 0) ||
        (inSystemMemory && (caps & DDSCAPS_VIDEOMEMORY) != 0)) {
        return DDERR_INVALIDCAPS;
    }
    const GraphicsDriverInfo& info = DriverAt(m_driver);
    if ((caps & DDSCAPS_3DDEVICE) != 0 && info.devices.empty()) {
        return DDERR_NO3D;
    }
    // The primary surface is the screen, whose size DirectDraw knows; every other surface
    // needs both its width and its height, and neither can be 0.
    const DWORD sizeFlags = desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT);
    // The primary surface is accepted here without the video memory test below; giving it a width
    // or a height, even one of them, is refused.
    if (primary) {
        return sizeFlags == 0 ? DD_OK : DDERR_INVALIDPARAMS;
    }
    if (sizeFlags != (DDSD_WIDTH | DDSD_HEIGHT) || desc.dwWidth == 0 || desc.dwHeight == 0) {
        return DDERR_INVALIDPARAMS;
    }
    // A surface that a hardware 3D device renders to lives in video memory: on a driver that
    // says how much it has, the surface must fit, at the driver's deepest display mode.
    if (info.videoMemory != 0 && !inSystemMemory) {
        // The deepest mode sets the cost of a pixel, whatever format the description asks for. A
        // driver without modes leaves this at 0, which is then raised to 8 bits.
        DWORD bits = 0;
        for (const GraphicsMode& mode : info.modes) {
            bits = std::max(bits, mode.bitCount);
        }
        // For 640 by 480 with a deepest mode of 16 bits, (16 + 7) / 8 gives 2 bytes a pixel and
        // 614400 bytes in all. The widening comes before the multiplication because in 32 bits
        // 65536 by 65536 would wrap to 0 and seem to fit.
        const unsigned long long bytes = static_cast<unsigned long long>(desc.dwWidth) *
                                         desc.dwHeight * ((std::max<DWORD>(bits, 8) + 7) / 8);
        // The comparison is with the driver's total memory, so each surface is judged alone,
        // whatever others exist.
        if (bytes > info.videoMemory) {
            return DDERR_OUTOFVIDEOMEMORY;
        }
    }
    return DD_OK;
}

bool IsZero(const GUID& guid) {
    static constexpr GUID zero{};
    return IsEqualGUID(guid, zero);
}

}  // namespace

void SetGraphicsHardware(std::unique_ptr<GraphicsHardware> hardware) {
    // The previous hardware is destroyed here, so references taken earlier from
    // CurrentGraphicsHardware or its driver list must not be used afterwards.
    Hardware() = hardware ? std::move(hardware) : std::make_unique<NoGraphicsHardware>();
}

GraphicsHardware& CurrentGraphicsHardware() {
    return *Hardware();
}

int LiveGraphicsObjects() {
    return g_liveObjects;
}

DDSURFACEDESC2 DescribeMode(const GraphicsMode& mode) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = mode.width;
    desc.dwHeight = mode.height;
    desc.dwRefreshRate = mode.refreshRate;
    // Rounds up to whole bytes: 8 bits give 1, 16 give 2, 24 give 3.
    const DWORD bytesPerPixel = (mode.bitCount + 7) / 8;
    // Rows are padded to a multiple of 4 bytes: a row of 641 pixels at 24 bits is 1923 bytes, and
    // (1923 + 3) & ~3 gives 1924.
    desc.lPitch = static_cast<LONG>((mode.width * bytesPerPixel + 3) & ~DWORD{3});
    DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    format.dwSize = sizeof format;
    format.dwRGBBitCount = mode.bitCount;
    if (mode.bitCount <= 8) {
        // A palette-indexed pixel has no colour fields of its own, so the masks stay 0.
        format.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    } else if (mode.bitCount == 16) {
        format.dwFlags = DDPF_RGB;
        // Five bits of red, six of green and five of blue, from the top bit down.
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    } else {
        format.dwFlags = DDPF_RGB;
        // Shared by 24 and 32 bits; in a 32-bit pixel the top 8 bits belong to no mask.
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
    }
    return desc;
}

D3DDEVICEDESC7 DescribeDevice(const Direct3DDeviceInfo& device) {
    D3DDEVICEDESC7 desc{};
    desc.dwDevCaps = device.devCaps;
    desc.dpcLineCaps.dwSize = sizeof(D3DPRIMCAPS);
    desc.dpcLineCaps.dwRasterCaps = device.rasterCaps;
    desc.dpcTriCaps.dwSize = sizeof(D3DPRIMCAPS);
    desc.dpcTriCaps.dwRasterCaps = device.rasterCaps;
    desc.dwDeviceRenderBitDepth = device.renderBitDepths;
    // The depth-buffer depths and the texture limits below are the same for every device and do
    // not come from the driver's record.
    desc.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24;
    desc.dwMinTextureWidth = 1;
    desc.dwMinTextureHeight = 1;
    desc.dwMaxTextureWidth = 256;
    desc.dwMaxTextureHeight = 256;
    desc.deviceGUID = device.guid;
    return desc;
}

}  // namespace platform

using platform::CurrentGraphicsHardware;
using platform::GraphicsDriverInfo;
using platform::GraphicsStep;

HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags) {
    constexpr DWORD kKnownFlags = DDENUM_ATTACHEDSECONDARYDEVICES |
                                  DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES;
    if (callback == nullptr || (flags & ~kKnownFlags) != 0) {
        return DDERR_INVALIDPARAMS;
    }
    // The primary display driver always; every other driver only when the flags ask for its
    // kind, as DirectX 7 does: without DDENUM_NONDISPLAYDEVICES a 3D add-on card is left out.
    const auto asked = [flags](const GraphicsDriverInfo& driver) {
        switch (driver.display) {
            case platform::DriverDisplay::Attached:
                return (flags & DDENUM_ATTACHEDSECONDARYDEVICES) != 0;
            case platform::DriverDisplay::Detached:
                return (flags & DDENUM_DETACHEDSECONDARYDEVICES) != 0;
            case platform::DriverDisplay::None:
                return (flags & DDENUM_NONDISPLAYDEVICES) != 0;
        }
        // Reached if `display` holds a value outside the enumeration; such a driver is left out.
        return false;
    };
    const auto& drivers = CurrentGraphicsHardware().Drivers();
    for (const GraphicsDriverInfo& driver : drivers) {
        // A driver without a GUID is the primary one and is reported whatever the flags say, so
        // its `display` value is not looked at.
        if (driver.guid && !asked(driver)) {
            continue;
        }
        GUID guid = driver.guid.value_or(GUID{});
        std::string description = driver.description;
        std::string name = driver.name;
        // The primary driver is announced with a null GUID pointer, the others with a pointer to a
        // local copy that is valid during the call alone. A zero answer stops the list, unlike the
        // mode and device callbacks, which stop on a named cancel value.
        if (!callback(driver.guid ? &guid : nullptr, description.data(), name.data(), context,
                      nullptr)) {
            break;
        }
    }
    return DD_OK;
}

HRESULT DirectDrawCreateEx(GUID* driverGuid, LPVOID* object, REFIID iid, IUnknown* outer) {
    if (object == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *object = nullptr;
    // Aggregation is not supported, and IDirectDraw7 is the one interface that can be asked for
    // here; Direct3D is reached through QueryInterface on the result.
    if (outer != nullptr || !IsEqualGUID(iid, IID_IDirectDraw7)) {
        return DDERR_INVALIDPARAMS;
    }
    // No GUID, or one of 16 zero bytes, names the primary display driver.
    const bool primary = driverGuid == nullptr || platform::IsZero(*driverGuid);
    const auto& drivers = CurrentGraphicsHardware().Drivers();
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        // For the primary driver the match is the first entry without a GUID. Otherwise the entry
        // must have one before it is compared, and driverGuid cannot be null, because a null
        // pointer has already made `primary` true.
        const bool match = primary ? !drivers[i].guid.has_value()
                                   : drivers[i].guid && IsEqualGUID(*drivers[i].guid, *driverGuid);
        if (match) {
            // No object exists yet to hold anything, so `within` is null; what this step makes
            // becomes the opened driver that the new object keeps.
            auto made =
                CurrentGraphicsHardware().Perform(GraphicsStep::CreateDirectDraw, i, 0, nullptr);
            if (!made.succeeded) {
                return DDERR_NODIRECTDRAWHW;
            }
            *object = static_cast<IDirectDraw7*>(new platform::DirectDraw(i, std::move(made.made)));
            return DD_OK;
        }
    }
    // A machine without drivers never enters the loop: a request for the primary driver then
    // answers as a failed hardware step does, while a GUID that matches nothing is reported as
    // invalid.
    return primary ? DDERR_NODIRECTDRAWHW : DDERR_INVALIDDIRECTDRAWGUID;
}
