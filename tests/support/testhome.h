#pragma once

// A program home in a temporary folder, built as on a first start (ensureAppHome): set/ with Set.Ini,
// data/main.mdb with the default management password "888", defzt/ with the template account set.

#include "gateway/fb/attachment.h"
#include "gateway/installsettings.h"
#include "gateway/voclasses.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TestHome
{
public:
    struct Options
    {
        QByteArray setIni;         // written as set/Set.Ini before the home is built (installation settings)
        bool openCatalogue = true; // opens `catalogue` on data/main.mdb
    };
    TestHome();
    explicit TestHome(const Options &options);

    bool isValid() const { return error.isEmpty(); }
    QString path() const { return dir.path(); } // the home, without the final "/"
    // Points the session record AppInfo (and the engine's lock files) at this home.
    void makeCurrent() const;

    QTemporaryDir dir;
    TAppInfo_vo app;          // the home's paths (makeAppInfo)
    InstallSettings settings; // the installation defaults
    fb::Attachment catalogue; // open on data/main.mdb unless Options::openCatalogue was false
    QString error;            // why the home could not be built; empty when it was
};
