// Expat only for .xlsx workbooks.

#include <expat.h>

#include "base/ondemand/OnDemandLibrary.h"
#include "base/ondemand/OnDemandProbes.h"

#define EXPAT(result, name, params, args) TOLVANE_ON_DEMAND(TOLVANE_EXPAT_SONAME, result, name, params, args)

EXPAT(XML_Parser, XML_ParserCreate, (const XML_Char* encoding), (encoding))
EXPAT(void, XML_ParserFree, (XML_Parser parser), (parser))
EXPAT(void, XML_SetUserData, (XML_Parser parser, void* userData), (parser, userData))
EXPAT(void, XML_SetElementHandler, (XML_Parser parser, XML_StartElementHandler start, XML_EndElementHandler end),
    (parser, start, end))
EXPAT(void, XML_SetCharacterDataHandler, (XML_Parser parser, XML_CharacterDataHandler handler), (parser, handler))
EXPAT(void, XML_SetStartDoctypeDeclHandler, (XML_Parser parser, XML_StartDoctypeDeclHandler start),
    (parser, start))
EXPAT(enum XML_Status, XML_Parse, (XML_Parser parser, const char* s, int len, int isFinal), (parser, s, len, isFinal))
EXPAT(enum XML_Status, XML_StopParser, (XML_Parser parser, XML_Bool resumable), (parser, resumable))
EXPAT(XML_Index, XML_GetCurrentByteIndex, (XML_Parser parser), (parser))
#ifdef TOLVANE_EXPAT_REPARSE_DEFERRAL
EXPAT(XML_Bool, XML_SetReparseDeferralEnabled, (XML_Parser parser, XML_Bool enabled), (parser, enabled))
#endif

bool tolvane::ExpatLoads()
{
    return tolvane::OptionalSymbol(TOLVANE_EXPAT_SONAME, "XML_ParserCreate") != nullptr;
}
