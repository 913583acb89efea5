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

}  // namespace tolvane
