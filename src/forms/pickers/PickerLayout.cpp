/*
 * Maps each rating to the two things its picker is built from: pickerLayout() gives the window's
 * name, caption and positions, and ratingScale() gives the model's scale. Both hand out references
 * and choose by the same switch, so a picker's layout and scale stay matched as long as the two
 * switches agree.
 */
#include "PickerLayout.h"

#include "model/RatingScale.h"

namespace vantrel::forms {

const PickerLayout& pickerLayout(Rating rating) {
    // The three layouts are built together on the first call, whichever rating is asked for, and
    // live until the program ends, so callers may hold on to the reference. QT_TRANSLATE_NOOP only
    // marks the caption for translation; the text stored is the source text, to be translated in
    // the context named here.
    static const PickerLayout intensity{
        .objectName = QStringLiteral("frmInt"),
        .caption = QStringLiteral(
            QT_TRANSLATE_NOOP("vantrel::forms::PickerLayout", "Vantrel: Intensity of Effort")),
        .client = {1515, 2085, 5640, 3465},
        .buttonWidth = 1575,
        .labelLeft = 1800,
        .levels = {{
            {.buttonTop = 120, .labelTop = 240, .labelWidth = 3735, .labelHeight = 255},
            {.buttonTop = 840, .labelTop = 960, .labelWidth = 3735, .labelHeight = 375},
            {.buttonTop = 1560, .labelTop = 1680, .labelWidth = 3735, .labelHeight = 375},
            {.buttonTop = 2280, .labelTop = 2400, .labelWidth = 3735, .labelHeight = 375},
            {.buttonTop = 3000, .labelTop = 3120, .labelWidth = 3735, .labelHeight = 375},
        }},
    };
    // Labels start level with their buttons here, while the other two layouts set them 120 lower.
    // In all three the rows are 720 apart.
    static const PickerLayout posture{
        .objectName = QStringLiteral("frmPos"),
        .caption = QStringLiteral(
            QT_TRANSLATE_NOOP("vantrel::forms::PickerLayout", "Vantrel: Hand/Wrist Postures")),
        .client = {1515, 1800, 5955, 3720},
        .buttonWidth = 1335,
        .labelLeft = 1560,
        .levels = {{
            {.buttonTop = 120, .labelTop = 120, .labelWidth = 4215, .labelHeight = 495},
            {.buttonTop = 840, .labelTop = 840, .labelWidth = 4215, .labelHeight = 495},
            {.buttonTop = 1560, .labelTop = 1560, .labelWidth = 4215, .labelHeight = 495},
            {.buttonTop = 2280, .labelTop = 2280, .labelWidth = 4215, .labelHeight = 495},
            {.buttonTop = 3000, .labelTop = 3000, .labelWidth = 4215, .labelHeight = 615},
        }},
    };
    static const PickerLayout speed{
        .objectName = QStringLiteral("frmSpd"),
        .caption = QStringLiteral(
            QT_TRANSLATE_NOOP("vantrel::forms::PickerLayout", "Vantrel: Speed of Work")),
        .client = {1650, 1800, 5685, 3705},
        .buttonWidth = 1335,
        .labelLeft = 1560,
        .levels = {{
            {.buttonTop = 240, .labelTop = 360, .labelWidth = 2655, .labelHeight = 255},
            {.buttonTop = 960, .labelTop = 1080, .labelWidth = 2775, .labelHeight = 255},
            {.buttonTop = 1680, .labelTop = 1800, .labelWidth = 2775, .labelHeight = 255},
            {.buttonTop = 2400, .labelTop = 2520, .labelWidth = 2895, .labelHeight = 255},
            {.buttonTop = 3120, .labelTop = 3240, .labelWidth = 3615, .labelHeight = 255},
        }},
    };
    // Speed leaves the switch for the return at the end, so a Rating added without a case of its
    // own would get the speed layout.
    switch (rating) {
    case Rating::Intensity:
        return intensity;
    case Rating::Posture:
        return posture;
    case Rating::Speed:
        break;
    }
    return speed;
}

// A new Rating needs its case here as well as in pickerLayout(); otherwise its picker would fall
// through to the speed scale.
const model::RatingScale& ratingScale(Rating rating) {
    switch (rating) {
    case Rating::Intensity:
        return model::intensityScale();
    case Rating::Posture:
        return model::postureScale();
    case Rating::Speed:
        break;
    }
    return model::speedScale();
}

} // namespace vantrel::forms
