#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane {

class XmlHandler;

// The reader of a part's XML, handing its handler an event for each element's
// start and end and for text, names without their prefix. It takes the XML
// workbook writers produce, in UTF-8, Latin-1 or ASCII as declared: comments
// and processing instructions are skipped, character data is text. A document
// type, bad markup and characters XML does not allow make the part Damaged; a
// token past its bound, or as many bytes without an event, TooLarge. The part
// may arrive in pieces of any size.
class XmlScanner {
public:
    explicit XmlScanner(XmlHandler& handler) : m_handler(handler) { }

    // Ok to go on; anything else stops the reading: the handler's failure,
    // or the part's.
    WorkbookStatus Feed(std::string_view chunk);
    // At the end of the part: Ok for a whole document, else as Feed.
    WorkbookStatus Finish();

private:
    enum class Phase {
        Start,
        Prolog,
        Content,
        Epilog
    };
    enum class Step {
        Done,
        More,
        Malformed,
        TooLarge,
        Stopped,
        Recode
    };
    enum class Encoding {
        Utf8,
        Latin1,
        Ascii
    };

    WorkbookStatus FeedUtf8(std::string_view chunk);
    WorkbookStatus Recode(std::string rest);
    // Hands over the events of every whole token of [begin, end), which
    // starts `base` bytes into the part; the bytes it took.
    size_t Scan(const char* begin, const char* end, uint64_t base, Step& step);
    Step ScanDeclaration(const char*& p, const char* end);
    Step ScanStartTag(const char*& p, const char* end, uint64_t at);
    Step ScanEndTag(const char*& p, const char* end, uint64_t at);
    Step ScanText(const char*& p, const char* end, uint64_t at);
    Step ScanCharacterData(const char*& p, const char* end, uint64_t at);
    Step ScanComment(const char*& p, const char* end);
    Step ScanInstruction(const char*& p, const char* end);
    Step ScanValue(const char*& p, const char* end, char quote, char*& out);
    WorkbookStatus Settle(Step step);

    XmlHandler& m_handler;
    Phase m_phase = Phase::Start;
    Encoding m_encoding = Encoding::Utf8;
    WorkbookStatus m_status = WorkbookStatus::Ok;  // once not Ok, the part's outcome
    uint64_t m_consumed = 0;   // bytes of the part taken, up to the first unfinished token
    uint64_t m_fed = 0;        // bytes of the part received
    uint64_t m_lastEvent = 0;  // where the latest event's token began
    std::string m_carry;       // an unfinished token, waiting for the next chunk

    std::string m_openNames;           // the raw names of the open elements, one after another
    std::vector<uint32_t> m_nameEnds;  // where each ends in m_openNames

    std::string m_text;  // text with references, decoded
    // name\0value\0 of each attribute of the latest element
    std::unique_ptr<char[]> m_attributeBytes;
    size_t m_attributeRoom = 0;
    std::vector<const char*> m_attributes;  // where each name and value starts, then nullptr
};

}  // namespace tolvane
