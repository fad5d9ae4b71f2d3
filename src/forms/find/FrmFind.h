#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace vantrel::forms {

// The small modal dialog that asks for the text to find. It exists only while
// GetString runs; the last confirmed text outlives it and is offered again,
// selected, the next time.
class FrmFind : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidthTwips = 4680;
    static constexpr int kClientHeightTwips = 1125;

    // The last text confirmed with Find; empty when the program starts.
    static inline QString LastSearch;

    // Shows the dialog modally and returns the text to find: the confirmed
    // text after Find, the empty text after Cancel, LastSearch when the
    // dialog was closed through its frame. Empty means nothing to search.
    static QString GetString(QWidget* owner);

    explicit FrmFind(QWidget* owner = nullptr);

    QLineEdit* txtFind() const { return m_txtFind; }
    QPushButton* cmdFind() const { return m_cmdFind; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();

    QLineEdit* m_txtFind;
    QPushButton* m_cmdFind;
    QPushButton* m_cmdCancel;
};

} // namespace vantrel::forms
