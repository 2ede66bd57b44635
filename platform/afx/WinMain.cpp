// The entry point of the Windows program: hands over to the framework with the command line
// that the C runtime has already split.
#include <cstdlib>

#include "Afx.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return AfxWinMain(__argc, __argv);
}
