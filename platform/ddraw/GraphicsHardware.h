// The seam between DirectDraw 7 / Direct3D 7 and a hardware driver: the drivers of a machine,
// their display modes and their Direct3D devices, and whether each step that can fail
// succeeds. platform/ddraw builds the DirectDraw objects over it; hardware/sim and
// hardware/host implement it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DirectDraw.h"

namespace platform {

// The DDBD_* bit of a bit count, or 0 for a count no device renders to.
inline DWORD RenderDepthBit(DWORD bitCount) {
    switch (bitCount) {
        case 8:
            return DDBD_8;
        case 16:
            return DDBD_16;
        case 24:
            return DDBD_24;
        case 32:
            return DDBD_32;
        default:
            return 0;
    }
}

struct GraphicsMode {
    DWORD width = 0;
    DWORD height = 0;
    DWORD bitCount = 0;     // RGB bits per pixel: 8, 16, 24 or 32 on the machines of the time
    DWORD refreshRate = 0;  // Hz; 0 for the adapter's default
};

struct Direct3DDeviceInfo {
    std::string name;         // "Direct3D HAL"
    std::string description;  // a longer text of the driver's own
    GUID guid{};
    DWORD devCaps = 0;          // D3DDEVCAPS_* bits
    DWORD renderBitDepths = 0;  // DDBD_* bits
    DWORD rasterCaps = 0;       // D3DPRASTERCAPS_* bits, for lines and triangles alike
};

// How a driver other than the primary display driver stands to the desktop, which decides
// whether DirectDrawEnumerateExA reports it: an attached secondary display only with
// DDENUM_ATTACHEDSECONDARYDEVICES, a display adapter outside the desktop only with
// DDENUM_DETACHEDSECONDARYDEVICES, a 3D add-on card without a display of its own only with
// DDENUM_NONDISPLAYDEVICES.
enum class DriverDisplay {
    Attached,
    Detached,
    None,
};

struct GraphicsDriverInfo {
    std::optional<GUID> guid;  // none: the primary display driver, which is always reported
    DriverDisplay display = DriverDisplay::Attached;
    std::string description;  // "Primary Display Driver", "3Dfx Voodoo2"
    std::string name;         // "display"
    DWORD videoMemory = 0;    // bytes
    std::vector<GraphicsMode> modes;
    std::vector<Direct3DDeviceInfo> devices;
};

// The steps whose failure the program handles. Each is attempted for one driver;
// CreateDevice for one device of it.
enum class GraphicsStep {
    CreateDirectDraw,
    QueryDirect3D,
    SetCooperativeLevel,
    CreateSurface,
    CreateDevice,
};

class GraphicsHardware {
public:
    virtual ~GraphicsHardware() = default;

    // The machine's drivers in the order DirectDraw reports them. Texts are in the ANSI code
    // page.
    virtual const std::vector<GraphicsDriverInfo>& Drivers() const = 0;
    // Whether `step` succeeds this time for driver `driver` (and, for CreateDevice, its device
    // `device`). Called once for each attempt, so that a driver can fail the n-th one.
    virtual bool Attempt(GraphicsStep step, std::size_t driver, std::size_t device) = 0;

    // What a step made on the hardware (an opened device, an image, a render target): held by
    // the DirectDraw or Direct3D object that the step made, and given back with it.
    using HardwareObject = std::shared_ptr<void>;
    struct StepResult {
        bool succeeded = false;
        HardwareObject made;
    };
    // Performs one step. `within` is what the object performing it holds: the DirectDraw
    // object's opened driver for a surface, the surface's image for a device. A hardware that
    // makes nothing real answers as Attempt does.
    virtual StepResult Perform(GraphicsStep step, std::size_t driver, std::size_t device,
                               const HardwareObject& within) {
        (void)within;
        return {Attempt(step, driver, device), nullptr};
    }
    // Performs CreateSurface for a surface of this description, which DirectDraw has checked.
    virtual StepResult CreateSurface(std::size_t driver, const DDSURFACEDESC2& desc,
                                     const HardwareObject& within) {
        (void)desc;
        return Perform(GraphicsStep::CreateSurface, driver, 0, within);
    }
};

// A machine without any DirectDraw driver.
class NoGraphicsHardware final : public GraphicsHardware {
public:
    const std::vector<GraphicsDriverInfo>& Drivers() const override { return m_none; }
    bool Attempt(GraphicsStep, std::size_t, std::size_t) override { return false; }

private:
    std::vector<GraphicsDriverInfo> m_none;
};

// Chooses the graphics hardware that DirectDraw reports from then on. Until one is set the
// machine has no driver.
void SetGraphicsHardware(std::unique_ptr<GraphicsHardware> hardware);
GraphicsHardware& CurrentGraphicsHardware();

// How many DirectDraw and Direct3D objects (DirectDraw, Direct3D, surfaces, devices) exist:
// zero once the program has released everything it obtained.
int LiveGraphicsObjects();

// The records the platform reports for a mode and a device.
DDSURFACEDESC2 DescribeMode(const GraphicsMode& mode);
D3DDEVICEDESC7 DescribeDevice(const Direct3DDeviceInfo& device);

}  // namespace platform
