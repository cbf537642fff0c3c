#include "print/dayinsupport.h"

#include "common/utils.h"
#include "gateway/session.h"

#include <condition_variable>
#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

using namespace Qt::StringLiterals;

namespace DaYin {

namespace {

TPrinterSetup &setupRef()
{
    static TPrinterSetup s;
    return s;
}

QString &currentPrinterRef()
{
    static QString name;
    return name;
}

// One question to the system at a time; a caller that finds one running waits for its answer.
struct SystemQuery
{
    std::mutex mutex;
    std::condition_variable answered;
    bool running = false;
    quint64 answers = 0;
    TPrinters last;
};

// The print system's destinations, named as the printer support names them ("queue" or "queue/instance").
// libcups directly: the printer support's first use sets up its password prompt for the thread it runs on,
// which must be the windows' own.
TPrinters askSystem()
{
    TPrinters p;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        QString id = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            id += u'/' + QString::fromLocal8Bit(dests[i].instance);
        if (dests[i].is_default && p.defaultName.isEmpty())
            p.defaultName = id;
        p.names << id;
    }
    cupsFreeDests(count, dests);
    return p;
}

TPrinters systemPrinters()
{
    // The thread holds a copy of its own: a question still running when the program ends outlives the static.
    static const auto shared = std::make_shared<SystemQuery>();
    const std::shared_ptr<SystemQuery> query = shared;
    std::unique_lock lock(query->mutex);
    const quint64 before = query->answers;
    if (!query->running) {
        try {
            std::thread([query] {
                TPrinters p = askSystem();
                {
                    const std::lock_guard done(query->mutex);
                    query->last = std::move(p);
                    query->running = false;
                    ++query->answers;
                }
                query->answered.notify_all();
            }).detach();
            query->running = true;
        } catch (const std::system_error &) {
            lock.unlock();
            return askSystem(); // no thread to spare: asked here
        }
    }
    if (!query->answered.wait_for(lock, std::chrono::milliseconds(SystemPrintersWaitMs),
                                  [&] { return query->answers != before; }))
        return {.names = {}, .defaultName = {}, .answered = false};
    return query->last;
}

} // namespace

QString WorkingFileName()
{
    return CurZtInfo.Path + u"temp."_s + MuBanExtension.toString();
}

QString UniqueName(const QString &base, const QStringList &taken)
{
    QString name = base;
    // The store compares names without regard to case.
    for (int n = 1; taken.contains(name, Qt::CaseInsensitive); ++n)
        name = base + u"("_s + QString::number(n) + u")"_s;
    return name;
}

DataPacket MbPacket(const QByteArray &bytes)
{
    DataPacket p;
    p.addField({u"mb"_s, FieldType::Blob, 0, 0});
    p.appendRow({bytes});
    return p;
}

void SetPrinterSetup(TPrinterSetup setup)
{
    setupRef() = std::move(setup);
}

const TPrinterSetup &PrinterSetup()
{
    return setupRef();
}

TPrinters Printers()
{
    const TPrinterSetup &setup = setupRef();
    TPrinters p =
        setup.printers ? TPrinters{.names = setup.printers(), .defaultName = {}, .answered = true} : systemPrinters();
    if (setup.defaultPrinter)
        p.defaultName = setup.defaultPrinter();
    return p;
}

QStringList PrinterNames()
{
    return Printers().names;
}

QString CurrentPrinter()
{
    return currentPrinterRef();
}

void SetCurrentPrinter(const QString &name)
{
    currentPrinterRef() = name;
}

} // namespace DaYin
