/*
 * Ties widgets to window handles through a dynamic property on the widget itself, and converts
 * ANSI text for Qt.
 */
#include "WidgetHandle.h"

#include <QVariant>

#include "CodePage.h"

namespace platform::qt {
namespace {

constexpr char kHandleProperty[] = "configWindow";

}  // namespace

void SetHandle(QObject* widget, HWND handle) {
    widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
}

HWND HandleOf(const QObject* object) {
    for (; object; object = object->parent()) {
        const QVariant value = object->property(kHandleProperty);
        // A null handle that was stored is still a valid value, so it ends the climb too.
        if (value.isValid()) {
            return reinterpret_cast<HWND>(value.value<quintptr>());
        }
    }
    return nullptr;
}

QString ShownText(const std::string& ansi) {
    return QString::fromStdString(CodePage::ToUtf8(ansi));
}

}  // namespace platform::qt
