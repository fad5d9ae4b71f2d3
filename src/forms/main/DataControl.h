#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace vantrel::forms {

// The data control: the navigation bar along the bottom of the main window,
// first, previous, next and last arrows around a caption. It only reports
// its arrows; the database session behind the window does the moves.
class DataControl : public QFrame {
    Q_OBJECT
public:
    static inline const QString kInitialCaption = QStringLiteral(QT_TRANSLATE_NOOP(
        "vantrel::forms::DataControl", "Click on arrows to move through database"));
    static inline const QString kToolTip = QStringLiteral(
        QT_TRANSLATE_NOOP("vantrel::forms::DataControl", "Move up or down through database"));

    explicit DataControl(QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);

    QToolButton* firstButton() const { return m_first; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* lastButton() const { return m_last; }

signals:
    void firstClicked();
    void previousClicked();
    void nextClicked();
    void lastClicked();

private:
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_caption;
};

} // namespace vantrel::forms
