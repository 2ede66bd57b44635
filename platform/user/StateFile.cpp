// The state file: with CONFIG_STATE_FILE set, the platform keeps in that file, after every
// change it shows, what the person sees of the window in front, in any display. Tests that
// drive the real window with real keys (tests/dialogkeys/x11.sh) read it there, as
// dialog-state.exe reads the same from Windows' user32 under Wine:
//
//   front "CAPTION" dialog 102 | messagebox | none
//   focus ID | window | none
//   enabled ID 0|1, checked ID 0|1          each check box of the main window
//   sel ID N, count ID N, edit ID "TEXT"    each list of the main window
#include <cstdio>
#include <vector>

#include "WindowManager.h"

namespace platform {

void WindowManager::SetStateFile(std::string path) {
    m_stateFile = std::move(path);
}

void WindowManager::WriteStateFile() {
    if (m_stateFile.empty()) {
        return;
    }
    std::string state;
    const Window* front = Find(ActiveWindow());
    if (!front) {
        state += "front \"\" none\n";
    } else if (front->kind == WindowKind::MessageBox) {
        state += "front \"" + front->text + "\" messagebox\n";
    } else {
        state += "front \"" + front->text + "\" dialog " + std::to_string(front->templateId) + "\n";
    }
    const Window* focus = Find(Focus());
    if (front && focus == front) {
        state += "focus window\n";
    } else if (front && focus && focus->parent == front->handle) {
        state += "focus " + std::to_string(focus->id) + "\n";
    } else {
        state += "focus none\n";
    }
    // The controls of the oldest top-level window, the program's main window, open or not
    // in front: check boxes and lists.
    const Window* main = m_tree.TopLevel().empty() ? nullptr : Find(m_tree.TopLevel().front());
    for (HWND child : main ? main->children : std::vector<HWND>{}) {
        const Window* control = Find(child);
        if (!control) {
            continue;
        }
        const std::string id = std::to_string(control->id);
        if (control->kind == WindowKind::Button && !control->IsPushButton() &&
            !control->IsButtonOfType(BS_GROUPBOX)) {
            state += "enabled " + id + " " + std::to_string(control->enabled ? 1 : 0) + "\n";
            state += "checked " + id + " " + std::to_string(control->check) + "\n";
        } else if (control->kind == WindowKind::ComboBox) {
            state += "sel " + id + " " + std::to_string(control->selection) + "\n";
            state += "count " + id + " " + std::to_string(control->items.size()) + "\n";
            state += "edit " + id + " \"" + control->edit + "\"\n";
        }
    }
    // Written beside and renamed over, so that a reader never sees half of it.
    const std::string temporary = m_stateFile + ".new";
    if (std::FILE* file = std::fopen(temporary.c_str(), "w")) {
        const bool written = std::fputs(state.c_str(), file) >= 0;
        if (std::fclose(file) == 0 && written) {
            if (std::rename(temporary.c_str(), m_stateFile.c_str()) == 0) {
                return;
            }
        }
        // A state that could not be written whole leaves the last one in place.
        std::remove(temporary.c_str());  // NOLINT(cert-err33-c): nothing more to do if it stays
    }
}

}  // namespace platform
