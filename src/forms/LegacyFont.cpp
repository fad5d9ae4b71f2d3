/*
 * Builds the font from a list of families that Qt tries in order, with the sans-serif hint guiding
 * the choice when none is installed.
 */
#include "LegacyFont.h"

#include <QStringList>

namespace vantrel::forms {

QFont legacyFont(qreal pointSize, bool bold) {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace vantrel::forms
