#include "MessageBoxWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "Accessibility.h"
#include "WidgetHandle.h"
#include "WindowManager.h"

namespace platform::qt {
namespace {

WindowManager& Manager() {
    return WindowManager::Instance();
}

std::optional<QStyle::StandardPixmap> IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return QStyle::SP_MessageBoxCritical;
        case MB_ICONQUESTION:
            return QStyle::SP_MessageBoxQuestion;
        case MB_ICONWARNING:
            return QStyle::SP_MessageBoxWarning;
        case MB_ICONINFORMATION:
            return QStyle::SP_MessageBoxInformation;
        default:
            return std::nullopt;
    }
}

}  // namespace

MessageBoxWidget::MessageBoxWidget(const Window& box, QWidget* owner, const QFont& font)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_handle(box.handle),
      m_type(box.boxType) {
    SetHandle(this, m_handle);
    setFont(font);
    setFocusPolicy(Qt::NoFocus);
    // Modal to the application only without an owner: an owner is disabled by the window
    // manager, which keeps it from input without Qt dropping its keys (DialogWidget.cpp).
    if (!owner) {
        setWindowModality(Qt::ApplicationModal);
    }
    setWindowTitle(ShownText(box.text));

    auto* message = new QHBoxLayout;
    message->setSpacing(12);
    if (const auto icon = IconOf(box.boxType)) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(style()->standardIcon(*icon).pixmap(32, 32));
        iconLabel->setAlignment(Qt::AlignTop);
        message->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bool first = true;
    for (const MessageBoxButton& choice : MessageBoxButtons(box.boxType)) {
        auto* button = new QPushButton(QString::fromLatin1(choice.label), this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setDefault(first);
        button->setMinimumWidth(75);
        button->setAccessibleName(ShownText(MessageBoxButtonName(choice.label)));
        first = false;
        const HWND handle = m_handle;
        const int id = choice.id;
        connect(button, &QPushButton::clicked, this,
                [handle, id] { Manager().AnswerMessageBox(handle, id); });
        buttons->addWidget(button);
    }
    buttons->addStretch();

    // Made after the buttons: a message box's controls come in this order, the icon, the
    // buttons, the text, and a screen reader finds them so.
    auto* text = new QLabel(ShownText(box.boxText), this);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(false);
    text->setAccessibleName(ShownText(MessageBoxTextName(box.boxText)));
    message->addWidget(text, 1, Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(16);
    layout->addLayout(message);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    // Centred over the owner, or on the screen.
    const QRect area =
        owner ? owner->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
}

void MessageBoxWidget::closeEvent(QCloseEvent* event) {
    // The close box answers as Esc does: Cancel, or the only button; a box with neither
    // cannot be closed this way.
    event->ignore();
    const auto choices = MessageBoxButtons(m_type);
    for (const MessageBoxButton& choice : choices) {
        if (choice.id == IDCANCEL || choices.size() == 1) {
            Manager().AnswerMessageBox(m_handle, choice.id);
            return;
        }
    }
}

}  // namespace platform::qt
