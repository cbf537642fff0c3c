// The account-set schema on real database files: the objects and names the program relies on, the initial
// content, the refusals whose texts the windows inspect, cascades, the views' derived columns and the
// detail procedures. Also the catalogue and template databases.

#include "testfixtures.h"

#include "common/fixeddecimal.h"
#include "gateway/accountsets.h"
#include "gateway/apphome.h"
#include "gateway/fb/attachment.h"
#include "gateway/fb/error.h"
#include "gateway/installsettings.h"
#include "gateway/managementpassword.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The error text a statement fails with, empty when it succeeds.
QString failureOf(const TestAccountSet &set, const QString &sql)
{
    // Only database errors are turned into text. Another kind of exception leaves the function and
    // fails the running test.
    try {
        set.execute(sql);
    } catch (const fb::Error &e) {
        return e.message();
    }
    return {};
}

// Row counts of every table, to show that a refused statement changed nothing.
QString snapshot(const TestAccountSet &set)
{
    // The result reads like "xtsz=0 bhgz=1 ygfl=0", in the fixed order of the list.
    // initialisationListEmptiesAFilledSet compares it with a literal text, so a table added or
    // moved here has to be changed there too.
    QStringList parts;
    for (const char16_t *t :
         {u"xtsz", u"bhgz", u"ygfl", u"spfl", u"wldwfl", u"ygzl", u"spzl", u"wldwzl", u"shdzb", u"shdcb"}) {
        const QString table = QString::fromUtf16(t);
        parts << table + u'=' + set.scalar(u"select count(*) from "_s + table).toString();
    }
    // Operators are counted separately, because an update can clear kdl without changing the
    // number of employees.
    parts << u"kdl="_s + set.scalar(u"select count(*) from ygzl where kdl = 1"_s).toString();
    return parts.join(u' ');
}

// Amounts are compared as text with four decimals, so 90 is expected as "90.0000". The column has
// to arrive as a FixedDecimal for that.
QString fixed(const QVariant &v)
{
    return v.value<FixedDecimal>().toString(4);
}

} // namespace

// Runs SQL against newly built databases and checks what the engine stores, refuses, cascades and
// derives, so the schema is judged by its effect and by the system tables. Most slots build their
// own TestAccountSet and stop when it is not valid; initialContent and
// catalogueAndTemplateDatabases create files in a temporary directory instead. Data-driven slots
// build a new database for every row, so no row sees what another one wrote. initTestCase runs
// before them and registers the decimal type in which amounts come back.
class TstSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void objectsExist_data();
    void objectsExist();
    void textColumnsAreUtf8CaseInsensitive();
    void namedConstraints_data();
    void namedConstraints();
    void initialContent();
    void noteDefaults();

    void refusals_data();
    void refusals();
    void missingBarCodesAndCarriersAreNull();
    void categoryDeleteCascades_data();
    void categoryDeleteCascades();
    void noteDeleteTakesItsLines();
    void renamesCarryIntoNotes();
    void initialisationListEmptiesAFilledSet();

    void headerViewDerivedColumns_data();
    void headerViewDerivedColumns();
    void lineViewColumns();
    void detailProcedures_data();
    void detailProcedures();
    void upgradeDefinitionFitsTheSchema();
    void createdAndUpgradedSetsHoldTheSameProcedure();

    void catalogueAndTemplateDatabases();
};

void TstSchema::initTestCase()
{
    // Once per run is enough, since a registered type stays known for the life of the process.
    FixedDecimal::registerMetaType();
}

// A row pairs a counting query with the one name bound to its question mark; the object exists
// when the count is 1. The names are in upper case because the engine stores unquoted identifiers
// that way.
void TstSchema::objectsExist_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("name");
    // rdb$relations lists tables and views alike. The second query asks for a stored view
    // definition as well, so a plain table with a view's name would not pass.
    const QString relation = u"select count(*) from rdb$relations where rdb$relation_name = ?"_s;
    const QString view =
        u"select count(*) from rdb$relations where rdb$view_blr is not null and rdb$relation_name = ?"_s;
    for (const char *t : {"XTSZ", "BHGZ", "YGFL", "SPFL", "WLDWFL", "YGZL", "SPZL", "WLDWZL", "SHDZB", "SHDCB"})
        QTest::newRow(t) << relation << QString::fromLatin1(t);
    for (const char *v : {"SHDZBST", "SHDMXST"})
        QTest::newRow(v) << view << QString::fromLatin1(v);
    // Type 1 marks a selectable procedure, one that returns rows. detailProcedures reads all three
    // with "select * from", which needs this kind.
    const QString selectable =
        u"select count(*) from rdb$procedures where rdb$procedure_type = 1 and rdb$procedure_name = ?"_s;
    for (const char *p : {"FUN_SPXQ", "FUN_WLDWXQ", "FUN_YGXXXQ"})
        QTest::newRow(p) << selectable << QString::fromLatin1(p);
    QTest::newRow("exception") << u"select count(*) from rdb$exceptions where rdb$exception_name = ?"_s
                               << u"CTRLMEMBERCANNOTDELETE"_s;
    // Collation numbers are only unique within a character set, so the join compares both ids.
    // With the collation id alone, one domain could match collations of several character sets.
    const QString domain = u"select count(*) from rdb$fields f join rdb$character_sets c on "
                           "c.rdb$character_set_id = f.rdb$character_set_id join rdb$collations o on "
                           "o.rdb$collation_id = f.rdb$collation_id and o.rdb$character_set_id = "
                           "f.rdb$character_set_id where c.rdb$character_set_name = 'UTF8' and "
                           "o.rdb$collation_name = 'UNICODE_CI' and f.rdb$field_name = ?"_s;
    for (const char *d : {"ID_HAO", "SANG_PIN_MIN_CEN", "SANG_PIN_XIN_HAO", "JI_LIANG_DAN_WEI"})
        QTest::newRow(d) << domain << QString::fromLatin1(d);
}

void TstSchema::objectsExist()
{
    QFETCH(QString, sql);
    QFETCH(QString, name);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // Declared after the set and therefore destroyed before it, so the attachment does not outlive
    // the fixture whose file it has open.
    fb::Attachment att;
    att.open(set.dataFile(), u"sysdba"_s, u"plumbcord"_s);
    QCOMPARE(att.query(sql, {name}).value(0, 0).toLongLong(), 1);
}

void TstSchema::textColumnsAreUtf8CaseInsensitive()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // Field types 14 and 37 are the engine's codes for CHAR and VARCHAR. A collation given at the
    // column overrides the one of its domain, hence the coalesce. The outer joins keep a column
    // whose character set or collation is not found: it comes back with null and fails the
    // comparison instead of dropping out of the result. System tables and views are left out.
    const DataPacket p = set.query(
        u"select trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name), trim(cs.rdb$character_set_name), "
        "trim(co.rdb$collation_name) from rdb$relation_fields rf "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "left join rdb$character_sets cs on cs.rdb$character_set_id = f.rdb$character_set_id "
        "left join rdb$collations co on co.rdb$character_set_id = f.rdb$character_set_id "
        " and co.rdb$collation_id = coalesce(rf.rdb$collation_id, f.rdb$collation_id) "
        "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null and f.rdb$field_type in (14, 37)"_s);
    // If the query matched nothing, the loop below would pass without checking a single column.
    // The minimum prevents that.
    QVERIFY(p.rowCount() > 60);
    for (int r = 0; r < p.rowCount(); ++r) {
        const QString column = p.value(r, 0).toString();
        // The column name is added to both sides only so that a failure shows which column is
        // wrong, for example "UTF8 SHDZB.WLDW".
        QCOMPARE(p.value(r, 1).toString() + u' ' + column, u"UTF8 "_s + column);
        QCOMPARE(p.value(r, 2).toString() + u' ' + column, u"UNICODE_CI "_s + column);
    }
}

// A row names a single-column constraint and what is known about it. namedConstraints skips the
// check for a cell that is empty, so only the filled cells are promises of the schema.
void TstSchema::namedConstraints_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("nameHas");
    QTest::addColumn<QString>("nameLacks");
    QTest::addColumn<QString>("deleteRule");
    QTest::addColumn<QString>("updateRule");
    QTest::newRow("bhgz.qz") << "BHGZ"
                             << "QZ"
                             << "UNIQUE"
                             << "UNQ1_BHGZ"
                             << ""
                             << ""
                             << "";
    QTest::newRow("spzl.txm") << "SPZL"
                              << "TXM"
                              << "UNIQUE"
                              << "UNQ_SPZL_TXM"
                              << ""
                              << ""
                              << "";
    // The engine puts the constraint's name into its error text. This name must contain YGZL and
    // not WLDW, so that a text search can tell an unknown handler from an unknown partner; the
    // refusals test relies on that. RESTRICT keeps an employee whom a note names, CASCADE carries
    // a rename into the note.
    QTest::newRow("shdzb.jsr") << "SHDZB"
                               << "JSR"
                               << "FOREIGN KEY"
                               << "YGZL"
                               << "WLDW"
                               << "RESTRICT"
                               << "CASCADE";
    QTest::newRow("shdzb.wldw") << "SHDZB"
                                << "WLDW"
                                << "FOREIGN KEY"
                                << "WLDW"
                                << "YGZL"
                                << "RESTRICT"
                                << "CASCADE";
    // The carrier is also a partner, so its constraint name has the same part as the customer's.
    // The name fragment alone does not tell these two apart.
    QTest::newRow("shdzb.cydw") << "SHDZB"
                                << "CYDW"
                                << "FOREIGN KEY"
                                << "WLDW"
                                << "YGZL"
                                << "RESTRICT"
                                << "CASCADE";
    QTest::newRow("shdzb.djbh") << "SHDZB"
                                << "DJBH"
                                << "UNIQUE"
                                << ""
                                << ""
                                << ""
                                << "";
    // Deleting a note has to take its lines along.
    QTest::newRow("shdcb.lsh") << "SHDCB"
                               << "LSH"
                               << "FOREIGN KEY"
                               << ""
                               << ""
                               << "CASCADE"
                               << "";
    // flbh holds the parent category, so deleting a category takes the ones below it, level by
    // level.
    for (const char *t : {"YGFL", "SPFL", "WLDWFL"})
        QTest::newRow(t) << t << "FLBH"
                         << "FOREIGN KEY"
                         << ""
                         << ""
                         << "CASCADE"
                         << "";
    // lbbh files a record under a category. Together with the rows above, deleting a category
    // removes the records of its whole branch.
    for (const char *t : {"YGZL", "SPZL", "WLDWZL"})
        QTest::newRow(t) << t << "LBBH"
                         << "FOREIGN KEY"
                         << ""
                         << ""
                         << "CASCADE"
                         << "";
    QTest::newRow("ygzl.ygxm") << "YGZL"
                               << "YGXM"
                               << "UNIQUE"
                               << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("wldwzl.dwmc") << "WLDWZL"
                                 << "DWMC"
                                 << "UNIQUE"
                                 << ""
                                 << ""
                                 << ""
                                 << "";
}

void TstSchema::namedConstraints()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(QString, nameHas);
    QFETCH(QString, nameLacks);
    QFETCH(QString, deleteRule);
    QFETCH(QString, updateRule);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    fb::Attachment att;
    att.open(set.dataFile(), u"sysdba"_s, u"plumbcord"_s);
    // Only foreign keys have a row in rdb$ref_constraints, so that join is an outer one and a
    // missing rule becomes an empty text. The final count keeps to constraints over exactly one
    // column: a key over several columns that merely includes this one does not count. trim
    // removes the padding of the system tables' fixed-width names.
    const DataPacket p =
        att.query(u"select trim(c.rdb$constraint_name), trim(coalesce(r.rdb$delete_rule, '')), "
                  "trim(coalesce(r.rdb$update_rule, '')) from rdb$relation_constraints c "
                  "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                  "left join rdb$ref_constraints r on r.rdb$constraint_name = c.rdb$constraint_name "
                  "where c.rdb$relation_name = ? and c.rdb$constraint_type = ? and s.rdb$field_name = ? "
                  "and (select count(*) from rdb$index_segments x where x.rdb$index_name = c.rdb$index_name) = 1"_s,
                  {table, type, column});
    // Exactly one match: no row would mean the constraint is missing, two that the column has it
    // twice.
    QCOMPARE(p.rowCount(), 1);
    const QString name = p.value(0, 0).toString();
    if (!nameHas.isEmpty())
        QVERIFY2(name.contains(nameHas), qPrintable(name));
    if (!nameLacks.isEmpty())
        QVERIFY2(!name.contains(nameLacks), qPrintable(name));
    if (!deleteRule.isEmpty())
        QCOMPARE(p.value(0, 1).toString(), deleteRule);
    if (!updateRule.isEmpty())
        QCOMPARE(p.value(0, 2).toString(), updateRule);
}

void TstSchema::initialContent()
{
    // Built the way a new account set is: the template's data.mdb and the initialisation list.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"data.mdb"_s);
    QString error;
    QVERIFY2(createDatabaseFromScript(file, u"data.sql"_s, InstallSettings(), &error), qPrintable(error));
    fb::Attachment att;
    att.open(file, u"sysdba"_s, u"plumbcord"_s);
    // The list runs on top of the script, one statement at a time and in its own order. The checks
    // below see the result of both.
    for (const QString &sql : ZangTaoChuShiHuaSql())
        att.execute(sql);

    // The rule is searched in lower case and found although it is stored as SHDZBST, because the
    // column compares without regard to case. The value comes back as it was stored.
    const DataPacket rule = att.query(u"select stm, qz, bhw from bhgz where stm = 'shdzbst'"_s);
    QCOMPARE(rule.rowCount(), 1);
    QCOMPARE(rule.value(0, 0).toString(), u"SHDZBST"_s);
    QCOMPARE(rule.value(0, 1).toString(), u"No-"_s);
    QCOMPARE(rule.value(0, 2).toString(), u"4204"_s);
    // The total is checked as well, so no second rule may hide behind the condition of the query
    // above.
    QCOMPARE(att.query(u"select count(*) from bhgz"_s).value(0, 0).toLongLong(), 1);

    const DataPacket op = att.query(u"select id, ygxm, kdl, qx, mm from ygzl"_s);
    QCOMPARE(op.rowCount(), 1);
    QCOMPARE(op.value(0, 0).toString(), u"1"_s);
    QCOMPARE(op.value(0, 1).toString(), u"默认员工"_s);
    QCOMPARE(op.value(0, 2).toLongLong(), 1);
    // 300 characters are far more than the 44 permission positions in use, so the first operator
    // holds every one of them.
    QCOMPARE(op.value(0, 3).toString(), QString(300, u'1'));
    QVERIFY(op.value(0, 4).toString().isEmpty());

    // Together with the single rows in bhgz and ygzl this covers all ten tables.
    for (const char16_t *t : {u"xtsz", u"ygfl", u"spfl", u"wldwfl", u"spzl", u"wldwzl", u"shdzb", u"shdcb"})
        QCOMPARE(att.query(u"select count(*) from "_s + QString::fromUtf16(t)).value(0, 0).toLongLong(), 0);
}

void TstSchema::noteDefaults()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // lrsj is filled in by the database, so it comes from another clock reading than the test's
    // own. Two seconds of slack on both sides absorb differences in rounding.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    // The note insert of the entry window names neither ysh nor the audit columns.
    set.execute(u"insert into shdzb(lsh, djbh, jsr, ywrq) values ('1', 'No-1', '默认员工', '2024-3-5')"_s);
    const DataPacket p = set.query(u"select ysh, yx, lrsj, shr, shsj, yf, djje, yhje, yjje from shdzb"_s);
    // The insert did not name these two columns, so 0 and 1 are the values the database supplies.
    QCOMPARE(p.value(0, 0).toLongLong(), 0);
    QCOMPARE(p.value(0, 1).toLongLong(), 1);
    const QDateTime lrsj = p.value(0, 2).toDateTime();
    QVERIFY2(lrsj >= before && lrsj <= QDateTime::currentDateTime().addSecs(2), qPrintable(lrsj.toString()));
    QVERIFY(p.value(0, 3).isNull());
    QVERIFY(p.value(0, 4).isNull());
    // Fields 5 to 8 are yf, djje, yhje and yjje. They must start at zero and not at null, since in
    // SQL a sum or difference with a null in it is null.
    for (int f = 5; f < 9; ++f)
        QCOMPARE(fixed(p.value(0, f)), u"0.0000"_s);
}

// A row has statements that prepare the data and must succeed, one statement that must fail, and
// the parts of the error text that must or must not appear.
void TstSchema::refusals_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("errorHas");
    QTest::addColumn<QStringList>("errorLacks");

    // These two inserts are shared by several rows. The employee has kdl = 0 and so is no
    // operator, which matters wherever a category is deleted.
    const QString partner = u"insert into wldwzl(id, dwmc) values ('w1', '客户甲')"_s;
    const QString employee = u"insert into ygzl(id, ygxm, kdl) values ('e2', '张三', 0)"_s;

    // No preparation is needed, because a new set already holds a numbering rule with the prefix
    // 'No-'.
    QTest::newRow("same prefix twice") << QStringList{}
                                       << u"insert into bhgz(stm, qz, bhw) values ('OTHERST', 'No-', '4204')"_s
                                       << QStringList{u"UNQ1_BHGZ"_s} << QStringList{};
    // 'NO-' collides with the existing 'No-', so the unique constraint compares without regard to
    // case too.
    QTest::newRow("prefix differing in case")
        << QStringList{} << u"insert into bhgz(stm, qz, bhw) values ('OTHERST', 'NO-', '4204')"_s
        << QStringList{u"UNQ1_BHGZ"_s} << QStringList{};
    // The prefix 'X-' is new here, so only the rule name can cause the refusal: 'shdzbst' equals
    // the stored SHDZBST.
    QTest::newRow("rule name differing in case")
        << QStringList{} << u"insert into bhgz(stm, qz, bhw) values ('shdzbst', 'X-', '4204')"_s
        << QStringList{u"PRIMARY or UNIQUE KEY"_s} << QStringList{};
    // Both the constraint's name and the general phrase must be in the text, so code may look for
    // either. The name is written in another case here because the comparison ignores case.
    QTest::newRow("same bar code twice")
        << QStringList{u"insert into spzl(id, spmc, txm) values ('g1', '螺丝', '6901')"_s}
        << u"insert into spzl(id, spmc, txm) values ('g2', '螺母', '6901')"_s
        << QStringList{u"UNQ_SPZL_txm"_s, u"PRIMARY or UNIQUE KEY"_s} << QStringList{};
    // The customer is inserted first, so the handler is the only unknown name. The text must then
    // point to ygzl and must not mention wldw.
    QTest::newRow("unknown handler")
        << QStringList{partner} << u"insert into shdzb(lsh, djbh, wldw, jsr) values ('1', 'No-1', '客户甲', '无此人')"_s
        << QStringList{u"FOREIGN KEY"_s, u"ygzl"_s} << QStringList{u"wldw"_s};
    // The reverse case: the handler is the default employee, who exists, and only the customer is
    // unknown.
    QTest::newRow("unknown customer")
        << QStringList{} << u"insert into shdzb(lsh, djbh, wldw, jsr) values ('1', 'No-1', '无此单位', '默认员工')"_s
        << QStringList{u"FOREIGN KEY"_s, u"wldw"_s} << QStringList{u"ygzl"_s};
    // Customer and handler exist and only cydw is unknown. The text has the same form as for an
    // unknown customer.
    QTest::newRow("unknown carrier")
        << QStringList{partner}
        << u"insert into shdzb(lsh, djbh, wldw, jsr, cydw) values ('1', 'No-1', '客户甲', '默认员工', '无此承运')"_s
        << QStringList{u"FOREIGN KEY"_s, u"wldw"_s} << QStringList{u"ygzl"_s};
    // The serial numbers differ, so the refusal comes from the document number alone: 'no-1'
    // equals 'No-1'.
    QTest::newRow("same document number")
        << QStringList{u"insert into shdzb(lsh, djbh, jsr) values ('1', 'No-1', '默认员工')"_s}
        << u"insert into shdzb(lsh, djbh, jsr) values ('2', 'no-1', '默认员工')"_s
        << QStringList{u"PRIMARY or UNIQUE KEY"_s} << QStringList{};
    // Employee '1' is the default operator with kdl = 1. The database itself refuses to delete
    // him, with an exception of its own.
    QTest::newRow("operator deleted") << QStringList{} << u"delete from ygzl where id = '1'"_s
                                      << QStringList{u"CtrlMemberCanNotDelete"_s} << QStringList{};
    // The delete names the category only, but its cascade reaches the operator filed there. His
    // refusal stops the whole statement, so the category stays too.
    QTest::newRow("operator's category deleted")
        << QStringList{u"insert into ygfl(lbbh, lbmc, cc) values ('a', '办公室', 1)"_s,
                       u"update ygzl set lbbh = 'a' where id = '1'"_s}
        << u"delete from ygfl where lbbh = 'a'"_s << QStringList{u"CtrlMemberCanNotDelete"_s} << QStringList{};
    // The operator sits one level further down, in 'b' below 'a', while the ordinary employee e2
    // sits in 'a' itself. The snapshot afterwards must still count e2, which shows that whatever
    // the cascade had already removed was put back.
    QTest::newRow("operator's parent category deleted")
        << QStringList{u"insert into ygfl(lbbh, lbmc, cc) values ('a', '总部', 1)"_s,
                       u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('b', '办公室', 'a', 2)"_s, employee,
                       u"update ygzl set lbbh = 'a' where id = 'e2'"_s, u"update ygzl set lbbh = 'b' where id = '1'"_s}
        << u"delete from ygfl where lbbh = 'a'"_s << QStringList{u"CtrlMemberCanNotDelete"_s} << QStringList{};
    // The employee is no operator, so the exception above does not apply. The note that names him
    // stops the cascade through its foreign key instead.
    QTest::newRow("handler's category deleted")
        << QStringList{u"insert into ygfl(lbbh, lbmc, cc) values ('a', '销售', 1)"_s, employee,
                       u"update ygzl set lbbh = 'a' where id = 'e2'"_s,
                       u"insert into shdzb(lsh, djbh, jsr) values ('1', 'No-1', '张三')"_s}
        << u"delete from ygfl where lbbh = 'a'"_s << QStringList{u"FOREIGN KEY"_s} << QStringList{};
    QTest::newRow("customer named by a note deleted")
        << QStringList{partner, u"insert into shdzb(lsh, djbh, wldw, jsr) values ('1', 'No-1', '客户甲', '默认员工')"_s}
        << u"delete from wldwzl where id = 'w1'"_s << QStringList{u"FOREIGN"_s} << QStringList{};
    // 'b' and 'c' have different keys but the same name below the same parent 'a'.
    QTest::newRow("same category name under one parent")
        << QStringList{u"insert into spfl(lbbh, lbmc, cc) values ('a', '五金', 1)"_s,
                       u"insert into spfl(lbbh, lbmc, flbh, cc) values ('b', '螺丝', 'a', 2)"_s}
        << u"insert into spfl(lbbh, lbmc, flbh, cc) values ('c', '螺丝', 'a', 2)"_s << QStringList{u"UNIQUE KEY"_s}
        << QStringList{};
    // The rule holds without a parent as well, and 'Retail' and 'RETAIL' count as one name.
    QTest::newRow("same top-level category name")
        << QStringList{u"insert into wldwfl(lbbh, lbmc, cc) values ('a', 'Retail', 1)"_s}
        << u"insert into wldwfl(lbbh, lbmc, cc) values ('b', 'RETAIL', 1)"_s << QStringList{u"UNIQUE KEY"_s}
        << QStringList{};
    // The same rule for a rename: a check made only on insert would let this update through.
    QTest::newRow("top-level category renamed onto another")
        << QStringList{u"insert into ygfl(lbbh, lbmc, cc) values ('a', '甲', 1)"_s,
                       u"insert into ygfl(lbbh, lbmc, cc) values ('b', '乙', 1)"_s}
        << u"update ygfl set lbmc = '甲' where lbbh = 'b'"_s << QStringList{u"UNIQUE KEY"_s} << QStringList{};
    QTest::newRow("same employee name") << QStringList{} << u"insert into ygzl(id, ygxm) values ('e9', '默认员工')"_s
                                        << QStringList{u"PRIMARY or UNIQUE KEY"_s} << QStringList{};
    // The name has eleven characters; detailProcedures stores one of ten without trouble. The
    // limit counts characters and not bytes, since ten of these take 30 bytes in UTF-8.
    QTest::newRow("category name too long")
        << QStringList{} << u"insert into spfl(lbbh, lbmc, cc) values ('a', '一二三四五六七八九十一', 1)"_s
        << QStringList{u"truncation"_s} << QStringList{};
}

void TstSchema::refusals()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, statement);
    QFETCH(QStringList, errorHas);
    QFETCH(QStringList, errorLacks);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // The preparation does not go through failureOf, so an error in it throws and cannot be
    // mistaken for the expected refusal.
    set.execute(setup);
    // Taken after the preparation, so that it differs from the later snapshot only by what the
    // refused statement did.
    const QString before = snapshot(set);
    const QString error = failureOf(set, statement);
    // An empty text means that the statement succeeded, which is the failure in this test.
    QVERIFY2(!error.isEmpty(), "the statement was accepted");
    // The windows compare lower-cased texts; the same comparison here.
    for (const QString &w : errorHas)
        QVERIFY2(error.contains(w, Qt::CaseInsensitive), qPrintable(w + u" not in: "_s + error));
    for (const QString &w : errorLacks)
        QVERIFY2(!error.contains(w, Qt::CaseInsensitive), qPrintable(w + u" in: "_s + error));
    QCOMPARE(snapshot(set), before);
}

void TstSchema::missingBarCodesAndCarriersAreNull()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // Goods without bar code in any number, however the writer spells "none".
    set.execute({u"insert into spzl(id, spmc, txm) values ('g1', 'a', null)"_s,
                 u"insert into spzl(id, spmc, txm) values ('g2', 'b', null)"_s,
                 u"insert into spzl(id, spmc, txm) values ('g3', 'c', '')"_s,
                 u"insert into spzl(id, spmc, txm) values ('g4', 'd', '')"_s,
                 u"insert into spzl(id, spmc, txm) values ('g5', 'e', '  ')"_s,
                 u"insert into spzl(id, spmc) values ('g6', 'f')"_s,
                 u"insert into spzl(id, spmc, txm) values ('g7', 'g', '6901')"_s,
                 u"update spzl set txm = '' where id = 'g7'"_s});
    // g1 to g6 are inserted without a code in four spellings, and g7 loses the code it had: seven
    // nulls. This is more than tidiness, because txm is unique: nulls do not collide with each
    // other, while a second empty text would be refused as a duplicate.
    QCOMPARE(set.scalar(u"select count(*) from spzl where txm is null"_s).toLongLong(), 7);
    // A note without logistics writes its carrier box empty.
    set.execute(u"insert into shdzb(lsh, djbh, jsr, cydw) values ('1', 'No-1', '默认员工', '')"_s);
    // cydw is a foreign key to the partners. A null is not looked up there, but an empty text kept
    // as it is would need a partner with an empty name.
    QVERIFY(set.scalar(u"select cydw from shdzb"_s).isNull());
}

void TstSchema::categoryDeleteCascades_data()
{
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("records");
    // The category placeholder has no quotes around it, so the caller can pass either a quoted key
    // or the word null.
    QTest::addColumn<QString>("insertRecord"); // %1 id, %2 category
    QTest::newRow("goods") << "spfl"
                           << "spzl"
                           << "insert into spzl(id, spmc, lbbh) values ('%1', '%1', %2)";
    QTest::newRow("partners") << "wldwfl"
                              << "wldwzl"
                              << "insert into wldwzl(id, dwmc, lbbh) values ('%1', '%1', %2)";
    // kdl is 0 because an operator among the records would make the database refuse the delete.
    QTest::newRow("employees") << "ygfl"
                               << "ygzl"
                               << "insert into ygzl(id, ygxm, kdl, lbbh) values ('%1', '%1', 0, %2)";
}

void TstSchema::categoryDeleteCascades()
{
    QFETCH(QString, categories);
    QFETCH(QString, records);
    QFETCH(QString, insertRecord);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    const QString cat = u"insert into "_s + categories + u"(lbbh, lbmc, flbh, cc) values ('%1', '%1', %2, %3)"_s;
    // The first arg() call fills %1 and %2 together, and the second puts the number into the %3
    // that is left. The result is a branch a, b, c of three levels and a separate category d, with
    // records in a, c and d and one without a category.
    set.execute({cat.arg(u"a"_s, u"null"_s).arg(1), cat.arg(u"b"_s, u"'a'"_s).arg(2), cat.arg(u"c"_s, u"'b'"_s).arg(3),
                 cat.arg(u"d"_s, u"null"_s).arg(1), insertRecord.arg(u"ra"_s, u"'a'"_s),
                 insertRecord.arg(u"rc"_s, u"'c'"_s), insertRecord.arg(u"rd"_s, u"'d'"_s),
                 insertRecord.arg(u"rn"_s, u"null"_s)});
    // Only 'a' is named. The cascade must go on through b to c and take the records ra and rc with
    // it.
    set.execute(u"delete from "_s + categories + u" where lbbh = 'a'"_s);
    QCOMPARE(set.scalar(u"select list(lbbh) from "_s + categories).toString(), u"d"_s);
    // The employee table also holds the default employee with id '1'. The condition on 'r' leaves
    // him out, so that the same check fits all three tables.
    const DataPacket left = set.query(u"select id from "_s + records + u" where id starting with 'r' order by id"_s);
    QCOMPARE(left.rowCount(), 2);
    QCOMPARE(left.value(0, 0).toString(), u"rd"_s);
    QCOMPARE(left.value(1, 0).toString(), u"rn"_s);
}

void TstSchema::noteDeleteTakesItsLines()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    set.addNote(u"20240305101010001"_s, u"No-1"_s, 3);
    set.addNote(u"20240305101010002"_s, u"No-2"_s, 2);
    set.execute(u"delete from shdzb where lsh = '20240305101010001'"_s);
    // The notes had three and two lines. Two lines are left, and the next check shows that both
    // belong to one note.
    QCOMPARE(set.scalar(u"select count(*) from shdcb"_s).toLongLong(), 2);
    QCOMPARE(set.scalar(u"select count(distinct lsh) from shdcb"_s).toString(), u"1"_s);
}

void TstSchema::renamesCarryIntoNotes()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.execute({u"insert into wldwzl(id, dwmc) values ('w1', '客户甲')"_s,
                 u"insert into wldwzl(id, dwmc) values ('w2', '快运')"_s,
                 u"insert into ygzl(id, ygxm) values ('e2', '张三')"_s,
                 u"insert into shdzb(lsh, djbh, wldw, jsr, cydw) values ('1', 'No-1', '客户甲', '张三', '快运')"_s,
                 u"update wldwzl set dwmc = '客户甲公司' where id = 'w1'"_s,
                 u"update wldwzl set dwmc = '快运公司' where id = 'w2'"_s,
                 u"update ygzl set ygxm = '张三丰' where id = 'e2'"_s});
    // A note stores names, not ids, and those names are its foreign keys. The renames must reach
    // the note through the keys' update rule; the view then finds the ids through the new names,
    // still w1 and e2.
    const DataPacket p = set.query(u"select wldw, cydw, jsr, WLDWID, JSRID from shdzbst"_s);
    QCOMPARE(p.value(0, 0).toString(), u"客户甲公司"_s);
    QCOMPARE(p.value(0, 1).toString(), u"快运公司"_s);
    QCOMPARE(p.value(0, 2).toString(), u"张三丰"_s);
    QCOMPARE(p.value(0, 3).toString(), u"w1"_s);
    QCOMPARE(p.value(0, 4).toString(), u"e2"_s);
}

void TstSchema::initialisationListEmptiesAFilledSet()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    set.addNote(u"20240305101010001"_s, u"No-1"_s, 2, 1);
    // Adds what a plain delete would stumble over: a second operator inside a category. One row
    // each in the remaining tables means that zero in the result is not just what was there
    // before.
    set.execute({u"insert into ygfl(lbbh, lbmc, cc) values ('a', '办公室', 1)"_s,
                 u"insert into ygzl(id, ygxm, kdl, lbbh) values ('e7', '操作员二', 1, 'a')"_s,
                 u"insert into spfl(lbbh, lbmc, cc) values ('s', '五金', 1)"_s,
                 u"insert into wldwfl(lbbh, lbmc, cc) values ('w', '零售', 1)"_s,
                 u"insert into xtsz(djxsw, gsm) values (3, 'x')"_s,
                 u"insert into bhgz(stm, qz, bhw) values ('OTHER', 'X-', '4204')"_s});
    // Operators and master data that notes name are both in the way of a plain delete; the list copes.
    set.execute(ZangTaoChuShiHuaSql());
    // The one rule and the one employee left are the initial ones, and kdl=1 says that this
    // employee is an operator. The set had been initialised before, so the list must replace the
    // old content and not add to it.
    QCOMPARE(snapshot(set), u"xtsz=0 bhgz=1 ygfl=0 spfl=0 wldwfl=0 ygzl=1 spzl=0 wldwzl=0 shdzb=0 shdcb=0 kdl=1"_s);
}

// The rows fix the arithmetic of the view: bdys = djje - yhje, yjye = bdys - yjje, and yjq is 1 as
// soon as yjye is zero or less. For the part-paid note this gives 100 - 10 = 90, then 90 - 50 =
// 40, so yjq is 0.
void TstSchema::headerViewDerivedColumns_data()
{
    QTest::addColumn<QString>("djje");
    QTest::addColumn<QString>("yhje");
    QTest::addColumn<QString>("yjje");
    QTest::addColumn<QString>("bdys");
    QTest::addColumn<QString>("yjye");
    QTest::addColumn<int>("yjq");
    QTest::newRow("paid in full") << "100"
                                  << "10"
                                  << "90"
                                  << "90.0000"
                                  << "0.0000" << 1;
    QTest::newRow("part paid") << "100"
                               << "10"
                               << "50"
                               << "90.0000"
                               << "40.0000" << 0;
    // 100 - 0 - 120 = -20. The negative rest is shown as it is, and the note counts as settled.
    QTest::newRow("overpaid") << "100"
                              << "0"
                              << "120"
                              << "100.0000"
                              << "-20.0000" << 1;
    QTest::newRow("nothing paid") << "250.5"
                                  << "0.5"
                                  << "0"
                                  << "250.0000"
                                  << "250.0000" << 0;
    // A note without amounts owes nothing and so counts as settled, although nothing was ever
    // paid.
    QTest::newRow("empty note") << "0"
                                << "0"
                                << "0"
                                << "0.0000"
                                << "0.0000" << 1;
    // 12.3456 - 0.0001 = 12.3455, and less 12.3454 that leaves 0.0001. The smallest amount four
    // decimals can hold keeps the note open, so the view must not round before it compares.
    QTest::newRow("one ten-thousandth short") << "12.3456"
                                              << "0.0001"
                                              << "12.3454"
                                              << "12.3455"
                                              << "0.0001" << 0;
}

void TstSchema::headerViewDerivedColumns()
{
    QFETCH(QString, djje);
    QFETCH(QString, yhje);
    QFETCH(QString, yjje);
    QFETCH(QString, bdys);
    QFETCH(QString, yjye);
    QFETCH(int, yjq);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // Customer and handler are both filed under a category, because the view also returns the
    // category of each. The amounts replace %1 to %3 without quotes, as SQL numbers.
    set.execute(
        {u"insert into wldwfl(lbbh, lbmc, cc) values ('wf', '零售', 1)"_s,
         u"insert into wldwzl(id, dwmc, lbbh) values ('w1', '客户甲', 'wf')"_s,
         u"insert into ygfl(lbbh, lbmc, cc) values ('yf', '销售', 1)"_s,
         u"insert into ygzl(id, ygxm, lbbh) values ('e2', '张三', 'yf')"_s,
         u"insert into shdzb(lsh, djbh, wldw, jsr, djje, yhje, yjje) values ('1', 'No-1', '客户甲', '张三', %1, %2, %3)"_s
             .arg(djje, yhje, yjje)});
    const DataPacket p = set.query(u"select bdys, yjye, yjq, WLDWID, wldwlbbh, JSRID, jsrlbbh from shdzbst"_s);
    QCOMPARE(p.rowCount(), 1);
    QCOMPARE(fixed(p.value(0, 0)), bdys);
    QCOMPARE(fixed(p.value(0, 1)), yjye);
    QCOMPARE(p.value(0, 2).toInt(), yjq);
    QCOMPARE(p.value(0, 3).toString(), u"w1"_s);
    QCOMPARE(p.value(0, 4).toString(), u"wf"_s);
    QCOMPARE(p.value(0, 5).toString(), u"e2"_s);
    QCOMPARE(p.value(0, 6).toString(), u"yf"_s);
    // Every column of the table is in the view as well.
    const DataPacket table = set.query(u"select * from shdzb"_s);
    const DataPacket view = set.query(u"select * from shdzbst"_s);
    // fieldIndex() is negative for an unknown name. A column added to shdzb but not to the view
    // makes this fail and names the column.
    for (const FieldDef &f : table.fields())
        QVERIFY2(view.fieldIndex(f.name) >= 0, qPrintable(f.name));
}

void TstSchema::lineViewColumns()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // The three lines differ in how they match the goods: the first writes 'm6' for 'M6', the
    // second has no xhgg while g2 has an empty one, and the third names goods that do not exist.
    set.execute(
        {u"insert into spfl(lbbh, lbmc, cc) values ('s1', '五金', 1)"_s,
         u"insert into spzl(id, spmc, xhgg, lbbh) values ('g1', '螺丝', 'M6', 's1')"_s,
         u"insert into spzl(id, spmc, xhgg, lbbh) values ('g2', '螺丝', '', 's1')"_s,
         u"insert into shdzb(lsh, djbh, jsr, ywrq, djje, yjje) values ('1', 'No-1', '默认员工', '2024-3-5', 30, 30)"_s,
         u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je, bz) values ('1', 1, '螺丝', 'm6', '盒', 2, 5, 10, '注')"_s,
         u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('1', 2, '螺丝', null, '盒', 2, 5, 10)"_s,
         u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('1', 3, '垫片', 'M6', '个', 1, 10, 10)"_s});
    const DataPacket p = set.query(u"select * from shdmxst order by xh"_s);
    QStringList names;
    for (const FieldDef &f : p.fields())
        names << f.name.toLower();
    // The whole list is compared, order included, so a column added to, removed from or moved
    // within the view fails here. The names were lower-cased first, which leaves their case out of
    // the comparison.
    QCOMPARE(names, (QStringList{u"lsh"_s, u"djbh"_s, u"ddh"_s, u"wldw"_s,     u"jsr"_s,     u"ywrq"_s,  u"ysh"_s,
                                 u"yx"_s,  u"yjq"_s,  u"xh"_s,  u"spmc"_s,     u"xhgg"_s,    u"dw"_s,    u"dj"_s,
                                 u"sl"_s,  u"je"_s,   u"bz"_s,  u"wldwlbbh"_s, u"jsrlbbh"_s, u"splbbh"_s}));
    QCOMPARE(p.rowCount(), 3);
    QCOMPARE(p.value(0, u"bz").toString(), u"注"_s);
    QCOMPARE(p.value(0, u"djbh").toString(), u"No-1"_s);
    // The note has djje 30, yjje 30 and the default 0 for yhje. The rest is 0, so its lines are
    // marked as settled.
    QCOMPARE(p.value(0, u"yjq").toInt(), 1);
    QCOMPARE(p.value(0, u"SPLBBH").toString(), u"s1"_s);
    // The second line has a null xhgg and still finds g2. A plain equals sign in the view would
    // not do, since in SQL a comparison with null is not true.
    QCOMPARE(p.value(1, u"SPLBBH").toString(), u"s1"_s);
    // Goods that are not in the table give a null category, but the line itself must stay in the
    // view; the row count of 3 above depends on that.
    QVERIFY(p.value(2, u"SPLBBH").isNull());
}

// The record has the id 'r1' in all three rows, so detailProcedures can build one form of call.
// Nearly every column gets a value, and the category is passed in with its quotes.
void TstSchema::detailProcedures_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("insertRecord"); // %1 category
    QTest::addColumn<QString>("nameColumn");
    QTest::addColumn<QString>("name");
    QTest::newRow("goods") << "fun_spxq"
                           << "spfl"
                           << "insert into spzl(id, spmc, xhgg, txm, dw, dj, bz, lbbh, jm) values "
                              "('r1', '螺丝', 'M6', '6901', '盒', 3.5, '备', %1, 'ls')"
                           << "spmc"
                           << "螺丝";
    QTest::newRow("partners")
        << "fun_wldwxq"
        << "wldwfl"
        << "insert into wldwzl(id, dwmc, khh, zh, sh, lxr, lxdh, cz, lxdz, dzyx, bz, lbbh, jm) "
           "values ('r1', '客户甲', '银行', '1', '2', '李', '3', '4', '路', 'a@b', '备', %1, 'khj')"
        << "dwmc"
        << "客户甲";
    QTest::newRow("employees") << "fun_ygxxxq"
                               << "ygfl"
                               << "insert into ygzl(id, ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm) values "
                                  "('r1', '张三', '男', '1990-1-2', '2010-1-7', '1', '2', 'a@b', '备', %1, 'zs')"
                               << "ygxm"
                               << "张三";
}

void TstSchema::detailProcedures()
{
    QFETCH(QString, procedure);
    QFETCH(QString, categories);
    QFETCH(QString, insertRecord);
    QFETCH(QString, nameColumn);
    QFETCH(QString, name);
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    const QString cat = u"insert into "_s + categories + u"(lbbh, lbmc, flbh, cc) values ('%1', '%2', %3, %4)"_s;
    // Builds a branch of three levels, c1, c2 and c3, and files the record under the lowest. The
    // name of c3 has ten characters, the most a category name may have, so the path is tried with
    // a full-length part.
    set.execute({cat.arg(u"c1"_s, u"华东"_s, u"null"_s).arg(1), cat.arg(u"c2"_s, u"上海"_s, u"'c1'"_s).arg(2),
                 cat.arg(u"c3"_s, u"一二三四五六七八九十"_s, u"'c2'"_s).arg(3), insertRecord.arg(u"'c3'"_s)});
    // The second argument is the caption of the root. The procedure puts it in front of the path,
    // so the caller decides what the top level is called.
    const QString call = u"select * from "_s + procedure + u"('r1', '(所有)')"_s;
    DataPacket p = set.query(call);
    QCOMPARE(p.rowCount(), 1);
    QCOMPARE(p.value(0, u"id").toString(), u"r1"_s);
    QCOMPARE(p.value(0, nameColumn).toString(), name);
    QCOMPARE(p.value(0, u"lbbh").toString(), u"c3"_s);
    // The path runs from the root down to the record's own category, with a backslash after every
    // part, the last one included. The doubled signs are C++ escapes for one backslash.
    QCOMPARE(p.value(0, u"lbpath").toString(), u"(所有)\\华东\\上海\\一二三四五六七八九十\\"_s);
    QCOMPARE(p.value(0, u"bz").toString(), u"备"_s);
    QVERIFY(p.value(0, u"jm").toString().size() >= 2);

    // A record filed under a top-level category, and one filed nowhere (created on the fly).
    set.execute(u"update "_s + categories.chopped(2) + u"zl set lbbh = 'c1'"_s);
    QCOMPARE(set.query(call).value(0, u"lbpath").toString(), u"(所有)\\华东\\"_s);
    set.execute(u"update "_s + categories.chopped(2) + u"zl set lbbh = null"_s);
    p = set.query(call);
    // A record without a category must still give its row, with the root alone as its path. A
    // procedure that joined the category strictly would return nothing here.
    QCOMPARE(p.rowCount(), 1);
    QCOMPARE(p.value(0, u"lbpath").toString(), u"(所有)\\"_s);
}

void TstSchema::upgradeDefinitionFitsTheSchema()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // The start-up check: a current account set shows txm among the goods' fields and is left alone.
    const DataPacket empty = set.query(u"select * from spzl where 3 < 2"_s);
    QVERIFY(empty.fieldIndex(u"txm") >= 0);
    // Should it run anyway, the procedure text it installs must compile against this schema.
    const QString upgrade = SchemaText(u"fun_spxq.sql"_s);
    // The text alters an existing procedure and does not create one, so it depends on FUN_SPXQ
    // being in the database already.
    QVERIFY(upgrade.startsWith(u"ALTER PROCEDURE FUN_SPXQ ("_s));
    // Throws, and so fails the test, when the procedure does not compile against these tables.
    set.execute(upgrade);
    set.execute({u"insert into spfl(lbbh, lbmc, cc) values ('c1', '五金', 1)"_s,
                 u"insert into spzl(id, spmc, txm, lbbh) values ('g1', '螺丝', '6901', 'c1')"_s});
    // Compiling is not enough: the installed version must also return the bar code and build the
    // path, here with one level below the root.
    const DataPacket p = set.query(u"select txm, lbpath from fun_spxq('g1', '(所有)')"_s);
    QCOMPARE(p.value(0, 0).toString(), u"6901"_s);
    QCOMPARE(p.value(0, 1).toString(), u"(所有)\\五金\\"_s);
}

void TstSchema::createdAndUpgradedSetsHoldTheSameProcedure()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    // FUN_SPXQ as the engine keeps it: its body, and each parameter with its type.
    const auto definition = [&set] {
        QStringList parts{
            set.scalar(u"select rdb$procedure_source from rdb$procedures where rdb$procedure_name = 'FUN_SPXQ'"_s)
                .toString()};
        // Lists the parameters in a stable order, inputs before outputs and then by number. A
        // parameter declared with a plain type gets a domain whose generated name starts with RDB$
        // and can change when the procedure is installed again, so that name is blanked. A named
        // domain stays in the comparison.
        const DataPacket p = set.query(
            u"select trim(pp.rdb$parameter_name), pp.rdb$parameter_type, f.rdb$field_type, f.rdb$field_length, "
            "f.rdb$field_scale, f.rdb$field_precision, f.rdb$character_length, "
            "coalesce(pp.rdb$collation_id, f.rdb$collation_id), "
            "iif(pp.rdb$field_source starting with 'RDB$', '', trim(pp.rdb$field_source)) "
            "from rdb$procedure_parameters pp join rdb$fields f on f.rdb$field_name = pp.rdb$field_source "
            "where pp.rdb$procedure_name = 'FUN_SPXQ' order by pp.rdb$parameter_type, pp.rdb$parameter_number"_s);
        for (int r = 0; r < p.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < p.fields().size(); ++c)
                row << p.value(r, c).toString();
            parts << row.join(u' ');
        }
        return parts;
    };
    const QStringList created = definition();
    QCOMPARE(created.size(), 13); // the body, 2 inputs and 10 outputs
    // Makes sure that a real body was read. Without it, two empty sources would also compare equal
    // at the end.
    QVERIFY(created.first().contains(u"lbpath = v_sy"_s));
    // The start-up upgrade of an older account set runs the upgrade text: it must end where a new one starts.
    set.execute(SchemaText(u"fun_spxq.sql"_s));
    // The body is compared as stored source text, so the creation script and the upgrade text must
    // agree down to spaces and line breaks, not only in what they do.
    QCOMPARE(definition(), created);
}

void TstSchema::catalogueAndTemplateDatabases()
{
    QTemporaryDir dir;
    const InstallSettings settings;
    QString error;
    const QString main = dir.filePath(u"main.mdb"_s);
    // The catalogue receives the management password as plain text; the checks below show that it
    // stores only a hash.
    QVERIFY2(createCatalogue(main, settings, u"888"_s, &error), qPrintable(error));
    fb::Attachment cat;
    cat.open(main, settings.dbUser, settings.dbPassword);
    const DataPacket mm = cat.query(u"select mm from ztglmm"_s);
    QCOMPARE(mm.rowCount(), 1);
    const QString stored = mm.value(0, 0).toString();
    // The encoded form of an Argon2id hash starts with the name of the algorithm. It also contains
    // a salt, so the stored text cannot be compared with a fixed one and the next checks go
    // through managementPasswordMatches().
    QVERIFY2(stored.startsWith(u"$argon2id$"_s), qPrintable(stored));
    QVERIFY(managementPasswordMatches(u"888"_s, stored));
    // One trailing blank makes a different password. A comparison in SQL would ignore that blank,
    // so the check must not be left to a query.
    QVERIFY(!managementPasswordMatches(u"888 "_s, stored));

    cat.execute(u"insert into ztlb(ztm, ztdir, bz) values ('公司一', 'gs1', '')"_s);
    // The insert did not name jlrq, so the database has to fill it in.
    QVERIFY(!cat.query(u"select jlrq from ztlb"_s).value(0, 0).isNull());
    // The folder 'GS1' is taken by 'gs1': folder names must differ by more than case. The refused
    // inserts share one attachment, which has to stay usable after an error.
    QVERIFY_THROWS_EXCEPTION(fb::Error, cat.execute(u"insert into ztlb(ztm, ztdir) values ('公司二', 'GS1')"_s));
    // The folder is new here and only the name is taken, so name and folder are each unique on
    // their own.
    QVERIFY_THROWS_EXCEPTION(fb::Error, cat.execute(u"insert into ztlb(ztm, ztdir) values ('公司一', 'gs2')"_s));
    QVERIFY_THROWS_EXCEPTION(fb::Error,
                             cat.execute(u"insert into ztlb(ztm, ztdir) values (?, 'gs3')"_s, {QString(101, u'名')}));
    // 101 characters were refused just above, while ZtmMaxLength characters must fit. The constant
    // may therefore not be raised beyond the width of the column.
    cat.execute(u"insert into ztlb(ztm, ztdir) values (?, 'gs4')"_s, {QString(ZtmMaxLength, u'名')});

    const QString dymb = dir.filePath(u"dymb.mdb"_s);
    QVERIFY2(createDatabaseFromScript(dymb, u"dymb.sql"_s, settings, &error), qPrintable(error));
    fb::Attachment tpl;
    tpl.open(dymb, settings.dbUser, settings.dbPassword);
    QByteArray bytes;
    // 70000 bytes are more than the 65535 that one blob segment can hold, so the value has to be
    // written and read in several pieces. Steps of 7 wrap round at 256 and pass through all byte
    // values, zero included: i = 37 gives 259 and so 3. A loss at a zero byte or a swapped piece
    // would show.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7));
    tpl.execute(u"insert into dymb(mblx, mbm, mb) values ('ShdMb', '默认送货单', ?)"_s, {bytes});
    // The kind of template is searched in lower case, although it was stored as 'ShdMb'.
    QCOMPARE(tpl.query(u"select mb from dymb where mblx = 'shdmb' and mbm = '默认送货单'"_s).value(0, 0).toByteArray(),
             bytes);
    // 'SHDMB' is the same kind as 'ShdMb', and with the same name the pair is a duplicate.
    QVERIFY_THROWS_EXCEPTION(fb::Error, tpl.execute(u"insert into dymb(mblx, mbm) values ('SHDMB', '默认送货单')"_s));
    // The same name under another kind is accepted, so the pair of mblx and mbm is unique and not
    // the name alone.
    tpl.execute(u"insert into dymb(mblx, mbm) values ('ShdjTjMb', '默认送货单')"_s);
}

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
