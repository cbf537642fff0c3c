#pragma once

#include <QString>

class TFrmZuCuangKou;

// 启动: the one-shot start-up sequence of the main window. Takes the program home (creating what is
// missing), then the account set (chooser), the operator (login), brings an older account set's schema up
// to date and reads the settings. Any failure closes the program without the closing question.
class TStartUp
{
public:
    enum class Result
    {
        Working,        // the session is up
        HomeFailed,     // the program home could not be made
        HomeInUse,      // another program holds the home
        NoAccountSet,   // the chooser was closed without entering an account set
        LoginCancelled, // the login was cancelled
        UpgradeFailed,  // the schema upgrade failed
        SettingsFailed  // the settings or the template database could not be read
    };

    explicit TStartUp(TFrmZuCuangKou &main);

    Result run();
    Result result() const { return m_result; }

private:
    Result fail(Result r);
    bool prepareHome();

    TFrmZuCuangKou &m_main;
    Result m_result = Result::Working;
};
