#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class CAboutDlg;
}

namespace tolvane {

// The program's name, version and icon.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};

}  // namespace tolvane
