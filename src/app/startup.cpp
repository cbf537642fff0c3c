#include "app/startup.h"

#include "gateway/accountsets.h"

#include "app/tfrmdenlu.h"
#include "app/tfrmtuxincandan.h"
#include "app/tfrmzangtaoxuanze.h"
#include "app/tfrmzucuangkou.h"
#include "common/inifile.h"
#include "common/utils.h"
#include "gateway/apphome.h"
#include "gateway/gatewaylog.h"
#include "gateway/installsettings.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "gateway/updatepackage.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

TStartUp::TStartUp(TFrmZuCuangKou &main) : m_main(main) {}

TStartUp::Result TStartUp::fail(Result r)
{
    m_result = r;
    m_main.forcedClose();
    return r;
}

bool TStartUp::prepareHome()
{
    QString home = m_main.home();
    if (home.isEmpty())
        home = resolveAppHome(QCoreApplication::arguments());
    SetAppInfo(home);
    if (!QDir().mkpath(AppInfo.SetPath)) {
        ShowTiShi(u"无法建立程序目录："_s + QDir::toNativeSeparators(AppInfo.SetPath));
        m_result = Result::HomeFailed;
        return false;
    }
    // One program per home: the home's lock keeps a second program out before it opens anything.
    qint64 holder = 0;
    if (!m_main.lockHome(&holder)) {
        QString detail = u"程序目录正被另一个程序使用："_s + QDir::toNativeSeparators(AppInfo.AppPath);
        if (holder > 0)
            detail += u"（进程 "_s + QString::number(holder) + u"）"_s;
        gatewayShowError(u"读取系统设置库失败!请注意, 同一时刻只能运行本程序的一个实例, 不可运行多个！"_s, detail,
                         201104140944);
        m_result = Result::HomeInUse;
        return false;
    }
    QString error;
    if (!ensureAppHome(home, &error)) {
        ShowTiShi(u"程序目录初始化失败：\r\n"_s + error);
        m_result = Result::HomeFailed;
        return false;
    }
    // What a killed restore left beside an account set's database (this program's own temporary names).
    QingLiLinShiWenJian(AppInfo);
    const InstallSettings settings = InstallSettings::load(IniFile(AppInfo.IniFile));
    if (Dm1)
        Dm1->applySettings(settings);
    // The engine holds every database it opens alone: a backup sendora-admin is asked for while this program
    // runs is made here.
    m_main.serveBackups(settings);
    return true;
}

TStartUp::Result TStartUp::run()
{
    if (!prepareHome())
        return fail(m_result);
    // The program file an online update replaced: in the program's own folder (the home's in a portable
    // installation).
    UpdatePackage::RemoveLeftovers(AppInfo.AppPath);
    UpdatePackage::RemoveLeftovers(QCoreApplication::applicationDirPath());
    // Backup and restore give the engine relative paths, which resolve against the settings folder.
    QDir::setCurrent(AppInfo.SetPath);
    m_main.setWindowTitle(AppInfo.Name + u" V"_s + AppInfo.Version);
    TFrmTuXinCanDan::create(m_main);

    {
        TFrmZangTaoXuanZe chooser;
        chooser.ChuShiZhi();
        chooser.showModalDialog(&m_main);
        if (!chooser.HadSelect)
            return fail(Result::NoAccountSet);
    }
    {
        TFrmDenLu login(&m_main);
        login.exec();
        if (!login.CanLogin)
            return fail(Result::LoginCancelled);
    }
    if (!m_main.JianCaSuJuKuSenJi()) {
        AskBeforeClose = false;
        ShowTiShi(u"意外错误201610091455"_s);
        return fail(Result::UpgradeFailed);
    }
    if (!m_main.GetXtSz())
        return fail(Result::SettingsFailed);
    m_main.SetState();
    m_result = Result::Working;
    return m_result;
}
