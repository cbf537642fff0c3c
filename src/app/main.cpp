#include "app/signalshutdown.h"
#include "app/tfrmcaozuoyuanguanli.h"
#include "app/tfrmzucuangkou.h"
#include "common/stopsignals.h"
#include "common/utils.h"
#include "frame/desktopportal.h"
#include "gateway/apphome.h"
#include "gateway/tdm1.h"
#include "widgets/qttranslations.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

// What `sendora --help` prints (the man page carries the same text).
const char HelpText[] = "用法：sendora [--home 文件夹]\n"
                        "送货单管理：送货单、往来单位、商品和员工资料，审核、结账、统计、对账单和单据打印。\n"
                        "\n"
                        "  --home 文件夹  使用这个程序文件夹（账套、设置和日志都在其中）。\n"
                        "                 未给出时依次为：环境变量 SENDORA_HOME；程序所在文件夹（其中有 set/ 时，\n"
                        "                 即绿色版）；~/.local/share/sendora。文件夹不存在时，第一次启动时建立。\n"
                        "  --help         显示本说明。\n"
                        "  --version      显示版本。\n"
                        "\n"
                        "也可使用 Qt 的通用参数，例如 -platform 和 -style。\n"
                        "命令行工具 sendora-admin 可以建立程序文件夹，新建、列出、备份和恢复账套。\n";

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("sendora %s\n", ProgramVersion().toUtf8().constData());
            return 0;
        }
    }
    // Before any thread exists, so that the engine's threads inherit the mask too.
    BlockStopSignals();
    PinLocalTimeZone();
    PreferDesktopPortal();
    QApplication app(argc, argv);
    EndOnStopSignals();
    QApplication::setApplicationName(QStringLiteral("Sendora"));
    // The desktop entry the windows belong to (Wayland takes the window's icon and name from it).
    QGuiApplication::setDesktopFileName(QStringLiteral("sendora"));
    // Drawn from the SVG at whatever scale the screen has, so it is sharp at 200 % too.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/sendora.svg")));
    InstallQtTranslations();
    // "添加" of the operator list picks from the employee list.
    TFrmCaoZuoYuanGuanLi::useEmployeeList();

    // The home is resolved here and made (when missing) by the start-up, once the window is on screen.
    TFrmZuCuangKou main(resolveAppHome(QApplication::arguments()));
    TDm1 dm;
    main.showAtStart();
    return app.exec();
}
