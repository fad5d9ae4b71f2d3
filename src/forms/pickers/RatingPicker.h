#pragma once

#include "PickerLayout.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vantrel::forms {

// A rating scale's picker: one button per level, mildest first, each with the
// description that says when it applies. Choosing a level hides the window,
// so that the next Info click shows it again where it was; the close box
// destroys it.
class RatingPicker : public QDialog {
    Q_OBJECT
public:
    RatingPicker(Rating rating, QWidget* owner);

    Rating rating() const { return m_rating; }
    QPushButton* levelButton(int place) const { return m_buttons.at(place - 1); }
    QLabel* descriptionLabel(int place) const { return m_labels.at(place - 1); }

    // Shows the picker modally without blocking the caller.
    void showModal();

signals:
    void levelChosen(const QString& levelName);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Rating m_rating;
    std::array<QPushButton*, 5> m_buttons{};
    std::array<QLabel*, 5> m_labels{};
};

} // namespace vantrel::forms
