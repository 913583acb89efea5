#pragma once

#include <string>

#include "crypto/TextCipher.h"

namespace tolvane {

// Runs the program from start to end: reads the settings, shows the entry
// screen, writes the settings back. The shared values live in
// ApplicationValues().
class CTolvaneApp {
public:
    // Settings are kept in the current directory as it is now.
    CTolvaneApp();
    // Settings are kept in `workDir` (no trailing separator needed).
    explicit CTolvaneApp(std::string workDir);

    // Startup, RunEntryScreen and Shutdown in turn; always false, the program
    // then ends.
    bool InitInstance();

    // Fills ApplicationValues() afresh from config.dat and bank.dat.
    void Startup();
    // Runs the entry screen modally until the user closes it.
    void RunEntryScreen();
    // Stores the unit number and name in config.dat; a failure is silent.
    void Shutdown();

    // Fixed at construction, so a file dialog that moves the current
    // directory later on does not move the settings.
    const std::string& ConfigPath() const { return m_configPath; }
    const std::string& BankPath() const { return m_bankPath; }

private:
    std::string m_workDir;
    std::string m_configPath;
    std::string m_bankPath;
    TextCipher m_cipher;
};

}  // namespace tolvane
