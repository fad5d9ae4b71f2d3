// vantrel-make-icons <16.xpm> <32.xpm> <icon.svg> <folder> [<icon.ico>]: writes the
// application icon for the desktop's hicolor theme into <folder>:
// scalable/apps/vantrel.svg (the drawing itself) and <n>x<n>/apps/vantrel.png
// for every usual size. 16 and 32 pixels are the pixel drawings, which stay
// crisp where a rendering would blur; the larger sizes are rendered from the
// scalable drawing. The same sizes go into <icon.ico>, when named: the icon
// of the Windows program, which is built without Qt Svg and takes the copy
// kept as resources/icons/vantrel.ico.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// The size only chooses the folder; the image is saved with its own dimensions, so the caller must
// pass one that fits. mkpath also succeeds when the folder is already there, and if it fails no
// save is tried.
bool savePng(const QImage& image, int size, const QString& folder) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    return QDir().mkpath(dir) &&
           image.convertToFormat(QImage::Format_ARGB32).save(dir + QStringLiteral("/vantrel.png"));
}

// An ICO file of PNG images (as Windows reads them since Vista), smallest first.
bool saveIco(const std::vector<QImage>& images, const QString& file) {
    QByteArray directory;
    QByteArray data;
    const auto put16 = [](QByteArray& out, int value) {
        out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    };
    const auto put32 = [&](QByteArray& out, qint64 value) {
        put16(out, int(value & 0xFFFF));
        put16(out, int((value >> 16) & 0xFFFF));
    };
    put16(directory, 0);
    put16(directory, 1); // an icon
    put16(directory, int(images.size()));
    const qint64 firstImage = 6 + 16 * qint64(images.size());
    for (const QImage& image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) ||
            !image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
            return false;
        directory.append(char(image.width() >= 256 ? 0 : image.width()));
        directory.append(char(image.height() >= 256 ? 0 : image.height()));
        directory.append(char(0)).append(char(0)); // no palette
        put16(directory, 1);                       // planes
        put16(directory, 32);                      // bits a pixel
        put32(directory, png.size());
        put32(directory, firstImage + data.size());
        data += png;
    }
    QFile out(file);
    return out.open(QIODevice::WriteOnly) &&
           out.write(directory + data) == directory.size() + data.size();
}

// Draws in the premultiplied format, which QPainter handles fast; savePng converts the result to
// plain ARGB.
QImage render(QSvgRenderer& drawing, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the areas the drawing leaves open would
    // show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    // Ends the painting before the image is handed back, as the painter would otherwise still be
    // active on it at the return.
    painter.end();
    return image;
}

} // namespace

constexpr char kUsage[] =
    "Usage: vantrel-make-icons [--] 16.xpm 32.xpm ICON.svg FOLDER [ICON.ico]\n"
    "Write the application icon for the desktop's hicolor theme into FOLDER:\n"
    "NxN/apps/vantrel.png for every usual size (16 and 32 pixels from the pixel\n"
    "drawings, the larger ones rendered from ICON.svg) and scalable/apps/vantrel.svg;\n"
    "with ICON.ico, all those sizes in one icon for Windows too.\n\n"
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
    if (operands.size() != 4 && operands.size() != 5)
        return usageError("needs the two drawings, the scalable icon and the folder");

    const QImage small(QString::fromLocal8Bit(operands[0]));
    const QImage large(QString::fromLocal8Bit(operands[1]));
    const QString svg = QString::fromLocal8Bit(operands[2]);
    const QString folder = QString::fromLocal8Bit(operands[3]);
    QSvgRenderer drawing(svg);
    if (small.isNull() || large.isNull() || !drawing.isValid()) {
        std::fputs("vantrel-make-icons: cannot read the two XPM drawings and the SVG icon\n",
                   stderr);
        return 1;
    }
    const QString scalable = folder + QStringLiteral("/scalable/apps");
    const QString copy = scalable + QStringLiteral("/vantrel.svg");
    bool ok = savePng(small, 16, folder) && savePng(large, 32, folder) && QDir().mkpath(scalable) &&
              (!QFile::exists(copy) || QFile::remove(copy)) && QFile::copy(svg, copy);
    std::vector<QImage> icoImages{small, large};
    for (int size : {48, 64, 128, 256}) {
        icoImages.push_back(render(drawing, size));
        ok = ok && savePng(icoImages.back(), size, folder);
    }
    if (operands.size() == 5)
        ok = ok && saveIco(icoImages, QString::fromLocal8Bit(operands[4]));
    if (!ok) {
        std::fprintf(stderr, "vantrel-make-icons: cannot write the icons into %s\n", operands[3]);
        return 1;
    }
    return 0;
}
