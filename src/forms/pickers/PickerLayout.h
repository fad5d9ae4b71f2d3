#pragma once

#include <QRect>
#include <QString>

#include <array>

namespace vantrel::model {
struct RatingScale;
}

namespace vantrel::forms {

enum class Rating { Intensity, Posture, Speed };

// Where one rating picker opens and where its controls stand, in twips.
// Buttons stand at left 120 and are 375 high in every picker.
struct PickerLayout {
    static constexpr int kButtonLeft = 120;
    static constexpr int kButtonHeight = 375;

    // One level of the scale: its button and, beside it, its description.
    struct Level {
        int buttonTop;
        int labelTop;
        int labelWidth;
        int labelHeight;
    };

    QString objectName;
    QString caption;
    QRect client; // from the screen's top-left corner
    int buttonWidth;
    int labelLeft;
    std::array<Level, 5> levels;
};

const PickerLayout& pickerLayout(Rating rating);

const model::RatingScale& ratingScale(Rating rating);

} // namespace vantrel::forms
