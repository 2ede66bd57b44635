#include "AccessibleWidgets.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <vector>

#include "Accessibility.h"
#include "DialogWidget.h"
#include "MessageBoxWidget.h"
#include "WidgetHandle.h"
#include "WindowManager.h"

namespace platform::qt {
namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// Appends to `relations` the widgets beside `widget` (in its dialog) that show `windows`, each
// in the relation `relation` to it.
void AppendRelated(Relations& relations, const QWidget* widget, const std::vector<HWND>& windows,
                   QAccessible::Relation relation) {
    QWidget* dialog = widget->parentWidget();
    if (!dialog) {
        return;
    }
    for (QWidget* sibling : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (std::find(windows.begin(), windows.end(), HandleOf(sibling)) == windows.end()) {
            continue;
        }
        if (QAccessibleInterface* related = QAccessible::queryAccessibleInterface(sibling)) {
            relations.append({related, relation});
        }
    }
}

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

    Relations relations(QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (const Window* label = AccessibleLabel(m_handle)) {
                AppendRelated(relations, m_combo, {label->handle}, QAccessible::Label);
            }
        }
        return relations;
    }

private:
    QComboBox* m_combo;
};

// A static text: named by its text, and related to the controls it names as their label.
class LabelAccessible final : public MirroredAccessible {
public:
    explicit LabelAccessible(QWidget* label) : MirroredAccessible(label, QAccessible::StaticText) {}

    Relations relations(QAccessible::Relation match) const override {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            AppendRelated(relations, widget(), AccessibleLabelled(m_handle), QAccessible::Labelled);
        }
        return relations;
    }
};

// A static text of a dialog (an icon is left to Qt, which shows it as an image).
bool IsStaticText(QWidget* widget) {
    const HWND handle = HandleOf(widget);
    const Window* window = handle ? WindowManager::Instance().Find(handle) : nullptr;
    return qobject_cast<QLabel*>(widget) && window &&
           AccessibleRoleOf(*window) == AccessibleRole::StaticText;
}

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
    if (IsStaticText(widget)) {
        return new LabelAccessible(widget);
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
