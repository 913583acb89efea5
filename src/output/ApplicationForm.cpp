#include "output/ApplicationForm.h"

#include <string_view>

#include "output/ClockText.h"
#include "text/GbkConvert.h"
#include "text/GbkLiteral.h"

namespace tolvane {

namespace {

// The form as the bank prints it: 42 rows, each ending in CR LF. The box is
// 82 bytes wide once every placeholder is filled at its width.
const Text& FormTemplate()
{
    return GBK("                                   Zerv银行柜台代发业务申请单\r\n"
               "    ┏━━━━━━━━┳━━━━━━━━━━━━━━━━━━━━━━━━━━━━┓\r\n"
               "    ┃代发业务单位编号┃%-56s┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━━━━━━━━━━━━━━━━━━━━┫\r\n"
               "    ┃代发业务单位名称┃%-56s┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━━━━━━━━━━━━━━━━━━━━┫\r\n"
               "    ┃数据文件名      ┃%-56s┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━━━━━━━━━━━━━━━━━━━━┫\r\n"
               "    ┃文件认证码      ┃%-56s┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━┳━━━━━━━┳━━━━━━━━━━┫\r\n"
               "    ┃代发合计笔数    ┃%18d┃代发合计金额  ┃%-20s┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━┳━━━━━━━┳━━━━━━━━━━┫\r\n"
               "    ┃Zerv卡代发笔数  ┃%18d┃他行卡代发笔数┃%20d┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━╋━━━━━━━╋━━━━━━━━━━┫\r\n"
               "    ┃要求办理完成时间┃　　  年   月   日┃数据生成时间  ┃%-20s┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━╋━━━━━━━╋━━━━━━━━━━┫\r\n"
               "    ┃经办人　　　    ┃%-18s┃联系电话      ┃%-20s┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━┻━━━━━━━┻━━━━━━━━━━┫\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃ 其它说明事项   ┃                                                        ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃       本单位确认以上数据文件中的代发业务信息与本次     ┃\r\n"
               "    ┃                ┃   代发要求一致。                                       ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃                            代发单位（盖章）            ┃\r\n"
               "    ┃                ┃                                                        ┃\r\n"
               "    ┃                ┃                                     年　　月　　日     ┃\r\n"
               "    ┣━━━━━━━━┻━━━━━━━━━━━━━━━━━━━━━━━━━━━━┫\r\n"
               "    ┃                              以下由银行填写                              ┃\r\n"
               "    ┣━━━━━━━━┳━━━━━━━━━┳━━━━━━━━┳━━━━━━━━━┫\r\n"
               "    ┃单位实际到账金额┃                  ┃销账码          ┃                  ┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━╋━━━━━━━━╋━━━━━━━━━┫\r\n"
               "    ┃办理完成时间    ┃　　              ┃经办柜员号      ┃                  ┃\r\n"
               "    ┣━━━━━━━━╋━━━━━━━━━╋━━━━━━━━╋━━━━━━━━━┫\r\n"
               "    ┃实际代发成功笔数┃　　              ┃实际代发成功金额┃                  ┃\r\n"
               "    ┗━━━━━━━━┻━━━━━━━━━┻━━━━━━━━┻━━━━━━━━━┛\r\n"
               "\t\r\n");
}

// Fills the template's placeholders ("%-56s", "%18d", ...) in order with
// already formatted values. Widths count bytes: "-" pads on the right, no "-"
// on the left, and a longer value is kept whole and widens its row.
Text FillPlaceholders(std::string_view form, const TextList& values)
{
    Text filled;
    filled.reserve(form.size() + 256);
    size_t next = 0;
    for (size_t i = 0; i < form.size(); ++i) {
        if (form[i] != '%') {
            filled.push_back(form[i]);
            continue;
        }
        const bool leftAligned = i + 1 < form.size() && form[i + 1] == '-';
        size_t pos = i + (leftAligned ? 2 : 1);
        size_t width = 0;
        while (pos < form.size() && form[pos] >= '0' && form[pos] <= '9')
            width = width * 10 + static_cast<size_t>(form[pos++] - '0');
        // form[pos] is the conversion letter; the values arrive as text already.
        const Text& value = values.at(next++);
        const size_t padding = value.size() < width ? width - value.size() : 0;
        if (!leftAligned)
            filled.append(padding, ' ');
        filled += value;
        if (leftAligned)
            filled.append(padding, ' ');
        i = pos;
    }
    return filled;
}

}  // namespace

Text ApplicationFormText(const ApplicationFormValues& values)
{
    return FillPlaceholders(FormTemplate(),
        {
            values.unitNumber,
            values.unitName,
            values.fileName,
            values.code,
            std::to_string(values.recordCount),
            values.totalText,
            std::to_string(values.ownBankCount),
            std::to_string(values.otherBankCount),
            values.createdAt,
            " ",  // the clerk's name and telephone are written in by hand
            " ",
        });
}

ApplicationFormValues FormValuesFor(
    const ValidationState& check, const Text& unitName, const Text& code, const LocalClock& clock)
{
    ApplicationFormValues values;
    values.unitNumber = check.m_unitNo;
    values.unitName = unitName;
    values.fileName = Utf8ToGbk(check.m_outName);
    values.code = code;
    values.recordCount = check.m_recordCount;
    values.totalText = check.m_totalText;
    values.ownBankCount = check.m_ownBankCount;
    values.otherBankCount = check.m_otherBankCount;
    values.createdAt = FormatClock(clock, "%Y-%m-%d %H:%M:%S");
    return values;
}

}  // namespace tolvane
