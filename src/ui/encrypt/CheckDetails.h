#pragma once

#include <string>

#include <QWidget>

#include "text/SourceEncoding.h"
#include "text/Text.h"

class QLabel;
class QMenu;
class QPushButton;

namespace tolvane {

struct ValidationState;

// The part of the check screen below the figures: which source was checked
// and, for a file that passed, how its records split between the bank's own
// cards and other banks'; after encryption the verification code, large and
// selectable, the paths of both files written and a way to their folder.
// Beside the encoding of a text source, "改选编码" offers to read it again
// in another one, until a file has been written from it.
class CheckDetails : public QWidget {
    Q_OBJECT

public:
    explicit CheckDetails(QWidget* parent = nullptr);

    // `encoding` names how a text source was read; empty leaves the line out.
    void ShowSource(const ValidationState& check, const Text& encoding);
    // Whether to say that bank.dat was not found, under the split it decides.
    void ShowBankFileMissing(bool missing);
    void ShowWritten(const Text& code, const std::string& datPath, const std::string& formPath);

signals:
    // The clerk chose to read the source again in `encoding`.
    void EncodingChosen(SourceEncoding encoding);

private:
    void OnCopyCode();
    void OnOpenFolder();

    QLabel* m_source;
    QLabel* m_encodingCaption;
    QLabel* m_banksCaption;
    QLabel* m_encoding;
    QLabel* m_banks;
    QLabel* m_bankNotice;
    QWidget* m_written;
    QLabel* m_code;
    QLabel* m_datPath;
    QLabel* m_formPath;
    QPushButton* m_copy;
    QPushButton* m_openFolder;
    QPushButton* m_chooseEncoding;
    QMenu* m_encodings;
    std::string m_folder;
};

}  // namespace tolvane
