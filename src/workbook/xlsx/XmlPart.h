#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "workbook/SheetReader.h"

namespace tolvane {

class ZipPackage;

// Receives the elements of one XML part as they stream in. Names arrive without
// their namespace prefix ("x:row" -> "row"), since writers differ in prefixes.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void OnStart(std::string_view name, const char** attributes) = 0;
    virtual void OnEnd(std::string_view name) = 0;
    virtual void OnText(std::string_view) { }

    // Stops the parse; the first reason given is the part's status.
    void Fail(WorkbookStatus status)
    {
        if (m_failure == WorkbookStatus::Ok)
            m_failure = status;
    }
    WorkbookStatus Failure() const { return m_failure; }

private:
    WorkbookStatus m_failure = WorkbookStatus::Ok;
};

// Whether an element's `name` is `literal`: a few compares, for the handlers
// that see every element of a sheet.
template <size_t N> bool IsName(std::string_view name, const char (&literal)[N])
{
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

// The value of the attribute whose local name is `name`, or nullptr.
const char* FindAttribute(const char** attributes, std::string_view name);

// What a part of no bytes at all is: malformed XML, or, where a writer is
// known to leave one behind, a part without elements.
enum class EmptyPart {
    Damaged,
    NoElements
};

// Streams `part` of `package` through `handler`. Damaged for malformed XML or a
// document type declaration (no workbook part has one; refusing it rules out
// entity expansion); otherwise the package's or the handler's status.
WorkbookStatus ParseXmlPart(const ZipPackage& package, const std::string& part, XmlHandler& handler,
    EmptyPart empty = EmptyPart::Damaged);

// The same for XML held in memory, handed over in pieces of `pieceBytes`.
WorkbookStatus ParseXmlText(std::string_view text, XmlHandler& handler, size_t pieceBytes = 1 << 20,
    EmptyPart empty = EmptyPart::Damaged);

}  // namespace tolvane
