#pragma once

#include <QTranslator>

namespace tolvane {

// Chinese for the few texts of Qt's dialogs and menus that Qt's own
// translation file leaves in English.
class QtChineseTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
        int n = -1) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace tolvane
