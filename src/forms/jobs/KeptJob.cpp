/*
 * Turns an unsaved job into JSON and back, and names a job for messages. toJson writes the draft's
 * fields as typed through draftJson and the stored job as numbers through jobJson; both share
 * headerJson. keptJobFromJson goes the opposite way through draftFrom and jobFrom, which give up
 * on the whole job when a required field is missing or of the wrong kind, so that no half-read job
 * reaches the caller. The writers and readers agree only through their key strings, so a key must
 * be changed on both sides at once.
 */
#include "KeptJob.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringDecoder>

namespace vantrel::forms::jobs {

namespace {

using data::jobs::IntensityScale;
using data::jobs::Job;

// Counted in UTF-16 units, without the dots that oneLine adds: a name of 61 becomes 60 plus "...",
// 63 in all.
constexpr qsizetype kLongestName = 60;

// Stored names may hold bytes that are not UTF-8: they are kept as bytes.
QJsonValue bytesValue(const std::string& bytes) {
    // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
    // hold it back for a next call, and the broken bytes would pass as good text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!decoder.hasError())
        return text;
    // An object marks the bytes apart from plain text: the single byte E9 is not UTF-8 and becomes
    // {"base64": "6Q=="}.
    return QJsonObject{
        {QStringLiteral("base64"),
         QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toBase64())}};
}

// Undoes bytesValue: a string is taken as UTF-8 text, an object by its base64 entry. A missing key
// arrives as undefined, has no such entry and gives nothing, which the callers take as a refusal.
std::optional<std::string> bytesFrom(const QJsonValue& value) {
    if (value.isString())
        return value.toString().toStdString();
    const QJsonValue base64 = value.toObject().value(QStringLiteral("base64"));
    if (!base64.isString())
        return std::nullopt;
    // By default Qt skips characters that are not base64; aborting refuses a damaged text instead
    // of giving back other bytes than were kept.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded.toStdString();
}

QJsonValue optionalId(const std::optional<std::int64_t>& id) {
    return id ? QJsonValue(qint64(*id)) : QJsonValue();
}

// Null and a missing key both mean no id and succeed. Any other value that is not a number fails
// and leaves into as it was, so the result says whether the field could be read, not whether there
// is an id.
bool idFrom(const QJsonValue& value, std::optional<std::int64_t>& into) {
    if (value.isNull() || value.isUndefined()) {
        into.reset();
        return true;
    }
    if (!value.isDouble())
        return false;
    // toInteger keeps the whole 64 bits; through a double, 9007199254740993 would come back as
    // 9007199254740992.
    into = value.toInteger();
    return true;
}

// The scale is kept as a word, so reordering the enum does not change what kept jobs mean. A new
// scale needs its own word here and in scaleFrom: until then it would be written as "fraction".
QString scaleKey(IntensityScale scale) {
    return scale == IntensityScale::BorgCR10 ? QStringLiteral("cr10") : QStringLiteral("fraction");
}

// An unknown word fails rather than falling back to a scale, because the same intensity number
// means something else on the other one.
bool scaleFrom(const QJsonValue& value, IntensityScale& into) {
    if (value == QStringLiteral("cr10"))
        into = IntensityScale::BorgCR10;
    else if (value == QStringLiteral("fraction"))
        into = IntensityScale::Fraction;
    else
        return false;
    return true;
}

QJsonObject headerJson(const Job& job) {
    return {{QStringLiteral("id"), qint64(job.id)},
            {QStringLiteral("department"), bytesValue(job.department)},
            {QStringLiteral("title"), bytesValue(job.title)},
            {QStringLiteral("date"), bytesValue(job.date)},
            {QStringLiteral("analyst"), bytesValue(job.analyst)},
            {QStringLiteral("notes"), bytesValue(job.notes)},
            {QStringLiteral("analysis"), optionalId(job.analysis)},
            {QStringLiteral("proposalOf"), optionalId(job.proposalOf)}};
}

bool headerFrom(const QJsonObject& object, Job& job) {
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!id.isDouble())
        return false;
    job.id = id.toInteger();
    // Each key is paired with the member it fills, so the four required texts share one check; an
    // empty text passes, a missing one refuses the header.
    for (auto [key, member] :
         {std::pair{"department", &Job::department}, std::pair{"title", &Job::title},
          std::pair{"date", &Job::date}, std::pair{"analyst", &Job::analyst}}) {
        const std::optional<std::string> text = bytesFrom(object.value(QLatin1String(key)));
        if (!text)
            return false;
        job.*member = *text;
    }
    // Kept before jobs had notes: none.
    if (const QJsonValue notes = object.value(QStringLiteral("notes")); !notes.isUndefined()) {
        const std::optional<std::string> text = bytesFrom(notes);
        if (!text)
            return false;
        job.notes = *text;
    }
    return idFrom(object.value(QStringLiteral("analysis")), job.analysis) &&
           idFrom(object.value(QStringLiteral("proposalOf")), job.proposalOf);
}

// Numbers go in as JSON numbers, not as formatted text, so that they are not rounded to the digits
// a form would show.
QJsonObject jobJson(const Job& job) {
    QJsonObject object = headerJson(job);
    QJsonArray tasks;
    for (const data::jobs::Task& task : job.tasks) {
        QJsonArray subtasks;
        for (const data::jobs::Subtask& s : task.subtasks)
            subtasks.append(QJsonObject{
                {QStringLiteral("id"), qint64(s.id)},
                {QStringLiteral("name"), bytesValue(s.name)},
                {QStringLiteral("intensity"), s.inputs.intensity},
                {QStringLiteral("effortsPerMinute"), s.inputs.effortsPerMinute},
                {QStringLiteral("secondsPerExertion"), s.inputs.secondsPerExertion},
                {QStringLiteral("flexion"), s.inputs.posture == model::rsi::Posture::Flexion},
                {QStringLiteral("postureDegrees"), s.inputs.postureDegrees},
                {QStringLiteral("scale"), scaleKey(s.scale)}});
        tasks.append(QJsonObject{{QStringLiteral("id"), qint64(task.id)},
                                 {QStringLiteral("name"), bytesValue(task.name)},
                                 {QStringLiteral("hoursPerDay"), task.hoursPerDay},
                                 {QStringLiteral("subtasks"), subtasks}});
    }
    object.insert(QStringLiteral("tasks"), tasks);
    return object;
}

// Writes into even when it fails: a missing or non-numeric value leaves 0 there. Callers have to
// look at the result before they use the number.
bool numberFrom(const QJsonObject& object, const char* key, double& into) {
    const QJsonValue value = object.value(QLatin1String(key));
    into = value.toDouble();
    return value.isDouble();
}

std::optional<Job> jobFrom(const QJsonObject& object) {
    Job job;
    if (!headerFrom(object, job) || !object.value(QStringLiteral("tasks")).isArray())
        return std::nullopt;
    for (const QJsonValue& taskValue : object.value(QStringLiteral("tasks")).toArray()) {
        const QJsonObject t = taskValue.toObject();
        data::jobs::Task task;
        // Unlike the job's own id, a missing task or sub-task id is not refused: it reads as 0.
        task.id = t.value(QStringLiteral("id")).toInteger();
        const std::optional<std::string> name = bytesFrom(t.value(QStringLiteral("name")));
        if (!name || !numberFrom(t, "hoursPerDay", task.hoursPerDay) ||
            !t.value(QStringLiteral("subtasks")).isArray())
            return std::nullopt;
        task.name = *name;
        for (const QJsonValue& subtaskValue : t.value(QStringLiteral("subtasks")).toArray()) {
            const QJsonObject s = subtaskValue.toObject();
            data::jobs::Subtask subtask;
            subtask.id = s.value(QStringLiteral("id")).toInteger();
            const std::optional<std::string> subtaskName =
                bytesFrom(s.value(QStringLiteral("name")));
            model::rsi::Subtask& in = subtask.inputs;
            if (!subtaskName || !numberFrom(s, "intensity", in.intensity) ||
                !numberFrom(s, "effortsPerMinute", in.effortsPerMinute) ||
                !numberFrom(s, "secondsPerExertion", in.secondsPerExertion) ||
                !numberFrom(s, "postureDegrees", in.postureDegrees) ||
                !s.value(QStringLiteral("flexion")).isBool() ||
                !scaleFrom(s.value(QStringLiteral("scale")), subtask.scale))
                return std::nullopt;
            subtask.name = *subtaskName;
            in.posture = s.value(QStringLiteral("flexion")).toBool()
                             ? model::rsi::Posture::Flexion
                             : model::rsi::Posture::Extension;
            task.subtasks.push_back(std::move(subtask));
        }
        job.tasks.push_back(std::move(task));
    }
    return job;
}

// The fields stay the texts the analyst typed, so an unfinished entry such as "12." or an empty
// one is kept too. Only the header shares its form with jobJson; the tasks use other keys
// ("hours", not "hoursPerDay"), so the two forms cannot be read by each other's reader.
QJsonObject draftJson(const JobDraft& draft) {
    QJsonArray tasks;
    for (const TaskDraft& task : draft.tasks) {
        QJsonArray subtasks;
        for (const SubtaskDraft& s : task.subtasks) {
            QJsonObject subtask{{QStringLiteral("id"), qint64(s.id)},
                                {QStringLiteral("name"), s.name},
                                {QStringLiteral("intensity"), s.intensity},
                                {QStringLiteral("scale"), scaleKey(s.scale)},
                                {QStringLiteral("efforts"), s.efforts},
                                {QStringLiteral("seconds"), s.seconds},
                                {QStringLiteral("posture"), s.posture},
                                {QStringLiteral("degrees"), s.degrees}};
            // An exact value is written only when there is one; the missing key is how draftFrom
            // knows that there was none.
            if (s.exactEfforts)
                subtask.insert(QStringLiteral("exactEfforts"), *s.exactEfforts);
            if (s.exactSeconds)
                subtask.insert(QStringLiteral("exactSeconds"), *s.exactSeconds);
            subtasks.append(subtask);
        }
        tasks.append(QJsonObject{{QStringLiteral("id"), qint64(task.id)},
                                 {QStringLiteral("name"), task.name},
                                 {QStringLiteral("hours"), task.hours},
                                 {QStringLiteral("subtasks"), subtasks}});
    }
    return {{QStringLiteral("header"), headerJson(draft.header)}, {QStringLiteral("tasks"), tasks}};
}

// An empty string succeeds, since a field may be left blank; a missing key or a number fails and
// leaves into empty.
bool textFrom(const QJsonObject& object, const char* key, QString& into) {
    const QJsonValue value = object.value(QLatin1String(key));
    into = value.toString();
    return value.isString();
}

std::optional<JobDraft> draftFrom(const QJsonObject& object) {
    JobDraft draft;
    if (!headerFrom(object.value(QStringLiteral("header")).toObject(), draft.header) ||
        !object.value(QStringLiteral("tasks")).isArray())
        return std::nullopt;
    for (const QJsonValue& taskValue : object.value(QStringLiteral("tasks")).toArray()) {
        const QJsonObject t = taskValue.toObject();
        TaskDraft task;
        task.id = t.value(QStringLiteral("id")).toInteger();
        if (!textFrom(t, "name", task.name) || !textFrom(t, "hours", task.hours) ||
            !t.value(QStringLiteral("subtasks")).isArray())
            return std::nullopt;
        for (const QJsonValue& subtaskValue : t.value(QStringLiteral("subtasks")).toArray()) {
            const QJsonObject s = subtaskValue.toObject();
            SubtaskDraft subtask;
            subtask.id = s.value(QStringLiteral("id")).toInteger();
            if (!textFrom(s, "name", subtask.name) ||
                !textFrom(s, "intensity", subtask.intensity) ||
                !scaleFrom(s.value(QStringLiteral("scale")), subtask.scale) ||
                !textFrom(s, "efforts", subtask.efforts) ||
                !textFrom(s, "seconds", subtask.seconds) ||
                !textFrom(s, "posture", subtask.posture) ||
                !textFrom(s, "degrees", subtask.degrees))
                return std::nullopt;
            for (auto [key, into] : {std::pair{"exactEfforts", &subtask.exactEfforts},
                                     std::pair{"exactSeconds", &subtask.exactSeconds}}) {
                // Read into a local first, because numberFrom sets 0 on failure; the optional
                // stays empty instead of holding a false 0. These two keys alone may be missing
                // without the sub-task being refused.
                double value = 0;
                if (numberFrom(s, key, value))
                    *into = value;
            }
            task.subtasks.push_back(std::move(subtask));
        }
        draft.tasks.push_back(std::move(task));
    }
    return draft;
}

// Line breaks become spaces before the trim, so a text of nothing but breaks ends up empty and
// jobName treats it as absent. The trim comes before the cut, so outer spaces do not use up the
// length.
QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull())
            c = QLatin1Char(' ');
    text = text.trimmed();
    if (text.size() > kLongestName)
        text = text.left(kLongestName) + QStringLiteral("...");
    return text;
}

} // namespace

QJsonObject toJson(const KeptJob& kept) {
    return {{QStringLiteral("draft"), draftJson(kept.draft)},
            {QStringLiteral("shown"), kept.shown ? QJsonValue(jobJson(*kept.shown)) : QJsonValue()},
            {QStringLiteral("hint"), kept.hint}};
}

std::optional<KeptJob> keptJobFromJson(const QJsonObject& object) {
    KeptJob kept;
    std::optional<JobDraft> draft = draftFrom(object.value(QStringLiteral("draft")).toObject());
    if (!draft)
        return std::nullopt;
    kept.draft = std::move(*draft);
    // Null stands for a new job. A missing key or any other type is refused, and so is a stored
    // job that jobFrom cannot read: taking it for a new job would lose what the Save is to be
    // checked against.
    const QJsonValue shown = object.value(QStringLiteral("shown"));
    if (shown.isObject()) {
        kept.shown = jobFrom(shown.toObject());
        if (!kept.shown)
            return std::nullopt;
    } else if (!shown.isNull()) {
        return std::nullopt;
    }
    kept.hint = object.value(QStringLiteral("hint")).toString();
    return kept;
}

QString jobName(const JobDraft& draft) {
    const QString title = oneLine(QString::fromStdString(draft.header.title));
    const QString department = oneLine(QString::fromStdString(draft.header.department));
    QString name = title.isEmpty() ? QCoreApplication::translate("vantrel::forms::jobs::KeptJob",
                                                                 "without a title")
                                   : QStringLiteral("\"%1\"").arg(title);
    // The department is put into its own small pattern and then appended, so a "%1" inside the
    // title is not taken for a placeholder. "Pack\nline" in "Assembly" gives "Pack line" in
    // quotes, then (Assembly).
    if (!department.isEmpty())
        name += QStringLiteral(" (%1)").arg(department);
    return name;
}

} // namespace vantrel::forms::jobs
