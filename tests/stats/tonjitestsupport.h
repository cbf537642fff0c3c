#pragma once

// What the statistics tests share: conditions built in a line, clicks on the condition pane as the operator
// makes them, acting on a modal window once it has loaded, and the texts of a saved workbook.

#include "stats/tfrmtonjibase.h"
#include "stats/tonjitiaojian.h"
#include "xlsxsheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

namespace TonJiTest {

using namespace Qt::StringLiterals;

inline TTonJiTiaoJian range(const QDate &from, const QDate &to)
{
    TTonJiTiaoJian t;
    t.qiRi = from;
    t.zhiRi = to;
    return t;
}

// A customer or handler by name with its relation.
inline TTonJiDuiXiang byName(const QString &relation, const QString &name)
{
    TTonJiDuiXiang p;
    p.ticked = true;
    p.relation = relation;
    p.name = name;
    return p;
}

// A customer or handler category, with its branch when `withSub`.
inline TTonJiDuiXiang byCategory(const QString &code, bool withSub, const QString &list = {}, const QString &path = {})
{
    TTonJiDuiXiang p;
    p.ticked = true;
    p.byCategory = true;
    p.code = code;
    p.withSub = withSub;
    p.codeList = list;
    p.path = path;
    return p;
}

// Clicks a control of the condition pane as the operator would: scrolled into view first, a tick box or a
// radio button on its box (a wide one takes clicks only on its box and its text).
inline void click(TFrmTonJiBase *w, QAbstractButton *b)
{
    w->scrollTiaoJian->ensureWidgetVisible(b);
    const bool box = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, box ? QPoint(8, b->height() / 2) : b->rect().center());
}

// Acts on a modal window once it is ready. The driver may come in while the window is still loading inside an
// event loop of its own; waiting there would hold the loading up, so the action waits on a timer instead.
inline void whenReady(QWidget *window, std::function<bool()> ready, std::function<void()> act)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [poll, ready, act] {
        if (!ready())
            return;
        poll->stop();
        act();
    });
    poll->start(20);
}

// Every text of the workbook's first sheet.
inline QStringList sheetTexts(const QString &file)
{
    QStringList out;
    for (const XlsxCell &c : ReadXlsxSheet(file))
        out << c.value;
    return out;
}

} // namespace TonJiTest
