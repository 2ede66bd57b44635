/*
 * Builds a Qt widget for each control and keeps it equal to the control's state.
 * CreateControlWidget picks the widget by kind, ties it to the control's handle and fills it
 * through UpdateControlWidget, the same path that later changes take. In the other direction,
 * clicks, chosen entries and typed text go to the window manager by handle. The widget then shows
 * the outcome when UpdateControlWidget is called for the change.
 */
#include "ControlWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "AccessibleWidgets.h"
#include "CodePage.h"
#include "DialogLook.h"
#include "WidgetHandle.h"
#include "WindowManager.h"

namespace platform::qt {
namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

// A check box whose tick the window manager sets: a click only reports the click.
class MirroredCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this on a click to move the tick on. Doing nothing leaves the tick alone while the
    // clicked signal is still sent, so the tick changes only through setChecked in
    // UpdateControlWidget.
    void nextCheckState() override {}
};

// RECT's right and bottom lie just outside the rectangle, so left 10 and right 60 give a width of
// 50.
QRect Geometry(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Buttons show their mnemonic underlined, but the window manager's dialog keyboard handling
// acts on it, not a shortcut of Qt's.
void SetButtonText(QAbstractButton* button, const Window& control) {
    button->setText(ShownText(control.text));
    // Has to follow setText, which makes a shortcut from the '&' in the text each time it is
    // called.
    button->setShortcut(QKeySequence());
}

QWidget* CreateButton(const Window& control, QWidget* dialog) {
    const HWND handle = control.handle;
    if (control.IsButtonOfType(BS_GROUPBOX)) {
        // The frame runs through the middle of the title's line and the title interrupts it
        // near the left, so that a group box's rectangle holds its title and frame as the
        // template lays them out.
        auto* group = new QGroupBox(dialog);
        group->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 0.5em; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
            " left: 6px; padding: 0px 2px; }"));
        // Returns before the click connection below, so a group box reports no clicks.
        return group;
    }
    QAbstractButton* button = nullptr;
    if (control.IsButtonOfType(BS_AUTOCHECKBOX)) {
        button = new MirroredCheckBox(dialog);
    } else {
        auto* push = new QPushButton(dialog);
        // With auto-default on, Qt may give the default look to another button; here the control's
        // style alone decides it.
        push->setAutoDefault(false);
        push->setDefault(control.IsButtonOfType(BS_DEFPUSHBUTTON));
        button = push;
    }
    // The lambda keeps the handle, not a reference to the Window, so it does not depend on how
    // long that object lives. With the button as context, the connection ends when the button is
    // destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handle] { Manager().Click(handle); });
    return button;
}

QWidget* CreateStatic(const Window& control, QWidget* dialog) {
    auto* label = new QLabel(dialog);
    if ((control.style & SS_TYPEMASK) == SS_ICON) {
        // An icon static takes the size of its icon.
        const QImage image = IconImage(control.iconId);
        label->setPixmap(QPixmap::fromImage(image));
        // Makes the minimum and maximum sizes equal, by which Place recognises a widget that keeps
        // its size. An unknown icon id gives a null image and a size of 0 by 0.
        label->setFixedSize(image.size());
        return label;
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // The format set here is what UpdateControlWidget later looks at to decide whether '&' becomes
    // an underline or stays as it is.
    label->setTextFormat((control.style & SS_NOPREFIX) ? Qt::PlainText : Qt::RichText);
    return label;
}

QWidget* CreateCombo(const Window& control, QWidget* dialog) {
    const HWND handle = control.handle;
    auto* combo = new QComboBox(dialog);
    // Comes first because the line edit used below exists only in an editable combo box.
    combo->setEditable(true);
    // Otherwise Enter in the edit field would add the typed text to the list, and the completer
    // would finish words by itself; both would make the widget differ from its control.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // Choosing an entry is a request: the combo shows the window manager's selection until
    // the window manager has made the change.
    QObject::connect(combo, &QComboBox::activated, combo, [combo, handle](int index) {
        // Qt has already switched to the chosen entry. With entry 0 selected and entry 2 picked,
        // the combo goes back to 0 here, before the request for 2 is made.
        if (const Window* window = Manager().Find(handle)) {
            UpdateControlWidget(combo, *window, Change::ComboSelection);
        }
        Manager().ChooseItem(handle, index);
    });
    // textEdited is sent for typing but not for setText, so ShowComboEdit does not cause a call
    // back into TypeText. The signal blocker in UpdateControlWidget covers the combo box, not this
    // line edit inside it.
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                     [handle](const QString& text) {
                         Manager().TypeText(handle, CodePage::FromUtf8(text.toStdString()));
                     });
    return combo;
}

// Refilling disturbs the current entry and the edit text: clear() empties both, and Qt may select
// the first item added. The caller must therefore run ShowComboEdit afterwards.
void ShowComboItems(QComboBox* combo, const Window& control) {
    combo->clear();
    for (const std::string& item : control.items) {
        combo->addItem(ShownText(item));
    }
}

void ShowComboEdit(QComboBox* combo, const Window& control) {
    // Selecting an entry copies its text into the edit field, so the control's own edit text has
    // to be set after this.
    combo->setCurrentIndex(control.selection);
    const QString edit = ShownText(control.edit);
    // setText moves the cursor to the end. Skipping an equal text leaves the cursor in place for
    // someone typing in the middle of the field.
    if (combo->lineEdit()->text() != edit) {
        combo->lineEdit()->setText(edit);
    }
}

void Place(QWidget* widget, const Window& control) {
    QRect geometry = Geometry(control.rect);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The template's height includes the dropped-down list; the field is one line high.
        geometry.setHeight(std::min(geometry.height(), combo->sizeHint().height()));
    } else if (widget->minimumSize() == widget->maximumSize()) {
        geometry.setSize(widget->size());  // a fixed-size widget (an icon) keeps its size
    }
    widget->setGeometry(geometry);
}

}  // namespace

// Escapes each character, so that a '<' in the text is shown and not read as a tag. For example,
// "&A && B" becomes "<u>A</u> &amp; B". A single '&' at the very end has no letter to underline
// and is shown itself.
QString StaticTextMarkup(const QString& text) {
    QString markup;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&') {
                markup += QStringLiteral("<u>") + QString(text[i]).toHtmlEscaped() +
                          QStringLiteral("</u>");
                continue;
            }
        }
        // Also reached for the second '&' of a pair, which gives the one '&' to show. A line break
        // needs a tag because rich text treats it as a space.
        markup += text[i] == u'\n' ? QStringLiteral("<br>") : QString(text[i]).toHtmlEscaped();
    }
    return markup;
}

QWidget* CreateControlWidget(const Window& control, QWidget* dialog) {
    QWidget* widget = nullptr;
    switch (control.kind) {
        case WindowKind::Button:
            widget = CreateButton(control, dialog);
            break;
        case WindowKind::ComboBox:
            widget = CreateCombo(control, dialog);
            break;
        default:
            widget = CreateStatic(control, dialog);
            break;
    }
    // Set before the updates below give the widget its accessible name, since the accessibility
    // factory uses this handle to choose the interface for combo boxes and static texts.
    SetHandle(widget, control.handle);
    // The window manager moves the focus; Qt's focus follows it.
    widget->setFocusPolicy(Qt::NoFocus);
    // The line edit inside a combo box has a focus policy of its own, so it must be switched off
    // separately.
    for (QWidget* part : widget->findChildren<QWidget*>()) {
        part->setFocusPolicy(Qt::NoFocus);
    }
    // Changes that do not apply to this kind of widget do nothing. ComboItems also brings in the
    // selection and the edit text.
    for (Change change : {Change::Text, Change::Enabled, Change::Checked, Change::ComboItems}) {
        UpdateControlWidget(widget, control, change);
    }
    // Follows the updates because a combo box's size hint, which limits its height, can depend on
    // its items.
    Place(widget, control);
    widget->setVisible(control.visible);
    return widget;
}

void UpdateControlWidget(QWidget* widget, const Window& control, Change change) {
    // Silences the widget's own signals until the method returns, so that showing a new state is
    // not announced as an action of the person.
    const QSignalBlocker quiet(widget);
    switch (change) {
        case Change::Shown:
        case Change::Hidden:
            widget->setVisible(control.visible);
            break;
        case Change::Text:
            MirrorAccessibleName(widget, control);
            if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                group->setTitle(ShownText(control.text));
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                SetButtonText(button, control);
            } else if (auto* label = qobject_cast<QLabel*>(widget);
                       label && (control.style & SS_TYPEMASK) != SS_ICON) {
                label->setText(label->textFormat() == Qt::RichText
                                   ? StaticTextMarkup(ShownText(control.text))
                                   : ShownText(control.text));
            }
            break;
        case Change::Enabled:
            widget->setEnabled(control.enabled);
            break;
        case Change::Checked:
            if (auto* check = qobject_cast<QCheckBox*>(widget)) {
                // Any check state other than 0 shows as a tick.
                check->setChecked(control.check != 0);
            }
            break;
        case Change::Pushed:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                button->setDown(control.pushed);
            }
            break;
        case Change::ComboItems:
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                ShowComboItems(combo, control);
                ShowComboEdit(combo, control);
            }
            break;
        case Change::ComboSelection:
        case Change::ComboEdit:
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                ShowComboEdit(combo, control);
            }
            break;
        default:
            break;
    }
}

}  // namespace platform::qt
