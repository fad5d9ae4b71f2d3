/*
 * Builds one rating picker from two tables that share an index: pickerLayout gives the positions
 * in twips, ratingScale the names and descriptions. The constructor does all the building, and
 * showModal then puts the window on screen. A click ends in levelChosen with the stored name,
 * while Escape closes the window and emits nothing.
 */
#include "RatingPicker.h"

#include "forms/shared/AppIcon.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Place.h"
#include "forms/shared/Translations.h"
#include "forms/shared/Twips.h"
#include "model/RatingScale.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace vantrel::forms {

namespace {

// The view need not end in a zero byte, so its length is passed along with its start.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The level's name is the value stored in the file and stays as it is; what
// it means is read in the analyst's language.
QString levelDescription(const model::RatingLevel& level) {
    // The context must equal the one in kDescriptions, letter for letter; a text without a match
    // comes back in English.
    return translated("vantrel::forms::RatingPicker", toQString(level.description));
}

// For lupdate: the descriptions of model/RatingScale.cpp, which knows no Qt.
[[maybe_unused]] const char* const kDescriptions[] = {
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker", "Barely noticeable or relaxed effort"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker", "Noticeable or definite effort"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Obvious effort; unchanged facial expression"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Substantial effort; changes facial expression"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker", "Uses shoulder or trunk to generate force"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Perfectly neutral. Wrist extension 0-10 degrees, wrist "
                      "flexion 0-5 degrees, ulnar deviation 0-10 degrees."),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Near neutral. Wrist extension 11-25 degrees, wrist "
                      "flexion 6-15 degrees, ulnar deviation 11-15 degrees."),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Nonneutral. Wrist extension 26-40 degrees, wrist "
                      "flexion 16-30 degrees, ulnar deviation 16-20 degrees."),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Marked deviation. Wrist extension 41-55 degrees, wrist "
                      "flexion 31-50 degrees, ulnar deviation 21-25 degrees."),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Near extreme. Wrist extension > 60 degrees, wrist "
                      "flexion >50 degrees, ulnar deviation > 25 degrees."),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker", "Extremely relaxed pace"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker", "Taking one's own time"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker", "Normal speed of motion"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker", "Rushed, but able to keep up"),
    QT_TRANSLATE_NOOP("vantrel::forms::RatingPicker",
                      "Rushed and barely able or unable to keep up"),
};

} // namespace

RatingPicker::RatingPicker(Rating rating, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_rating(rating) {
    // Both tables are looked up with the same rating, so entry i of one belongs to entry i of the
    // other.
    const PickerLayout& layout = pickerLayout(rating);
    const model::RatingScale& scale = ratingScale(rating);
    setObjectName(layout.objectName);
    setWindowTitle(translated("vantrel::forms::PickerLayout", layout.caption));
    setWindowIcon(applicationIcon());
    setFont(legacyFont());
    // close() destroys the picker, hide() does not. A pointer held by the caller stays good after
    // a choice but not after the close box or Escape.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    // Without an owner the primary screen serves; with no screen at all the origin falls back to
    // 0, 0.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QPoint screenOrigin = screen ? screen->geometry().topLeft() : QPoint();
    // The layout counts from its screen's corner, while setGeometry wants desktop pixels, so the
    // offset is converted first and the origin added after. On a screen that starts at x = 1920, a
    // converted left of 100 opens at 2020.
    setGeometry(QRect(screenOrigin + twips::toPixels(layout.client.topLeft()),
                      twips::toPixels(layout.client.size())));

    for (int i = 0; i < 5; ++i) {
        const QString name = toQString(scale.levels[i].name);
        const PickerLayout::Level& level = layout.levels[i];
        // Object names count from 1 and the arrays from 0: Command1 is m_buttons[0], which
        // levelButton(1) returns. place() makes the picker the parent, which therefore deletes the
        // button.
        auto* button = place(new QPushButton(name), QStringLiteral("Command%1").arg(i + 1), this,
                             {PickerLayout::kButtonLeft, level.buttonTop, layout.buttonWidth,
                              PickerLayout::kButtonHeight});
        // The name is captured by value because the loop's own copy is gone by the time of the
        // click. Hiding comes first, so the picker is already off the screen when the slots run.
        connect(button, &QPushButton::clicked, this, [this, name] {
            hide();
            emit levelChosen(name);
        });
        m_buttons[i] = button;

        auto* label = place(
            new QLabel(levelDescription(scale.levels[i])), QStringLiteral("Label%1").arg(i + 1),
            this, {layout.labelLeft, level.labelTop, level.labelWidth, level.labelHeight});
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_labels[i] = label;
    }
    // Starts at 1 because each turn links a button to the one before it: 1 to 2, up to 4 to 5.
    for (int i = 1; i < 5; ++i)
        setTabOrder(m_buttons[i - 1], m_buttons[i]);
    m_buttons[0]->setFocus();
}

// Returns at once, as show() does; the choice arrives later through levelChosen. Raising and
// activating also bring forward a picker that is already open behind another window.
void RatingPicker::showModal() {
    show();
    raise();
    activateWindow();
}

void RatingPicker::keyPressEvent(QKeyEvent* event) {
    // No button cancels; Escape acts like the close box and leaves the rating alone.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vantrel::forms
