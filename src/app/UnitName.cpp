#include "app/UnitName.h"

#include <vector>

#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

Text UnitNameProblem(std::string_view utf8Name)
{
    std::vector<Unconvertible> unconvertible;
    Utf8ToGbk(utf8Name, unconvertible);
    if (unconvertible.empty())
        return Text();
    // The first one is enough to send the clerk back to the field.
    const char32_t codePoint = unconvertible.front().codePoint;
    Text text = GBK("代发工资单位名称中的字符");
    // U+FFFD stands for bytes that were no character: there is nothing to show.
    if (const Text form = codePoint == 0xFFFD ? Text() : Gb18030FourByteForm(codePoint); !form.empty())
        text += '[' + form + ']';
    text += '(' + CodePointName(codePoint) + ')';
    return text + GBK("不能用GBK表示，请修改单位名称。");
}

}  // namespace tolvane
