/*
 * Maps a rating to the fixed layout of its picker window and to the scale that goes with it. The
 * two functions switch over the same ratings and have to stay in step, or one rating's layout
 * would meet another's scale. Both return references, so callers share the objects unless they
 * copy them.
 */
#include "PickerLayout.h"

#include "model/RatingScale.h"

namespace vantrel::forms {

const PickerLayout& pickerLayout(Rating rating) {
    // The values are matched to the members of PickerLayout by position, so their order has to
    // follow its declaration. All three layouts are built on the first call and live until the
    // program ends, which keeps the returned reference valid.
    static const PickerLayout intensity{QStringLiteral("frmInt"),
                                        QStringLiteral("Vantrel: Intensity of Effort"),
                                        1515,
                                        2085,
                                        5640,
                                        3465,
                                        1575,
                                        {120, 840, 1560, 2280, 3000},
                                        1800,
                                        {240, 960, 1680, 2400, 3120},
                                        {3735, 3735, 3735, 3735, 3735},
                                        {255, 375, 375, 375, 375}};
    static const PickerLayout posture{QStringLiteral("frmPos"),
                                      QStringLiteral("Vantrel: Hand/Wrist Postures"),
                                      1515,
                                      1800,
                                      5955,
                                      3720,
                                      1335,
                                      {120, 840, 1560, 2280, 3000},
                                      1560,
                                      {120, 840, 1560, 2280, 3000},
                                      {4215, 4215, 4215, 4215, 4215},
                                      {495, 495, 495, 495, 615}};
    // In each layout the first two lists climb in steps of 720; here they start at 240 and 360, so
    // their fifth entries are 3120 and 3240.
    static const PickerLayout speed{QStringLiteral("frmSpd"),
                                    QStringLiteral("Vantrel: Speed of Work"),
                                    1650,
                                    1800,
                                    5685,
                                    3705,
                                    1335,
                                    {240, 960, 1680, 2400, 3120},
                                    1560,
                                    {360, 1080, 1800, 2520, 3240},
                                    {2655, 2775, 2775, 2895, 3615},
                                    {255, 255, 255, 255, 255}};
    switch (rating) {
    case Rating::Intensity:
        return intensity;
    case Rating::Posture:
        return posture;
    case Rating::Speed:
        // Speed leaves the switch for the final return, which gives the function a result on every
        // path, even for a value outside the enumeration.
        break;
    }
    return speed;
}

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
