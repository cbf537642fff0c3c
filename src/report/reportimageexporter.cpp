#include "reportimageexporter.h"

#include "reportdocument.h"
#include "reportpagepainter.h"

#include <QFileInfo>
#include <QPainter>

QImage ReportImageExporter::render(const ReportDocument &document, int page, double dpi)
{
    const QSizeF size = document.pages.at(page).size;
    QImage image(qRound(size.width() / 25.4 * dpi), qRound(size.height() / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPagePainter(document).paint(&painter, page, dpi / 25.4);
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
    for (int i = 0; i < document.pages.size(); ++i) {
        const QString name =
            document.pages.size() == 1 ? fileName : QStringLiteral("%1_%2.%3").arg(base).arg(i + 1).arg(suffix);
        if (!render(document, i, dpi).save(name, format.constData(), format == "JPG" ? 90 : -1)) {
            *error = QStringLiteral("无法写入图片 %1").arg(name);
            return false;
        }
        if (written)
            written->append(name);
    }
    return true;
}
