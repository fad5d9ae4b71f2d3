#include "RatingPicker.h"

#include "forms/shared/AppIcon.h"
#include "forms/shared/LegacyFont.h"
#include "forms/shared/Place.h"
#include "forms/shared/Twips.h"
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

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QPoint screenOrigin = screen ? screen->geometry().topLeft() : QPoint();
    setGeometry(QRect(screenOrigin + twips::toPixels(layout.client.topLeft()),
                      twips::toPixels(layout.client.size())));

    for (int i = 0; i < 5; ++i) {
        const QString name = toQString(scale.levels[i].name);
        const PickerLayout::Level& level = layout.levels[i];
        auto* button = place(new QPushButton(name), QStringLiteral("Command%1").arg(i + 1), this,
                             {PickerLayout::kButtonLeft, level.buttonTop, layout.buttonWidth,
                              PickerLayout::kButtonHeight});
        connect(button, &QPushButton::clicked, this, [this, name] {
            hide();
            emit levelChosen(name);
        });
        m_buttons[i] = button;

        auto* label =
            place(new QLabel(toQString(scale.levels[i].description)),
                  QStringLiteral("Label%1").arg(i + 1), this,
                  {layout.labelLeft, level.labelTop, level.labelWidth, level.labelHeight});
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_labels[i] = label;
    }
    for (int i = 1; i < 5; ++i)
        setTabOrder(m_buttons[i - 1], m_buttons[i]);
    m_buttons[0]->setFocus();
}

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
