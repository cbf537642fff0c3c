#include "gateway/installsettings.h"

#include "common/inifile.h"

const QString InstallSettings::DatabaseSection = QStringLiteral("Database");
const QString InstallSettings::InstallSection = QStringLiteral("Install");

namespace {

struct Key
{
    const QString &section;
    QString key;
    QString InstallSettings::*field;
};

QList<Key> keys()
{
    return {
        {InstallSettings::DatabaseSection, QStringLiteral("User"), &InstallSettings::dbUser},
        {InstallSettings::DatabaseSection, QStringLiteral("Password"), &InstallSettings::dbPassword},
        {InstallSettings::DatabaseSection, QStringLiteral("Charset"), &InstallSettings::dbCharset},
        {InstallSettings::InstallSection, QStringLiteral("UpdateBaseUrl"), &InstallSettings::updateBaseUrl},
        {InstallSettings::InstallSection, QStringLiteral("UpdatePublicKey"), &InstallSettings::updatePublicKey},
        {InstallSettings::InstallSection, QStringLiteral("DefaultManagementPassword"),
         &InstallSettings::defaultManagementPassword},
    };
}

} // namespace

InstallSettings InstallSettings::load(const IniFile &ini)
{
    InstallSettings s;
    for (const Key &k : keys())
        s.*k.field = ini.readString(k.section, k.key, s.*k.field);
    return s;
}

bool InstallSettings::writeMissing(IniFile &ini) const
{
    for (const Key &k : keys()) {
        if (ini.keys(k.section).contains(k.key, Qt::CaseInsensitive))
            continue;
        if (!ini.writeString(k.section, k.key, this->*k.field))
            return false;
    }
    return true;
}
