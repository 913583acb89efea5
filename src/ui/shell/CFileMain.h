#pragma once

#include <memory>

#include <QDialog>

#include "text/Text.h"

namespace Ui {
class CFileMain;
}

namespace tolvane {

// The function menu: encrypt a payroll file, verify an encrypted one or look
// back at the encryptions recorded. The opener sets both members before
// running it; it closes only by Escape or the close box.
class CFileMain : public QDialog {
    Q_OBJECT

public:
    explicit CFileMain(QWidget* parent = nullptr);
    ~CFileMain() override;

    bool m_encryptEnabled = false;  // "加密" is enabled as the menu opens
    Text m_unitNumber;              // GBK, the number accepted by the entry screen

    void OnOpenEncrypt();
    void OnOpenVerify();
    // "历史记录": the encryptions the ledger recorded.
    void OnOpenHistory();
    // "关于", beside the entry screen's system menu: the same About box.
    void OnAbout();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CFileMain> m_ui;
    bool m_opened = false;
};

}  // namespace tolvane
