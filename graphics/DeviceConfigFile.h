// device.cfg: the graphics choice handed to the game.
#pragma once

// Writes device.cfg from the selected device and the antialiasing flag; reports a file that
// cannot be written in a message box.
void WriteDeviceConfig();
