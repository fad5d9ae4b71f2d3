/*
 * Colours a line edit from its own text. The constructor sets the uncalculated colour, then each
 * textChanged signal turns the text into a risk band and the band into the background, so whoever
 * sets the text need not set a colour.
 */
#include "ScoreField.h"

#include "model/RiskBand.h"

namespace vantrel::forms {

namespace {

QColor toQColor(model::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

ScoreField::ScoreField(QWidget* parent) : QLineEdit(parent) {
    setBackgroundColour(toQColor(model::kUncalculatedScoreColour));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        setBackgroundColour(toQColor(model::bandColour(model::riskBandOf(text.toStdString()))));
    });
}

QColor ScoreField::backgroundColour() const {
    return palette().color(QPalette::Base);
}

void ScoreField::setBackgroundColour(const QColor& colour) {
    // Changing a copy of the current palette keeps its other colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    setPalette(colours);
}

} // namespace vantrel::forms
