#pragma once

#include <memory>

#include <QDialog>

#include "text/Text.h"

class QAction;

namespace Ui {
class CTolvaneLogin;
}

namespace tolvane {

class CPictureEx;

// The entry screen: asks for the unit number and routes it to the function
// menu or the notice. It stays open for the whole run; closing it ends the
// program.
class CTolvaneLogin : public QDialog {
    Q_OBJECT

public:
    explicit CTolvaneLogin(QWidget* parent = nullptr);
    ~CTolvaneLogin() override;

    Text m_unitNumber;  // GBK; the field's text as last taken by "确定"

    CPictureEx& Banner() const;
    QAction& AboutAction() const { return *m_aboutAction; }

    void OnOK();
    void OnPlatformLink();
    void OnAbout();

    // Makes the banner small enough (down to a least side) for the screen to
    // fit in `roomHeight`, the window's own pixels without the frame.
    void FitBannerTo(int roomHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowBanner();

    std::unique_ptr<Ui::CTolvaneLogin> m_ui;
    QAction* m_aboutAction = nullptr;
    bool m_bannerLoading = false;
};

}  // namespace tolvane
