// The documents show the code as the build compiles it: every block of docs/*.md introduced by
// "<!-- include: PATH -->" is the file PATH of the source tree, character for character.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstDocs : public QObject
{
    Q_OBJECT
private slots:
    void includedBlocksAreTheFiles_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("block");
        const QDir docs(QStringLiteral(SENDORA_SOURCE_DIR "/docs"));
        static const QRegularExpression include(u"<!-- include: (\\S+) -->\\n```[a-z]*\\n(.*?)```"_s,
                                                QRegularExpression::DotMatchesEverythingOption);
        int blocks = 0;
        for (const QString &name : docs.entryList({u"*.md"_s}, QDir::Files)) {
            const QString text = readText(docs.filePath(name));
            for (auto it = include.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                QTest::addRow("%s: %s", qPrintable(name), qPrintable(m.captured(1)))
                    << name << m.captured(1) << m.captured(2);
                ++blocks;
            }
        }
        // The how-to shows the goods list this way; without any block the test would check nothing.
        QVERIFY(blocks > 0);
    }
    void includedBlocksAreTheFiles()
    {
        QFETCH(QString, doc);
        QFETCH(QString, path);
        QFETCH(QString, block);
        const QString file = readText(QStringLiteral(SENDORA_SOURCE_DIR "/") + path);
        QVERIFY2(!file.isEmpty(), qPrintable(path + u" is missing"_s));
        QCOMPARE(block, file);
    }
};

QTEST_MAIN(TstDocs)
#include "tst_docs.moc"
