#pragma once

#include "model/Calculation.h"
#include "model/Columns.h"

#include <QLocale>
#include <QObject>
#include <QPalette>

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
    // The field of each column, in the columns' order: a line edit, or a
    // rating box for the three ratings.
    using Widgets = std::array<QWidget*, model::kColumnCount>;

    explicit StrainFields(const StrainControls& controls, QObject* parent = nullptr);
    // The same over fields made elsewhere than the main window.
    explicit StrainFields(const Widgets& widgets, QObject* parent = nullptr);

    std::string text(model::Column column) const override;
    // A change like the analyst's own: fieldEdited follows when the text differs.
    void setText(model::Column column, const std::string& text) override;

    // Shows a stored value; no fieldEdited, but the score still takes its colour.
    void loadText(model::Column column, const QString& text);

    QString qText(model::Column column) const;
    QWidget* widget(model::Column column) const;

    // The field's name as its label gives it, for messages: "Department".
    static QString caption(model::Column column);

    // After Calculate: each numeric input whose text is not wholly a number
    // is marked with how it was read, and the results the run wrote are no
    // longer marked as not recalculated (after a failed run, the others keep
    // their marks). Nothing is written to a field. Any edit of an input marks
    // the results shown as not recalculated; a stored row shown clears it all.
    void calculated(const model::CalculationResult& result);
    // How the calculation reads an input's text, when that is not the whole
    // text as written: "read as 2: the text after "2" was ignored". Empty for
    // a number as written and for an empty field.
    static QString readingOf(const QString& text, const QLocale& locale = QLocale());
    // The marks, as the fields show them.
    bool isMarkedAsRead(model::Column input) const;
    bool isMarkedNotRecalculated(model::Column result) const;

signals:
    // Any change of a field's text other than loadText: typing, the Edit menu,
    // a picker, the calculation.
    void fieldEdited(model::Column column);

private:
    void watch(model::Column column, QLineEdit* field);
    void watch(model::Column column, RatingComboBox* box);
    void edited(model::Column column);
    void markReading(model::Column input, const QString& reading);
    void markNotRecalculated(model::Column result, bool stale);

    std::array<QLineEdit*, model::kColumnCount> m_lineEdits{};
    std::array<RatingComboBox*, model::kColumnCount> m_ratingBoxes{};
    bool m_loading = false;
    // What a marked field showed before its mark: its colours and tip.
    struct Unmarked {
        bool marked = false;
        QPalette palette;
        QString toolTip;
        QString description;
    };
    std::array<Unmarked, model::kColumnCount> m_unmarked{};
};

} // namespace vantrel::forms
