#pragma once

#include <QLineEdit>

namespace vantrel::forms {

// The Strain Index field: light grey until its text first changes, then the
// colour of its risk band after every change.
class ScoreField : public QLineEdit {
    Q_OBJECT
public:
    explicit ScoreField(QWidget* parent = nullptr);

    QColor backgroundColour() const;

private:
    void setBackgroundColour(const QColor& colour);
};

} // namespace vantrel::forms
