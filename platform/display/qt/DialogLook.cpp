/*
 * Turns a template's font and the program's icon table into Qt objects: a font with a fallback
 * style and size, the base units measured from it, and icon images found by id.
 */
#include "DialogLook.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QString>

#include "Resources.h"

namespace platform::qt {

QFont TemplateFont(std::string_view family, int pointSize) {
    QFont font(QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size())));
    font.setStyleHint(QFont::SansSerif);
    // Qt accepts only point sizes above 0, so a template without a usable size gets 8.
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average width of the 52 letters, and adding 1 before halving
    // rounds it: 338 gives 13, then 7 for an average of 6.5.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QImage IconImage(int iconId) {
    for (std::size_t i = 0; i < g_resourceTable.iconCount; ++i) {
        const ICON_RESOURCE& icon = g_resourceTable.icons[i];
        if (icon.id != iconId) {
            continue;
        }
        QImage image(icon.width, icon.height, QImage::Format_ARGB32);
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * icon.width + x;
                const QRgb colour = icon.palette[icon.pixels[at]] & 0xFFFFFFu;
                // A set mask entry makes the pixel fully transparent; otherwise the palette
                // colour, cut to its 24 colour bits, is made opaque.
                image.setPixel(x, y, icon.mask[at] ? 0u : (0xFF000000u | colour));
            }
        }
        return image;
    }
    return {};
}

QIcon WindowIcon(int iconId) {
    const QImage image = IconImage(iconId);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace platform::qt
