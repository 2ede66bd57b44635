// How the program's resources look on screen: the template font, its dialog base units and
// the icons.
#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <string_view>

#include "Display.h"

namespace platform::qt {

// The font a template names. The template's font (an old bitmap sans serif) is rarely
// installed, so the font system picks an installed sans serif of the same size in its place.
QFont TemplateFont(std::string_view family, int pointSize);

// Dialog base units measured as the platform measures them: the average width of the Latin
// letters, rounded, and the height of a line.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// One of the program's icon resources, transparent where its mask says so; a null image when
// there is no such icon.
QImage IconImage(int iconId);
QIcon WindowIcon(int iconId);

}  // namespace platform::qt
