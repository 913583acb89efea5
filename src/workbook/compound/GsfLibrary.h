#pragma once

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

namespace tolvane {

// The part of libgsf (and of the glib it brings) that the compound-file
// reader calls. The library is opened on the first compound file, not when
// the program starts: only .xls workbooks and encrypted packages need it,
// and loading it with its dependencies costs more than checking a whole
// text source.
struct GsfLibrary {
    decltype(&::gsf_init) init = nullptr;
    decltype(&::gsf_input_memory_new) inputMemoryNew = nullptr;
    decltype(&::gsf_input_stdio_new) inputStdioNew = nullptr;
    decltype(&::gsf_input_read) inputRead = nullptr;
    decltype(&::gsf_input_seek) inputSeek = nullptr;
    decltype(&::gsf_input_size) inputSize = nullptr;
    decltype(&::gsf_infile_msole_new) infileMsoleNew = nullptr;
    decltype(&::gsf_infile_get_type) infileGetType = nullptr;
    decltype(&::gsf_infile_num_children) infileNumChildren = nullptr;
    decltype(&::gsf_infile_name_by_index) infileNameByIndex = nullptr;
    decltype(&::gsf_infile_child_by_index) infileChildByIndex = nullptr;
    decltype(&::g_object_unref) objectUnref = nullptr;
    decltype(&::g_error_free) errorFree = nullptr;
    decltype(&::g_log_set_handler) logSetHandler = nullptr;
    decltype(&::g_type_check_instance_is_a) typeCheckInstanceIsA = nullptr;
};

// The library, opened and initialised once; null when it cannot be loaded.
const GsfLibrary* Gsf();

// Whether this process has tried to load the library, for tests.
bool GsfLoadTried();

}  // namespace tolvane
