#include "payroll/xlsx/RichText.h"

#include "payroll/xlsx/EscapedText.h"

namespace tolvane {

std::string RichText::Take()
{
    std::string text = std::move(m_text);
    Clear();
    DecodeEscapedText(text);
    return text;
}

std::string_view RichText::Decoded()
{
    DecodeEscapedText(m_text);
    m_inText = false;
    return m_text;
}

}  // namespace tolvane
