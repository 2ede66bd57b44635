/*
 * Finds and calls the handler for a window message, and implements the string and pointer array
 * helpers. DispatchToMap starts at the map of the object's own class and climbs through the base
 * maps, so a derived class's entry wins over an inherited one.
 */
#include <stdexcept>

#include "Afx.h"

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Returns false when no entry matches, leaving `result` untouched, so that the caller can try
// another target. For WM_COMMAND, wParam 0x00010002 means notification code 1 from control 2, and
// both must match the entry.
bool CCmdTarget::DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const bool command = message == WM_COMMAND;
    const UINT code = HIWORD(wParam);
    const UINT id = LOWORD(wParam);
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        // An entry with a null pfn ends the table.
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
            if (entry->nMessage != message) {
                continue;
            }
            if (command && (entry->nCode != code || entry->nID != id)) {
                continue;
            }
            const LRESULT value = entry->pfn(this, wParam, lParam);
            if (result) {
                *result = value;
            }
            return true;
        }
    }
    return false;
}

BOOL CString::LoadString(UINT id) {
    char buffer[1024];
    const int length = ::LoadString(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
    // A missing string gives length 0, which empties the text and returns FALSE.
    m_text.assign(buffer, static_cast<std::size_t>(length));
    return length > 0 ? TRUE : FALSE;
}

INT_PTR CPtrArray::Add(void* element) {
    m_data.push_back(element);
    return GetSize() - 1;
}

void* CPtrArray::GetAt(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) {
        throw std::out_of_range("CPtrArray index out of range");
    }
    return m_data[static_cast<std::size_t>(index)];
}

// Returns a reference to the slot, so a caller can replace the stored pointer; the old element is
// not freed.
void*& CPtrArray::ElementAt(INT_PTR index) {
    if (index < 0 || index >= GetSize()) {
        throw std::out_of_range("CPtrArray index out of range");
    }
    return m_data[static_cast<std::size_t>(index)];
}
