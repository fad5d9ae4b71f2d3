#pragma once

#include <QLocale>
#include <QPageSize>
#include <QSizeF>

namespace vantrel::platform {

// The paper the analyst's locale prints on: A4 in most of the world, US
// Letter in much of the Americas. LC_PAPER where the C library keeps it
// (as `locale width height` shows), else the paper of the locale's country.
QPageSize localePaper();

// The standard paper of a size in millimetres, as LC_PAPER gives it rounded
// to whole millimetres; an invalid size when the numbers are no sheet.
QPageSize paperOfSize(QSizeF millimetres);

// Letter for the countries that print on it, A4 for the others.
QPageSize paperOfTerritory(QLocale::Territory territory);

} // namespace vantrel::platform
