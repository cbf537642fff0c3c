// Renders the program's icon (an SVG) into the PNG sizes of the icon theme, at build time:
//   sendora-iconpng ICON.svg OUTDIR SIZE...   writes OUTDIR/<SIZE>x<SIZE>/apps/<name of ICON>.png

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

// Each size is finished before the next is parsed, so a bad size or a failed render ends the run
// with the earlier files already written: the sizes "48 x" leave the 48 file in place and return
// 2.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: sendora-iconpng ICON.svg OUTDIR SIZE..." << Qt::endl;
        return 2;
    }
    const QString name = QFileInfo(args.at(0)).completeBaseName() + QStringLiteral(".png");
    for (const QString &sizeText : args.mid(2)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size < 1) {
            err << "not a size: " << sizeText << Qt::endl;
            return 2;
        }
        // A fresh reader starts at the beginning of the file for each size. The scaled size has to
        // be set before read(), which then delivers the image at that size.
        QImageReader reader(args.at(0));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args.at(1)).arg(size);
        if (image.isNull() || !QDir().mkpath(dir) || !image.save(dir + QLatin1Char('/') + name)) {
            err << "cannot render " << args.at(0) << " at " << size << ": " << reader.errorString() << Qt::endl;
            return 1;
        }
    }
    return 0;
}
