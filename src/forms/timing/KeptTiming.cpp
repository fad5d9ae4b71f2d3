/*
 * Turns kept marks into a JSON object and back. toJson builds the object from small writers, one
 * per kind of value, and keptTimingFromJson takes it apart with their counterparts, so a key or a
 * shape changed on one side has to change on the other. A reader that meets a value it cannot
 * accept throws NotKept, which keptTimingFromJson turns into an empty result, so its caller gets
 * the marks whole or not at all.
 */
#include "KeptTiming.h"

#include <QJsonArray>

namespace vantrel::forms::timing {

namespace {

using model::timing::SuggestionSource;
using model::timing::TimingStudy;
using model::timing::VideoInfo;

// Thrown inside the reading when the object is not what was written.
struct NotKept {};

// A pair of frame and milliseconds: frame 30 at 1000 ms becomes [30, 1000]. A stopwatch instant
// keeps its frame of -1 the same way.
QJsonArray instant(const Instant& at) {
    return {QJsonValue(qint64(at.frame)), at.ms};
}

Instant instantFrom(const QJsonValue& value) {
    // toArray() gives an empty array for a missing or differently typed value, so the size check
    // below refuses those too.
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
        throw NotKept{};
    return {pair[0].toInteger(), pair[1].toDouble()};
}

// One entry per exertion, in the order given, each a pair of instants: [[30, 1000], [45, 1500]]
// runs from frame 30 to frame 45.
QJsonArray lane(const std::vector<Exertion>& marks) {
    QJsonArray array;
    for (const Exertion& e : marks)
        array.append(QJsonArray{instant(e.start), instant(e.end)});
    return array;
}

std::vector<Exertion> laneFrom(const QJsonValue& value) {
    // Checked first because toArray() would turn a missing lane into an empty one, and lost marks
    // would pass for a hand without exertions. An empty array is accepted as just that.
    if (!value.isArray())
        throw NotKept{};
    std::vector<Exertion> marks;
    for (const QJsonValue& mark : value.toArray()) {
        const QJsonArray edges = mark.toArray();
        if (edges.size() != 2)
            throw NotKept{};
        marks.push_back({instantFrom(edges[0]), instantFrom(edges[1])});
    }
    return marks;
}

// The system's bytes, whatever they are.
QString bytes(const std::string& text) {
    // A JSON string holds Unicode text, and bytes that are not valid UTF-8 would not survive it;
    // Base64 is plain ASCII and brings each byte back. "Ab" is written as "QWI=".
    return QString::fromLatin1(QByteArray::fromStdString(text).toBase64());
}

std::string bytesFrom(const QJsonValue& value) {
    // An empty text is written as an empty string and passes; a missing one is refused instead of
    // being read as empty.
    if (!value.isString())
        throw NotKept{};
    return QByteArray::fromBase64(value.toString().toLatin1()).toStdString();
}

// No id is written as null, which keeps it apart from an id of 0.
QJsonValue optionalId(const std::optional<std::int64_t>& id) {
    return id ? QJsonValue(qint64(*id)) : QJsonValue();
}

std::optional<std::int64_t> optionalIdFrom(const QJsonValue& value) {
    // Null and a missing key both read as no id; a value of another type is refused below.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isDouble())
        throw NotKept{};
    return value.toInteger();
}

QJsonObject study(const TimingStudy& s) {
    QJsonObject object{{QStringLiteral("id"), qint64(s.id)},
                       {QStringLiteral("analysis"), optionalId(s.analysis)},
                       {QStringLiteral("subtask"), optionalId(s.subtask)},
                       {QStringLiteral("from"), instant(s.observedFrom)},
                       {QStringLiteral("to"), instant(s.observedTo)},
                       {QStringLiteral("left"), lane(s.left)},
                       {QStringLiteral("right"), lane(s.right)},
                       {QStringLiteral("analyst"), bytes(s.analyst)},
                       {QStringLiteral("madeAt"), bytes(s.madeAt)}};
    // The video and the suggestion are written only when the study has them. studyFrom takes a
    // missing key as none, so no marker for absence is needed.
    if (s.video)
        object.insert(QStringLiteral("video"),
                      QJsonObject{{QStringLiteral("fileName"), bytes(s.video->fileName)},
                                  {QStringLiteral("sizeBytes"), qint64(s.video->sizeBytes)},
                                  {QStringLiteral("durationMs"), s.video->durationMs},
                                  {QStringLiteral("fps"), s.video->framesPerSecond},
                                  {QStringLiteral("sha256"), bytes(s.video->sha256)}});
    if (s.suggestion)
        object.insert(QStringLiteral("suggestion"),
                      QJsonObject{{QStringLiteral("rect"),
                                   QJsonArray{s.suggestion->x, s.suggestion->y, s.suggestion->width,
                                              s.suggestion->height}},
                                  {QStringLiteral("method"), bytes(s.suggestion->method)}});
    return object;
}

// Position and size, not two corners: x, y, width, height, in the order rectFrom expects. An empty
// QRect comes back equal to itself from four numbers.
QJsonArray rect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRect rectFrom(const QJsonValue& value) {
    const QJsonArray r = value.toArray();
    if (r.size() != 4)
        throw NotKept{};
    // Only the count is enforced; an entry that is not a whole number reads as 0.
    return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

TimingStudy studyFrom(const QJsonObject& o) {
    TimingStudy s;
    // toInteger() alone would make a missing id 0, so the type is tested before the value is
    // taken.
    if (!o.value(QStringLiteral("id")).isDouble())
        throw NotKept{};
    s.id = o.value(QStringLiteral("id")).toInteger();
    s.analysis = optionalIdFrom(o.value(QStringLiteral("analysis")));
    s.subtask = optionalIdFrom(o.value(QStringLiteral("subtask")));
    s.observedFrom = instantFrom(o.value(QStringLiteral("from")));
    s.observedTo = instantFrom(o.value(QStringLiteral("to")));
    s.left = laneFrom(o.value(QStringLiteral("left")));
    s.right = laneFrom(o.value(QStringLiteral("right")));
    s.analyst = bytesFrom(o.value(QStringLiteral("analyst")));
    s.madeAt = bytesFrom(o.value(QStringLiteral("madeAt")));
    // A value that is not an object leaves the study without a video. Inside one, the two texts
    // must be there, while a missing number reads as 0.
    if (const QJsonValue v = o.value(QStringLiteral("video")); v.isObject()) {
        const QJsonObject video = v.toObject();
        s.video = VideoInfo{bytesFrom(video.value(QStringLiteral("fileName"))),
                            video.value(QStringLiteral("sizeBytes")).toInteger(),
                            video.value(QStringLiteral("durationMs")).toDouble(),
                            video.value(QStringLiteral("fps")).toDouble(),
                            bytesFrom(video.value(QStringLiteral("sha256")))};
    }
    if (const QJsonValue v = o.value(QStringLiteral("suggestion")); v.isObject()) {
        const QJsonObject suggestion = v.toObject();
        // The four numbers go through rectFrom for its count check and are then copied out as
        // position and size.
        const QRect r = rectFrom(suggestion.value(QStringLiteral("rect")));
        s.suggestion = SuggestionSource{r.x(), r.y(), r.width(), r.height(),
                                        bytesFrom(suggestion.value(QStringLiteral("method")))};
    }
    return s;
}

} // namespace

QJsonObject toJson(const KeptTiming& kept) {
    const MarkState& m = kept.marks;
    QJsonObject marks{{QStringLiteral("left"), lane(m.left)},
                      {QStringLiteral("right"), lane(m.right)},
                      {QStringLiteral("suggested"), lane(m.suggested)},
                      {QStringLiteral("suggestedFor"), m.suggestedFor == Hand::Left
                                                           ? QStringLiteral("left")
                                                           : QStringLiteral("right")}};
    // The observed period's ends are left out when not set, each on its own, so that a period with
    // only one end survives.
    if (m.in)
        marks.insert(QStringLiteral("in"), instant(*m.in));
    if (m.out)
        marks.insert(QStringLiteral("out"), instant(*m.out));
    QJsonObject object{{QStringLiteral("marks"), marks},
                       {QStringLiteral("link"), kept.link == data::timing::Link::Analysis
                                                    ? QStringLiteral("analysis")
                                                    : QStringLiteral("subtask")},
                       {QStringLiteral("video"), kept.video},
                       {QStringLiteral("stopwatch"), kept.stopwatch},
                       {QStringLiteral("clockMs"), kept.clockMs},
                       {QStringLiteral("hand"),
                        kept.hand == Hand::Left ? QStringLiteral("left") : QStringLiteral("right")},
                       {QStringLiteral("region"), rect(kept.region)},
                       {QStringLiteral("method"), kept.method}};
    // Present only for marks typed over a stored study; its absence is how the reader knows the
    // study was not stored yet.
    if (kept.shown)
        object.insert(QStringLiteral("shown"), study(*kept.shown));
    return object;
}

// Refuses in two ways: by returning at once for marks or a link it does not know, and through
// NotKept from the readers at any depth.
std::optional<KeptTiming> keptTimingFromJson(const QJsonObject& object) {
    try {
        KeptTiming kept;
        const QJsonValue marks = object.value(QStringLiteral("marks"));
        if (!marks.isObject())
            return std::nullopt;
        const QJsonObject m = marks.toObject();
        kept.marks.left = laneFrom(m.value(QStringLiteral("left")));
        kept.marks.right = laneFrom(m.value(QStringLiteral("right")));
        kept.marks.suggested = laneFrom(m.value(QStringLiteral("suggested")));
        // Anything but "right" reads as the left hand, here and for the chosen hand below; an
        // unknown word does not refuse the object.
        kept.marks.suggestedFor = m.value(QStringLiteral("suggestedFor")) == QStringLiteral("right")
                                      ? Hand::Right
                                      : Hand::Left;
        // contains() separates an end that was not set from one that is there but malformed, which
        // instantFrom refuses.
        if (m.contains(QStringLiteral("in")))
            kept.marks.in = instantFrom(m.value(QStringLiteral("in")));
        if (m.contains(QStringLiteral("out")))
            kept.marks.out = instantFrom(m.value(QStringLiteral("out")));
        const QString link = object.value(QStringLiteral("link")).toString();
        // No fallback here, unlike the hands: without a known link it would be a guess whether the
        // marks belong to an analysis or a sub-task.
        if (link != QStringLiteral("analysis") && link != QStringLiteral("subtask"))
            return std::nullopt;
        kept.link = link == QStringLiteral("analysis") ? data::timing::Link::Analysis
                                                       : data::timing::Link::Subtask;
        // These plain values are read leniently: a missing one becomes an empty text, false or 0.
        kept.video = object.value(QStringLiteral("video")).toString();
        kept.stopwatch = object.value(QStringLiteral("stopwatch")).toBool();
        kept.clockMs = object.value(QStringLiteral("clockMs")).toDouble();
        kept.hand = object.value(QStringLiteral("hand")) == QStringLiteral("right") ? Hand::Right
                                                                                    : Hand::Left;
        kept.region = rectFrom(object.value(QStringLiteral("region")));
        kept.method = object.value(QStringLiteral("method")).toString();
        // A missing study is fine, but one that is there and malformed throws and takes the marks
        // with it, so they are not mistaken for a new study's.
        if (const QJsonValue shown = object.value(QStringLiteral("shown")); shown.isObject())
            kept.shown = studyFrom(shown.toObject());
        return kept;
    } catch (const NotKept&) {
        return std::nullopt;
    }
}

} // namespace vantrel::forms::timing
