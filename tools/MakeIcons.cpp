// vantrel-make-icons <16.xpm> <32.xpm> <icon.svg> <folder>: writes the
// application icon for the desktop's hicolor theme into <folder>:
// scalable/apps/vantrel.svg (the drawing itself) and <n>x<n>/apps/vantrel.png
// for every usual size. 16 and 32 pixels are the pixel drawings, which stay
// crisp where a rendering would blur; the larger sizes are rendered from the
// scalable drawing.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool savePng(const QImage& image, int size, const QString& folder) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    return QDir().mkpath(dir) &&
           image.convertToFormat(QImage::Format_ARGB32).save(dir + QStringLiteral("/vantrel.png"));
}

QImage render(QSvgRenderer& drawing, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing.render(&painter);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: vantrel-make-icons <16.xpm> <32.xpm> <icon.svg> <folder>\n", stderr);
        return 2;
    }
    const QImage small(QString::fromLocal8Bit(argv[1]));
    const QImage large(QString::fromLocal8Bit(argv[2]));
    const QString svg = QString::fromLocal8Bit(argv[3]);
    const QString folder = QString::fromLocal8Bit(argv[4]);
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
    for (int size : {48, 64, 128, 256})
        ok = ok && savePng(render(drawing, size), size, folder);
    if (!ok) {
        std::fprintf(stderr, "vantrel-make-icons: cannot write the icons into %s\n", argv[4]);
        return 1;
    }
    return 0;
}
