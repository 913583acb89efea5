#include "ui/shell/CTolvaneApp.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/KeyText.h"
#include "app/SettingsFiles.h"
#include "ui/platform/Platform.h"
#include "ui/shell/AppValues.h"
#include "ui/shell/CTolvaneLogin.h"

namespace tolvane {

namespace {

std::string CurrentDirectory()
{
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    // Without a current directory the settings fall back to relative paths.
    return error ? std::string(".") : path.string();
}

std::string WithoutTrailingSeparator(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

CTolvaneApp::CTolvaneApp() : CTolvaneApp(CurrentDirectory()) { }

CTolvaneApp::CTolvaneApp(std::string workDir)
    : m_workDir(WithoutTrailingSeparator(std::move(workDir))), m_configPath(m_workDir + "/config.dat"),
      m_bankPath(m_workDir + "/bank.dat")
{
    m_cipher.SetKey(FixedKeyText());
}

bool CTolvaneApp::InitInstance()
{
    Startup();
    RunEntryScreen();
    Shutdown();
    return false;
}

void CTolvaneApp::Startup()
{
    AppValues& values = ApplicationValues();
    values = AppValues {};
    values.g_workDir = m_workDir;
    const UnitSettings settings = ReadConfigFile(m_configPath, m_cipher);
    values.g_unitNumber = settings.unitNumber;
    values.g_unitName = settings.unitName;
    const BankFileRead bank = ReadBankFile(m_bankPath, values.g_ownBankPrefixes);
    // A missing file is said where its counts are shown, on the check screen.
    values.g_bankFileMissing = bank == BankFileRead::NotFound;
    if (bank == BankFileRead::TooLarge)
        CurrentPlatform().ShowMessage(nullptr, BankFileIgnoredText(), Text());
}

void CTolvaneApp::RunEntryScreen()
{
    CTolvaneLogin login;
    login.exec();
}

void CTolvaneApp::Shutdown()
{
    const AppValues& values = ApplicationValues();
    // Whether it was written or not, the program ends without a word.
    static_cast<void>(WriteConfigFile(m_configPath, m_cipher, {values.g_unitNumber, values.g_unitName}));
}

}  // namespace tolvane
