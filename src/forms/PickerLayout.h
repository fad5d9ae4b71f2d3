#pragma once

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

    QString objectName;
    QString caption;
    int clientLeft;
    int clientTop;
    int clientWidth;
    int clientHeight;
    int buttonWidth;
    std::array<int, 5> buttonTops;
    int labelLeft;
    std::array<int, 5> labelTops;
    std::array<int, 5> labelWidths;
    std::array<int, 5> labelHeights;
};

const PickerLayout& pickerLayout(Rating rating);

const model::RatingScale& ratingScale(Rating rating);

} // namespace vantrel::forms
