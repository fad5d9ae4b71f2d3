#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

class DataControl;

// File > Find: asks for a text and moves the main cursor to the next analysis
// whose department, job title or job task contains it, going round from the
// top when nothing follows, and back to where it was when nothing matches.
class FindCommand : public QObject {
    Q_OBJECT
public:
    static inline const QString kNotFound =
        QStringLiteral(QT_TRANSLATE_NOOP("FindCommand", "No Record Found."));
    static inline const QString kNotFoundCaption =
        QStringLiteral(QT_TRANSLATE_NOOP("FindCommand", "Not Found"));
    static inline const QString kNothingToSearch =
        QStringLiteral(QT_TRANSLATE_NOOP("FindCommand", "There are no records to search."));

    FindCommand(QWidget& window, DataControl& data1, platform::Platform& platform,
                QObject* parent = nullptr);

    // The click of miFind.
    void find();

private:
    void showNewPosition();
    void nothingToSearch();
    void searchFailed(const QString& reason);

    QWidget& m_window;
    DataControl& m_data1;
    platform::Platform& m_platform;
};

} // namespace vantrel::forms
