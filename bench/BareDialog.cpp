// The floor for showing the main dialog in a real window: the same controls as the main
// dialog's template (res/Config.rc), laid out from the same dialog units and font, written
// straight against Qt Widgets. Esc rejects the dialog and the program ends, as Config's does.
// scripts/bench.sh times it from start to a shown window to Esc to exit, beside Config.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

namespace {

// Dialog units become pixels by the font's base units, measured as the platform measures
// them: the average width of the Latin letters and the line height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        m_x = (letters / 26 + 1) / 2;
        m_y = metrics.height();
    }

    QRect Rect(int x, int y, int cx, int cy) const {
        return {x * m_x / 4, y * m_y / 8, cx * m_x / 4, cy * m_y / 8};
    }

private:
    int m_x = 0;
    int m_y = 0;
};

QComboBox* Combo(QDialog* dialog, const QStringList& items) {
    auto* combo = new QComboBox(dialog);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->addItems(items);
    combo->setCurrentIndex(0);
    return combo;
}

QPushButton* Button(QDialog* dialog, const QString& text, bool isDefault) {
    auto* button = new QPushButton(text, dialog);
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QGroupBox* Group(QDialog* dialog, const QString& title) {
    // The same frame as the Qt display gives a group box.
    auto* group = new QGroupBox(title, dialog);
    group->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0px 2px; }"));
    return group;
}

// A combo box's template height includes its dropped-down list; the field is one line high.
void PlaceCombo(QComboBox* combo, QRect rect) {
    rect.setHeight(std::min(rect.height(), combo->sizeHint().height()));
    combo->setGeometry(rect);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    const DialogUnits units(font);

    QDialog dialog;
    dialog.setFont(font);
    dialog.setWindowTitle(QStringLiteral("Quillmoor configuration utility"));
    dialog.setFixedSize(units.Rect(0, 0, 243, 154).size());

    // Created in the template's order, so that the stacking and tab order match.
    QPushButton* ok = Button(&dialog, QStringLiteral("OK"), true);
    ok->setGeometry(units.Rect(7, 131, 50, 14));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QPushButton* cancel = Button(&dialog, QStringLiteral("Cancel"), false);
    cancel->setGeometry(units.Rect(186, 131, 50, 14));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    Group(&dialog, QStringLiteral("Video Options"))->setGeometry(units.Rect(7, 7, 229, 65));
    auto* antialias = new QCheckBox(QStringLiteral("Enable fullscene antialiasing"), &dialog);
    antialias->setGeometry(units.Rect(122, 35, 105, 13));
    antialias->setEnabled(false);
    auto* deviceLabel = new QLabel(QStringLiteral("Select graphic device"), &dialog);
    deviceLabel->setGeometry(units.Rect(13, 24, 96, 10));
    Group(&dialog, QStringLiteral("Input Options"))->setGeometry(units.Rect(7, 67, 229, 59));
    auto* inputLabel = new QLabel(QStringLiteral("Select input device"), &dialog);
    inputLabel->setGeometry(units.Rect(13, 81, 100, 9));
    Button(&dialog, QStringLiteral("Configure..."), false)
        ->setGeometry(units.Rect(167, 93, 53, 11));
    // The entries Config lists on demo/machines/typical.json with the machine's keyboard.
    PlaceCombo(Combo(&dialog, {QStringLiteral("Direct3D HAL"), QStringLiteral("Direct3D T&L HAL"),
                               QStringLiteral("3Dfx Voodoo2 3D Accelerator")}),
               units.Rect(13, 35, 107, 32));
    PlaceCombo(Combo(&dialog, {QStringLiteral("Keyboard")}), units.Rect(13, 92, 152, 34));

    dialog.show();
    dialog.exec();
    return 0;
}
