#include "ledger/EncryptionLedger.h"

#include <algorithm>

#include "ledger/PlannedRun.h"

namespace tolvane {

EncryptionLedger::EncryptionLedger(
    const std::string& path, const ValidationState& check, const Text& unitName, const LocalClock& clock)
{
    if (path.empty())
        return;
    m_ledger.emplace(Ledger::Open(path));
    for (const Text& note : m_ledger->Notes())
        Note(note);
    m_run = PlannedRun(check, unitName, clock, *m_ledger);
    Ledger::Guard guard = m_ledger->CheckBeforeEncrypt(m_run);
    Note(guard.note);
    m_match = std::move(guard.match);
}

Text EncryptionLedger::RepeatQuestionText() const
{
    return m_match ? RepeatText(*m_match) + RepeatQuestion() : Text();
}

void EncryptionLedger::ConfirmRepeat()
{
    if (m_match)
        MarkConfirmedRepeat(m_run, *m_match);
}

void EncryptionLedger::Record(const EncryptOutcome& outcome)
{
    if (!m_ledger || !outcome.written)
        return;
    AddWrittenFiles(m_run, outcome);
    Note(m_ledger->Record(m_run));
}

void EncryptionLedger::Note(const Text& note)
{
    if (!note.empty() && std::find(m_notes.begin(), m_notes.end(), note) == m_notes.end())
        m_notes.push_back(note);
}

Text EncryptionLedger::TakeNotes()
{
    Text told;
    for (; m_told < m_notes.size(); ++m_told)
        told += (told.empty() ? Text() : Text("\r\n")) + m_notes[m_told];
    return told;
}

}  // namespace tolvane
