/*
 * Builds a dialog of five level buttons with their descriptions, placed by the rating's layout and
 * worded by its scale. The constructor does all the building; showModal() then returns at once, so
 * the choice arrives later through levelChosen(). Leaving by Escape or the close box emits
 * nothing. Closing deletes the dialog, so it must be created with new.
 */
#include "RatingPicker.h"

#include "AppIcon.h"
#include "LegacyFont.h"
#include "Twips.h"
#include "model/RatingScale.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace vantrel::forms {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

RatingPicker::RatingPicker(Rating rating, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_rating(rating) {
    const PickerLayout& layout = pickerLayout(rating);
    const model::RatingScale& scale = ratingScale(rating);
    setObjectName(layout.objectName);
    setWindowTitle(layout.caption);
    setWindowIcon(applicationIcon());
    setFont(legacyFont());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    // Layout positions count from the top left of the owner's screen: on a monitor starting at x =
    // 1920, that is added to the converted left. Without an owner the primary screen serves, and
    // without a screen the origin is 0,0.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QPoint screenOrigin = screen ? screen->geometry().topLeft() : QPoint();
    setGeometry(QRect(screenOrigin + twips::toPixels(QPoint(layout.clientLeft, layout.clientTop)),
                      twips::toPixels(QSize(layout.clientWidth, layout.clientHeight))));

    for (int i = 0; i < 5; ++i) {
        const QString name = toQString(scale.levels[i].name);
        auto* button = new QPushButton(name, this);
        button->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        button->setGeometry(twips::toPixels(PickerLayout::kButtonLeft, layout.buttonTops[i],
                                            layout.buttonWidth, PickerLayout::kButtonHeight));
        // Hidden first, so the picker is gone before a receiver opens another window. Hiding,
        // unlike closing, does not trigger WA_DeleteOnClose.
        connect(button, &QPushButton::clicked, this, [this, name] {
            hide();
            emit levelChosen(name);
        });
        m_buttons[i] = button;

        auto* label = new QLabel(toQString(scale.levels[i].description), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(twips::toPixels(layout.labelLeft, layout.labelTops[i],
                                           layout.labelWidths[i], layout.labelHeights[i]));
        m_labels[i] = label;
    }
    for (int i = 1; i < 5; ++i)
        setTabOrder(m_buttons[i - 1], m_buttons[i]);
    m_buttons[0]->setFocus();
}

// Does not wait for an answer; the modality set in the constructor blocks the other windows
// meanwhile.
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
    // The base class turns Enter into a click on the focused button.
    QDialog::keyPressEvent(event);
}

} // namespace vantrel::forms
