#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <QLineEdit>
#include <QTest>

#include "ShellFixture.h"
#include "app/KeyText.h"
#include "app/SettingsFiles.h"
#include "support/TempFolder.h"
#include "text/GbkLiteral.h"
#include "ui/platform/QtText.h"
#include "ui/shell/CFileMain.h"
#include "ui/shell/CNotify.h"
#include "ui/shell/CTolvaneApp.h"
#include "ui/shell/CTolvaneLogin.h"

namespace tolvane {
namespace {

using test::Click;
using test::ModalScript;
using test::TempFolder;

class Startup : public ShellTest {
protected:
    std::string Dir() const { return std::filesystem::path(folder.File("x")).parent_path().string(); }

    UnitSettings StoredSettings() const
    {
        TextCipher cipher;
        cipher.SetKey(FixedKeyText());
        return ReadConfigFile(folder.File("config.dat"), cipher);
    }

    // Starts the program in the folder and types `number` into the entry
    // screen; `child` closes the screen that opens, then the program quits.
    template <class Child> void RunWith(const char* number)
    {
        CTolvaneApp app(Dir());
        ModalScript script;
        script.On<CTolvaneLogin>([&](CTolvaneLogin& login) {
            login.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))
                ->setText(QString::fromLatin1(number));
            Click(login, QStringLiteral("确定"));
        });
        script.On<Child>([](Child& child) { child.reject(); });
        script.On<CTolvaneLogin>([](CTolvaneLogin& login) { Click(login, QStringLiteral("退出")); });
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(script.Finished());
    }

    Text PrefilledNumber()
    {
        CTolvaneApp app(Dir());
        app.Startup();
        CTolvaneLogin login;
        return FromQString(login.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))->text());
    }

    TempFolder folder;
};

TEST_F(Startup, EveryWayOfClosingWritesTheSettings)
{
    struct Case {
        const char* how;
        std::function<void(CTolvaneLogin&)> close;
    };
    const Case cases[] = {
        {"退出", [](CTolvaneLogin& login) { Click(login, QStringLiteral("退出")); }},
        {"Escape", [](CTolvaneLogin& login) { QTest::keyClick(&login, Qt::Key_Escape); }},
        {"close box", [](CTolvaneLogin& login) { login.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::filesystem::remove(folder.File("config.dat"));
        CTolvaneApp app(Dir());
        ModalScript script;
        script.On<CTolvaneLogin>([&](CTolvaneLogin& login) {
            EXPECT_TRUE(login.findChild<QLineEdit*>(QStringLiteral("unitNumberEdit"))->text().isEmpty());
            c.close(login);
        });
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(script.Finished());

        // A first run stores the empty record "-|-": one cipher block.
        EXPECT_EQ(folder.Read("config.dat").size(), 16u);
        EXPECT_EQ(StoredSettings().unitNumber, "");
        EXPECT_EQ(StoredSettings().unitName, "");
    }
}

TEST_F(Startup, NumberFromTheMenuIsRememberedButNotOneFromTheNotice)
{
    RunWith<CFileMain>("123468789");
    EXPECT_EQ(StoredSettings().unitNumber, "123468789");
    EXPECT_EQ(PrefilledNumber(), "123468789");

    RunWith<CNotify>("123418789");
    EXPECT_EQ(StoredSettings().unitNumber, "123468789");
    EXPECT_EQ(PrefilledNumber(), "123468789");
}

TEST_F(Startup, ReadsBothFilesAndKeepsTheUnitName)
{
    TextCipher cipher;
    cipher.SetKey(FixedKeyText());
    ASSERT_TRUE(WriteConfigFile(folder.File("config.dat"), cipher, {"123468789", GBK("某某公司")}));
    folder.Write("bank.dat", "628831, 628832\r\n999\r\n");

    CTolvaneApp app(Dir() + "/");
    app.Startup();
    const AppValues& values = ApplicationValues();
    EXPECT_EQ(values.g_workDir, Dir());
    EXPECT_EQ(values.g_unitNumber, "123468789");
    EXPECT_EQ(values.g_unitName, GBK("某某公司"));
    EXPECT_EQ(values.g_ownBankPrefixes, (TextList {"628831", " 628832"}));
    EXPECT_EQ(values.g_excelSetting.m_sheetName, "Sheet1");
    EXPECT_FALSE(values.g_bankFileMissing);

    app.Shutdown();
    EXPECT_EQ(StoredSettings().unitName, GBK("某某公司"));

    // Without it the run goes on, and the check screen is told.
    std::filesystem::remove(folder.File("bank.dat"));
    app.Startup();
    EXPECT_TRUE(ApplicationValues().g_bankFileMissing);
    EXPECT_TRUE(ApplicationValues().g_ownBankPrefixes.empty());
}

#ifndef _WIN32  // Windows has no FIFOs in its file system
// A FIFO never answers: read as an absent file, and left as it is.
TEST_F(Startup, SettingsFilesThatAreFifosCountAsAbsent)
{
    ASSERT_EQ(::mkfifo(folder.File("config.dat").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder.File("bank.dat").c_str(), 0600), 0);
    EXPECT_EQ(PrefilledNumber(), "");
    EXPECT_TRUE(ApplicationValues().g_ownBankPrefixes.empty());

    CTolvaneApp app(Dir());
    app.Startup();
    ApplicationValues().g_unitNumber = "123468789";
    app.Shutdown();
    EXPECT_TRUE(std::filesystem::is_fifo(folder.File("config.dat")));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string> {"bank.dat", "config.dat"}));
}
#endif

TEST_F(Startup, SettingsStayInTheStartFolderWhenTheCurrentFolderMoves)
{
    const auto before = std::filesystem::current_path();
    TempFolder elsewhere;
    std::filesystem::current_path(Dir());
    CTolvaneApp app;
    app.Startup();
    std::filesystem::current_path(
        std::filesystem::path(elsewhere.File("x")).parent_path());  // as a file dialog may do
    ApplicationValues().g_unitNumber = "123468789";
    app.Shutdown();
    std::filesystem::current_path(before);

    EXPECT_EQ(StoredSettings().unitNumber, "123468789");
    EXPECT_TRUE(elsewhere.Entries().empty());
}

}  // namespace
}  // namespace tolvane
