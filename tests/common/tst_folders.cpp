/*
 * Tests listing, deleting and copying folders against real files in a temporary folder. The init
 * slot makes a new folder before each test function or data row, and path() turns a relative name
 * into one inside it, so the tests leave nothing for each other. Listing appends to a list,
 * copying answers with a bool, and deleting reports failure by throwing.
 */
#include "common/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Creates the missing parent folders first, so the tests can name deep paths directly. QVERIFY
// leaves only this helper when it fails, though the test is still recorded as failed.
void makeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened looks the same as an empty one, so the tests compare with contents
// that are not empty.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void getSubFolders_data();
    void getSubFolders();
    void delFolder();
    void delFolderLeavesLinkTarget();
    void delFolderRefusals();
    void copyFolder();
    void copyFolderIntoItself();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &rel) const { return m_dir->filePath(rel); }
};

void TestFolders::init()
{
    // Assigning a new folder destroys the previous QTemporaryDir, which removes its files from
    // disk.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFolders::getSubFolders_data()
{
    QTest::addColumn<bool>("trailingSlash");
    QTest::newRow("plain") << false;
    QTest::newRow("trailing slash dropped") << true;
}

void TestFolders::getSubFolders()
{
    QFETCH(bool, trailingSlash);
    const QString data = path(u"data"_s);
    QVERIFY(QDir().mkpath(data + u"/zt2"_s));
    QVERIFY(QDir().mkpath(data + u"/账套1/sub"_s));
    QVERIFY(QDir().mkpath(data + u"/.hidden"_s));
    makeFile(data + u"/main.mdb"_s, "x");

    // The entry already in the list must survive, because the function appends and does not clear.
    QStringList list{u"kept"_s};
    GetSubFolders(trailingSlash ? data + u'/' : data, list);
    // Direct subfolders come back with their full path, in a fixed order and with hidden ones
    // included. The nested "sub" and the file main.mdb are left out, and a slash at the end of the
    // input is not doubled.
    QCOMPARE(list, (QStringList{u"kept"_s, data + u"/.hidden"_s, data + u"/zt2"_s, data + u"/账套1"_s}));

    QStringList none;
    GetSubFolders(path(u"missing"_s), none);
    QVERIFY(none.isEmpty());
}

void TestFolders::delFolder()
{
    const QString zt = path(u"data/zt1"_s);
    makeFile(zt + u"/data.mdb"_s, "db");
    makeFile(zt + u"/layouts/a_db1.db"_s, "layout");
    QFile::setPermissions(zt + u"/data.mdb"_s, QFile::ReadOwner); // read-only files go too
    DelFolder(nullptr, zt);
    QVERIFY(!QFileInfo::exists(zt));
    QVERIFY(QFileInfo::exists(path(u"data"_s)));
    // Already gone: nothing left to do.
    DelFolder(nullptr, zt);
}

void TestFolders::delFolderLeavesLinkTarget()
{
    const QString target = path(u"precious"_s);
    makeFile(target + u"/keep.txt"_s, "keep");
    const QString link = path(u"data/link"_s);
    QVERIFY(QDir().mkpath(path(u"data"_s)));
    QVERIFY(QFile::link(target, link));
    DelFolder(nullptr, link);
    // The link itself is gone. Following it while deleting would have emptied the folder it points
    // to.
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target + u"/keep.txt"_s), QByteArray("keep"));
}

void TestFolders::delFolderRefusals()
{
    // Turns the outcome into text that can be compared: the message of the exception, or an empty
    // string if nothing was thrown.
    const auto message = [](const QString &folder) {
        try {
            DelFolder(nullptr, folder);
        } catch (const std::runtime_error &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // An empty path, a blank one and the root are refused, since deleting any of these as a folder
    // could reach far more than was meant.
    QCOMPARE(message(QString()), u"文件夹删除失败！"_s);
    QCOMPARE(message(u"  "_s), u"文件夹删除失败！"_s);
    QCOMPARE(message(u"/"_s), u"文件夹删除失败！"_s);
    // A file is not a folder.
    makeFile(path(u"file.txt"_s), "x");
    QCOMPARE(message(path(u"file.txt"_s)), u"文件夹删除失败！"_s);
    QVERIFY(QFileInfo::exists(path(u"file.txt"_s)));
}

void TestFolders::copyFolder()
{
    const QString from = path(u"defzt"_s), to = path(u"data/new"_s);
    makeFile(from + u"/data.mdb"_s, QByteArray(100000, '\x01'));
    makeFile(from + u"/dymb.mdb"_s, "templates");
    makeFile(from + u"/sub/deeper/Set.Ini"_s, "[A]\r\nk=1\r\n");
    // A copy that only walks over files would miss this folder, as it has none.
    QVERIFY(QDir().mkpath(from + u"/empty"_s));
    // A file of the same name already in the target must be replaced, and a target folder that
    // exists is no error.
    makeFile(to + u"/dymb.mdb"_s, "stale");

    QVERIFY(CopyFolder(from, to));
    QCOMPARE(readBytes(to + u"/data.mdb"_s), QByteArray(100000, '\x01'));
    QCOMPARE(readBytes(to + u"/dymb.mdb"_s), QByteArray("templates"));
    QCOMPARE(readBytes(to + u"/sub/deeper/Set.Ini"_s), QByteArray("[A]\r\nk=1\r\n"));
    QVERIFY(QFileInfo(to + u"/empty"_s).isDir());
    QCOMPARE(readBytes(from + u"/dymb.mdb"_s), QByteArray("templates"));

    QVERIFY(!CopyFolder(path(u"missing"_s), path(u"elsewhere"_s)));
    // The missing source is noticed before the target folder is created.
    QVERIFY(!QFileInfo::exists(path(u"elsewhere"_s)));
}

void TestFolders::copyFolderIntoItself()
{
    const QString from = path(u"a"_s);
    makeFile(from + u"/f"_s, "x");
    // The target lies inside the source, so a copy would meet its own output while walking the
    // tree. It is refused before "inner" is created.
    QVERIFY(!CopyFolder(from, from + u"/inner"_s));
    QVERIFY(!CopyFolder(from, from));
    QVERIFY(!QFileInfo::exists(from + u"/inner"_s));
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
