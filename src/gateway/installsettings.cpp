/*
 * Moves the installation settings between the ini file and the struct through one table that pairs
 * each key with its member, so loading and writing back cannot disagree about a pair.
 */
#include "gateway/installsettings.h"

#include "common/inifile.h"

namespace {

struct Key
{
    const IniKeyStr &key;
    QString InstallSettings::*field;
};

// A key added here is both loaded and written back; the server login stays out because it is only
// read.
QList<Key> keys()
{
    return {
        {SetIni::DbUser, &InstallSettings::dbUser},
        {SetIni::DbPassword, &InstallSettings::dbPassword},
        {SetIni::DbCharset, &InstallSettings::dbCharset},
        {SetIni::UpdateBaseUrl, &InstallSettings::updateBaseUrl},
        {SetIni::UpdatePublicKey, &InstallSettings::updatePublicKey},
        {SetIni::DefaultManagementPassword, &InstallSettings::defaultManagementPassword},
    };
}

} // namespace

InstallSettings InstallSettings::load(const IniFile &ini)
{
    InstallSettings s;
    for (const Key &k : keys())
        s.*k.field = k.key.read(ini);
    s.serverUser = SetIni::ServerUser.read(ini);
    s.serverPassword = SetIni::ServerPassword.read(ini);
    return s;
}

bool InstallSettings::writeMissing(IniFile &ini) const
{
    for (const Key &k : keys()) {
        if (k.key.exists(ini))
            continue;
        // The first failed write ends the loop, leaving later keys untried.
        if (!k.key.write(ini, this->*k.field))
            return false;
    }
    return true;
}
