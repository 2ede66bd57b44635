/*
 * Writes what the windows do as lines of text on one stream, all of them through Line.
 * WindowChanged gets every kind of change: a top-level window that appears is written in full, and
 * later changes get a short line that starts with the window's name. Window texts pass through
 * Text, which converts them to UTF-8 and then quotes them, so a line break inside a text cannot
 * split a trace line.
 */
#include "Trace.h"

#include <cstdio>

#include "CodePage.h"
#include "WindowManager.h"

namespace platform::headless {
namespace {

std::string Text(const std::string& ansi) {
    return Quote(CodePage::ToUtf8(ansi));
}

// Sorts out the button types that look different. A default push button is a plain "button" here,
// and ControlLine adds the word "default" at the end of its line.
std::string KindName(const Window& control) {
    switch (control.kind) {
        case WindowKind::Button:
            if (control.IsButtonOfType(BS_GROUPBOX)) {
                return "group";
            }
            if (control.IsButtonOfType(BS_AUTOCHECKBOX)) {
                return "checkbox";
            }
            return "button";
        case WindowKind::Static:
            // The static's type is a number in the low bits of the style, not a flag, so the bits
            // are masked out and compared as a whole.
            return (control.style & SS_TYPEMASK) == SS_ICON ? "icon" : "static";
        case WindowKind::ComboBox:
            return "combo";
        default:
            return "window";
    }
}

// Only these four ids have a label; another one is written as its number, so IDRETRY gives "4".
std::string ButtonLabel(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        default:
            return std::to_string(id);
    }
}

}  // namespace

// Goes byte by byte. UTF-8 sequences pass unchanged, except those for the C1 controls. For
// example, a"b followed by a tab becomes "a\"b\t" with its outer quotes.
std::string Quote(std::string_view utf8) {
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // Plain char may be signed. Without the cast a byte such as 0xC3 could be negative, and
        // would then pass the test for values below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // After the last byte this is 0, so nothing past the end is read and a final 0xC2 is not
        // taken for the start of a pair.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080 to U+009F, the C1 control characters (bytes that Windows-1252 leaves
            // undefined arrive as these).
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", next);
            out += escaped;
            // The second byte is already written as part of the escape, so the loop must step over
            // it.
            ++i;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string IconName(UINT boxType) {
    // The icon is a number in a field of bits. MB_ICONWARNING is 0x30 and shares bits with
    // MB_ICONERROR (0x10) and MB_ICONQUESTION (0x20), so testing single bits would confuse them.
    switch (boxType & MB_ICONMASK) {
        case MB_ICONERROR:
            return "error";
        case MB_ICONQUESTION:
            return "question";
        case MB_ICONWARNING:
            return "warning";
        case MB_ICONINFORMATION:
            return "information";
        default:
            return "none";
    }
}

void Trace::Line(const std::string& text) {
    std::fputs(text.c_str(), m_out);  // NOLINT(cert-err33-c): a lost line shows in the trace
    std::fputc('\n', m_out);          // NOLINT(cert-err33-c): a lost line shows in the trace
    // Flushed after each line, so that what was written so far is not left in the stream's buffer
    // if the run ends abruptly.
    std::fflush(m_out);
}

// Message boxes all share one name; a dialog is told apart by its template id, so two dialogs from
// the same template have the same name in the trace.
std::string Trace::Name(const Window& window) {
    if (window.kind == WindowKind::MessageBox) {
        return "messagebox";
    }
    return "dialog " + std::to_string(window.templateId);
}

// Builds the line in a fixed order: id, kind, content, then a word for each state that applies. An
// enabled, visible default button without the focus reads: control 1 button "OK" default.
std::string Trace::ControlLine(const Window& control) {
    std::string line = "  control " + std::to_string(control.id) + " " + KindName(control);
    if (control.kind == WindowKind::ComboBox) {
        line += " edit " + Text(control.edit) + " items [";
        for (std::size_t i = 0; i < control.items.size(); ++i) {
            line += (i ? ", " : "") + Text(control.items[i]);
        }
        line += "] selection " + std::to_string(control.selection);
    } else if ((control.style & SS_TYPEMASK) == SS_ICON && control.kind == WindowKind::Static) {
        // The condition checks the kind as well as the style, because the same bits mean other
        // things elsewhere: SS_ICON and BS_AUTOCHECKBOX are both 3.
        line += " " + std::to_string(control.iconId);
    } else {
        line += " " + Text(control.text);
    }
    if (control.IsButtonOfType(BS_DEFPUSHBUTTON)) {
        line += " default";
    }
    if (control.IsButtonOfType(BS_AUTOCHECKBOX)) {
        line += control.check ? " checked" : " unchecked";
    }
    if (!control.enabled) {
        line += " disabled";
    }
    if (!control.visible) {
        line += " hidden";
    }
    if (WindowManager::Instance().Focus() == control.handle) {
        line += " focus";
    }
    return line;
}

// "1 every 10 ms, 2 every 500 ms": a window's timers by id and period, or "none".
std::string Trace::Timers(const Window& window) {
    std::string list;
    for (const Timer& timer : WindowManager::Instance().TimersOf(window.handle)) {
        list += (list.empty() ? "" : ", ") + std::to_string(timer.id) + " every " +
                std::to_string(timer.interval) + " ms";
    }
    return list.empty() ? "none" : list;
}

// Writes the heading line first and then indented lines for the parts the dialog has, with its
// controls in the order of its child list. Width and height are differences of the edges, so left
// 10 and right 210 give 200.
void Trace::DumpDialog(const Window& dialog) {
    auto& manager = WindowManager::Instance();
    std::string head = "show " + Name(dialog) + " " + Text(dialog.text) + " at " +
                       std::to_string(dialog.rect.left) + "," + std::to_string(dialog.rect.top) +
                       " size " + std::to_string(dialog.rect.right - dialog.rect.left) + "x" +
                       std::to_string(dialog.rect.bottom - dialog.rect.top);
    // A parent handle that Find does not resolve leaves the owner out of the heading.
    if (const Window* owner = manager.Find(dialog.parent)) {
        head += " owner " + Name(*owner);
    }
    if (!dialog.enabled) {
        head += " disabled";
    }
    Line(head);
    // One icon is enough for the line, and the other then shows as 0.
    if (dialog.bigIconId || dialog.smallIconId) {
        Line("  icons big " + std::to_string(dialog.bigIconId) + " small " +
             std::to_string(dialog.smallIconId));
    }
    if (dialog.hasSystemMenu) {
        std::string menu = "  system menu";
        for (const MenuItem& item : dialog.systemMenu) {
            if (item.flags & MF_SEPARATOR) {
                menu += " | -";
            } else {
                menu += " | " + std::to_string(item.id) + " " + Text(item.text);
            }
        }
        Line(menu);
    }
    if (!manager.TimersOf(dialog.handle).empty()) {
        Line("  timers " + Timers(dialog));
    }
    for (HWND child : dialog.children) {
        if (const Window* control = manager.Find(child)) {
            Line(ControlLine(*control));
        }
    }
}

// Shown and Hidden are dealt with first and return early. The remaining changes pass a filter on
// the visible top-level window, and then share a prefix.
void Trace::WindowChanged(const Window& window, Change change) {
    auto& manager = WindowManager::Instance();
    if (change == Change::Shown) {
        if (window.kind == WindowKind::MessageBox) {
            std::string line = "show messagebox " + Text(window.text) + " " + Text(window.boxText) +
                               " icon " + IconName(window.boxType) + " buttons";
            for (const auto& button : MessageBoxButtons(window.boxType)) {
                line += std::string(" ") + button.label;
            }
            if (const Window* owner = manager.Find(window.parent)) {
                line += " owner " + Name(*owner);
            }
            Line(line);
        } else if (window.IsTopLevel()) {
            // A control that appears gets no line of its own; its state is written when its dialog
            // is dumped.
            DumpDialog(window);
        }
        return;
    }
    // Comes before the visibility filter below, so a hide is written whatever the window's visible
    // flag says by now.
    if (change == Change::Hidden) {
        if (window.IsTopLevel()) {
            Line("hide " + Name(window));
        }
        return;
    }
    // Other changes show only while their window is on the screen.
    const Window* top = window.IsTopLevel() ? &window : manager.Find(window.parent);
    // Focus and Destroyed are dropped even for a visible window; the focus appears in the trace
    // only as a word on a control's line in a dump.
    if (!top || !top->visible || change == Change::Focus || change == Change::Destroyed) {
        return;
    }
    // For a control the line starts like "dialog 101: control 5 ", and for the dialog itself like
    // "dialog 101: ".
    std::string prefix = Name(*top) + ": ";
    if (&window != top) {
        prefix += "control " + std::to_string(window.id) + " ";
    }
    switch (change) {
        case Change::Text:
            Line(prefix + (&window == top ? "caption " : "text ") + Text(window.text));
            break;
        case Change::Enabled:
            Line(prefix + (window.enabled ? "enabled" : "disabled"));
            break;
        case Change::Checked:
            Line(prefix + (window.check ? "checked" : "unchecked"));
            break;
        case Change::ComboItems:
            // Takes the change as one item added at the end of the list, so the list must not be
            // empty when this change is reported.
            Line(prefix + "add " + Text(window.items.back()));
            break;
        case Change::ComboSelection:
            Line(prefix + "selection " + std::to_string(window.selection));
            break;
        case Change::ComboEdit:
            Line(prefix + "edit " + Text(window.edit));
            break;
        case Change::Timers:
            Line(prefix + "timers " + Timers(window));
            break;
        case Change::Icons:
            Line(prefix + "icons big " + std::to_string(window.bigIconId) + " small " +
                 std::to_string(window.smallIconId));
            break;
        case Change::Iconic:
            if (window.iconic) {
                Line(prefix + "minimized client " +
                     std::to_string(window.rect.right - window.rect.left) + "x" +
                     std::to_string(window.rect.bottom - window.rect.top));
            } else {
                Line(prefix + "restored");
            }
            break;
        // A change without a case, such as Pushed, leaves no line.
        default:
            break;
    }
}

void Trace::IconDrawn(const Window& window, int iconId, int x, int y) {
    Line(Name(window) + ": draw icon " + std::to_string(iconId) + " at " + std::to_string(x) + "," +
         std::to_string(y));
}

void Trace::MessageBoxAnswered(const Window&, int answer) {
    Line("answer messagebox " + ButtonLabel(answer));
}

void Trace::Note(std::string_view text) {
    Line("note: " + std::string(text));
}

}  // namespace platform::headless
