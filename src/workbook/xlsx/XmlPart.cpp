#include "workbook/xlsx/XmlPart.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <expat.h>

#include "workbook/xlsx/XmlScanner.h"
#include "workbook/xlsx/ZipPackage.h"

namespace tolvane {

namespace {

std::string_view LocalName(const char* name)
{
    const std::string_view full(name);
    const size_t colon = full.rfind(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

struct ParserFreer {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// No workbook part holds a single token (a tag with its attributes, a
// comment) anywhere near this long; one that does is refused rather than
// scanned again with every piece that arrives.
constexpr int64_t kMaxTokenBytes = 16 << 20;

struct Context {
    XML_Parser parser;
    XmlHandler* handler;
    int64_t lastEvent = 0;  // where the latest element or text began
    // The scanner handed over the events before this byte, and the end of an
    // empty element it handed over may sit on it.
    int64_t deliveredBefore = 0;
    int64_t deliveredEmptyEnd = -1;

    bool Delivered() const { return deliveredBefore > 0 && XML_GetCurrentByteIndex(parser) < deliveredBefore; }
    bool DeliveredEnd()
    {
        if (deliveredBefore == 0)
            return false;
        const int64_t at = XML_GetCurrentByteIndex(parser);
        if (at == deliveredEmptyEnd) {
            deliveredEmptyEnd = -1;
            return true;
        }
        return at < deliveredBefore;
    }

    void StopOnFailure()
    {
        lastEvent = XML_GetCurrentByteIndex(parser);
        if (handler->Failure() != WorkbookStatus::Ok)
            XML_StopParser(parser, XML_FALSE);
    }
};

void XMLCALL OnStartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* context = static_cast<Context*>(data);
    if (!context->Delivered())
        context->handler->OnStart(LocalName(name), attributes);
    context->StopOnFailure();
}

void XMLCALL OnEndElement(void* data, const XML_Char* name)
{
    auto* context = static_cast<Context*>(data);
    if (!context->DeliveredEnd())
        context->handler->OnEnd(LocalName(name));
    context->StopOnFailure();
}

void XMLCALL OnCharacters(void* data, const XML_Char* text, int length)
{
    auto* context = static_cast<Context*>(data);
    if (!context->Delivered())
        context->handler->OnText(std::string_view(text, size_t(length)));
    context->StopOnFailure();
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    auto* context = static_cast<Context*>(data);
    context->handler->Fail(WorkbookStatus::Damaged);
    context->StopOnFailure();
}

}  // namespace

const char* FindAttribute(const char** attributes, std::string_view name)
{
    // Called for every cell: compares in place rather than measuring each name.
    for (const char** at = attributes; at[0]; at += 2) {
        const char* local = at[0];
        for (const char* c = local; *c; ++c) {
            if (*c == ':')
                local = c + 1;
        }
        if (std::strncmp(local, name.data(), name.size()) == 0 && local[name.size()] == '\0')
            return at[1];
    }
    return nullptr;
}

namespace {

// Feeds chunks from `read` through expat, with the events before `delivered`
// left out: the scanner handed those over.
template <typename Read>
WorkbookStatus ParseChunksWithExpat(
    XmlHandler& handler, Read read, const XmlScanner* delivered, EmptyPart empty)
{
    std::unique_ptr<XML_ParserStruct, ParserFreer> parser(XML_ParserCreate(nullptr));
    if (!parser)
        return WorkbookStatus::TooLarge;
    Context context {parser.get(), &handler};
    if (delivered) {
        context.deliveredBefore = int64_t(delivered->Delivered());
        if (delivered->LastEmptyElementEnd() == delivered->Delivered())
            context.deliveredEmptyEnd = context.deliveredBefore;
    }
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), OnStartElement, OnEndElement);
    XML_SetCharacterDataHandler(parser.get(), OnCharacters);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
#ifdef TOLVANE_EXPAT_REPARSE_DEFERRAL
    XML_SetReparseDeferralEnabled(parser.get(), XML_TRUE);
#endif

    int64_t fed = 0;
    const auto feed = [&](std::string_view chunk, bool last) {
        const bool parsed = XML_Parse(parser.get(), chunk.data(), int(chunk.size()), last) == XML_STATUS_OK;
        fed += int64_t(chunk.size());
        if (handler.Failure() != WorkbookStatus::Ok)
            return handler.Failure();
        if (!parsed)
            return WorkbookStatus::Damaged;
        // Bytes held since the latest event belong to one unfinished token.
        return fed - context.lastEvent > kMaxTokenBytes ? WorkbookStatus::TooLarge : WorkbookStatus::Ok;
    };
    const WorkbookStatus status = read([&](std::string_view chunk) { return feed(chunk, false); });
    if (status != WorkbookStatus::Ok)
        return status;
    if (fed == 0 && empty == EmptyPart::NoElements)
        return WorkbookStatus::Ok;
    return feed({}, true);
}

// The scanner first; what it is unsure of, expat reads again from the start.
// `read` hands the chunks of the part to its sink, and can do so twice.
template <typename Read>
WorkbookStatus ParseChunks(XmlHandler& handler, Read read, XmlRoute route, EmptyPart empty)
{
    if (route == XmlRoute::Expat)
        return ParseChunksWithExpat(handler, read, nullptr, empty);
    XmlScanner scanner(handler);
    uint64_t fed = 0;
    WorkbookStatus status = read([&](std::string_view chunk) {
        fed += chunk.size();
        return scanner.Feed(chunk);
    });
    if (status == WorkbookStatus::Ok && fed == 0 && empty == EmptyPart::NoElements)
        return WorkbookStatus::Ok;
    if (status == WorkbookStatus::Ok)
        status = scanner.Finish();
    if (!scanner.Unsure())
        return status;
    return ParseChunksWithExpat(handler, read, &scanner, empty);
}

}  // namespace

WorkbookStatus ParseXmlPart(
    const ZipPackage& package, const std::string& part, XmlHandler& handler, EmptyPart empty)
{
    return ParseChunks(
        handler, [&](const auto& sink) { return package.Read(part, sink); }, XmlRoute::Scanner, empty);
}

WorkbookStatus ParseXmlText(
    std::string_view text, XmlHandler& handler, XmlRoute route, size_t pieceBytes, EmptyPart empty)
{
    // Slices, since the parser takes int lengths.
    const size_t slice = std::clamp<size_t>(pieceBytes, 1, 1 << 20);
    return ParseChunks(
        handler,
        [&](const auto& sink) {
            for (size_t at = 0; at < text.size(); at += slice) {
                if (const WorkbookStatus status = sink(text.substr(at, slice)); status != WorkbookStatus::Ok)
                    return status;
            }
            return WorkbookStatus::Ok;
        },
        route, empty);
}

}  // namespace tolvane
