// The program in the analyst's language. ctest runs the SpanishSession cases
// under LANG=es_ES.UTF-8 and the EnglishSession cases under LANG=C, as a
// desktop session sets them; the windows are built twice, without and with
// the translation, and every text a person reads is compared, the failures
// of the data layer they show included.

#include "DatabaseFixture.h"
#include "JobsWindowParts.h"
#include "RecordingPlatform.h"
#include "RecordingPrinter.h"
#include "TextPrinter.h"
#include "access/AccessError.h"
#include "access/AccessFile.h"
#include "data/CsvExport.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/StrainDatabaseFile.h"
#include "data/jobs/JobChanges.h"
#include "data/jobs/JobStore.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/about/FrmAbout.h"
#include "forms/browser/FrmStrainData.h"
#include "forms/find/FrmFind.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobCharts.h"
#include "forms/jobs/JobDraft.h"
#include "forms/jobs/JobReport.h"
#include "forms/main/FrmStrain.h"
#include "forms/main/RatingComboBox.h"
#include "forms/main/ScoreField.h"
#include "forms/main/StrainControls.h"
#include "forms/pickers/RatingPicker.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/Translations.h"
#include "forms/shared/VersionInfo.h"
#include "forms/splash/FrmSplash.h"
#include "model/RatingScale.h"
#include "platform/AppFiles.h"
#include "platform/Printer.h"
#include "report/StrainReport.h"
#include "support/TempDir.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

using vantrel::testing::TextPrinter;

using vantrel::forms::Rating;

// Where a text is shown (window, control path, property) -> the text.
using Texts = std::map<QString, QString>;

// Texts that read the same in Spanish: names, symbols and established abbreviations.
const std::set<QString> kSameInSpanish{
    QStringLiteral("Vantrel"),
    QStringLiteral(":"),
    QStringLiteral("ID:"),
    QStringLiteral("ID"),
    QStringLiteral("Info"),
    QStringLiteral("Min"),
    // The published abbreviations of the Revised Strain Index's scores and multipliers.
    QStringLiteral("RSI"),
    QStringLiteral("COSI"),
    QStringLiteral("CUSI"),
    QStringLiteral("IM"),
    QStringLiteral("EM"),
    QStringLiteral("DM"),
    QStringLiteral("PM"),
    QStringLiteral("HM"),
};

// A text that reads the same in Spanish, a figure after it or not ("CUSI 19.75").
bool readsTheSame(const QString& text) {
    // The figure must follow white space and reach the end of the text, so "CUSI 19.75" is cut to
    // "CUSI", while a bare "19.75" stays whole and matches no entry. The class takes signs, both
    // decimal marks, percent signs and the arrow of a change from one score to another.
    static const QRegularExpression figure(QStringLiteral("\\s[-+−\\d.,%→ ]+$"));
    // The text is first looked up whole. The copy is there because remove() changes the string it
    // is called on.
    return kSameInSpanish.count(text) || kSameInSpanish.count(QString(text).remove(figure));
}

// The company's name and the copyright notice are names, the same in every language.
bool isAName(const QString& text) {
    return text == vantrel::forms::kCompanyName || text.endsWith(vantrel::forms::kLegalCopyright);
}

// Names a widget by the object names on the way down from the window, as in "client/cmdCalculate".
// The root itself is left out, so its own path is empty and its title has a key such as
// "browser:.windowTitle". Texts of two builds are matched by these paths, so they must come out
// the same each time.
QString pathOf(const QWidget* widget, const QWidget* root) {
    QStringList parts;
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        QString name = w->objectName();
        // A widget without a name is known by its class and its place among its parent's children.
        // That place counts every child object, not widgets alone, and it is the same in both
        // builds only while the window creates its children in the same order.
        if (name.isEmpty() && w->parentWidget())
            name = QStringLiteral("%1#%2")
                       .arg(QString::fromLatin1(w->metaObject()->className()))
                       .arg(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)));
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

// Every text of a window a person reads: titles, captions, menus, tips, the
// names a screen reader says, and the headers of its grids. What the analyst
// typed and the stored values are data, not texts of the program.
Texts textsOf(QWidget* window, const QString& windowName) {
    // Builds keys of the form "window:path.property". Only the program's words are taken: of a
    // line edit its placeholder and not its text, of a grid its headers and not its cells.
    Texts texts;
    auto add = [&](const QString& where, const QString& text) {
        // Empty texts get no key, so a text that is there in English and empty in Spanish shows up
        // in the comparison as a missing key.
        if (!text.isEmpty())
            texts[windowName + QLatin1Char(':') + where] = text;
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren gives the descendants only, so the window is added by hand to have its own
    // title and tips read.
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        const QString path = pathOf(widget, window);
        // Qt shows a title for top-level widgets only. Dialogs and menus that are children of the
        // window count as windows too.
        if (widget->isWindow())
            add(path + QStringLiteral(".windowTitle"), widget->windowTitle());
        add(path + QStringLiteral(".toolTip"), widget->toolTip());
        add(path + QStringLiteral(".accessibleName"), widget->accessibleName());
        add(path + QStringLiteral(".accessibleDescription"), widget->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(path + QStringLiteral(".text"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(path + QStringLiteral(".text"), button->text());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            add(path + QStringLiteral(".title"), menu->title());
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            add(path + QStringLiteral(".placeholder"), field->placeholderText());
        // An action is listed under each widget that carries it, by its object name. Actions of
        // one widget that share a name, or have none, also share a key, and the last one that has
        // a text is kept.
        for (const QAction* action : widget->actions())
            add(path + QLatin1Char('/') + action->objectName() + QStringLiteral(".text"),
                action->text());
        // A view may have no model yet, and then it has no headers to read. QHeaderView is an item
        // view itself, so the headings of one table can be collected under two paths.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
            for (int column = 0; column < view->model()->columnCount(); ++column)
                add(path + QStringLiteral(".header%1").arg(column),
                    view->model()->headerData(column, Qt::Horizontal).toString());
    }
    return texts;
}

// What the charts of the jobs window say: titles, axes, series and bars.
Texts chartTexts(QChartView* view, const QString& where) {
    // A chart is drawn in a graphics scene and is not made of widgets, so textsOf cannot reach its
    // words; they are read from the chart's own objects here.
    Texts texts;
    auto add = [&](const QString& what, const QString& text) {
        if (!text.isEmpty())
            texts[where + QLatin1Char('.') + what] = text;
    };
    QChart* chart = view->chart();
    add(QStringLiteral("title"), chart->title());
    // Axes, series and bar sets are keyed by position, as in "series0.set1", since their names are
    // the very texts that change with the language. The charts must therefore be filled in the
    // same order in both builds.
    const QList<QAbstractAxis*> axes = chart->axes();
    for (qsizetype i = 0; i < axes.size(); ++i)
        add(QStringLiteral("axis%1").arg(i), axes[i]->titleText());
    const QList<QAbstractSeries*> series = chart->series();
    for (qsizetype i = 0; i < series.size(); ++i) {
        add(QStringLiteral("series%1").arg(i), series[i]->name());
        if (auto* bars = qobject_cast<QBarSeries*>(series[i]))
            for (qsizetype b = 0; b < bars->barSets().size(); ++b)
                add(QStringLiteral("series%1.set%2").arg(i).arg(b), bars->barSets()[b]->label());
    }
    return texts;
}

// The jobs window's comparison: its rows' names, the inputs of the job and of
// the proposal, and the change in each score.
Texts comparisonTexts(QTableWidget* grid, const QString& where) {
    // Takes the cells, which textsOf leaves out, because the row names in this grid are words of
    // the program. The figures come along with them, and the caller skips those that have no
    // letters.
    Texts texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (const QTableWidgetItem* item = grid->item(row, column))
                texts[where + QStringLiteral(".row%1.column%2").arg(row).arg(column)] =
                    item->text();
    return texts;
}

// A job of one task of two sub-tasks, and a proposal to change it (job 2),
// so that the jobs window shows its grids, charts and comparison full.
void storeJobAndProposal(const AppDirWithDatabase& appDir) {
    using namespace vantrel::data::jobs;
    // Opens the same file the main window works on, which must hold no jobs yet, as the ids 1 and
    // 2 are relied on below.
    auto store = SqliteJobStore::open(appDir.databaseFile().toStdString());
    Job job;
    job.department = "Montaje";
    job.title = "Ajustador";
    job.date = "16/12/2026";
    job.analyst = "R. Moore";
    Task task;
    task.name = "Sort";
    task.hoursPerDay = 8;
    Subtask pick;
    pick.name = "pick";
    pick.inputs = {0.3, 10, 2, vantrel::model::rsi::Posture::Extension, 20};
    // A copy with another name and posture, so that the task has two sub-tasks that differ in one
    // input.
    Subtask place = pick;
    place.name = "place";
    place.inputs.posture = vantrel::model::rsi::Posture::Flexion;
    task.subtasks = {pick, place};
    job.tasks = {task};
    const Job stored = store->addJob(job);
    // Copied from job and not from stored, so the tasks do not carry the ids the store gave the
    // first job. What ties the two together is proposalOf.
    Job proposal = job;
    proposal.title = "Ajustador (proposed change)";
    proposal.proposalOf = stored.id;
    // The one input that differs, 0.3 against 0.2, in the first sub-task; it gives the comparison
    // a change to show.
    proposal.tasks[0].subtasks[0].inputs.intensity = 0.2;
    // allWindowTexts opens job 2 and jobReportLines reads jobs 1 and 2 by number, so the ids are
    // checked here. A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_EQ(store->addJob(proposal).id, 2);
}

// The level names are the values stored in the file, kept as they are in every language.
std::set<QString> storedLevelNames() {
    // One set for the three scales, as the caller asks only whether a text is a level's name and
    // not which scale it belongs to.
    std::set<QString> names;
    for (const auto* scale : {&vantrel::model::intensityScale(), &vantrel::model::postureScale(),
                              &vantrel::model::speedScale()})
        for (const auto& level : scale->levels)
            names.insert(QString::fromStdString(std::string(level.name)));
    return names;
}

// The windows, each built afresh in the language installed at the time.
Texts allWindowTexts(const AppDirWithDatabase& appDir) {
    // Each window lives in a block of its own and is gone before the next one is built. The caller
    // chooses the language by taking the translators out or putting them back before the call.
    Texts texts;
    vantrel::testing::RecordingPlatform platform;
    const auto files = vantrel::platform::AppFiles::inFolder(appDir.path());
    {
        vantrel::forms::FrmStrain window(platform, files);
        window.show();
        // merge() leaves a key that is already present as it was, so the window's name at the
        // front of each key is what keeps two windows with equally named controls apart.
        texts.merge(textsOf(&window, QStringLiteral("main")));
    }
    {
        vantrel::forms::FrmStrainData browser(platform, files.database);
        // The browser is a local variable, so Qt must not delete it when it closes; the end of the
        // block destroys it.
        browser.setAttribute(Qt::WA_DeleteOnClose, false);
        browser.show();
        texts.merge(textsOf(&browser, QStringLiteral("browser")));
    }
    {
        // Never shown: the texts are read from the controls, which exist once the dialog is
        // constructed, and a hidden dialog still counts as a window for its title.
        vantrel::forms::FrmFind find;
        texts.merge(textsOf(&find, QStringLiteral("find")));
    }
    {
        vantrel::forms::FrmAbout about(platform, nullptr);
        texts.merge(textsOf(&about, QStringLiteral("about")));
    }
    {
        // Stands in for the main window the splash would create. It is declared first so that it
        // outlives the splash, which is given its address.
        QWidget main;
        vantrel::forms::FrmSplash splash([&main] { return &main; });
        texts.merge(textsOf(&splash, QStringLiteral("splash")));
    }
    for (Rating rating : {Rating::Intensity, Rating::Posture, Rating::Speed}) {
        vantrel::forms::RatingPicker picker(rating, nullptr);
        picker.setAttribute(Qt::WA_DeleteOnClose, false);
        // The rating's number goes into the window's name, since the three pickers are one class
        // and their controls would otherwise have the same keys.
        texts.merge(textsOf(&picker, QStringLiteral("picker%1").arg(int(rating))));
    }
    {
        // The proposal (storeJobAndProposal), beside the job it changes.
        vantrel::forms::jobs::FrmJobs jobs(
            platform,
            vantrel::data::jobs::SqliteJobStore::open(appDir.databaseFile().toStdString()), 10.0);
        jobs.setAttribute(Qt::WA_DeleteOnClose, false);
        // Has to come before the check on the comparison grid: isVisible() is false for any
        // control whose window is still hidden.
        jobs.show();
        // Opens the proposal and not the job it changes, because only a proposal has something to
        // be compared with.
        EXPECT_TRUE(jobs.openJob(2));
        EXPECT_TRUE(vantrel::testing::parts(jobs).grdCompare->isVisible())
            << "the proposal is compared with its job";
        texts.merge(textsOf(&jobs, QStringLiteral("jobs")));
        texts.merge(chartTexts(vantrel::testing::parts(jobs).charts->subtaskChart(),
                               QStringLiteral("jobs:subtaskChart")));
        texts.merge(chartTexts(vantrel::testing::parts(jobs).charts->taskChart(),
                               QStringLiteral("jobs:taskChart")));
        texts.merge(comparisonTexts(vantrel::testing::parts(jobs).grdCompare,
                                    QStringLiteral("jobs:grdCompare")));
    }
    return texts;
}

// The printed job: the proposal beside the job it changes, as its sheets show it.
QStringList jobReportLines(const AppDirWithDatabase& appDir) {
    auto store =
        vantrel::data::jobs::SqliteJobStore::open(appDir.databaseFile().toStdString(), true);
    const auto job = store->readJob(1);
    const auto proposal = store->readJob(2);
    // ASSERT cannot be used in a function that returns a value. The failure is noted and an empty
    // list goes back, and the caller's check for at least ten lines then stops its test.
    EXPECT_TRUE(job && proposal);
    if (!job || !proposal)
        return {};
    TextPrinter printer;
    // The proposal comes first and the job it changes second. Both are turned into drafts, the
    // form in which the report takes them.
    vantrel::forms::jobs::printJobReport(printer, vantrel::forms::jobs::draftOf(*proposal),
                                         vantrel::forms::jobs::draftOf(*job), 10.0);
    QStringList lines;
    // Keeps the texts with at least one letter, digit or underscore, so bare punctuation drops
    // out. The English and Spanish lists are compared by position, so both must pass through this
    // same filter.
    for (const QString& text : printer.texts())
        if (text.contains(QRegularExpression(QStringLiteral("\\w"))))
            lines << text;
    return lines;
}

// The report's lines, as the printer is given them.
QStringList reportLines() {
    // The log is shared with the printer, so its entries can be read here after printing.
    auto log = std::make_shared<vantrel::testing::RecordingPrinter::Log>();
    vantrel::testing::RecordingPrinter printer(log);
    // The lookup answers every name with no value, so the lines contain no data of an analysis and
    // a line that stays the same in Spanish points to an untranslated label.
    vantrel::report::printStrainReport(
        printer, [](std::string_view) -> std::optional<std::string> { return std::nullopt; }, 1);
    QStringList lines;
    // An underscore counts as a word character, so the ruled lines of the form stay in the list;
    // the Spanish test passes over them by their first character.
    for (const auto& entry : log->entries)
        if (!entry.text.isEmpty() && entry.text.contains(QRegularExpression(QStringLiteral("\\w"))))
            lines << entry.text;
    return lines;
}

// The translators installTranslations put in place, taken out and put back,
// so that one process can see both languages.
class InstalledTranslations {
public:
    // Finds the translators as children of the application, so installedLanguage() must have run
    // before this is constructed; the fixtures see to that. The list is taken once, since removing
    // a translator does not delete it or change its parent.
    InstalledTranslations() : m_all(qApp->findChildren<QTranslator*>()) {}
    void remove() {
        for (QTranslator* t : m_all)
            QCoreApplication::removeTranslator(t);
    }
    void restore() {
        // Qt asks the translator installed last first, so putting them back in the order of the
        // list makes the last one in it the first to answer.
        for (QTranslator* t : m_all)
            QCoreApplication::installTranslator(t);
    }
    bool any() const { return !m_all.isEmpty(); }

private:
    QList<QTranslator*> m_all;
};

QString installedLanguage() {
    // A static local, so the translators are installed once in a process however many tests ask,
    // and later calls only repeat the answer. A process therefore has one session language, which
    // is why ctest starts the two groups separately.
    static const QString language = vantrel::forms::installTranslations(*qApp);
    return language;
}

// One entry of the translation file. The type is the attribute of its translation element: Qt
// Linguist writes "unfinished" or a mark for a dropped entry there and leaves it out when the
// entry is done.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;
};

QList<Message> messagesOfTheSpanishTs() {
    // The path is a string literal defined by the build, so the test reads the translation source
    // itself and not the compiled file the program loads.
    QFile file(QStringLiteral(VANTREL_SPANISH_TS));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << VANTREL_SPANISH_TS;
    QXmlStreamReader xml(&file);
    QList<Message> all;
    QString context;
    Message message;
    // readNextStartElement() gives false at each closing tag as well, so atEnd() decides when to
    // stop. After a closing tag the loop goes round again and finds the next element, at whatever
    // depth. A malformed file also ends the loop, and the caller's check on the number of messages
    // notices the short list.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QStringLiteral("name")) {
            // The name stands at the head of its context and applies to every message up to the
            // next name.
            context = xml.readElementText();
        } else if (xml.name() == QStringLiteral("message")) {
            // Starts from empty fields, so that nothing of the message before can be taken for
            // this one's.
            message = {context, {}, {}, {}};
        } else if (xml.name() == QStringLiteral("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QStringLiteral("translation")) {
            // Read before the text, because readElementText() moves the reader on to the closing
            // tag, where the attributes are gone.
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            message.translation = xml.readElementText();
            // The translation follows the source in a message, so the entry is complete here. A
            // message with no translation element is not listed.
            all << message;
        }
    }
    return all;
}

// The English phrases of a text's own templates, not its verbatim words (a
// file's name, SQLite's words): none may be left in the translated text.
QStringList englishPhrases(const vantrel::data::Text& text) {
    QStringList phrases;
    // Verbatim words are quoted and not translated, so finding them in the Spanish text is right
    // and they must not be searched for.
    if (text.verbatim())
        return phrases;
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // Two neighbouring words of two or more letters. A single word is no proof of English left
    // over, as it may be a name or be spelt the same in Spanish.
    static const QRegularExpression twoWords(QStringLiteral("[A-Za-z]{2,}\\W+[A-Za-z]{2,}"));
    // A template is cut at its placeholders, where the arguments go: "The file %1 is not a
    // database" would give "The file" and "is not a database", and each piece is searched for by
    // itself.
    for (const QString& part : QString::fromStdString(text.source()).split(placeholder))
        if (part.contains(twoWords))
            phrases << part.trimmed();
    // An argument may be a text with a template of its own, so its phrases are gathered in the
    // same way, to any depth.
    for (const vantrel::data::Text& argument : text.arguments())
        phrases << englishPhrases(argument);
    return phrases;
}

// Failures of the data layer as the analyst meets them, each the real one.
struct Failure {
    // The cause performs the operation that must fail, in an empty folder of its own, and lets the
    // exception out; the words in what name the case in a failed check.
    const char* what;
    std::function<void(const vantrel::testing::TempDir&)> cause;
};

// Built once and shared by both sessions' tests, so the same failures are checked in Spanish and
// in English. The causes keep no state between runs; the files they need are made anew each time.
const std::vector<Failure>& dataFailures() {
    static const std::vector<Failure> failures{
        {"a file that is no database",
         [](const vantrel::testing::TempDir& dir) {
             QFile text(dir.filePath(QStringLiteral("notes.mdb")));
             EXPECT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("A shopping list, not a database.");
             // Closed before the file is opened as a database, so that the buffered words are on
             // disk when they are read.
             text.close();
             vantrel::data::Database::open(text.fileName().toStdString());
         }},
        {"a database file that is not there",
         [](const vantrel::testing::TempDir& dir) {
             vantrel::data::Database::open(dir.filePath(QStringLiteral("gone.mdb")).toStdString());
         }},
        {"a CSV file over the open database",
         [](const vantrel::testing::TempDir& dir) {
             const std::string file = dir.filePath(QStringLiteral("Strain.mdb")).toStdString();
             // A real database is needed, because the refusal to be caused is the export's and not
             // that of opening the file.
             vantrel::data::createStrainDatabase(file);
             const auto database = vantrel::data::Database::open(file);
             vantrel::data::exportCsv(*database, file);
         }},
        {"a CSV file onto a symbolic link",
         [](const vantrel::testing::TempDir& dir) {
             const std::string file = dir.filePath(QStringLiteral("Strain.mdb")).toStdString();
             vantrel::data::createStrainDatabase(file);
             const QString link = dir.filePath(QStringLiteral("link.csv"));
#ifdef _WIN32
             // QFile::link makes a shortcut there, a file: a folder is refused alike.
             EXPECT_TRUE(QDir().mkdir(link));
#else
             // The link points to a file that does not exist, so there is no target that could be
             // the reason for the refusal; what stands in the way is the link itself.
             EXPECT_TRUE(QFile::link(QStringLiteral("nowhere.csv"), link));
#endif
             const auto database = vantrel::data::Database::open(file);
             vantrel::data::exportCsv(*database, link.toStdString());
         }},
        {"a job changed elsewhere",
         [](const vantrel::testing::TempDir&) {
             // Three states of one job, with the same ids 7 and 9 in each: as it was shown, as the
             // analyst edited it and as it is stored now. The efforts go from 10 to 12 in one and
             // from 10 to 11 in the other, so neither value can be kept without losing a change.
             vantrel::data::jobs::Job shown;
             shown.title = "Ajustador";
             shown.tasks.push_back({7, "Sort", 8, {{9, "pick", {0.3, 10, 2, {}, 20}, {}}}});
             vantrel::data::jobs::Job edited = shown;
             edited.tasks[0].subtasks[0].inputs.effortsPerMinute = 12;
             vantrel::data::jobs::Job current = shown;
             current.tasks[0].subtasks[0].inputs.effortsPerMinute = 11;
             vantrel::data::jobs::changesBetween(shown, edited, current);
         }},
        // Its advice quotes "%3D", which must stay as it is in every language.
        {"a team database address that is no URI",
         [](const vantrel::testing::TempDir&) {
             vantrel::data::Database::open("postgresql://ann:pw=x@db/team?options=-csearch_path=s");
         }},
        {"a file that is no Access database",
         [](const vantrel::testing::TempDir& dir) {
             QFile text(dir.filePath(QStringLiteral("old.mdb")));
             EXPECT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("Not Jet either.");
             text.close();
             // Opened as an Access file directly and not through Database, so that the words of
             // that layer are checked too.
             vantrel::access::AccessFile::open(text.fileName().toStdString());
         }},
    };
    return failures;
}

// The failure a case causes; it fails the test when none comes.
template <typename Check> void withFailure(const Failure& failure, Check check) {
    // Declared outside the try block, so the folder and its files are still there while the check
    // looks at the error.
    vantrel::testing::TempDir dir;
    try {
        failure.cause(dir);
        ADD_FAILURE() << failure.what << ": nothing failed";
    } catch (const vantrel::data::TextError& error) {
        check(error);
    }
}

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    // A set, because a translation may put the placeholders in another order or repeat one: "%1 of
    // %2" and "%2 de %1" agree, while a lost "%2" does not.
    QSet<QString> found;
    for (const auto& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// ---- Under LANG=es_ES.UTF-8 -------------------------------------------------

class SpanishSession : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test from running at all, so a run under another language is
    // told as such and not as a string of wrong texts.
    void SetUp() override {
        ASSERT_TRUE(qgetenv("LANG").startsWith("es_")) << "ctest runs this under LANG=es_ES.UTF-8";
        // This call is also what installs the translators, which the tests then take out and put
        // back.
        ASSERT_EQ(installedLanguage(), QStringLiteral("es"));
    }
};

TEST_F(SpanishSession, NoTextOfAnyWindowIsLeftInEnglish) {
    const AppDirWithDatabase appDir(
        std::vector<AppDirWithDatabase::Row>{{{"employer", "Montaje"}, {"job", "Ajustador"}}});
    storeJobAndProposal(appDir);
    InstalledTranslations translations;
    // The English texts come first, then the same windows over the same database with the
    // translators back. Nothing but the language may differ between the two, or the keys would not
    // match.
    translations.remove();
    const Texts english = allWindowTexts(appDir);
    translations.restore();
    const Texts spanish = allWindowTexts(appDir);

    // Guards against a pass on next to nothing: had the windows given few texts, the loop below
    // would find little to object to.
    ASSERT_GT(english.size(), 150u) << "the windows' texts were collected";
    const std::set<QString> levels = storedLevelNames();
    int compared = 0;
    for (const auto& [where, text] : english) {
        const auto shown = spanish.find(where);
        // Asked of every text, before any is passed over: even a name or a figure must be present
        // in the Spanish window.
        ASSERT_NE(shown, spanish.end()) << where.toStdString() << " has no text in Spanish";
        // Passed over are texts rightly equal in both languages: abbreviations, stored level
        // names, the company's names, and texts without two letters in a row, such as figures and
        // dates.
        if (readsTheSame(text) || levels.count(text) || isAName(text) ||
            !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            continue;
        ++compared;
        EXPECT_NE(shown->second, text)
            << where.toStdString() << " is in English: \"" << text.toStdString() << "\"";
    }
    // Counts only the texts that were really compared, so exceptions that grow too wide make the
    // test fail.
    EXPECT_GT(compared, 120);
    // Spot checks of the words an ergonomist reads first.
    EXPECT_EQ(spanish.at(QStringLiteral("main:client/cmdCalculate.text")),
              QStringLiteral("&Calcular"));
    EXPECT_EQ(spanish.at(QStringLiteral("main:client/Label27.text")),
              QStringLiteral("ÍNDICE DE ESFUERZO"));
    EXPECT_EQ(spanish.at(QStringLiteral("browser:.windowTitle")),
              QStringLiteral("Base de datos de puestos de Vantrel"));
    // The charts and the comparison are read from the proposal; without these keys the jobs window
    // would have been checked without them.
    EXPECT_TRUE(english.count(QStringLiteral("jobs:subtaskChart.title")) &&
                english.count(QStringLiteral("jobs:grdCompare.row1.column0")))
        << "the jobs window showed its charts and comparison";
}

TEST_F(SpanishSession, EveryMessageIsTranslatedAndKeepsItsPlaceholders) {
    const QList<Message> messages = messagesOfTheSpanishTs();
    // Also catches a file that could not be read to its end.
    ASSERT_GT(messages.size(), 300);
    for (const Message& m : messages) {
        const std::string what = m.context.toStdString() + ": " + m.source.toStdString();
        EXPECT_TRUE(m.type.isEmpty()) << what << " is " << m.type.toStdString();
        EXPECT_FALSE(m.translation.isEmpty()) << what;
        // What the program finds at run time is what the file holds.
        EXPECT_EQ(QCoreApplication::translate(m.context.toUtf8().constData(),
                                              m.source.toUtf8().constData()),
                  m.translation)
            << what;
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << what;
        // Only the presence of the mark is compared and not the letter after it, as "&Calculate"
        // and "&Calcular" may each choose their own.
        EXPECT_EQ(m.translation.count(QLatin1Char('&')) > 0, m.source.count(QLatin1Char('&')) > 0)
            << what << ": an access key in one language and not the other";
    }
}

TEST_F(SpanishSession, TheReportIsPrintedInSpanish) {
    InstalledTranslations translations;
    translations.remove();
    const QStringList english = reportLines();
    translations.restore();
    const QStringList spanish = reportLines();
    // The lines are compared by position, so equal numbers have to be established first; otherwise
    // each line could be held against the wrong one.
    ASSERT_EQ(spanish.size(), english.size());
    ASSERT_GE(english.size(), 14);
    for (qsizetype i = 0; i < english.size(); ++i) {
        // The heading is in capitals and so is not covered by "Vantrel" in the list. Lines that
        // begin with an underscore are rules to write on and have no words.
        if (kSameInSpanish.count(english[i]) || english[i] == QStringLiteral("VANTREL") ||
            english[i].startsWith(QLatin1Char('_')))
            continue;
        EXPECT_NE(spanish[i], english[i]) << english[i].toStdString();
    }
    EXPECT_TRUE(spanish.contains(QStringLiteral("DEPARTAMENTO:  ")));
}

TEST_F(SpanishSession, TheJobReportIsPrintedInSpanish) {
    const AppDirWithDatabase appDir;
    storeJobAndProposal(appDir);
    InstalledTranslations translations;
    translations.remove();
    const QStringList english = jobReportLines(appDir);
    translations.restore();
    const QStringList spanish = jobReportLines(appDir);
    ASSERT_EQ(spanish.size(), english.size());
    ASSERT_GE(english.size(), 10);
    // The stored words of the job are the analyst's, the same in every language.
    const std::set<QString> stored{"Montaje",  "Ajustador", "Ajustador (proposed change)",
                                   "R. Moore", "Sort",      "pick",
                                   "place",    "16/12/2026"};
    int compared = 0;
    for (qsizetype i = 0; i < english.size(); ++i) {
        // A sub-task or task is printed after its number ("1 pick"), in a
        // chart's key with its score too ("1 pick: 7,94").
        const QString words = english[i]
                                  .trimmed()
                                  .remove(QRegularExpression(QStringLiteral("^\\d+ ")))
                                  .remove(QRegularExpression(QStringLiteral(": [\\d.,]+$")));
        if (readsTheSame(english[i]) || stored.count(words) ||
            !english[i].contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
            continue;
        ++compared;
        EXPECT_NE(spanish[i], english[i]) << english[i].toStdString();
    }
    EXPECT_GE(compared, 10);
}

// A failure of the data layer reads in Spanish, with the names it quotes as they are.
TEST_F(SpanishSession, EveryDataFailureIsToldInSpanish) {
    InstalledTranslations translations;
    for (const Failure& failure : dataFailures())
        withFailure(failure, [&](const vantrel::data::TextError& error) {
            // One error object is worded twice. The text is put together when errorText is called
            // and not when the error is thrown, so changing the translators in between is enough
            // to change the language.
            translations.remove();
            const QString english = vantrel::forms::errorText(error);
            translations.restore();
            const QString spanish = vantrel::forms::errorText(error);
            // Without translators the window's wording and the exception's own must be identical,
            // so that a log and a message can be matched.
            EXPECT_EQ(english, QString::fromUtf8(error.what())) << failure.what;
            EXPECT_NE(spanish, english) << failure.what;
            const QStringList phrases = englishPhrases(error.text());
            // Without phrases the loop below would check nothing and the case would pass
            // unexamined.
            EXPECT_FALSE(phrases.isEmpty()) << failure.what;
            for (const QString& phrase : phrases)
                EXPECT_FALSE(spanish.contains(phrase))
                    << failure.what << ": \"" << phrase.toStdString() << "\" is left in "
                    << spanish.toStdString();
            // What the failure quotes, such as a file's name, must reach the Spanish text
            // unchanged. Only the direct arguments are looked at, and those with a template of
            // their own are left out.
            for (const vantrel::data::Text& argument : error.text().arguments())
                if (argument.verbatim())
                    EXPECT_TRUE(spanish.contains(QString::fromStdString(argument.source())))
                        << failure.what << ": " << spanish.toStdString();
        });
}

// The main window started on a Strain.mdb that is no database says so in Spanish.
TEST_F(SpanishSession, TheMessageOfADatabaseThatCannotBeOpenedIsSpanish) {
    vantrel::testing::TempDir dir;
    QFile text(dir.filePath(QStringLiteral("Strain.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("A shopping list, not a database.");
    text.close();
    // Keeps a copy of the failure beyond the catch block, since its phrases are needed after the
    // window has been made. The same file is opened directly first to get it.
    std::optional<vantrel::data::DatabaseError> failure;
    try {
        vantrel::data::Database::open(text.fileName().toStdString());
    } catch (const vantrel::data::DatabaseError& error) {
        failure = error;
    }
    ASSERT_TRUE(failure);

    vantrel::testing::RecordingPlatform platform;
    // Constructing the window is enough: it tries the database and reports the failure without
    // being shown.
    vantrel::forms::FrmStrain window(platform, vantrel::platform::AppFiles::inFolder(dir.folder()));
    const auto messages = platform.entriesOf(vantrel::testing::RecordingPlatform::Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    const QString shown = messages[0].text;
    // The message shows the path with the platform's own separators, while QFile keeps forward
    // slashes, so the name is converted before it is searched for.
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(text.fileName()))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("no es una base de datos de Vantrel")))
        << shown.toStdString();
    for (const QString& phrase : englishPhrases(failure->text()))
        EXPECT_FALSE(shown.contains(phrase)) << shown.toStdString();
    // This sentence is the window's own addition and not part of the failure, so the phrases above
    // do not cover it.
    EXPECT_FALSE(shown.contains(QStringLiteral("You can still calculate"))) << shown.toStdString();
}

// The Revised Strain Index window names a refused input in the analyst's
// language, and in English exactly as the model says it.
TEST_F(SpanishSession, EveryRefusedInputIsExplainedInSpanish) {
    using vantrel::model::rsi::Field;
    using vantrel::model::rsi::Problem;
    InstalledTranslations translations;
    int cases = 0;
    for (Field field :
         {Field::Intensity, Field::BorgCR10, Field::EffortsPerMinute, Field::SecondsPerExertion,
          Field::Posture, Field::PostureDegrees, Field::HoursPerDay})
        for (Problem problem :
             {Problem::Empty, Problem::NotANumber, Problem::OutOfRange, Problem::NotAPosture,
              Problem::ExertionOverMinute, Problem::TaskExertionOverMinute, Problem::JobOverDay,
              Problem::TooLarge}) {
            // Every field is paired with every problem, even where the two would not meet in use,
            // so that no combination is left without words. The last member is the input as typed,
            // which the explanation quotes.
            const vantrel::model::rsi::Refusal refusal{field, problem, "1e999"};
            translations.remove();
            const QString english = vantrel::forms::jobs::describedRefusal(refusal);
            translations.restore();
            const QString spanish = vantrel::forms::jobs::describedRefusal(refusal);
            EXPECT_EQ(english.toStdString(), vantrel::model::rsi::describe(refusal));
            EXPECT_NE(spanish, english) << english.toStdString();
            if (problem != Problem::Empty) // an empty input has nothing to quote
                EXPECT_TRUE(spanish.contains(QStringLiteral("1e999"))) << spanish.toStdString();
            ++cases;
        }
    // Seven fields times eight problems; a field or a problem added to the lists changes this
    // number.
    EXPECT_EQ(cases, 56);
}

TEST_F(SpanishSession, HelpContentsOpensTheSpanishHelp) {
    vantrel::testing::TempDir dir;
    const QString english = dir.filePath(QStringLiteral("StrainHelp.hlp"));
    // No Spanish copy beside it: the English help.
    EXPECT_EQ(vantrel::forms::translatedFile(english), english);
    ASSERT_TRUE(QDir(dir.folder()).mkpath(QStringLiteral("es")));
    QFile spanish(dir.filePath(QStringLiteral("es/StrainHelp.hlp")));
    ASSERT_TRUE(spanish.open(QIODevice::WriteOnly));
    // An empty file will do, as translatedFile is asked only for a name. The second call must look
    // at the disk again and not repeat its first answer.
    spanish.close();
    EXPECT_EQ(vantrel::forms::translatedFile(english), spanish.fileName());
}

// A Spanish C library formats 7.5 as "7,5"; what is stored must not follow it.
TEST_F(SpanishSession, NumbersAndDatesAreStoredAsInEnglish) {
    vantrel::testing::TempDir locales;
    if (QStandardPaths::findExecutable(QStringLiteral("localedef")).isEmpty() ||
        !QFile::exists(QStringLiteral("/usr/share/i18n/locales/es_ES")))
        GTEST_SKIP() << "no localedef or es_ES definition (the locales package)";
    // The locale is compiled into a folder of the test's own, so the system need not have Spanish
    // installed, only the tool and the definition it is made from.
    const QString compiled = locales.filePath(QStringLiteral("es_ES.UTF-8"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("localedef"),
                                {QStringLiteral("-i"), QStringLiteral("es_ES"),
                                 QStringLiteral("-f"), QStringLiteral("UTF-8"), compiled}),
              0);
    const QByteArray savedLocPath = qgetenv("LOCPATH");
    // The C library looks in LOCPATH for compiled locales, so it has to be set before setlocale
    // asks for the Spanish one.
    qputenv("LOCPATH", locales.folder().toLocal8Bit());
    // Copied into a string at once, because the pointer setlocale returns may be overwritten by
    // the next call, and the name is needed to put the locale back.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "es_ES.UTF-8"), nullptr);
    // Shows that the trap is really set: with a decimal point in force, the checks below would
    // pass without proving anything.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the Spanish C locale is in force";

    {
        const AppDirWithDatabase appDir;
        vantrel::testing::RecordingPlatform platform;
        vantrel::forms::FrmStrain window(platform,
                                         vantrel::platform::AppFiles::inFolder(appDir.path()));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const vantrel::forms::StrainControls& c = window.controls();
        QTest::mouseClick(c.Command4, Qt::LeftButton);
        // Observed for 1 min 30 s, which is 90 s, with 45 s of effort: 50 percent. Twenty efforts
        // in 1.5 minutes make 13.33 a minute. Several of the results have decimals, so a comma
        // taken from the locale would be seen.
        for (auto [field, text] : {std::pair{c.txtEmployer, "Montaje"},
                                   {c.txtDate, "16/12/2026"},
                                   {c.txtObsMin, "1"},
                                   {c.txtObsSec, "30"},
                                   {c.txtEffMin, "0"},
                                   {c.txtEffSec, "45"},
                                   {c.txtEfforts, "20"},
                                   {c.txtHours, "7.5"}})
            field->setText(QString::fromUtf8(text));
        // The ratings are chosen by their stored English names although the window is in Spanish.
        c.cboIntensity->setRatingText(QStringLiteral("Hard"));
        c.cboPostures->setRatingText(QStringLiteral("Fair"));
        c.cboSpeed->setRatingText(QStringLiteral("Fast"));
        // Calculated before saving, so that the scores checked below are there to be stored along
        // with the inputs.
        QTest::mouseClick(c.cmdCalculate, Qt::LeftButton);
        QTest::mouseClick(c.cmdSave, Qt::LeftButton);

        // Reads from the database file and not from the window, while the Spanish locale is still
        // in force.
        const auto stored = [&](const char* column) { return appDir.column(column).at(0); };
        EXPECT_EQ(stored("hoursPerDay"), "7.5");
        EXPECT_EQ(stored("effortsPerMinute"), "13.3333333333333");
        EXPECT_EQ(stored("percentduration"), "50");
        EXPECT_EQ(stored("EffMinMult"), "1.5");
        EXPECT_EQ(stored("PostureMult"), "1.5");
        EXPECT_EQ(stored("strainindex"), "40.5");
        EXPECT_EQ(stored("date"), "16/12/2026");
        EXPECT_EQ(stored("intensity"), "Hard") << "the level is stored by its English name";
        // And the window shows them as stored.
        EXPECT_EQ(c.txtStrainIndex->text(), QStringLiteral("40.5"));
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow, after
    // the window above has been destroyed.
    std::setlocale(LC_ALL, saved.c_str());
    qputenv("LOCPATH", savedLocPath);
}

// ---- Under LANG=C ------------------------------------------------------------

class EnglishSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qgetenv("LANG"), QByteArray("C")) << "ctest runs this under LANG=C";
        // An empty answer means that no translation was chosen. The call must still be made, as
        // the tests are about what it leaves installed.
        ASSERT_EQ(installedLanguage(), QString());
    }
};

TEST_F(EnglishSession, EveryTextIsTheEnglishOne) {
    // The texts are read only once in this session, so it has to be certain first that no
    // translator is at work.
    EXPECT_FALSE(InstalledTranslations().any());
    const AppDirWithDatabase appDir(
        std::vector<AppDirWithDatabase::Row>{{{"employer", "Assembly"}}});
    storeJobAndProposal(appDir);
    const Texts texts = allWindowTexts(appDir);
    ASSERT_GT(texts.size(), 150u);
    // A sample from several windows, each by its full key; at() throws if a key is missing, which
    // fails the test. The wider net is the search for accented letters in every text.
    for (const auto& [where, text] : std::map<QString, QString>{
             {QStringLiteral("main:client/cmdCalculate.text"), QStringLiteral("&Calculate")},
             {QStringLiteral("main:client/Label3.text"), QStringLiteral("Department:")},
             {QStringLiteral("main:client/Label27.text"), QStringLiteral("STRAIN INDEX")},
             {QStringLiteral("main:client/Label21.text"), QStringLiteral("%Duration of Effort:")},
             {QStringLiteral("browser:.windowTitle"), QStringLiteral("Vantrel Job Database")},
             {QStringLiteral("browser:cmdClose.text"), QStringLiteral("&Close")},
             {QStringLiteral("find:.windowTitle"), QStringLiteral("Find")},
             {QStringLiteral("about:cmdSysInfo.text"), QStringLiteral("&System Info...")},
         })
        EXPECT_EQ(texts.at(where), text) << where.toStdString();
    // No Spanish word anywhere.
    for (const auto& [where, text] : texts)
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[áéíóúñÁÉÍÓÚ¿]"))))
            << where.toStdString() << ": " << text.toStdString();
    const QStringList report = reportLines();
    EXPECT_TRUE(report.contains(QStringLiteral("DEPARTMENT:  ")));
    EXPECT_TRUE(report.contains(QStringLiteral("STRAIN INDEX SCORE:   ")));
}

// Without a translation a failure reads exactly as the data layer words it.
TEST_F(EnglishSession, EveryDataFailureIsToldAsTheDataLayerWordsIt) {
    for (const Failure& failure : dataFailures())
        withFailure(failure, [&](const vantrel::data::TextError& error) {
            // The same failures as in the Spanish session, here with nothing to translate them, so
            // the two wordings must agree to the letter.
            EXPECT_EQ(vantrel::forms::errorText(error), QString::fromUtf8(error.what()))
                << failure.what;
        });

    vantrel::testing::TempDir dir;
    QFile text(dir.filePath(QStringLiteral("Strain.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("A shopping list, not a database.");
    text.close();
    vantrel::testing::RecordingPlatform platform;
    vantrel::forms::FrmStrain window(platform, vantrel::platform::AppFiles::inFolder(dir.folder()));
    const auto messages = platform.entriesOf(vantrel::testing::RecordingPlatform::Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    // The whole message is compared, so this fixes how it is put together: the failure with the
    // file's path, an empty line, then what can still be done without a database.
    EXPECT_EQ(messages[0].text,
              QStringLiteral("The database file \"%1\" is not a Vantrel database (it is not a "
                             "SQLite file).\n\nYou can still calculate, but analyses cannot be "
                             "moved through, added, saved or deleted until the database can be "
                             "opened.")
                  .arg(QDir::toNativeSeparators(text.fileName())));
}

TEST_F(EnglishSession, HelpContentsOpensTheEnglishHelpEvenBesideASpanishOne) {
    vantrel::testing::TempDir dir;
    ASSERT_TRUE(QDir(dir.folder()).mkpath(QStringLiteral("es")));
    QFile spanish(dir.filePath(QStringLiteral("es/StrainHelp.hlp")));
    ASSERT_TRUE(spanish.open(QIODevice::WriteOnly));
    spanish.close();
    // Only the Spanish copy exists here, and still the English name must come back: the session's
    // language decides, not which file is found.
    EXPECT_EQ(vantrel::forms::translatedFile(dir.filePath(QStringLiteral("StrainHelp.hlp"))),
              dir.filePath(QStringLiteral("StrainHelp.hlp")));
}

} // namespace
