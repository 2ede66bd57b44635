#include "AccessibleWidgets.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "Accessibility.h"
#include "DialogWidget.h"
#include "MessageBoxWidget.h"
#include "WidgetHandle.h"
#include "WindowManager.h"

namespace platform::qt {
namespace {

// A window the window manager owns, asked each time so that names follow its texts.
class MirroredAccessible : public QAccessibleWidget {
public:
    MirroredAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role), m_handle(HandleOf(widget)) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return ShownText(AccessibleName(m_handle));
        }
        return QAccessibleWidget::text(kind);
    }

protected:
    HWND m_handle;
};

// A combo box: named by its label, related to it as labelled by it, its value the text of its
// edit field. (Qt's own combo box on Linux gives the value as its name.)
class ComboAccessible final : public MirroredAccessible {
public:
    explicit ComboAccessible(QComboBox* combo)
        : MirroredAccessible(combo, QAccessible::ComboBox), m_combo(combo) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return m_combo->lineEdit() ? m_combo->lineEdit()->text() : m_combo->currentText();
        }
        return MirroredAccessible::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label)) {
            return relations;
        }
        const Window* label = AccessibleLabel(m_handle);
        QWidget* dialog = m_combo->parentWidget();
        if (!label || !dialog) {
            return relations;
        }
        for (QWidget* sibling : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (HandleOf(sibling) == label->handle) {
                if (QAccessibleInterface* labelInterface =
                        QAccessible::queryAccessibleInterface(sibling)) {
                    relations.append({labelInterface, QAccessible::Label});
                }
            }
        }
        return relations;
    }

private:
    QComboBox* m_combo;
};

QAccessibleInterface* CreateInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    if (dynamic_cast<DialogWidget*>(widget) || dynamic_cast<MessageBoxWidget*>(widget)) {
        return new MirroredAccessible(widget, QAccessible::Dialog);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && HandleOf(combo)) {
        return new ComboAccessible(combo);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(CreateInterface);
}

void RemoveAccessibility() {
    QAccessible::removeFactory(CreateInterface);
}

void MirrorAccessibleName(QWidget* widget, const Window& control) {
    widget->setAccessibleName(ShownText(AccessibleName(control.handle)));
}

}  // namespace platform::qt
