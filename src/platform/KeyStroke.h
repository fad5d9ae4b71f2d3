#pragma once

#include <QKeySequence>
#include <QString>

namespace vantrel::platform {

// One key with its modifiers, as a control would receive it from the keyboard.
struct KeyStroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    QString toString() const { return QKeySequence(modifiers | key).toString(); }

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

} // namespace vantrel::platform
