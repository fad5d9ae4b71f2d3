// vantrel-make-icons <16.xpm> <32.xpm> <folder>: writes the application icon
// for the desktop's hicolor theme into <folder>: <n>x<n>/apps/vantrel.png for
// every usual size and scalable/apps/vantrel.svg. The icon is pixel art, so
// each size is a whole multiple of one of the two drawings, never a blur,
// and the scalable one draws the 32-pixel picture as squares.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

bool writePng(const QImage& drawing, int size, const QString& folder) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    if (!QDir().mkpath(dir))
        return false;
    const QImage scaled = drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.convertToFormat(QImage::Format_ARGB32).save(dir + QStringLiteral("/vantrel.png"));
}

// One square per run of equal pixels in a row keeps the file short.
bool writeSvg(const QImage& drawing, const QString& folder) {
    const QString dir = folder + QStringLiteral("/scalable/apps");
    QFile file(dir + QStringLiteral("/vantrel.svg"));
    if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << drawing.width() << "\" height=\""
        << drawing.height() << "\" viewBox=\"0 0 " << drawing.width() << ' ' << drawing.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < drawing.height(); ++y) {
        int x = 0;
        while (x < drawing.width()) {
            const QRgb colour = drawing.pixel(x, y);
            int end = x + 1;
            while (end < drawing.width() && drawing.pixel(end, y) == colour)
                ++end;
            if (qAlpha(colour) != 0)
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"" << QColor(colour).name() << "\"/>\n";
            x = end;
        }
    }
    out << "</svg>\n";
    return out.status() == QTextStream::Ok && file.flush();
}

} // namespace

constexpr char kUsage[] =
    "Usage: vantrel-make-icons [--] 16.xpm 32.xpm FOLDER\n"
    "Write the application icon for the desktop's hicolor theme into FOLDER:\n"
    "NxN/apps/vantrel.png for every usual size, from the 16 and 32 pixel drawings,\n"
    "and scalable/apps/vantrel.svg.\n\n"
    "  -h, --help  display this help and exit\n";

int usageError(const char* problem, const char* argument = "") {
    std::fprintf(stderr,
                 "vantrel-make-icons: %s%s\nTry 'vantrel-make-icons --help' for more "
                 "information.\n",
                 problem, argument);
    return 2;
}

int main(int argc, char** argv) {
    std::vector<char*> operands;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            return usageError("unknown option ", argv[i]);
        } else {
            operands.push_back(argv[i]);
        }
    }
    if (operands.size() != 3)
        return usageError("needs the two drawings and the folder");

    const QImage small(QString::fromLocal8Bit(operands[0]));
    const QImage large(QString::fromLocal8Bit(operands[1]));
    const QString folder = QString::fromLocal8Bit(operands[2]);
    if (small.isNull() || large.isNull()) {
        std::fputs("vantrel-make-icons: cannot read the two XPM drawings\n", stderr);
        return 1;
    }
    bool ok = writePng(small, 16, folder) && writePng(small, 48, folder);
    for (int size : {32, 64, 128, 256})
        ok = ok && writePng(large, size, folder);
    ok = ok && writeSvg(large.convertToFormat(QImage::Format_ARGB32), folder);
    if (!ok) {
        std::fprintf(stderr, "vantrel-make-icons: cannot write the icons into %s\n", operands[2]);
        return 1;
    }
    return 0;
}
