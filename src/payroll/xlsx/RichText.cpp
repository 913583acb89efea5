#include "payroll/xlsx/RichText.h"

#include "payroll/xlsx/EscapedText.h"

namespace tolvane {

std::string_view RichText::Decoded()
{
    DecodeEscapedText(m_text);
    m_inText = false;
    return m_text;
}

}  // namespace tolvane
