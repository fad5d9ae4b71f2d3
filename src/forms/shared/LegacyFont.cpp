#include "LegacyFont.h"

#include <QStringList>

namespace vantrel::forms {

namespace {

// Liberation Sans has Arial's widths, which run about 4 % wider than the
// bitmap face the windows were laid out in; at the whole pixel sizes fonts
// are drawn in, that is enough to clip the longest captions. Narrowed to
// 94 %, every caption fits its box with room before its field at 96, 120 and
// 144 dpi, and the letters keep their full height.
constexpr int kStretch = 94;

} // namespace

QFont legacyFont(qreal pointSize, bool bold) {
    QFont font;
    // The design face is a bitmap font that cannot be drawn at every size;
    // these scalable faces have one set of widths, so one stretch serves both.
    font.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setStretch(kStretch);
    // Widths as designed, not moved to whole pixels glyph by glyph, so that
    // they are the same on every screen and in the tests that measure them.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace vantrel::forms
