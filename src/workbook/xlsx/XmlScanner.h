#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/SheetReader.h"

namespace tolvane {

class XmlHandler;

// A quick reader for the plain XML workbook writers produce, handing the
// handler the same events as the full XML parser. Anything it does not take
// on (a document type, CDATA, another encoding, a name outside ASCII, bad
// markup, a megabyte-long token, 4 MiB without an event) stops it unsure
// after its last whole token; the full parser then reads the part from its
// start and hands over only the events from Delivered() on.
class XmlScanner {
public:
    explicit XmlScanner(XmlHandler& handler) : m_handler(handler) { }

    // Ok to go on; anything else stops the reading: the handler failed, or
    // the scanner is unsure.
    WorkbookStatus Feed(std::string_view chunk);
    // At the end of the part: Ok for a whole document, else as Feed.
    WorkbookStatus Finish();

    bool Unsure() const { return m_unsure; }
    // The bytes of the part whose events were all handed over.
    uint64_t Delivered() const { return m_consumed; }
    // Where the latest empty element handed over ends. The full parser
    // places that element's end event there, so an end event at Delivered()
    // may still be one handed over.
    uint64_t LastEmptyElementEnd() const { return m_emptyEnd; }

private:
    enum class Phase { Start, Prolog, Content, Epilog };
    enum class Step { Done, More, Unsure, Stopped };

    // Hands over the events of every whole token of [begin, end), which
    // starts `base` bytes into the part; the bytes it took.
    size_t Scan(const char* begin, const char* end, uint64_t base, Step& step);
    Step ScanDeclaration(const char*& p, const char* end);
    Step ScanStartTag(const char*& p, const char* end, uint64_t at);
    Step ScanEndTag(const char*& p, const char* end, uint64_t at);
    Step ScanText(const char*& p, const char* end, uint64_t at);
    Step ScanComment(const char*& p, const char* end);
    Step ScanValue(const char*& p, const char* end, char quote, char*& out);
    WorkbookStatus Settle(Step step);

    XmlHandler& m_handler;
    Phase m_phase = Phase::Start;
    bool m_unsure = false;
    bool m_stopped = false;
    uint64_t m_consumed = 0;   // bytes of the part taken, up to the first unfinished token
    uint64_t m_fed = 0;        // bytes of the part received
    uint64_t m_lastEvent = 0;  // where the latest event's token began
    uint64_t m_emptyEnd = ~uint64_t(0);
    std::string m_carry;       // an unfinished token, waiting for the next chunk

    std::string m_openNames;          // the raw names of the open elements, one after another
    std::vector<uint32_t> m_nameEnds;  // where each ends in m_openNames

    std::string m_text;                   // text with references, decoded
    // name\0value\0 of each attribute of the latest element, and where each starts
    std::unique_ptr<char[]> m_attributeBytes;
    size_t m_attributeRoom = 0;
    static constexpr size_t kMaxAttributes = 64;  // writers give an element a few
    const char* m_attributes[2 * kMaxAttributes + 1];
};

}  // namespace tolvane
