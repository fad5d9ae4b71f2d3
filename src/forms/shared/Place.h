#pragma once

#include "Twips.h"

#include <QRect>
#include <QString>
#include <QWidget>

namespace vantrel::forms {

// Makes widget a control of parent: named as the system names it (its
// objectName) and placed at its stored rectangle, given in twips.
template <typename W>
W* place(W* widget, const QString& name, QWidget* parent, const QRect& twipsRect) {
    widget->setParent(parent);
    widget->setObjectName(name);
    widget->setGeometry(
        twips::toPixels(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    return widget;
}

} // namespace vantrel::forms
