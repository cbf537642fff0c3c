#include "widgets/inputtextdialog.h"
#include "common/utils.h"
#include "widgets/formtexts.h"
#include "modaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Typing through key events that carry the text, as an input method delivers Chinese characters.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void inputLayout_data();
    void inputLayout();
    void inputMaxLength();
    void inputPasswordEcho();
    void inputTypingReplacesSelection();
    void inputTextConfirm();
    void inputTextCancelLeavesText_data();
    void inputTextCancelLeavesText();
    void inputHandler();
    void messageHandler();
    void realQuestionBox_data();
    void realQuestionBox();
    void realInfoAndErrorBoxes();
    void formTexts();
};

void TestDialogs::cleanup()
{
    SetMessageHandler({});
    SetInputHandler({});
}

void TestDialogs::inputLayout_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::newRow("one line") << u"请输入管理密码："_s;
    QTest::newRow("wrapped") << u"请输入管理密码(默认密码为“plumbcord”)：这是一段很长的提示文字，需要换行才能放下，"
                                "所以标签会变高，编辑框和按钮跟着下移。"_s;
}

void TestDialogs::inputLayout()
{
    QFETCH(QString, prompt);
    InputTextDialog dlg(prompt, u"abc"_s);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    QCOMPARE(dlg.windowTitle(), u"友情提示"_s);
    QCOMPARE(dlg.width(), 300);
    const QRect label = dlg.promptLabel()->geometry();
    QCOMPARE(label.topLeft(), QPoint(20, 20));
    QCOMPARE(label.width(), 260);
    QVERIFY(dlg.promptLabel()->wordWrap());
    QCOMPARE(dlg.promptLabel()->text(), prompt);
    // The whole prompt fits into the label's height at its width.
    QVERIFY(label.height() >= dlg.promptLabel()->heightForWidth(260));

    const QRect edit = dlg.lineEdit()->geometry();
    QCOMPARE(edit.left(), 20);
    QCOMPARE(edit.top(), label.top() + label.height() + 10);
    QCOMPARE(edit.width(), 260);

    const QRect ok = dlg.okButton()->geometry(), cancel = dlg.cancelButton()->geometry();
    QCOMPARE(dlg.okButton()->text(), u"确定"_s);
    QCOMPARE(dlg.cancelButton()->text(), u"取消"_s);
    QCOMPARE(ok, QRect(60, edit.top() + edit.height() + 15, 80, 30));
    QCOMPARE(cancel, QRect(160, ok.top(), 80, 30));
    QVERIFY(dlg.okButton()->isDefault());
    QVERIFY(!dlg.cancelButton()->isDefault());
    QCOMPARE(dlg.height(), ok.top() + 30 + 20);

    QCOMPARE(dlg.lineEdit()->text(), u"abc"_s);
    QCOMPARE(dlg.lineEdit()->selectedText(), u"abc"_s);
    QVERIFY(dlg.lineEdit()->hasFocus());
}

void TestDialogs::inputMaxLength()
{
    InputTextDialog dlg(u"名称："_s, QString(), QChar(), 10);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.lineEdit(), u"0123456789X"_s);
    QCOMPARE(dlg.text(), u"0123456789"_s);

    InputTextDialog unlimited(u"名称："_s, QString());
    unlimited.show();
    QVERIFY(QTest::qWaitForWindowExposed(&unlimited));
    const QString longText(300, u'a');
    QTest::keyClicks(unlimited.lineEdit(), longText);
    QCOMPARE(unlimited.text(), longText);
}

void TestDialogs::inputPasswordEcho()
{
    InputTextDialog plain(u"p"_s, QString());
    QCOMPARE(plain.lineEdit()->echoMode(), QLineEdit::Normal);
    InputTextDialog secret(u"p"_s, QString(), u'*');
    QCOMPARE(secret.lineEdit()->echoMode(), QLineEdit::Password);
    secret.show();
    QVERIFY(QTest::qWaitForWindowExposed(&secret));
    QCOMPARE(secret.lineEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, secret.lineEdit()),
             int(u'*'));
    QTest::keyClicks(secret.lineEdit(), u"pw"_s);
    QCOMPARE(secret.text(), u"pw"_s);
}

void TestDialogs::inputTypingReplacesSelection()
{
    InputTextDialog dlg(u"p"_s, u"old"_s);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClicks(dlg.lineEdit(), u"new"_s);
    QCOMPARE(dlg.text(), u"new"_s);
}

void TestDialogs::inputTextConfirm()
{
    ModalDriver modals;
    QString text = u"旧名称"_s;
    bool sawDialog = false;
    modals.whenModal([&](QWidget *w) {
        auto *dlg = qobject_cast<InputTextDialog *>(w);
        if (!dlg)
            return;
        sawDialog = true;
        typeText(dlg->lineEdit(), u"新名称"_s);
        QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
    });
    QVERIFY(InputText(u"请输入名称："_s, text));
    QVERIFY(sawDialog);
    QCOMPARE(text, u"新名称"_s);

    // Enter presses the default button.
    modals.whenModal([](QWidget *w) {
        if (auto *dlg = qobject_cast<InputTextDialog *>(w)) {
            QTest::keyClicks(dlg->lineEdit(), u"abc"_s);
            QTest::keyClick(dlg->lineEdit(), Qt::Key_Return);
        }
    });
    QVERIFY(InputText(u"请输入名称："_s, text, QChar(), 2));
    QCOMPARE(text, u"ab"_s);
}

void TestDialogs::inputTextCancelLeavesText_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("取消") << false;
    QTest::newRow("Escape") << true;
}

void TestDialogs::inputTextCancelLeavesText()
{
    ModalDriver modals;
    QFETCH(bool, escape);
    QString text = u"不变"_s;
    modals.whenModal([escape](QWidget *w) {
        if (auto *dlg = qobject_cast<InputTextDialog *>(w)) {
            QTest::keyClicks(dlg->lineEdit(), u"changed"_s);
            if (escape)
                QTest::keyClick(dlg->lineEdit(), Qt::Key_Escape);
            else
                QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
        }
    });
    QVERIFY(!InputText(u"请输入："_s, text, u'*'));
    QCOMPARE(text, u"不变"_s);
}

void TestDialogs::inputHandler()
{
    QStringList prompts;
    SetInputHandler([&](const QString &prompt, QString &text) {
        prompts.append(prompt);
        if (text == u"refuse"_s) {
            text = u"scribbled"_s;
            return false;
        }
        text = u"0123456789abc"_s;
        return true;
    });
    QString text = u"start"_s;
    QVERIFY(InputText(u"名称："_s, text, QChar(), 10));
    QCOMPARE(text, u"0123456789"_s);
    QVERIFY(InputText(u"备注："_s, text));
    QCOMPARE(text, u"0123456789abc"_s);
    text = u"refuse"_s;
    QVERIFY(!InputText(u"密码："_s, text, u'*'));
    QCOMPARE(text, u"refuse"_s);
    QCOMPARE(prompts, (QStringList{u"名称："_s, u"备注："_s, u"密码："_s}));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDialogs::messageHandler()
{
    QList<std::tuple<MessageKind, QString, QString>> seen;
    bool answer = true;
    SetMessageHandler([&](MessageKind kind, const QString &caption, const QString &text) {
        seen.append({kind, caption, text});
        return answer;
    });
    ShowTiShi(u"保存成功！"_s);
    QVERIFY(AskYesNo(u"确定要删除吗？"_s));
    answer = false;
    QVERIFY(!AskYesNo(u"确定要删除吗？"_s));
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0], std::make_tuple(MessageKind::Info, u"友情提示："_s, u"保存成功！"_s));
    QCOMPARE(seen[1], std::make_tuple(MessageKind::Question, u"友情提示："_s, u"确定要删除吗？"_s));
}

void TestDialogs::realQuestionBox_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestDialogs::realQuestionBox()
{
    ModalDriver modals;
    QFETCH(bool, yes);
    bool checked = false;
    modals.whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        checked = box->windowTitle() == u"友情提示："_s && box->text() == u"确定要退出吗？"_s &&
                  box->standardButtons() == (QMessageBox::Yes | QMessageBox::No) &&
                  box->button(QMessageBox::Yes)->text() == u"是"_s && box->button(QMessageBox::No)->text() == u"否"_s &&
                  box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
    QCOMPARE(AskYesNo(u"确定要退出吗？"_s), yes);
    QVERIFY(checked);
}

void TestDialogs::realInfoAndErrorBoxes()
{
    ModalDriver modals;
    struct Seen
    {
        QString title, text, okText;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool onTop = false;
    } seen;
    const auto capture = [&seen](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen = {box->windowTitle(),     box->text(), box->button(QMessageBox::Ok)->text(),
                    box->standardButtons(), box->icon(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    };
    modals.whenModal(capture);
    ShowTiShi(u"保存成功！"_s);
    QCOMPARE(seen.title, u"友情提示："_s);
    QCOMPARE(seen.text, u"保存成功！"_s);
    QCOMPARE(seen.okText, u"确定"_s);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QVERIFY(seen.onTop);

    seen = {};
    QTemporaryDir dir;
    modals.whenModal(capture);
    ShowErrorAndLog(u"保存失败！"_s, u"detail"_s, dir.filePath(u"Log.txt"_s), 201011120109);
    QCOMPARE(seen.title, u"软件出错："_s);
    QCOMPARE(seen.text, u"保存失败！错误号为：201011120109"_s);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(seen.onTop);
    QVERIFY(QFile::exists(dir.filePath(u"Log.txt"_s)));
}

void TestDialogs::formTexts()
{
    QWidget form;
    auto *edit = new QLineEdit(u"  甲  "_s, &form);
    auto *group = new QGroupBox(u"  group  "_s, &form);
    auto *nested = new QLineEdit(u"\t乙 "_s, group);
    auto *memo = new QTextEdit(&form);
    memo->setPlainText(u"\n 备注 \n"_s);
    auto *plain = new QPlainTextEdit(u" p "_s, &form);
    auto *combo = new QComboBox(&form);
    combo->setEditable(true);
    combo->setEditText(u"  丙 "_s);
    auto *list = new QComboBox(&form);
    list->addItems({u" a "_s, u"b"_s});
    auto *label = new QLabel(u"  名称：  "_s, &form);
    auto *button = new QPushButton(u"  保存  "_s, &form);
    auto *spin = new QSpinBox(group);
    spin->setValue(5);

    TrimFormTexts(&form);
    QCOMPARE(edit->text(), u"甲"_s);
    QCOMPARE(nested->text(), u"乙"_s);
    QCOMPARE(memo->toPlainText(), u"备注"_s);
    QCOMPARE(plain->toPlainText(), u"p"_s);
    QCOMPARE(combo->currentText(), u"丙"_s);
    QCOMPARE(list->currentText(), u" a "_s);
    QCOMPARE(label->text(), u"  名称：  "_s);
    QCOMPARE(button->text(), u"  保存  "_s);
    QCOMPARE(group->title(), u"  group  "_s);
    QCOMPARE(spin->value(), 5);

    ClearFormTexts(&form);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(nested->text().isEmpty());
    QVERIFY(memo->toPlainText().isEmpty());
    QVERIFY(plain->toPlainText().isEmpty());
    QVERIFY(combo->currentText().isEmpty());
    QCOMPARE(list->currentText(), u" a "_s);
    QCOMPARE(label->text(), u"  名称：  "_s);
    QCOMPARE(button->text(), u"  保存  "_s);
    QCOMPARE(spin->value(), 5);

    SetFormReadOnly(&form);
    QVERIFY(edit->isReadOnly());
    QVERIFY(nested->isReadOnly());
    QVERIFY(memo->isReadOnly());
    QVERIFY(plain->isReadOnly());
    QVERIFY(spin->isReadOnly());
    QVERIFY(!combo->lineEdit()->isReadOnly());
    QVERIFY(button->isEnabled());

    TrimFormTexts(nullptr);
    ClearFormTexts(nullptr);
    SetFormReadOnly(nullptr);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
