// The seam between the window manager and a display driver. The window manager tells the
// driver what changed; the driver shows it (or traces it) and, when the program waits for
// the person, turns what the person does into input for the window manager.
#pragma once

#include <optional>
#include <string_view>

#include "Window.h"

namespace platform {

enum class Change {
    Shown,
    Hidden,
    Text,
    Enabled,
    Checked,
    ComboItems,
    ComboSelection,
    ComboEdit,
    Icons,
    Iconic,
    Focus,
    Timers,  // a window timer was set or killed
    Destroyed,
};

struct ScreenSize {
    int width = 1024;
    int height = 768;
};

// The dialog base units of a template's font, in pixels: a horizontal dialog unit is a quarter
// of `x`, a vertical one an eighth of `y`. The default is an 8-point sans serif at 96 dots per
// inch.
struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};

class Display {
public:
    virtual ~Display() = default;

    virtual void WindowChanged(const Window& window, Change change) = 0;
    virtual void IconDrawn(const Window& window, int iconId, int x, int y) = 0;
    virtual void MessageBoxAnswered(const Window& box, int answer) = 0;
    // Something the platform did on the program's behalf that has no window of its own.
    virtual void Note(std::string_view text) = 0;

    // Called by a message loop with nothing to do: wait for the person, at most until
    // `deadline` (the next timer), and feed what happened into the window manager.
    virtual void WaitForInput(std::optional<Millis> deadline) = 0;
    virtual Millis Now() = 0;
    virtual ScreenSize Screen() = 0;
    // The base units that lay out a dialog whose template names this font.
    virtual DialogBaseUnits BaseUnits(std::string_view /*fontName*/, int /*pointSize*/) {
        return {};
    }

    // The last call of a run: the program's entry point has returned with `status`, and every
    // check of the program is done. Returns the run's exit status. A display closes its windows
    // here, and lets go of the desktop unless its teardown may hang (below).
    virtual int ProgramEnded(int status) { return status; }

    // Whether letting go of the desktop may never return (a toolkit whose teardown can
    // deadlock). Start-up then ends the process itself after ProgramEnded, without destroying
    // the display (platform/startup/EndOfRun.h).
    virtual bool TeardownMayHang() const { return false; }
};

}  // namespace platform
