/*
 * Checks a secret file's type and permissions before opening it, then returns its first line.
 */
#include "admin/secretfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

bool ReadSecretFile(const QString &name, const QString &what, QTextStream &err, QByteArray &firstLine)
{
    const QFileInfo info(name);
    if (!info.isFile()) {
        err << what << QStringLiteral("不存在：") << name << Qt::endl;
        return false;
    }
    // Reading by the group is tolerated: mode 0640 passes, while 0644 and 0620 are refused.
    if (info.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup)) {
        err << what << QStringLiteral("可被其他用户读取或修改，请先执行：chmod 600 ") << name << Qt::endl;
        return false;
    }
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("无法读取") << what << QStringLiteral("：") << name << Qt::endl;
        return false;
    }
    QByteArray line = f.readLine(4096);
    // The loop removes both characters of a Windows line ending.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    firstLine = line;
    return true;
}
