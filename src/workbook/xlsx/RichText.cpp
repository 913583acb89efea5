#include "workbook/xlsx/RichText.h"

#include "workbook/xlsx/EscapedText.h"

namespace tolvane {

std::string_view RichText::Decoded()
{
    DecodeEscapedText(m_text);
    m_inText = false;
    return m_text;
}

}  // namespace tolvane
