#include "output/ErrorListTitle.h"

#include "file/PathText.h"
#include "output/ClockText.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

// A file name may hold a line break or a tab: the title stays one line, so a
// reader taking the text list line by line finds the headings on the second.
Text OnOneLine(Text text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return text;
}

Text UnitText(const Text& name, const Text& number)
{
    if (number.empty() || name.empty())
        return name + number;
    return name + GBK("（") + number + GBK("）");
}

}  // namespace

Text ErrorListTitleText(const ErrorListTitle& title)
{
    const Text gap = GBK("　");
    Text line;
    auto add = [&](const Text& label, const Text& value) {
        if (value.empty())
            return;
        if (!line.empty())
            line += gap;
        line += label + OnOneLine(value);
    };
    add(GBK("数据来源："), Utf8ToGbk(std::string(FileNamePart(title.sourcePath))));
    add(GBK("代发单位："), UnitText(title.unitName, title.unitNumber));
    add(GBK("导出时间："), FormatClock(title.clock, "%Y-%m-%d %H:%M"));
    return line;
}

}  // namespace tolvane
