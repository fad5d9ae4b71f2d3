#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vantrel::testing {

// Clips made at test time by ffmpeg whose frames carry their own number: the
// top quarter holds sixteen bars 20 pixels wide, bar b white when bit b of the
// frame's number is set (the number drawn below it, for eyes).
struct ClipRecipe {
    QString name;       // file name in the folder
    QString rate;       // frames per second, "30" or "30000/1001"
    double seconds = 4; // length
    QStringList codec;  // ffmpeg's options for the video codec
    int rotation = 0;   // degrees of a rotation tag, as phones write it
};

inline bool makeNumberedClip(const QString& folder, const ClipRecipe& clip) {
    const QString filter =
        QStringLiteral("color=c=black:s=320x240:r=%1:d=%2,format=gray,"
                       "geq=lum='if(lt(Y\\,120)\\,255*mod(floor(N/pow(2\\,floor(X/20)))\\,2)\\,"
                       "128)',format=yuv420p")
            .arg(clip.rate)
            .arg(clip.seconds);
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"),        QStringLiteral("-y"),
                     QStringLiteral("-f"),           QStringLiteral("lavfi"),
                     QStringLiteral("-i"),           filter};
    const QString file = folder + QLatin1Char('/') + clip.name;
    const QString encoded = clip.rotation ? file + QStringLiteral(".plain.mp4") : file;
    args << clip.codec << encoded;
    auto run = [](const QStringList& arguments) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
               ffmpeg.exitCode() == 0;
    };
    if (!run(args))
        return false;
    // The tag is kept only when the stream is copied, not when it is encoded.
    return !clip.rotation ||
           run({QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), encoded,
                QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-metadata:s:v:0"),
                QStringLiteral("rotate=%1").arg(clip.rotation), file});
}

// The number a frame carries, read from its upright picture; -1 for none.
inline int numberOf(const QImage& picture) {
    if (picture.width() != 320 || picture.height() != 240)
        return -1;
    int number = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (qGray(picture.pixel(bit * 20 + 10, 60)) > 190)
            number |= 1 << bit;
    return number;
}

} // namespace vantrel::testing
