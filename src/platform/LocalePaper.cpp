/*
 * Asks the system's own paper setting first and falls back on the country. localePaper() runs both
 * steps: under glibc paperOfSize() turns the locale's millimetres into a sheet or an invalid size,
 * on Windows a paper number is mapped directly. Without an answer from there paperOfTerritory()
 * decides, and it has one for every territory.
 */
#include "LocalePaper.h"

#if defined(__GLIBC__)
#include <langinfo.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

#include <algorithm>
#include <array>

namespace vantrel::platform {

QPageSize paperOfSize(QSizeF millimetres) {
    // Written as a negation so that NaN is refused along with sizes such as 0 x 0.
    if (!(millimetres.width() >= 50 && millimetres.height() >= 50))
        return {};
    // Rounded millimetres (216 x 279 for Letter) are within Qt's fuzzy match of the standard size.
    return QPageSize(millimetres, QPageSize::Millimeter);
}

QPageSize paperOfTerritory(QLocale::Territory territory) {
    static constexpr std::array kLetter{
        QLocale::UnitedStates,
        QLocale::Canada,
        QLocale::Mexico,
        QLocale::Chile,
        QLocale::Colombia,
        QLocale::CostaRica,
        QLocale::DominicanRepublic,
        QLocale::ElSalvador,
        QLocale::Guatemala,
        QLocale::Nicaragua,
        QLocale::Panama,
        QLocale::Philippines,
        QLocale::PuertoRico,
        QLocale::Venezuela,
    };
    const bool letter = std::ranges::find(kLetter, territory) != kLetter.end();
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QPageSize localePaper() {
#if defined(__GLIBC__)
    // glibc hands these numbers back in the place of the string pointer.
    union {
        // A height of 297 mm arrives as a pointer of value 297, so word reads it back and string
        // is never dereferenced.
        char* string;
        unsigned int word;
    } height{}, width{};
    height.string = nl_langinfo(_NL_PAPER_HEIGHT);
    width.string = nl_langinfo(_NL_PAPER_WIDTH);
    const QPageSize fromLocale = paperOfSize(QSizeF(width.word, height.word));
    if (fromLocale.isValid())
        return fromLocale;
#elif defined(Q_OS_WIN)
    // The paper of the analyst's regional settings (a DMPAPER_ number).
    DWORD paper = 0;
    // The buffer length counts wchar_t, so the 4-byte DWORD is passed as 2.
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&paper), sizeof paper / sizeof(wchar_t)) > 0) {
        switch (paper) {
        case DMPAPER_LETTER:
            return QPageSize(QPageSize::Letter);
        case DMPAPER_LEGAL:
            return QPageSize(QPageSize::Legal);
        case DMPAPER_A3:
            return QPageSize(QPageSize::A3);
        case DMPAPER_A4:
            return QPageSize(QPageSize::A4);
        // Any other number leaves the choice to the country.
        default:
            break;
        }
    }
#endif
    return paperOfTerritory(QLocale().territory());
}

} // namespace vantrel::platform
