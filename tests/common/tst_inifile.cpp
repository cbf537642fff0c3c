/*
 * Tests reading and writing INI files through three routes: the IniFile class, the IniSnapshot
 * class and the free functions whose names start with IniRead and IniWrite. Reading tests use
 * fixture files directly, and writing tests work on copies or new files in a temporary folder that
 * init replaces before each test. Most writing tests compare the whole file byte by byte, because
 * a write may change its own line and nothing else, including line ends and encoding. A snapshot
 * keeps what it read when it was made, while the other two routes see later changes to the file.
 */
#include "common/inifile.h"
#include "common/utils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// True only if the file could be opened and the full number of bytes was accepted.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The macro has to be defined as a string literal by the build, as the compiler joins it with the
// text after it.
QString fixture(const char *name)
{
    return QStringLiteral(SENDORA_TEST_DATA "/ini/") + QLatin1StringView(name);
}

// Gives the expected bytes of Chinese text in GBK. This needs a Qt build that knows the GBK codec
// by name.
QByteArray gbk(const QString &text)
{
    QStringEncoder enc("GBK");
    return enc.encode(text);
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readString_data();
    void readString();
    void readInt_data();
    void readInt();
    void readBool_data();
    void readBool();
    void readStrList_data();
    void readStrList();
    void sectionsAndKeys();
    void writeKeepsTheRest();
    void writeKeepsLfEndings();
    void writeNewFile();
    void writeRefusals();
    void eraseKey();
    void gbkFile();
    void gbkFileTakesCharactersGbkLacks();
    void utf16File();
    void brokenFiles_data();
    void brokenFiles();
    void hugeLine();
    void oversizedFile();
    void largeFiles_data();
    void largeFiles();
    void duplicateSections();
    void changedBetweenReads();
    void snapshot();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Gives the test a private copy that it may write to, so the fixture stays the same for later
    // runs.
    QString copyOf(const char *name)
    {
        const QString target = m_dir->filePath(QLatin1StringView(name));
        // QFile::copy does not overwrite an existing file, so an earlier copy of the same name has
        // to go first.
        QFile::remove(target);
        QFile::copy(fixture(name), target);
        // The copy takes over the permissions of the fixture. Where the sources are read-only, the
        // writing tests would fail without this.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
};

void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The rows run against odd.ini. "<default>" is the value handed in for a missing key, so it shows
// that nothing was found.
void TestIniFile::readString_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString def = u"<default>"_s;
    QTest::newRow("blanks trimmed") << u"Main"_s << u"Name"_s << u"送货单"_s;
    QTest::newRow("case of section and key") << u"mAIN"_s << u"NAME"_s << u"送货单"_s;
    QTest::newRow("blanks around the asked names") << u" Main "_s << u" name"_s << u"送货单"_s;
    QTest::newRow("first duplicate key wins") << u"Main"_s << u"count"_s << u"12"_s;
    // Only the first section of a name is searched. A key that stands only in the later one counts
    // as missing.
    QTest::newRow("duplicate section is not searched") << u"Main"_s << u"Late"_s << def;
    // A key with nothing after the '=' is present, so the default must not be used.
    QTest::newRow("empty value is a value") << u"Main"_s << u"Empty"_s << QString();
    // The quotes protect the blanks inside them. Trimming has to come before the quotes are
    // removed, or these blanks would be lost.
    QTest::newRow("quotes removed") << u"Main"_s << u"Quoted"_s << u"  kept blanks  "_s;
    QTest::newRow("single quotes removed") << u"Main"_s << u"Single"_s << u"x"_s;
    QTest::newRow("unpaired quote kept") << u"Main"_s << u"HalfQuoted"_s << u"\"abc"_s;
    QTest::newRow("'=' in the value") << u"Main"_s << u"Eq"_s << u"a=b"_s;
    QTest::newRow("commented key") << u"Main"_s << u"Commented"_s << def;
    QTest::newRow("line without '='") << u"Main"_s << u"just some words"_s << def;
    QTest::newRow("key before any section") << u"Main"_s << u"Stray"_s << def;
    QTest::newRow("section name trimmed") << u"other section"_s << u"key"_s << u"other"_s;
    // Without the closing bracket the line opens no section, so the key below it cannot be found
    // under that name.
    QTest::newRow("header without ']' is no section") << u"Broken"_s << u"InBroken"_s << def;
    QTest::newRow("last line without line end") << u"tail"_s << u"last"_s << u"end"_s;
    QTest::newRow("missing section") << u"Nowhere"_s << u"Name"_s << def;
    QTest::newRow("missing key") << u"Main"_s << u"Nothing"_s << def;
}

void TestIniFile::readString()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(IniFile(fixture("odd.ini")).readString(section, key, u"<default>"_s), value);
    // The free function takes the key before the section, the reverse of the class methods. Both
    // are strings, so the compiler does not notice when they are swapped.
    QCOMPARE(IniReadStr(key, section, fixture("odd.ini"), u"<default>"_s), value);
    QCOMPARE(IniSnapshot(fixture("odd.ini")).readString(section, key, u"<default>"_s), value);
}

// The default is -1 and differs from both real numbers here, 12 and -7, so it marks the rows where
// the text is not a usable integer.
void TestIniFile::readInt_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("integer") << u"Count"_s << 12;
    QTest::newRow("negative with blanks") << u"Neg"_s << -7;
    // Digits followed by letters are not read as far as they go. The whole value has to be an
    // integer, or the default is returned.
    QTest::newRow("trailing letters") << u"Bad"_s << -1;
    QTest::newRow("out of range") << u"Big"_s << -1;
    QTest::newRow("empty") << u"Empty"_s << -1;
    QTest::newRow("text") << u"Name"_s << -1;
    QTest::newRow("missing") << u"Nothing"_s << -1;
}

void TestIniFile::readInt()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QCOMPARE(IniReadInt(key, u"Main"_s, fixture("odd.ini"), -1), value);
}

void TestIniFile::readBool_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("value");
    QTest::newRow("2 is true") << u"Flag"_s << false << true;
    QTest::newRow("0 is false") << u"Off"_s << true << false;
    // The same key is read with both defaults, which shows that the result is the default and not
    // a fixed answer for bad text.
    QTest::newRow("not an integer: default true") << u"Bad"_s << true << true;
    QTest::newRow("not an integer: default false") << u"Bad"_s << false << false;
    QTest::newRow("missing") << u"Nothing"_s << true << true;
}

void TestIniFile::readBool()
{
    QFETCH(QString, key);
    QFETCH(bool, def);
    QFETCH(bool, value);
    QCOMPARE(IniReadBool(key, u"Main"_s, fixture("odd.ini"), def), value);
}

void TestIniFile::readStrList_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("def");
    QTest::addColumn<QStringList>("value");
    // Trimming happens once on the stored text and not per element, so the blank after "b" in the
    // middle of the list stays.
    QTest::newRow("stored list, trimmed as a whole")
        << u"List"_s << QStringList{u"x"_s} << QStringList{u"a"_s, u"b "_s, u"c"_s};
    QTest::newRow("missing key") << u"Nothing"_s << QStringList{u"x"_s, u"y"_s} << QStringList{u"x"_s, u"y"_s};
    // An empty value gives an empty list and not the default, matching the rule that an empty
    // value is a value.
    QTest::newRow("empty value") << u"Empty"_s << QStringList{u"x"_s} << QStringList();
    // The default with an empty element survives, since the stored text equals the joined default.
    QTest::newRow("missing, empty element")
        << u"Nothing"_s << QStringList{u"x"_s, QString()} << QStringList{u"x"_s, QString()};
}

void TestIniFile::readStrList()
{
    QFETCH(QString, key);
    QFETCH(QStringList, def);
    QFETCH(QStringList, value);
    QCOMPARE(IniReadStrList(key, u"Main"_s, fixture("odd.ini"), def), value);
}

void TestIniFile::sectionsAndKeys()
{
    const IniFile ini(fixture("odd.ini"));
    // Names come in file order with the spelling of the file. Main is listed once although the
    // file repeats it, and the header without a closing bracket is left out.
    QCOMPARE(ini.sections(), (QStringList{u"Main"_s, u"other section"_s, u"Tail"_s}));
    // The section is asked for in lower case. COUNT appears once, at its first place, although the
    // key is duplicated.
    QCOMPARE(ini.keys(u"main"_s),
             (QStringList{u"Name"_s, u"COUNT"_s, u"Bad"_s, u"Neg"_s, u"Big"_s, u"Empty"_s, u"Flag"_s, u"Off"_s,
                          u"Quoted"_s, u"Single"_s, u"HalfQuoted"_s, u"List"_s, u"Eq"_s}));
    QVERIFY(ini.keys(u"Nowhere"_s).isEmpty());
}

void TestIniFile::writeKeepsTheRest()
{
    const QString path = copyOf("odd.ini");
    // The expected contents are edited along with each write and compared as a whole, so a stray
    // change anywhere in the file shows up.
    QByteArray expected = readBytes(path);
    QVERIFY(!expected.isEmpty());

    // An existing key: only its own line changes, keeping its spelling and indentation.
    QVERIFY(IniWriteInt(u"count"_s, u"MAIN"_s, 13, path));
    expected.replace("\r\nCOUNT=12\r\n", "\r\nCOUNT=13\r\n");
    QCOMPARE(readBytes(path), expected);
    QVERIFY(IniWriteStr(u"Name"_s, u"Main"_s, u"退货单"_s, path));
    // The two leading blanks stay, but the blanks around '=' and after the old value are not kept,
    // because the line is rebuilt from the key on.
    expected.replace("  Name = 送货单  \r\n", "  Name=退货单\r\n");
    QCOMPARE(readBytes(path), expected);

    // A new key goes after the last line of the first matching section, before its blank line.
    QVERIFY(IniWriteBool(u"NewFlag"_s, u"main"_s, true, path));
    expected.replace("Eq=a=b\r\n\r\n", "Eq=a=b\r\nNewFlag=1\r\n\r\n");
    QCOMPARE(readBytes(path), expected);

    // A new section goes at the end; the unterminated last line gets its line end first.
    QVERIFY(IniWriteBool(u"Off"_s, u"New"_s, false, path));
    // The first CR LF ends the line that had none, the second makes the blank line before the new
    // header.
    expected += "\r\n\r\n[New]\r\nOff=0\r\n";
    QCOMPARE(readBytes(path), expected);

    QCOMPARE(IniReadInt(u"Count"_s, u"Main"_s, path, 0), 13);
    QCOMPARE(IniReadStr(u"Name"_s, u"Main"_s, path, QString()), u"退货单"_s);
    QCOMPARE(IniReadBool(u"NewFlag"_s, u"Main"_s, path, false), true);
    QCOMPARE(IniReadBool(u"Off"_s, u"New"_s, path, true), false);
}

void TestIniFile::writeKeepsLfEndings()
{
    const QString path = copyOf("lf.ini");
    QVERIFY(IniWriteInt(u"w"_s, u"a"_s, 9, path));
    QVERIFY(IniWriteStr(u"z"_s, u"B"_s, u"4"_s, path));
    QVERIFY(IniWriteStr(u"k"_s, u"C"_s, u"v"_s, path));
    // The new lines take the LF style of the file. The key w lands before the blank line that
    // closes section A, z is replaced in place, and section C is added after a blank line.
    QCOMPARE(readBytes(path), QByteArray("[A]\nx=1\ny=2\nw=9\n\n[B]\nz=4\n\n[C]\nk=v\n"));
}

void TestIniFile::writeNewFile()
{
    const QString path = m_dir->filePath(u"Set.Ini"_s);
    QVERIFY(IniWriteStr(u"Cbb1Text"_s, u"TFrmX"_s, u"商品名称"_s, path));
    QVERIFY(IniWriteInt(u"FormWidth"_s, u"TFrmX"_s, 800, path));
    // A new file uses CR LF and the system code page.
    QCOMPARE(readBytes(path), "[TFrmX]\r\nCbb1Text=" + gbk(u"商品名称"_s) + "\r\nFormWidth=800\r\n");
    QCOMPARE(IniReadStr(u"cbb1text"_s, u"tfrmx"_s, path, QString()), u"商品名称"_s);

    // Created in an empty file as well.
    const QString empty = copyOf("empty.ini");
    // In an empty file the header comes first, with no blank line before it.
    QVERIFY(IniWriteStr(u"k"_s, u"S"_s, u"v"_s, empty));
    QCOMPARE(readBytes(empty), QByteArray("[S]\r\nk=v\r\n"));
}

void TestIniFile::writeRefusals()
{
    const QString path = copyOf("lf.ini");
    const QByteArray before = readBytes(path);
    IniFile ini(path);
    // Names that could not be read back are refused: an empty key, a key with '=' that would be
    // split too early, a section with ']' that would end the header, and a key with a line break
    // that would become two lines.
    QVERIFY(!ini.writeString(u"A"_s, QString(), u"v"_s));
    QVERIFY(!ini.writeString(u"A"_s, u"k=x"_s, u"v"_s));
    QVERIFY(!ini.writeString(u"A]"_s, u"k"_s, u"v"_s));
    QVERIFY(!ini.writeString(u"A"_s, u"k\nx"_s, u"v"_s));
    QCOMPARE(readBytes(path), before);

    // A value cannot smuggle in a section of its own.
    QVERIFY(ini.writeString(u"A"_s, u"x"_s, u"1\r\n[B]\r\nz=evil"_s));
    QCOMPARE(ini.readString(u"B"_s, u"z"_s), u"3"_s);
    // Each CR LF in the value became one blank, so the text stays on a single line and section B
    // still has its own z.
    QCOMPARE(ini.readString(u"A"_s, u"x"_s), u"1 [B] z=evil"_s);

    // A missing folder is not created.
    QVERIFY(!IniWriteStr(u"k"_s, u"S"_s, u"v"_s, m_dir->filePath(u"no/such/Set.Ini"_s)));
    QVERIFY(!QFile::exists(m_dir->filePath(u"no"_s)));
}

void TestIniFile::eraseKey()
{
    const QString path = copyOf("lf.ini");
    IniFile ini(path);
    QVERIFY(ini.eraseKey(u"a"_s, u"X"_s));
    QCOMPARE(readBytes(path), QByteArray("[A]\ny=2\n\n[B]\nz=3\n"));
    // Erasing a key that is not there counts as success, since the wanted state already holds. The
    // same goes for a missing file, which must not be created by the call.
    QVERIFY(ini.eraseKey(u"A"_s, u"missing"_s));
    QVERIFY(IniFile(m_dir->filePath(u"none.ini"_s)).eraseKey(u"A"_s, u"x"_s));
    QVERIFY(!QFile::exists(m_dir->filePath(u"none.ini"_s)));
}

void TestIniFile::gbkFile()
{
    const QString path = copyOf("gbk.ini");
    QCOMPARE(IniReadStr(u"name"_s, u"zh"_s, path, QString()), u"送货单"_s);
    QCOMPARE(IniReadStr(u"Path"_s, u"Zh"_s, path, QString()), u"D:\\数据\\账套"_s);
    const QByteArray before = readBytes(path);
    QVERIFY(IniWriteStr(u"Kind"_s, u"Zh"_s, u"退货"_s, path));
    // The file stays GBK: the old bytes are untouched and the new value is added in the same
    // encoding.
    QCOMPARE(readBytes(path), before + "Kind=" + gbk(u"退货"_s) + "\r\n");
}

void TestIniFile::gbkFileTakesCharactersGbkLacks()
{
    const QString path = copyOf("gbk.ini");
    QVERIFY(IniWriteStr(u"Mark"_s, u"Zh"_s, u"✓ 😀"_s, path));
    const QByteArray after = readBytes(path);
    // GBK has no code for these characters, so the file is rewritten as UTF-8 with a byte order
    // mark. The old entries must be converted too, or they would be unreadable afterwards, which
    // the last two lines check.
    QVERIFY(after.startsWith("\xEF\xBB\xBF[Zh]\r\n"));
    QCOMPARE(IniReadStr(u"Mark"_s, u"Zh"_s, path, QString()), u"✓ 😀"_s);
    QCOMPARE(IniReadStr(u"Name"_s, u"Zh"_s, path, QString()), u"送货单"_s);
    QCOMPARE(IniReadStr(u"Path"_s, u"Zh"_s, path, QString()), u"D:\\数据\\账套"_s);
}

void TestIniFile::utf16File()
{
    const QString path = m_dir->filePath(u"u16.ini"_s);
    QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QVERIFY(writeBytes(path, enc.encode(u"[窗口]\r\n宽度=640\r\n"_s)));
    QCOMPARE(IniReadInt(u"宽度"_s, u"窗口"_s, path, 0), 640);
    QVERIFY(IniWriteInt(u"高度"_s, u"窗口"_s, 480, path));
    // An encoder writes the byte order mark only at the start of its output. Using the first one
    // again would leave the mark out of the expected bytes.
    QStringEncoder again(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QCOMPARE(readBytes(path), QByteArray(again.encode(u"[窗口]\r\n宽度=640\r\n高度=480\r\n"_s)));
}

// Damaged files must still give what is readable in them and the default for the rest.
void TestIniFile::brokenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("binary junk around a good section") << u"junk.ini"_s << u"Ok"_s << u"v"_s << u"5"_s;
    QTest::newRow("junk, nothing else") << u"junk.ini"_s << u"x"_s << u"y"_s << u"<default>"_s;
    QTest::newRow("truncated: earlier key") << u"truncated.ini"_s << u"Sec"_s << u"A"_s << u"1"_s;
    // The file ends in the middle of this value. The part that is there is returned as it stands.
    QTest::newRow("truncated: cut value") << u"truncated.ini"_s << u"Sec"_s << u"B"_s << u"tr"_s;
    QTest::newRow("0-byte file") << u"empty.ini"_s << u"Sec"_s << u"A"_s << u"<default>"_s;
    QTest::newRow("missing file") << u"missing.ini"_s << u"Sec"_s << u"A"_s << u"<default>"_s;
}

void TestIniFile::brokenFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = QStringLiteral(SENDORA_TEST_DATA "/ini/") + name;
    QCOMPARE(IniReadStr(key, section, path, u"<default>"_s), value);
}

void TestIniFile::hugeLine()
{
    // A line of several megabytes, then a normal key: both read, and writing keeps the long line intact.
    const QString path = m_dir->filePath(u"huge.ini"_s);
    // 4 MiB in a single value. A reader with a fixed line buffer would cut it or lose the key
    // after it.
    const QByteArray longValue(4 * 1024 * 1024, 'x');
    QVERIFY(writeBytes(path, "[S]\r\nlong=" + longValue + "\r\nafter=1\r\n"));
    QCOMPARE(IniReadStr(u"long"_s, u"S"_s, path, QString()).size(), longValue.size());
    QCOMPARE(IniReadInt(u"after"_s, u"S"_s, path, 0), 1);
    QVERIFY(IniWriteInt(u"after"_s, u"S"_s, 2, path));
    QCOMPARE(readBytes(path), "[S]\r\nlong=" + longValue + "\r\nafter=2\r\n");
}

void TestIniFile::oversizedFile()
{
    // Far too large to be a settings file: reads give defaults and a write leaves the file as it was.
    const QString path = m_dir->filePath(u"big.ini"_s);
    // The limit lies between this 17 MiB and the roughly 15 MiB that largeFiles() expects to work.
    // The padding is one long comment, so the size is the only unusual thing about the file.
    const QByteArray bytes = "[S]\r\nk=1\r\n" + QByteArray(17 * 1024 * 1024, ';');
    QVERIFY(writeBytes(path, bytes));
    // The file does hold k=1, so getting the 5 shows that it was not read at all.
    QCOMPARE(IniReadInt(u"k"_s, u"S"_s, path, 5), 5);
    // Writing has to fail here. Treating the unread file as empty would replace its contents with
    // just the new key.
    QVERIFY(!IniWriteInt(u"k"_s, u"S"_s, 2, path));
    QCOMPARE(QFileInfo(path).size(), bytes.size());
}

void TestIniFile::largeFiles_data()
{
    // Files close to the reader's limit, each with a section "[K]" holding "k=1" at its end.
    QTest::addColumn<QByteArray>("bytes");
    const qsizetype size = 15 * 1024 * 1024;
    // Each CR LF is two bytes, so size / 2 repetitions fill 15 MiB. Very many tiny lines show
    // whether the time grows faster than the file.
    QTest::newRow("empty lines, CR LF") << "[S]\r\n" + QByteArray("\r\n").repeated(size / 2) + "[K]\r\nk=1\r\n";
    QTest::newRow("empty lines, LF") << QByteArray(size, '\n') + "[K]\nk=1\n";
    QTest::newRow("blank lines of spaces") << QByteArray("   \r\n").repeated(size / 5) + "[K]\r\nk=1\r\n";
    // This row has no line end after the last key, so it also covers adding a key to an
    // unterminated line.
    QTest::newRow("comments") << QByteArray(";x\n").repeated(size / 3) + "[K]\nk=1";
    // Many entries cost more than many bytes: a few megabytes of them.
    QByteArray keys = "[S]\r\n";
    // The loop runs until about 3.9 MB are reached, a quarter of the size used above.
    for (int i = 0; keys.size() < size / 4; ++i)
        keys += "key" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    QTest::newRow("one section, 250,000 keys") << keys + "[K]\r\nk=1\r\n";
    QByteArray sections;
    for (int i = 0; sections.size() < size / 4; ++i)
        sections += "[s" + QByteArray::number(i) + "]\r\nv=" + QByteArray::number(i) + "\r\n";
    QTest::newRow("250,000 sections") << sections + "[K]\r\nk=1\r\n";
}

void TestIniFile::largeFiles()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir->filePath(u"large.ini"_s);
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(IniReadInt(u"k"_s, u"K"_s, path, 0), 1);
    QCOMPARE(IniSnapshot(path).readInt(u"K"_s, u"k"_s, 0), 1);
    // A key written in place and a key added: every other byte stays as it was.
    QVERIFY(IniWriteInt(u"k"_s, u"k"_s, 2, path));
    QByteArray expected = bytes;
    // Section K is the last one, so the last match is the line that the write is meant to change.
    expected.replace(expected.lastIndexOf("k=1"), 3, "k=2");
    QCOMPARE(readBytes(path), expected);
    QVERIFY(IniWriteStr(u"added"_s, u"K"_s, u"x"_s, path));
    // Works out the line end the file uses, since the added key has to follow it: "\n" for the
    // rows without CR LF.
    const QByteArray eol = expected.contains("\r\n") ? "\r\n" : "\n";
    // An unterminated last line must be closed before the new key, or both would run together as
    // "k=2added=x".
    if (!expected.endsWith('\n'))
        expected += eol;
    expected += "added=x" + eol;
    QCOMPARE(readBytes(path), expected);
    QCOMPARE(IniReadStr(u"ADDED"_s, u"k"_s, path, QString()), u"x"_s);
    QCOMPARE(IniReadInt(u"k"_s, u"K"_s, path, 0), 2);
}

void TestIniFile::duplicateSections()
{
    // The first section of a name is the one read and written; keys of a later one are only kept.
    const QString path = m_dir->filePath(u"dup.ini"_s);
    // Section names ignore case, so [a] is a second [A]. Its z has no partner in the first
    // section, which makes it easy to see which of the two is used.
    const QByteArray before = "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n[a]\r\nx=9\r\nz=3\r\n";
    QVERIFY(writeBytes(path, before));
    QCOMPARE(IniReadStr(u"z"_s, u"A"_s, path, u"-"_s), u"-"_s);
    QCOMPARE(IniReadInt(u"x"_s, u"a"_s, path, 0), 1);
    // Although z exists in the later section, it is added to the first, because that is the one a
    // read will look in.
    QVERIFY(IniWriteStr(u"z"_s, u"a"_s, u"4"_s, path));
    QVERIFY(IniWriteStr(u"X"_s, u"A"_s, u"5"_s, path));
    QCOMPARE(readBytes(path), QByteArray("[A]\r\nx=5\r\nz=4\r\n\r\n[B]\r\ny=2\r\n[a]\r\nx=9\r\nz=3\r\n"));
    QCOMPARE(IniFile(path).keys(u"a"_s), (QStringList{u"x"_s, u"z"_s}));
    QVERIFY(IniFile(path).eraseKey(u"A"_s, u"z"_s));
    // Erasing again finds no z in the first section and must not go on to the later one, whose z=3
    // has to survive.
    QVERIFY(IniFile(path).eraseKey(u"A"_s, u"z"_s));
    QCOMPARE(readBytes(path), QByteArray("[A]\r\nx=5\r\n\r\n[B]\r\ny=2\r\n[a]\r\nx=9\r\nz=3\r\n"));
    QCOMPARE(IniReadStr(u"z"_s, u"A"_s, path, u"-"_s), u"-"_s);
}

void TestIniFile::changedBetweenReads()
{
    // Another program changes the file between two reads, keeping its size: the second read sees the change.
    const QString path = m_dir->filePath(u"changed.ini"_s);
    QVERIFY(writeBytes(path, "[S]\r\nk=1\r\n"));
    QCOMPARE(IniReadInt(u"k"_s, u"S"_s, path, 0), 1);
    // The size is the same and the time stamp may be too, so a cache that trusts those two alone
    // would still return 1.
    QVERIFY(writeBytes(path, "[S]\r\nk=7\r\n"));
    QCOMPARE(IniReadInt(u"k"_s, u"S"_s, path, 0), 7);
    QVERIFY(IniWriteInt(u"j"_s, u"S"_s, 3, path));
    // The file is replaced right after a write of our own. Contents remembered from that write
    // would still hold j=3, so the expected 0 shows that the file was read again.
    QVERIFY(writeBytes(path, "[T]\r\nk=8\r\n"));
    QCOMPARE(IniReadInt(u"j"_s, u"S"_s, path, 0), 0);
    QCOMPARE(IniReadInt(u"k"_s, u"T"_s, path, 0), 8);
}

void TestIniFile::snapshot()
{
    const QString path = copyOf("odd.ini");
    const IniSnapshot ini(path);
    QVERIFY(ini.isLoaded());
    // The snapshot must list names just as IniFile does, and both ignore the case of the section
    // asked for.
    QCOMPARE(ini.sections(), IniFile(path).sections());
    QCOMPARE(ini.keys(u"MAIN"_s), IniFile(path).keys(u"main"_s));
    QCOMPARE(ini.readInt(u"main"_s, u"count"_s, 0), 12);
    QCOMPARE(ini.readBool(u"main"_s, u"Nothing"_s, true), true);
    // A reading stays as it was taken when the file changes afterwards.
    QVERIFY(IniWriteInt(u"count"_s, u"Main"_s, 13, path));
    // Still 12, while a snapshot taken after the write gives 13. Code that needs fresh values has
    // to make a new one.
    QCOMPARE(ini.readInt(u"main"_s, u"count"_s, 0), 12);
    QCOMPARE(IniSnapshot(path).readInt(u"main"_s, u"count"_s, 0), 13);

    const IniSnapshot missing(m_dir->filePath(u"none.ini"_s));
    // A missing file is no error for the caller: isLoaded() tells it apart, and reads simply give
    // the default.
    QVERIFY(!missing.isLoaded());
    QCOMPARE(missing.readString(u"a"_s, u"b"_s, u"d"_s), u"d"_s);
    QVERIFY(missing.sections().isEmpty());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
