#pragma once

// 软件在线升级: the online update. The dialog asks the update server for the newest version stamp, downloads
// the package and its signature, checks the signature with the installation's public key, unpacks the new
// program beside the running one and swaps the two files; the program then closes, and the next start
// removes the previous file. Pressing the button again while it works cancels the transfer.
//
// The files themselves (package format, signature, swap) are UpdatePackage's (gateway/updatepackage.h).

#include <QDialog>
#include <QPointer>
#include <QString>

class QIODevice;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;

enum TUpdateState
{
    UsNone,
    UsCheckIngNews, // asking for the version stamp
    UsDownLoadFile, // downloading the package and its signature
    UsUpdateFile,   // checking, unpacking and swapping
};

class TFrmUpdateForm : public QDialog
{
    Q_OBJECT
public:
    // The build's version stamp (yyyymmddhhnn), compared with the server's.
    static constexpr qint64 CurrentAppVer = 201610011236;

    explicit TFrmUpdateForm(QWidget *parent = nullptr);
    ~TFrmUpdateForm() override;

    // The menu item: says why when this installation cannot update itself (a program file the user may not
    // change, a program of a system package) or has no update server, else runs the dialog. True when the
    // program file was replaced; the caller then ends the program without the closing question.
    // `programFile`: the file to replace, the running program's own when empty.
    static bool Update(QWidget *parent, const QString &programFile = {});

    // The server's files under its base address (a trailing "/" of the base is ignored).
    static QString VersionUrl(const QString &baseUrl);
    static QString PackageUrl(const QString &baseUrl);
    static QString SignatureUrl(const QString &packageUrl) { return packageUrl + QStringLiteral(".sig"); }

    // "检测更新" / "停止更新".
    void btn1Click();
    // The steps of one run; each returns true to go on (a false one has shown its message).
    bool CheckNews();
    bool DownLoadFile();
    bool ReplaceFile();

    QString UpdateConfig; // the version URL
    QString UpdateFile;   // the package URL (its signature at SignatureUrl(UpdateFile))
    qint64 AppVer = CurrentAppVer;
    TUpdateState CurrState = UsNone;
    bool HasUpdate = false; // the program file was replaced
    QString PublicKey;      // the installation's UpdatePublicKey (hexadecimal)
    QString ProgramFile;    // the program file that is replaced
    QString PackageFile;    // where the package is downloaded (SetPath + "app.tmp")

    QLabel *lblHeader = nullptr;
    QLabel *lbl1 = nullptr; // what is going on; hidden while idle
    QProgressBar *pb1 = nullptr;
    QPushButton *btn1 = nullptr;

public slots:
    // While a run works, closing asks whether to cancel it (the title bar, Escape), and ending the dialog
    // from outside (the program ending) cancels the transfer first.
    void reject() override;
    void done(int result) override;

private:
    enum class Get
    {
        Ok,
        Failed,
        Cancelled
    };
    // GET `url` into `sink`, at most `limit` bytes; keeps the window working meanwhile. `showProgress`: the
    // label and the bar follow the transfer.
    Get get(const QString &url, QIODevice *sink, qint64 limit, bool showProgress, QString *error);
    void cancel();
    void showProgress(qint64 received, qint64 total);
    void removeDownload();

    QNetworkAccessManager *m_net = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_signature; // empty when none was found
    bool m_running = false;
    bool m_cancelled = false;
    bool m_closeAfterRun = false;
};
