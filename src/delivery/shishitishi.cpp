#include "delivery/shishitishi.h"

#include "common/lbzdsets.h"
#include "common/utils.h"
#include "frame/gridlayoutbinding.h"
#include "gateway/messageids.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QHash>
#include <QSet>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultHeight = 180;

bool isInside(const QWidget *w, const QWidget *container)
{
    return w && container && (w == container || container->isAncestorOf(w));
}

// The searched fields of every record of a master table, case-folded, in the table's natural order: a
// keystroke over 100,000 goods is answered from memory in a few milliseconds, where the database needs a
// whole-table scan with three LIKEs a row (about 100 ms). The records found are then read by their keys, so
// the list always shows the database's values. One index per table and account set, shared by every list of
// the run. A notification of a write to some records of the table updates the entries of those records (read
// by their keys; a new record goes to the end); a write the notification does not name records for (an
// import, a category deleted with its records) and age (writes of other programs) have it read again once the
// operator pauses, the old one answering meanwhile.
struct SearchIndex
{
    QString path; // the account set's folder
    QString table;
    QStringList fields;
    QStringList ids;
    QStringList keys; // the fields of one record, each case-folded and followed by a NUL
    QElapsedTimer built;
    bool stale = false; // to be read again

    // The key of row `r` of a packet of id and the searched fields.
    static QString keyOf(const DataPacket &p, int r)
    {
        QString k;
        for (int f = 1; f < p.fieldCount(); ++f) {
            k += p.value(r, f).toString().toCaseFolded();
            k += QChar(0);
        }
        return k;
    }

    void append(const DataPacket &p, int r)
    {
        ids << p.value(r, 0).toString();
        keys << keyOf(p, r);
    }

    // The records `wanted` as the database has them now (`rows`: id and the searched fields): entries updated,
    // new records added at the end, records no longer there removed.
    void update(const QStringList &wanted, const DataPacket &rows)
    {
        QSet<QString> found;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString id = rows.value(r, 0).toString();
            found.insert(id);
            const qsizetype at = ids.indexOf(id);
            if (at >= 0)
                keys[at] = keyOf(rows, r);
            else
                append(rows, r);
        }
        QStringList gone;
        for (const QString &id : wanted)
            if (!found.contains(id))
                gone << id;
        remove(gone);
    }

    void remove(const QStringList &gone)
    {
        for (const QString &id : gone) {
            const qsizetype at = ids.indexOf(id);
            if (at >= 0) {
                ids.removeAt(at);
                keys.removeAt(at);
            }
        }
    }
};

constexpr qint64 MaxIndexAgeMs = 5 * 60 * 1000;
// A dropped (or old) index is read again this long after the last write to its table (or the keystroke that
// found it old), while a list lives, so that the next keystroke finds it ready (a run of writes, such as an
// import, rebuilds it once).
constexpr int RebuildDelayMs = 200;
const QString KeyAlias = u"SSTS_KEY_"_s;

struct SearchIndexes
{
    QHash<QString, SearchIndex> byTable; // key: indexKey()
    QList<std::pair<QString, QStringList>> toRebuild;
    const TDm1 *dm = nullptr;
    QPointer<QTimer> rebuildTimer; // a child of the application, so it ends with it
    int liveLists = 0;

    static SearchIndexes &instance()
    {
        static SearchIndexes s;
        return s;
    }

    QTimer *timer()
    {
        if (!rebuildTimer) {
            rebuildTimer = new QTimer(QCoreApplication::instance());
            rebuildTimer->setSingleShot(true);
            rebuildTimer->setInterval(RebuildDelayMs);
            QObject::connect(rebuildTimer, &QTimer::timeout, [] {
                SearchIndexes &self = instance();
                const auto wanted = std::exchange(self.toRebuild, {});
                if (self.liveLists <= 0)
                    return;
                for (const auto &[table, fields] : wanted) {
                    const auto it = self.byTable.constFind(indexKey(table, fields));
                    if (it == self.byTable.cend() || it->stale || it->built.elapsed() >= MaxIndexAgeMs)
                        self.get(table, fields, true);
                }
            });
        }
        return rebuildTimer;
    }

    static QString indexKey(const QString &table, const QStringList &fields)
    {
        return CurZtInfo.Path + QChar(0) + table.toLower() + QChar(0) + fields.join(u',').toLower();
    }

    // Has the indexes `which` selects read again once the operator pauses; they answer until then. Those of
    // another account set are dropped.
    template <class Pred> void markStale(Pred which)
    {
        for (auto it = byTable.begin(); it != byTable.end();) {
            if (!which(*it)) {
                ++it;
                continue;
            }
            if (it->path != CurZtInfo.Path) {
                it = byTable.erase(it);
                continue;
            }
            it->stale = true;
            if (!toRebuild.contains(std::pair{it->table, it->fields}))
                toRebuild.append({it->table, it->fields});
            ++it;
        }
        if (!toRebuild.isEmpty())
            timer()->start();
    }

    // A notification's table names the index's (one a prefix of the other: a window may name its view);
    // an empty name names every table.
    static bool isOf(const SearchIndex &i, const QString &table)
    {
        return table.isEmpty() || table.startsWith(i.table) || i.table.startsWith(table);
    }

    // The indexes of `table` of the current account set.
    template <class Fn> void forTable(const QString &table, Fn fn)
    {
        for (SearchIndex &i : byTable)
            if (i.path == CurZtInfo.Path && isOf(i, table))
                fn(i);
    }

    // The records a notification of an addition or change carries (the "id" of every row of its packets); false
    // when it carries none, or something that is not a packet.
    static bool notifiedIds(const TCommandInfo &cmd, QStringList &ids)
    {
        for (const QString &xml : cmd.neiRonPackets()) {
            DataPacket p;
            if (!DataPacket::fromXml(xml, p))
                return false;
            const int id = p.fieldIndex(u"id"_s);
            if (id < 0)
                return false;
            for (int r = 0; r < p.rowCount(); ++r)
                ids << p.value(r, id).toString();
        }
        return !ids.isEmpty();
    }

    // Brings the index entries of the records `ids` of `table` up to date from the database; false when they
    // cannot be read. A failed read shows a box, and notifications go on arriving under it: the indexes are
    // looked up again after every read.
    bool updateRecords(const QString &table, const QStringList &ids)
    {
        QList<std::pair<QString, QStringList>> which; // table and fields of each index to update
        forTable(table, [&](const SearchIndex &i) { which.append({i.table, i.fields}); });
        constexpr qsizetype PerQuery = 1000;
        for (const auto &[name, fields] : std::as_const(which)) {
            for (qsizetype from = 0; from < ids.size(); from += PerQuery) {
                const QStringList part = ids.mid(from, PerQuery);
                QStringList quoted;
                for (const QString &id : part)
                    quoted << QuotedStr(id);
                QList<DataPacket> data;
                if (!Dm1 ||
                    !Dm1->dmGetSj1({u"select id, "_s + fields.join(u", "_s) + u" from "_s + name + u" where id in ("_s +
                                    quoted.join(u',') + u')'},
                                   Qx::WuXu, data) ||
                    data.isEmpty())
                    return false;
                if (SearchIndex *index = existing(name, fields))
                    index->update(part, data.first());
            }
        }
        return true;
    }

    SearchIndex *existing(const QString &table, const QStringList &fields)
    {
        const auto it = byTable.find(indexKey(table, fields));
        return it == byTable.end() ? nullptr : &*it;
    }

    // Follows the data module of the run: a new one (a new login, another account set) starts afresh.
    void follow()
    {
        if (dm == Dm1)
            return;
        byTable.clear();
        toRebuild.clear();
        dm = Dm1;
        if (!Dm1)
            return;
        QObject::connect(Dm1, &TDm1::commandDelivered, Dm1, [](const TCommandInfo &cmd) {
            SearchIndexes &self = instance();
            const QString table = cmd.Par1.toString().trimmed().toLower();
            const auto ofTable = [&table](const SearchIndex &i) { return isOf(i, table); };
            const bool indexed = std::any_of(self.byTable.cbegin(), self.byTable.cend(), ofTable);
            QStringList ids;
            switch (cmd.MessageID) {
            case MsgRecordAdded:
            case MsgRecordChanged:
                if (!indexed)
                    break; // the notes, another table: nothing to follow
                if (table.isEmpty() || !notifiedIds(cmd, ids) || !self.updateRecords(table, ids))
                    self.markStale(ofTable);
                break;
            case MsgRecordDeleted:
                if (table.isEmpty() || cmd.Par2.toString().isEmpty())
                    self.markStale(ofTable);
                else
                    self.forTable(table, [&](SearchIndex &i) { i.remove({cmd.Par2.toString()}); });
                break;
            case MsgExcelImported:
                self.markStale(ofTable);
                break;
            case MsgCategoryDeleted:
            case MsgRootCategoryDeleted:
            case MsgForNobody: // e.g. all data cleared
                self.markStale([](const SearchIndex &) { return true; });
                break;
            default:
                break;
            }
        });
        QObject::connect(Dm1, &QObject::destroyed, [] {
            SearchIndexes &self = instance();
            self.byTable.clear();
            self.toRebuild.clear();
            self.dm = nullptr;
        });
    }

    // The index of `table`, built when missing (or when `fresh`); nullptr when it cannot be read. An old or
    // stale one still answers, and is read again once the operator pauses.
    SearchIndex *get(const QString &table, const QStringList &fields, bool fresh = false)
    {
        follow();
        if (!Dm1)
            return nullptr;
        const QString key = indexKey(table, fields);
        auto it = byTable.find(key);
        if (it != byTable.end() && !fresh) {
            const bool waiting = toRebuild.contains(std::pair{table, fields});
            if (it->stale) {
                // Read again a pause after the write (markStale started the timer), typing or not.
                if (!waiting) {
                    toRebuild.append({table, fields});
                    timer()->start();
                }
            } else if (it->built.elapsed() >= MaxIndexAgeMs) {
                if (!waiting)
                    toRebuild.append({table, fields});
                timer()->start(); // again at every keystroke: the pause comes after the last one
            }
            return &*it;
        }
        byTable.remove(key);
        QList<DataPacket> data;
        if (!Dm1->dmGetSj1({u"select id, "_s + fields.join(u", "_s) + u" from "_s + table}, Qx::WuXu, data) ||
            data.isEmpty())
            return nullptr;
        const DataPacket &p = data.first();
        SearchIndex index;
        index.path = CurZtInfo.Path;
        index.table = table.toLower();
        index.fields = fields;
        index.ids.reserve(p.rowCount());
        index.keys.reserve(p.rowCount());
        for (int r = 0; r < p.rowCount(); ++r)
            index.append(p, r);
        index.built.start();
        return &*byTable.insert(key, std::move(index));
    }
};

bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

TFraShiShiTiShiBase::TFraShiShiTiShiBase(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);

    grp1 = new QGroupBox(this);
    grp1->setObjectName(u"grp1"_s);
    grp1->setStyleSheet(u"QGroupBox#grp1 { background-color: #87ceeb; border: 1px solid #5a9fc0; }"_s);

    Btn1 = new QPushButton(u"×"_s, grp1);
    Btn1->setObjectName(u"Btn1"_s);
    btn13 = new QPushButton(u">>"_s, grp1);
    btn13->setObjectName(u"btn13"_s);
    for (QPushButton *b : {Btn1, btn13}) {
        b->setFixedSize(24, 18);
        b->setFocusPolicy(Qt::NoFocus);
    }

    DbGrd1 = new DataGrid(grp1);
    DbGrd1->setObjectName(u"DbGrd1"_s);
    DbGrd1->setFocusPolicy(Qt::ClickFocus);
    for (QTableView *v : {DbGrd1->view(), DbGrd1->frozenView()}) {
        if (!v)
            continue;
        v->setFocusPolicy(Qt::ClickFocus);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->installEventFilter(this);
    }
    grp1->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    buttons->addStretch();
    buttons->addWidget(btn13);
    buttons->addWidget(Btn1);
    auto *inner = new QVBoxLayout(grp1);
    inner->setContentsMargins(3, 2, 3, 3);
    inner->setSpacing(2);
    inner->addLayout(buttons);
    inner->addWidget(DbGrd1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(grp1);

    connect(Btn1, &QPushButton::clicked, this, &QWidget::hide);
    connect(btn13, &QPushButton::clicked, this, &TFraShiShiTiShiBase::showColumnSettings);
    // A double click (or Enter in the grid) takes the row, as Enter in the box does.
    connect(DbGrd1, &DataGrid::activated, this, [this](int) { takeCurrent(); });

    fConfigPath = CurZtInfo.Path;
    resize(320, DefaultHeight);
    hide();
    ++SearchIndexes::instance().liveLists;
}

TFraShiShiTiShiBase::~TFraShiShiTiShiBase()
{
    --SearchIndexes::instance().liveLists;
    // Before the grid goes: the binding reads the order and widths from it.
    saveLayout();
}

bool TFraShiShiTiShiBase::SetUi()
{
    if (!LbzdPro && !ChuShiHua())
        return false;
    if (!m_layout)
        m_layout = new TGridLayoutBinding(DbGrd1, LbzdPro, this);
    else
        m_layout->save(); // a second SetUi starts from the file again
    m_layout->setLayoutFile(fConfigPath, sName, u"_db1.db"_s);
    m_layout->load();
    // The index of the searched fields is read once the window has been painted, before the first key.
    if (enabled() && m_useIndex) {
        QTimer::singleShot(0, this, [this] {
            if (m_useIndex && enabled() && !hasControlCharacters(Stm))
                SearchIndexes::instance().get(Stm, fdNames);
        });
    }
    return true;
}

QString TFraShiShiTiShiBase::likeLiteral(const QString &typed)
{
    // Quoted like every text; "%" and "_" typed by the operator stay wildcards.
    return QuotedStr(u'%' + typed + u'%');
}

QString TFraShiShiTiShiBase::searchSql(const QString &Str1) const
{
    const QString pattern = likeLiteral(Str1);
    QString sql = (m_layout ? m_layout->selectList() : u"select *"_s) + u" from "_s + Stm + u" where "_s;
    for (const QString &f : fdNames)
        sql += f + u" like "_s + pattern + u" or "_s;
    sql.chop(3);
    return sql + u" rows 1 to "_s + QString::number(rowsOfSetting());
}

int TFraShiShiTiShiBase::rowsOfSetting()
{
    return qMax(1, CurXtszInfo.ShiShiTiShiHs);
}

std::optional<DataPacket> TFraShiShiTiShiBase::searchIndexed(const QString &Str1) const
{
    // The index finds plain parts of a text; wildcards are the database's.
    if (!m_useIndex || hasControlCharacters(Str1) || Str1.contains(u'%') || Str1.contains(u'_'))
        return std::nullopt;
    const SearchIndex *index = SearchIndexes::instance().get(Stm, fdNames);
    if (!index)
        return std::nullopt;
    const QString folded = Str1.toCaseFolded();
    const int limit = rowsOfSetting();
    QStringList hits;
    for (qsizetype i = 0; i < index->keys.size() && hits.size() < limit; ++i) {
        if (index->keys.at(i).contains(folded))
            hits << index->ids.at(i);
    }
    QStringList quoted;
    for (const QString &id : std::as_const(hits))
        quoted << QuotedStr(id);
    if (quoted.isEmpty())
        quoted << u"''"_s;
    const QString sql = m_layout->selectList() + u", id as "_s + KeyAlias + u" from "_s + Stm + u" where id in ("_s +
                        quoted.join(u',') + u')';
    QList<DataPacket> data;
    if (!Dm1 || !Dm1->dmGetSj1({sql}, Qx::WuXu, data) || data.isEmpty())
        return std::nullopt;
    // The rows in the order of the table, as the database's own search gives them, without the key column.
    const DataPacket &read = data.first();
    const int keyField = read.fieldIndex(KeyAlias);
    DataPacket result;
    QList<FieldDef> fields = read.fields();
    fields.removeAt(keyField);
    result.setFields(fields);
    QHash<QString, int> rowOf;
    for (int r = 0; r < read.rowCount(); ++r)
        rowOf.insert(read.value(r, keyField).toString(), r);
    QStringList gone;
    for (const QString &id : std::as_const(hits)) {
        const auto it = rowOf.constFind(id);
        if (it == rowOf.cend()) {
            gone << id; // deleted since the index was built (by another program)
            continue;
        }
        QVariantList row = read.row(*it);
        row.removeAt(keyField);
        result.appendRow(std::move(row));
    }
    if (SearchIndex *current = SearchIndexes::instance().existing(Stm, fdNames))
        current->remove(gone);
    return result;
}

void TFraShiShiTiShiBase::setIndexedSearch(bool on)
{
    m_useIndex = on;
}

void TFraShiShiTiShiBase::dropSearchIndexes()
{
    SearchIndexes &self = SearchIndexes::instance();
    self.byTable.clear();
    self.toRebuild.clear();
    if (self.rebuildTimer)
        self.rebuildTimer->stop();
}

bool TFraShiShiTiShiBase::ShiShiTiShi(const QString &Str1)
{
    if (!m_layout && !SetUi())
        return false;
    std::optional<DataPacket> found = searchIndexed(Str1);
    if (!found) {
        QList<DataPacket> data;
        if (!Dm1 || !Dm1->dmGetSj1({searchSql(Str1)}, Qx::WuXu, data) || data.isEmpty()) {
            ShowTiShi(u"实时提示失败！"_s);
            return false;
        }
        found = std::move(data.first());
    }
    DbGrd1->setPacket(*found);
    m_layout->afterFill();
    if (DbGrd1->rowCount() > 0)
        DbGrd1->setCurrentRow(0);
    return true;
}

void TFraShiShiTiShiBase::Next()
{
    const int n = DbGrd1->rowCount();
    if (n > 0)
        DbGrd1->setCurrentRow(qMin(DbGrd1->currentRow() + 1, n - 1));
}

void TFraShiShiTiShiBase::prior()
{
    if (DbGrd1->rowCount() > 0)
        DbGrd1->setCurrentRow(qMax(DbGrd1->currentRow() - 1, 0));
}

bool TFraShiShiTiShiBase::enabled()
{
    return CurXtszInfo.QiYonShiShiTiShi;
}

bool TFraShiShiTiShiBase::showFor(const QString &text, const QRect &anchor, int width)
{
    if (!enabled() || text.trimmed().isEmpty()) {
        hide();
        return false;
    }
    const int w = width > 0 ? width : anchor.width();
    const int h = listHeight > 0 ? listHeight : fittingHeight();
    int top = anchor.bottom() + 1;
    if (parentWidget() && top + h > parentWidget()->height() && anchor.top() - h >= 0)
        top = anchor.top() - h;
    setGeometry(anchor.left(), top, w, h);
    // One list at a time on a window.
    if (QWidget *p = parentWidget()) {
        for (TFraShiShiTiShiBase *other : p->findChildren<TFraShiShiTiShiBase *>(Qt::FindDirectChildrenOnly)) {
            if (other != this)
                other->hide();
        }
    }
    show();
    raise();
    return ShiShiTiShi(text);
}

int TFraShiShiTiShiBase::fittingHeight() const
{
    // The buttons' row, the titles, the rows of the setting and a horizontal scroll bar, within half the window.
    const QTableView *v = DbGrd1->view();
    const int rows = v->verticalHeader()->defaultSectionSize() * rowsOfSetting();
    const int titles = v->horizontalHeader()->sizeHint().height();
    const int chrome = Btn1->height() + 2 * v->frameWidth() + v->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 12;
    int h = chrome + titles + rows;
    if (const QWidget *p = parentWidget())
        h = qMin(h, qMax(DefaultHeight, p->height() / 2));
    return qMax(h, 100);
}

bool TFraShiShiTiShiBase::takeCurrent()
{
    if (!isVisible())
        return false;
    const int row = DbGrd1->currentRow();
    if (row < 0 || row >= DbGrd1->rowCount()) {
        hide();
        return false;
    }
    const QVariantMap record = currentRecord();
    hide();
    if (m_ownered)
        m_ownered->setFocus();
    emit chosen(record);
    return true;
}

bool TFraShiShiTiShiBase::handleKey(QKeyEvent *event)
{
    if (!isVisible() || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Down:
        Next();
        return true;
    case Qt::Key_Up:
        prior();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return takeCurrent();
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return false;
    }
}

void TFraShiShiTiShiBase::attach(QLineEdit *edit)
{
    if (!edit)
        return;
    for (const QPointer<QLineEdit> &e : std::as_const(m_attached))
        if (e == edit)
            return;
    m_attached << edit;
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString &text) {
        m_ownered = edit;
        QRect r = edit->rect();
        if (QWidget *p = parentWidget())
            r.moveTopLeft(edit->mapTo(p, QPoint(0, 0)));
        showFor(text, r);
    });
}

void TFraShiShiTiShiBase::detach(QLineEdit *edit)
{
    if (!edit)
        return;
    edit->removeEventFilter(this);
    disconnect(edit, nullptr, this, nullptr);
    m_attached.removeIf([edit](const QPointer<QLineEdit> &e) { return !e || e == edit; });
    if (m_ownered == edit) {
        m_ownered = nullptr;
        hide();
    }
}

bool TFraShiShiTiShiBase::IsFocused() const
{
    return isInside(QApplication::focusWidget(), this);
}

int TFraShiShiTiShiBase::rowCount() const
{
    return DbGrd1->rowCount();
}

int TFraShiShiTiShiBase::currentRow() const
{
    return DbGrd1->currentRow();
}

QVariant TFraShiShiTiShiBase::currentValue(QStringView field) const
{
    const int row = DbGrd1->currentRow();
    if (row < 0)
        return {};
    return DbGrd1->value(row, field);
}

QVariantMap TFraShiShiTiShiBase::currentRecord() const
{
    QVariantMap record;
    const int row = DbGrd1->currentRow();
    if (row < 0)
        return record;
    const DataPacket &p = DbGrd1->packet();
    for (int f = 0; f < p.fieldCount(); ++f)
        record.insert(p.fields().at(f).name.toLower(), p.value(row, f));
    return record;
}

const TCols_vo &TFraShiShiTiShiBase::Lbzd() const
{
    static const TCols_vo empty;
    return m_layout ? m_layout->cols() : empty;
}

void TFraShiShiTiShiBase::saveLayout()
{
    if (m_layout)
        m_layout->save();
}

void TFraShiShiTiShiBase::showColumnSettings()
{
    if (!m_layout)
        return;
    TCols_vo &cols = m_layout->cols();
    cols.SetColSortandWidthFromDbGrd(DbGrd1);
    TFrmColInfoSet dlg(&cols, Xs, window());
    dlg.exec();
    if (dlg.HasSave)
        m_layout->rebuildColumns(); // the dialog leaves the entries in their new order
}

void TFraShiShiTiShiBase::hideUnlessOwnerFocused()
{
    // Deferred: the focus has moved on by then.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        QWidget *focus = QApplication::focusWidget();
        if (isInside(focus, this) || (m_ownered && isInside(focus, m_ownered)))
            return;
        // A modal dialog of the frame (the column settings) takes the focus without leaving the list.
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window())
            return;
        hide();
    });
}

bool TFraShiShiTiShiBase::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    const bool isAttached = edit && std::any_of(m_attached.cbegin(), m_attached.cend(),
                                                [edit](const QPointer<QLineEdit> &e) { return e == edit; });
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isAttached && (!m_ownered || m_ownered == edit) && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (!isAttached && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && isVisible()) {
            hide();
            if (m_ownered)
                m_ownered->setFocus();
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
        // Enter and Esc for a visible list belong to the list, not to a default button or a dialog.
        if (isAttached && isVisible()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        break;
    case QEvent::FocusOut:
        if (!isAttached || m_ownered == edit)
            hideUnlessOwnerFocused();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

TFrmWangLaiDanWeiShiShiTiShi::TFrmWangLaiDanWeiShiShiTiShi(QWidget *parent) : TFraShiShiTiShiBase(parent)
{
    setObjectName(u"WldwSsTs"_s);
}

bool TFrmWangLaiDanWeiShiShiTiShi::ChuShiHua()
{
    LbzdPro = WldwzlLbzdSetPro;
    Stm = u"wldwzl"_s;
    fdNames = {u"dwmc"_s, u"jm"_s};
    return true;
}

TFrmSangPinShiShiTiShi::TFrmSangPinShiShiTiShi(QWidget *parent) : TFraShiShiTiShiBase(parent)
{
    setObjectName(u"SpSsTs"_s);
}

bool TFrmSangPinShiShiTiShi::ChuShiHua()
{
    LbzdPro = SpzlLbzdSetPro;
    Stm = u"spzl"_s;
    fdNames = {u"spmc"_s, u"xhgg"_s, u"jm"_s};
    return true;
}
