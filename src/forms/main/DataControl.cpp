#include "DataControl.h"

#include "AccessConversion.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/TeamPassword.h"
#include "forms/shared/Translations.h"
#include "forms/shared/TriangleIcon.h"
#include "platform/AppFiles.h"
#include "platform/Platform.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <filesystem>

namespace vantrel::forms {

namespace {

// A triangle pointing left or right, with a bar at its tip for the first and last arrows.
QIcon arrowIcon(bool forward, bool toEnd) {
    return triangleIcon(12, QRectF(3, 2, 6, 8), forward ? Pointing::Right : Pointing::Left, toEnd);
}

QToolButton* arrowButton(const QString& name, bool forward, bool toEnd) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(arrowIcon(forward, toEnd));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(22);
    return button;
}

} // namespace

DataControl::DataControl(QWidget* parent)
    : QFrame(parent), m_first(arrowButton(QStringLiteral("first"), false, true)),
      m_previous(arrowButton(QStringLiteral("previous"), false, false)),
      m_next(arrowButton(QStringLiteral("next"), true, false)),
      m_last(arrowButton(QStringLiteral("last"), true, true)),
      m_caption(new QLabel(translated("DataControl", kInitialCaption))) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setToolTip(translated("DataControl", kToolTip));
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Base);
    m_caption->setContentsMargins(4, 0, 4, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_next);
    layout->addWidget(m_last);

    connect(m_first, &QToolButton::clicked, this, &DataControl::firstClicked);
    connect(m_previous, &QToolButton::clicked, this, &DataControl::previousClicked);
    connect(m_next, &QToolButton::clicked, this, &DataControl::nextClicked);
    connect(m_last, &QToolButton::clicked, this, &DataControl::lastClicked);

    // An arrow that opens a database at last has done its move: the first row shows.
    connect(this, &DataControl::firstClicked, this, [this] {
        if (isOpen() && !isEmpty())
            moveFirst();
        else if (!isOpen())
            ensureOpen();
    });
    connect(this, &DataControl::lastClicked, this, [this] {
        if (isOpen() && !isEmpty())
            moveLast();
        else if (!isOpen())
            ensureOpen();
    });
    connect(this, &DataControl::previousClicked, this, &DataControl::arrowPrevious);
    connect(this, &DataControl::nextClicked, this, &DataControl::arrowNext);
}

// The cursor must go before the connection it reads through.
DataControl::~DataControl() {
    m_cursor.reset();
    m_database.reset();
}

void DataControl::warn(const QString& text) {
    if (m_platform)
        m_platform->inform(window(), text, platform::Icon::Exclamation);
}

bool DataControl::openDatabase(const QString& path, OpenedTable openedAhead) {
    m_location = path;
    const std::filesystem::path file = platform::nativePath(path);
    if (m_platform && !platform::isServerAddress(path))
        offerAccessConversion(file, *m_platform, window());
    try {
        std::error_code error;
        // Opened ahead on the same location: on a server, the URI start-up had.
        const bool sameAhead =
            openedAhead.cursor &&
            (openedAhead.database->onServer()
                 ? platform::isServerAddress(path)
                 : std::filesystem::equivalent(openedAhead.database->file(), file, error));
        OpenedTable table = sameAhead ? std::move(openedAhead) : openTable(path);
        m_database = std::move(table.database);
        m_cursor = std::move(table.cursor);
    } catch (const data::DatabaseError& error) {
        m_openError = errorText(error);
        reportNotOpen();
        return false;
    }
    emit opened();
    emit rowChanged();
    emit reposition();
    return true;
}

OpenedTable DataControl::openTable(const QString& location) {
    OpenedTable table;
    table.database = data::Database::open(
        platform::nativePath(location), data::kDefaultBusyTimeout,
        data::Database::Access::ReadIfNotWritable, teamPasswordPrompt(m_platform, window()),
        m_platform ? teamWaitHook(*m_platform, window()) : data::WaitHook());
    table.cursor = std::make_unique<data::Cursor>(*table.database);
    return table;
}

bool DataControl::replaceDatabase(const QString& path) {
    if (m_platform && !platform::isServerAddress(path))
        offerAccessConversion(platform::nativePath(path), *m_platform, window());
    OpenedTable table;
    try {
        table = openTable(path);
    } catch (const data::DatabaseError& error) {
        const QString lead =
            isOpen() ? tr("Vantrel could not open \"%1\"; the database that was open stays open.")
                     : tr("Vantrel could not open \"%1\".");
        warn(lead.arg(QDir::toNativeSeparators(path)) + QStringLiteral("\n\n") + errorText(error));
        return false;
    }
    // The cursor goes before the connection it reads through.
    m_cursor.reset();
    m_database = std::move(table.database);
    m_cursor = std::move(table.cursor);
    m_location = path;
    m_openError.clear();
    emit opened();
    return true;
}

bool DataControl::reopen() {
    if (m_cursor)
        return true;
    if (m_location.isEmpty())
        return false;
    try {
        auto database = data::Database::open(
            platform::nativePath(m_location), data::kDefaultBusyTimeout,
            data::Database::Access::ReadIfNotWritable, teamPasswordPrompt(m_platform, window()));
        auto cursor = std::make_unique<data::Cursor>(*database);
        m_database = std::move(database);
        m_cursor = std::move(cursor);
    } catch (const data::DatabaseError& error) {
        m_openError = errorText(error);
        return false;
    }
    emit opened();
    return true;
}

void DataControl::showOpened() {
    emit rowChanged();
    emit reposition();
}

bool DataControl::ensureOpen() {
    if (m_cursor || (m_reopen ? m_reopen() : reopen()))
        return true;
    reportNotOpen();
    return false;
}

bool DataControl::isReadOnly() const {
    return m_database && m_database->readOnly();
}

bool DataControl::checkWritable() {
    try {
        if (m_database)
            m_database->requireWritable();
        return true;
    } catch (const data::DatabaseError& error) {
        // A team database is not a file the analyst could copy.
        const QString advice =
            m_database->onServer()
                ? tr("%1\n\nWhat is on the screen stays there. To store analyses, ask the team "
                     "database's administrator for the right to change them.")
                : translated("DataControl", kReadOnlyFile);
        warn(advice.arg(errorText(error)));
        return false;
    }
}

void DataControl::reportNotOpen() {
    warn(translated("DataControl", kNoDatabase).arg(m_openError));
}

bool DataControl::writeBack() {
    if (!m_writeBack)
        return true;
    try {
        m_writeBack();
        return true;
    } catch (const WriteBackCancelled&) {
        return false;
    } catch (const data::DatabaseError& error) {
        // Edits are never dropped unasked: only the analyst's Yes lets the move go on without them.
        if (!m_platform || !m_discard ||
            !m_platform->askYesNo(window(),
                                  translated("DataControl", kNotSaved).arg(errorText(error)),
                                  platform::Icon::Exclamation, platform::Answer::No))
            return false;
        m_discard();
        return true;
    }
}

bool DataControl::move(const std::function<void(data::Cursor&)>& step) {
    if (!m_cursor || !writeBack())
        return false;
    bool moved = true;
    try {
        step(*m_cursor);
    } catch (const data::DatabaseError& error) {
        moved = false;
        warn(translated("DataControl", kMoveFailed).arg(errorText(error)));
    }
    // Even a failed move may have skipped rows that others deleted.
    emit rowChanged();
    emit reposition();
    return moved;
}

bool DataControl::moveFirst() {
    return move([](data::Cursor& c) { c.moveFirst(); });
}

bool DataControl::moveLast() {
    return move([](data::Cursor& c) { c.moveLast(); });
}

bool DataControl::moveNext() {
    return move([](data::Cursor& c) { c.moveNext(); });
}

bool DataControl::movePrevious() {
    return move([](data::Cursor& c) { c.movePrevious(); });
}

// An empty table has no row for an arrow to go to: the cursor cannot move,
// as at a filled table's ends, so there is no reposition and no message.
bool DataControl::isEmpty() const {
    return m_cursor->bof() && m_cursor->eof();
}

// The arrows never leave the first or the last row.
void DataControl::arrowPrevious() {
    if (!m_cursor) {
        ensureOpen();
        return;
    }
    if (isEmpty())
        return;
    if (m_cursor->bof()) {
        moveFirst();
        return;
    }
    move([](data::Cursor& c) {
        c.movePrevious();
        if (c.bof())
            c.moveFirst();
    });
}

void DataControl::arrowNext() {
    if (!m_cursor) {
        ensureOpen();
        return;
    }
    if (isEmpty())
        return;
    if (m_cursor->eof()) {
        moveLast();
        return;
    }
    move([](data::Cursor& c) {
        c.moveNext();
        if (c.eof())
            c.moveLast();
    });
}

QString DataControl::caption() const {
    return m_caption->text();
}

void DataControl::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

} // namespace vantrel::forms
