// The program's resources in the form the platform loads them: dialog templates, string table,
// icons and the version block. The program defines g_resourceTable (res/); the platform reads
// it when a dialog is created or a string or icon is loaded.
#pragma once

#include <cstddef>

#include "Win32.h"

// Window classes of dialog controls.
enum class CONTROL_CLASS { Button, Static, ComboBox };

struct DLGITEM_RESOURCE {
    CONTROL_CLASS controlClass;
    int id;
    LPCSTR text;  // for an SS_ICON static: unused, see iconId
    short x, y, cx, cy;
    DWORD style;  // includes WS_CHILD, WS_VISIBLE and the class styles
    int iconId;   // SS_ICON statics: the icon resource shown
};

struct DIALOG_RESOURCE {
    int id;
    bool extended;  // extended (DIALOGEX) or classic template
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    LPCSTR caption;
    LPCSTR fontName;
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const DLGITEM_RESOURCE* items;
    std::size_t itemCount;
};

struct STRING_RESOURCE {
    UINT id;
    LPCSTR text;
};

// A palettised icon image: `width` x `height` palette indexes, rows top to bottom, and an AND
// mask (1 = transparent) one byte per pixel.
struct ICON_RESOURCE {
    int id;
    int width;
    int height;
    int bitsPerPixel;
    const DWORD* palette;  // 0x00RRGGBB, 1 << bitsPerPixel entries
    const BYTE* pixels;
    const BYTE* mask;
};

struct VERSION_STRING {
    LPCSTR key;
    LPCSTR value;
};

struct VERSION_RESOURCE {
    WORD fileVersion[4];
    WORD productVersion[4];
    WORD language;
    WORD codePage;
    const VERSION_STRING* strings;
    std::size_t stringCount;
};

struct RESOURCE_TABLE {
    const DIALOG_RESOURCE* dialogs;
    std::size_t dialogCount;
    const STRING_RESOURCE* strings;
    std::size_t stringCount;
    const ICON_RESOURCE* icons;
    std::size_t iconCount;
    const VERSION_RESOURCE* version;
};

extern const RESOURCE_TABLE g_resourceTable;
