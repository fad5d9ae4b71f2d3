#pragma once

#include "model/Calculation.h"
#include "model/Columns.h"

#include <QObject>

#include <array>

class QLineEdit;
class QWidget;

namespace vantrel::forms {

class RatingComboBox;
class StrainControls;

// The main window's 24 column fields seen as the texts of one analysis. The
// calculation writes through it, and a row binding reads and fills it.
class StrainFields : public QObject, public model::AnalysisFields {
    Q_OBJECT
public:
    explicit StrainFields(const StrainControls& controls, QObject* parent = nullptr);

    std::string text(model::Column column) const override;
    // A change like the analyst's own: fieldEdited follows when the text differs.
    void setText(model::Column column, const std::string& text) override;

    // Shows a stored value; no fieldEdited, but the score still takes its colour.
    void loadText(model::Column column, const QString& text);

    QString qText(model::Column column) const;
    QWidget* widget(model::Column column) const;

    // The field's name as its label gives it, for messages: "Department".
    static QString caption(model::Column column);

signals:
    // Any change of a field's text other than loadText: typing, the Edit menu,
    // a picker, the calculation.
    void fieldEdited(model::Column column);

private:
    void watch(model::Column column, QLineEdit* field);
    void watch(model::Column column, RatingComboBox* box);

    std::array<QLineEdit*, model::kColumnCount> m_lineEdits{};
    std::array<RatingComboBox*, model::kColumnCount> m_ratingBoxes{};
    bool m_loading = false;
};

} // namespace vantrel::forms
