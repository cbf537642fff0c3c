/*
 * Builds a program home in a temporary folder, stopping at the first failure with the reason in
 * `error`.
 */
#include "testhome.h"

#include "gateway/apphome.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

TestHome::TestHome() : TestHome(Options{}) {}

TestHome::TestHome(const Options &options)
{
    if (!dir.isValid()) {
        error = u"cannot create the temporary home"_s;
        return;
    }
    if (!options.setIni.isEmpty()) {
        // `ini` is closed at the end of this block, so its bytes are on file before
        // ensureAppHome() runs.
        QFile ini(dir.path() + u"/set/Set.Ini"_s);
        if (!QDir().mkpath(dir.path() + u"/set"_s) || !ini.open(QIODevice::WriteOnly) ||
            ini.write(options.setIni) != options.setIni.size()) {
            error = u"cannot write set/Set.Ini"_s;
            return;
        }
    }
    if (!ensureAppHome(dir.path(), &error))
        return;
    app = makeAppInfo(dir.path());
    // The login comes from the default settings, not from options.setIni.
    if (options.openCatalogue)
        catalogue.open(app.DataPath + u"main.mdb"_s, settings.dbUser, settings.dbPassword);
}

void TestHome::makeCurrent() const
{
    SetAppInfo(dir.path());
}
