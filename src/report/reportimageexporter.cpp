#include "reportimageexporter.h"

#include "reportdocument.h"
#include "reportpagepainter.h"

#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <cmath>

namespace {

// True when every pixel is a shade of grey: such a page is written as an 8-bit grey picture, a
// quarter of the bytes to compress (and the same pixels).
bool isGrey(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c))
                return false;
        }
    }
    return true;
}

} // namespace

QImage ReportImageExporter::render(const ReportDocument &document, int page, double dpi)
{
    ReportPagePainter painter(document);
    return render(document, painter, page, dpi);
}

QImage ReportImageExporter::render(const ReportDocument &document, ReportPagePainter &pages, int page, double dpi)
{
    const QSizeF size = document.pages.at(page).size;
    // a page so large that its picture would pass maxPixels is drawn at a lower resolution
    const double pixels = size.width() / 25.4 * dpi * size.height() / 25.4 * dpi;
    if (pixels > maxPixels)
        dpi *= std::sqrt(maxPixels / pixels);
    QImage image(qRound(size.width() / 25.4 * dpi), qRound(size.height() / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.paint(&painter, page, dpi / 25.4);
    return image;
}

bool ReportImageExporter::write(const ReportDocument &document, const QString &fileName, QString *error, double dpi,
                                QStringList *written)
{
    if (document.pages.isEmpty()) {
        *error = QStringLiteral("报表没有页面");
        return false;
    }
    const QFileInfo info(fileName);
    QString suffix = info.suffix().toLower();
    if (suffix.isEmpty())
        suffix = QStringLiteral("png");
    const QByteArray format = (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) ? "JPG" : "PNG";
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();

    // Pages are painted here one after the other and compressed on the other cores: compressing a
    // 150 dpi page takes ten times as long as painting it. At most two pictures per core wait.
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    QSemaphore room(2 * pool.maxThreadCount());
    QMutex mutex;
    QString failed;
    ReportPagePainter painter(document);
    for (int i = 0; i < document.pages.size(); ++i) {
        const QString name =
            document.pages.size() == 1 ? fileName : QStringLiteral("%1_%2.%3").arg(base).arg(i + 1).arg(suffix);
        QImage image = render(document, painter, i, dpi);
        room.acquire();
        {
            QMutexLocker lock(&mutex);
            if (!failed.isEmpty()) {
                room.release();
                break;
            }
        }
        pool.start([image = std::move(image), name, format, &room, &mutex, &failed]() mutable {
            if (isGrey(image))
                image = image.convertToFormat(QImage::Format_Grayscale8);
            if (!image.save(name, format.constData(), format == "JPG" ? 90 : -1)) {
                QMutexLocker lock(&mutex);
                if (failed.isEmpty())
                    failed = name;
            }
            room.release();
        });
        if (written)
            written->append(name);
    }
    pool.waitForDone();
    if (!failed.isEmpty()) {
        *error = QStringLiteral("无法写入图片 %1").arg(failed);
        return false;
    }
    return true;
}
