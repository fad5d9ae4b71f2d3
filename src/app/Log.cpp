/*
 * Carries log messages from the layers without Qt into Qt logging categories: routeLayerLogs
 * installs two callbacks, and both look the category up by the layer's name, so a name not in the
 * table is dropped silently.
 */
#include "app/Log.h"

#include "access/Log.h"
#include "data/Log.h"
#include "video/Log.h"

#include <QString>

#include <cstring>

namespace vantrel::app {

Q_LOGGING_CATEGORY(lcApp, "vantrel.app", QtWarningMsg)

namespace {

Q_LOGGING_CATEGORY(lcData, "vantrel.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAccess, "vantrel.access", QtWarningMsg)
Q_LOGGING_CATEGORY(lcVideo, "vantrel.video", QtWarningMsg)

using Category = const QLoggingCategory& (*)();

Category categoryNamed(const char* name) {
    // A further layer needs an entry here besides its category above.
    static const std::pair<data::LogCategory, Category> kLayers[] = {
        {data::kLog, &lcData}, {access::kLog, &lcAccess}, {video::kLog, &lcVideo}};
    for (const auto& [layer, category] : kLayers)
        if (std::strcmp(layer.name, name) == 0)
            return category;
    return nullptr;
}

bool enabled(const char* name, data::LogLevel level) {
    const Category category = categoryNamed(name);
    if (category == nullptr)
        return false;
    // Every level but Debug counts as a warning, the same split as in write.
    return level == data::LogLevel::Debug ? category().isDebugEnabled()
                                          : category().isWarningEnabled();
}

void write(const char* name, data::LogLevel level, std::string_view message) {
    const Category category = categoryNamed(name);
    if (category == nullptr)
        return;
    // The length is passed because a string_view need not end in a zero byte.
    const QString text = QString::fromUtf8(message.data(), qsizetype(message.size()));
    if (level == data::LogLevel::Debug)
        qCDebug(category).noquote() << text;
    else
        qCWarning(category).noquote() << text;
}

} // namespace

void routeLayerLogs() {
    data::setLogSink({&enabled, &write});
}

void beVerbose() {
    // Without a level suffix the pattern covers debug too; the call replaces rules set by an
    // earlier setFilterRules.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*=true"));
}

} // namespace vantrel::app
