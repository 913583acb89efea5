#include <filesystem>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "ShellFixture.h"
#include "app/KeyText.h"
#include "app/SettingsFiles.h"
#include "support/FixedClock.h"
#include "support/TempFolder.h"
#include "text/GbkLiteral.h"
#include "ui/encrypt/CTolvaneCheck.h"
#include "ui/encrypt/CTolvaneDlg.h"
#include "ui/platform/QtText.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CTolvaneApp.h"
#include "ui/shell/CTolvaneLogin.h"
#include "ui/verify/CFileVerify.h"

namespace tolvane {
namespace {

using test::Click;
using test::ModalScript;
using test::TempFolder;
using WholeFlow = ShellTest;

void Type(QWidget& dialog, const char* field, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
    ASSERT_NE(edit, nullptr) << field;
    edit->clear();
    // Typed through the input method, the way Chinese text arrives.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(edit, &typed);
}

// From the entry screen through encryption to verifying the written file,
// the way a clerk does it on a payroll day.
TEST_F(WholeFlow, EncryptThenVerifyTheWrittenFile)
{
    TempFolder work;
    TempFolder out;
    work.Write("bank.dat", "628831\n");
    work.Write("pay.txt", GBK("6288310000000001~|张三~|1500.00\n6228480000000002~|李四~|2300.5\n"));
    platform.clock = test::ClockAt(2024, 6, 25, 9, 0, 0, 417);

    Text code;
    std::string datPath;
    ModalScript script;
    script.On<CTolvaneLogin>([](CTolvaneLogin& login) {
        Type(login, "unitNumberEdit", QStringLiteral("123468789"));
        Click(login, QStringLiteral("确定"));
    });
    script.On<CFileMain>([](CFileMain& menu) { Click(menu, QStringLiteral("加密")); });
    script.On<CTolvaneDlg>([&](CTolvaneDlg& input) {
        EXPECT_EQ(input.m_unitNumber, "123468789");
        platform.nextFiles = {work.File("pay.txt")};
        platform.nextFolders = {out.Path().string()};
        Type(input, "unitNameEdit", QStringLiteral("某某公司"));
        Click(input, QStringLiteral("打开"));
        Click(input, QStringLiteral("保存"));
        Click(input, QStringLiteral("执行验证"));
    });
    script.On<CTolvaneCheck>([&](CTolvaneCheck& check) {
        EXPECT_TRUE(check.State().m_passed) << GbkToUtf8(check.State().m_messageText);
        EXPECT_EQ(check.State().m_recordCount, 2);
        platform.messages.clear();
        Click(check, QStringLiteral("执行加密"));
        ASSERT_EQ(platform.messages.size(), 1u);
        const Text& prefix = GBK("加密成功！\r\n验证码为：");
        const Text& message = platform.messages[0].text;
        ASSERT_EQ(message.substr(0, prefix.size()), prefix);
        code = message.substr(prefix.size());
        datPath = check.State().m_outPath;
        Click(check, QStringLiteral("返回"));
    });
    script.On<CTolvaneDlg>([](CTolvaneDlg& input) { input.reject(); });
    script.On<CFileMain>([](CFileMain& menu) { Click(menu, QStringLiteral("验证")); });
    script.On<CFileVerify>([&](CFileVerify& verify) {
        platform.messages.clear();
        platform.nextFiles = {datPath};
        Type(verify, "unitNumberEdit", QStringLiteral("123468789"));
        Type(verify, "verifyCodeEdit", ToQString(code));
        Click(verify, QStringLiteral("打开"));
        Click(verify, QStringLiteral("验证"));
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, GBK("验证成功"));
        Click(verify, QStringLiteral("取消"));
    });
    script.On<CFileMain>([](CFileMain& menu) { menu.reject(); });
    script.On<CTolvaneLogin>([](CTolvaneLogin& login) { Click(login, QStringLiteral("退出")); });

    CTolvaneApp app(work.Path().string());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(code.size(), 5u);
    EXPECT_TRUE(std::filesystem::exists(datPath));

    TextCipher cipher;
    cipher.SetKey(FixedKeyText());
    const UnitSettings stored = ReadConfigFile(work.File("config.dat"), cipher);
    EXPECT_EQ(stored.unitNumber, "123468789");
    EXPECT_EQ(stored.unitName, GBK("某某公司"));
}

}  // namespace
}  // namespace tolvane
