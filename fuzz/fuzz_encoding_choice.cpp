#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payroll/RunValidation.h"
#include "payroll/workbook/CExcelBridge.h"
#include "text/CharsetConverter.h"
#include "text/GbkConvert.h"
#include "text/SourceEncoding.h"

namespace {

using tolvane::SourceEncoding;

tolvane::ValidationState Validate(std::string_view bytes, std::optional<SourceEncoding> readAs)
{
    tolvane::ValidationState state;
    state.m_srcPath = "fuzz.txt";
    state.m_readAs = readAs;
    tolvane::RunValidation(state, tolvane::ByteInput::InMemory(bytes, state.m_srcPath),
        tolvane::ExcelSetting {}, {}, tolvane::WorkbookReaders::Installed());
    return state;
}

std::string Utf16(const char* to, std::string_view utf8)
{
    thread_local tolvane::CharsetConverter le("UTF-16LE", "UTF-8"), be("UTF-16BE", "UTF-8");
    return (std::string_view(to) == "UTF-16LE" ? le : be).Convert(utf8, [](std::string_view, std::string&) {
        __builtin_trap();
        return size_t {1};
    });
}

// A GBK character whose trail byte is ASCII: the GBK route matches "~|" and
// "~#" as plain bytes, so such a text may split otherwise than its UTF-8 form.
bool HasAsciiTrail(std::string_view gbk)
{
    for (size_t i = 0; i < gbk.size(); ++i) {
        if (static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size()) {
            if (static_cast<unsigned char>(gbk[i + 1]) < 0x80)
                return true;
            ++i;
        }
    }
    return false;
}

}  // namespace

// The encoding chosen for arbitrary bytes, the reading in every encoding the
// clerk can choose, and one text written in each of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The choice does not depend on how the bytes arrive (after the first
    // three, where a mark is told), and only GBK is ever undecided.
    const tolvane::EncodingChoice whole = tolvane::DecideTextEncoding(bytes);
    if (whole.undecided && whole.encoding != SourceEncoding::Gbk)
        __builtin_trap();
    tolvane::EncodingDetector detector;
    const size_t cut = size < 3 ? size : 3 + (size > 3 ? data[0] % (size - 2) : 0);
    if (detector.Feed(bytes.substr(0, cut)))
        detector.Feed(bytes.substr(cut));
    const tolvane::EncodingChoice pieces = detector.Choice();
    if (pieces.encoding != whole.encoding || pieces.undecided != whole.undecided)
        __builtin_trap();

    const tolvane::ValidationState decided = Validate(bytes, std::nullopt);
    if (decided.m_sourceEncoding != whole.encoding || decided.m_encodingUndecided != whole.undecided)
        __builtin_trap();
    const SourceEncoding chosen[] = {
        SourceEncoding::Gbk, SourceEncoding::Utf8, SourceEncoding::Utf16Le, SourceEncoding::Utf16Be};
    for (const SourceEncoding encoding : chosen) {
        const tolvane::ValidationState state = Validate(bytes, encoding);
        const bool named = state.m_sourceEncoding == encoding ||
            (encoding == SourceEncoding::Utf8 && state.m_sourceEncoding == SourceEncoding::Utf8WithBom);
        if (!named || state.m_encodingUndecided)
            __builtin_trap();
    }

    // A text every encoding holds reads the same in each, when it is named.
    std::vector<tolvane::Unconvertible> lost;
    const std::string utf8 = tolvane::GbkToUtf8(bytes);
    const tolvane::Text gbk = tolvane::Utf8ToGbk(utf8, lost);
    if (!lost.empty() || HasAsciiTrail(gbk) || utf8.starts_with("\xEF\xBB\xBF"))
        return 0;
    const tolvane::ValidationState reference = Validate(gbk, SourceEncoding::Gbk);
    const std::pair<std::string, SourceEncoding> forms[] = {
        {utf8, SourceEncoding::Utf8},
        {Utf16("UTF-16LE", utf8), SourceEncoding::Utf16Le},
        {Utf16("UTF-16BE", utf8), SourceEncoding::Utf16Be},
    };
    for (const auto& [form, encoding] : forms) {
        const tolvane::ValidationState state = Validate(form, encoding);
        if (state.m_recordText != reference.m_recordText || state.m_recordCount != reference.m_recordCount ||
            state.m_passed != reference.m_passed || state.m_totalCents != reference.m_totalCents)
            __builtin_trap();
    }
    return 0;
}
