#pragma once

#include <QProxyStyle>

namespace tolvane {

// The desktop's own style, except that the buttons of message boxes and file
// dialogs ("确定", "取消") carry their text alone: some desktops' styles add
// icons to them, which the program's own buttons never have.
class PlainButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
};

}  // namespace tolvane
