// sendora-report run as a program: without a display it still prints its help, exports and dumps, and its
// exit status says whether the report is complete and free of errors.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestReportTool : public QObject
{
    Q_OBJECT
private slots:
    void withoutADisplay_data();
    void withoutADisplay();
};

void TestReportTool::withoutADisplay_data()
{
    QTest::addColumn<QString>("text"); // of the template's one text object; empty: no template
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says"); // on its standard output or error
    QTest::newRow("help") << QString() << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Usage:");
    QTest::newRow("export") << QStringLiteral("送货单") << QStringList{QStringLiteral("-e"), QStringLiteral("out.pdf")}
                            << 0 << QStringLiteral("exported");
    QTest::newRow("export of a report with errors")
        << QStringLiteral("[nosuch()]") << QStringList{QStringLiteral("-e"), QStringLiteral("out.pdf")} << 4
        << QStringLiteral("nosuch");
    QTest::newRow("dump of a report with errors")
        << QStringLiteral("[1 +]") << QStringList{QStringLiteral("--dump")} << 4 << QStringLiteral("#错误");
    QTest::newRow("preview needs a display")
        << QStringLiteral("送货单") << QStringList() << 2 << QStringLiteral("no display");
}

void TestReportTool::withoutADisplay()
{
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QStringList args;
    if (!text.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("t.srt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<report version=\"1\"><band kind=\"reportTitle\" name=\"T\" height=\"10\">"
                                  "<text name=\"A\" x=\"0\" y=\"0\" w=\"80\" h=\"8\">%1</text></band></report>")
                       .arg(text)
                       .toUtf8());
        file.close();
        args << file.fileName();
    }
    args << arguments;
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(SENDORA_REPORT_TOOL), args);
    QVERIFY(tool.waitForFinished(120000));
    const QString output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit); // it used to abort in the window system
    QVERIFY2(tool.exitCode() == status, qPrintable(QString::number(tool.exitCode()) + u' ' + output));
    QVERIFY2(output.contains(says), qPrintable(output));
    if (arguments.contains(QStringLiteral("out.pdf")))
        QVERIFY(QFile(dir.filePath(QStringLiteral("out.pdf"))).size() > 0); // written, errors or not
}

QTEST_GUILESS_MAIN(TestReportTool)
#include "tst_reporttool.moc"
