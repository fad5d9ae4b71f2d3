/*
 * Offers to convert an Access database before it is opened and reports the outcome.
 * offerAccessConversion checks the file, asks, runs the conversion under an hourglass pointer and
 * ends with one message, for success or for an AccessError. It returns nothing, so the caller
 * cannot tell a refusal from a failure or a success and has to go by the file itself.
 */
#include "AccessConversion.h"

#include "access/AccessError.h"
#include "access/AccessFile.h"
#include "access/StrainImport.h"
#include "forms/shared/ErrorText.h"
#include "forms/shared/Translations.h"
#include "platform/AppFiles.h"
#include "platform/Platform.h"

#include <QDir>
#include <QString>

namespace vantrel::forms {

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation and leaves the source text here;
// translated() looks it up when the message is shown, with the same context name.
const QString kConvertQuestion = QStringLiteral(QT_TRANSLATE_NOOP(
    "vantrel::forms::AccessConversion",
    "\"%1\" is a Microsoft Access database, kept by an earlier version of the program.\n\n"
    "Vantrel can convert it: every analysis is copied into a new Vantrel database of the same "
    "name, and the Access file is kept unchanged beside it as \"%2\". Nothing else is "
    "changed.\n\nConvert it now?"));
const QString kConverted = QStringLiteral(QT_TRANSLATE_NOOP(
    "vantrel::forms::AccessConversion",
    "%1 analyses were brought over from the Access database.\n\nThe Access file is kept "
    "unchanged as \"%2\"."));
const QString kConvertedOne = QStringLiteral(QT_TRANSLATE_NOOP(
    "vantrel::forms::AccessConversion",
    "1 analysis was brought over from the Access database.\n\nThe Access file is kept "
    "unchanged as \"%1\"."));
const QString kNotConverted = QStringLiteral(
    QT_TRANSLATE_NOOP("vantrel::forms::AccessConversion",
                      "The Access database could not be converted; nothing was written.\n\n%1"));

QString shown(const std::filesystem::path& file) {
    return QDir::toNativeSeparators(platform::shownName(platform::fromNativePath(file)));
}

// The suffix is added to the whole name, not put in place of the extension: "strain.mdb" gives
// "strain.mdb.access". This is only the name announced in the question; the closing message takes
// the path from the conversion's result.
QString keptName(const std::filesystem::path& file) {
    std::filesystem::path kept = file;
    kept += ".access";
    return platform::shownName(platform::fromNativePath(kept.filename()));
}

} // namespace

void offerAccessConversion(const std::filesystem::path& file, platform::Platform& platform,
                           QWidget* owner, const AccessConverter& convert) {
    // Where nothing can read it, opening the file says so, with what to do.
    if (!access::kReadsAccessFiles || !access::looksLikeAccessFile(file))
        return;
    // Both names go into one arg() call, which fills them in a single pass, so a "%2" within a
    // file name is left alone.
    if (!platform.askYesNo(owner,
                           translated("vantrel::forms::AccessConversion", kConvertQuestion)
                               .arg(shown(file), keptName(file)),
                           platform::Icon::Question, platform::Answer::Yes))
        return;
    access::ImportResult result;
    try {
        platform.setMousePointer(platform::MousePointer::Hourglass);
        // Source and target are the same path, which makes it a conversion in place. A converter
        // passed by the caller takes precedence over the built-in import.
        result = convert ? convert(file) : access::importAccessDatabase(file, file);
        platform.setMousePointer(platform::MousePointer::Default);
    } catch (const access::AccessError& error) {
        // The pointer is set back before the message, so the analyst does not answer it under an
        // hourglass.
        platform.setMousePointer(platform::MousePointer::Default);
        platform.inform(
            owner,
            translated("vantrel::forms::AccessConversion", kNotConverted).arg(errorText(error)),
            platform::Icon::Exclamation);
        return;
    }
    const QString kept = shown(result.keptOriginal);
    // One analysis has its own sentence, where the file is %1; in the plural the count is %1 and
    // the file %2. A count of 0 also takes the plural.
    platform.inform(owner,
                    result.analyses == 1
                        ? translated("vantrel::forms::AccessConversion", kConvertedOne).arg(kept)
                        : translated("vantrel::forms::AccessConversion", kConverted)
                              .arg(QString::number(result.analyses), kept),
                    platform::Icon::Information);
}

} // namespace vantrel::forms
