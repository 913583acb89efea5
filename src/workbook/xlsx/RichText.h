#pragma once

#include <string>
#include <string_view>

#include "workbook/xlsx/XmlPart.h"

namespace tolvane {

// Gathers the text of a string item (<si> or <is>): plain <t>, or the <t> of every
// rich-text run <r> joined, leaving out phonetic guides (<rPh>) that only show
// readings above the text. Feed it the elements inside the item.
class RichText {
public:
    void Start(std::string_view name)
    {
        if (IsName(name, "rPh"))
            ++m_phoneticDepth;
        else if (IsName(name, "t") && m_phoneticDepth == 0)
            m_inText = true;
    }
    void End(std::string_view name)
    {
        if (IsName(name, "rPh") && m_phoneticDepth > 0)
            --m_phoneticDepth;
        else if (IsName(name, "t"))
            m_inText = false;
    }
    void Characters(std::string_view text)
    {
        if (m_inText)
            m_text += text;
    }

    // The decoded text, kept (and its room with it) until Clear.
    std::string_view Decoded();
    void Clear()
    {
        m_text.clear();
        m_phoneticDepth = 0;
        m_inText = false;
    }

private:
    std::string m_text;
    int m_phoneticDepth = 0;
    bool m_inText = false;
};

}  // namespace tolvane
