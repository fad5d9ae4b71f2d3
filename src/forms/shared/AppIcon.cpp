#include "AppIcon.h"

#include <QFile>

// Resources compiled into a static library register only when referenced.
static void registerResources() {
    Q_INIT_RESOURCE(vantrel);
}

namespace vantrel::forms {

QIcon applicationIcon() {
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    QIcon icon;
    for (const char* path : {":/icons/vantrel-32.xpm", ":/icons/vantrel-16.xpm"}) {
        const QString file = QString::fromLatin1(path);
        if (QFile::exists(file))
            icon.addFile(file);
    }
    return icon;
}

} // namespace vantrel::forms
