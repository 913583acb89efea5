#pragma once

#include <string_view>

#include "text/Text.h"

namespace tolvane {

// Why a unit name typed as UTF-8 cannot go on the form, GBK; empty when it
// can. A character GBK cannot hold would reach the bank as "?", so it is
// named the way the record messages name it:
// "代发工资单位名称中的字符[𠮷](U+20BB7)不能用GBK表示，请修改单位名称。"
Text UnitNameProblem(std::string_view utf8Name);

}  // namespace tolvane
