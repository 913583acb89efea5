#include "workbook/compound/GsfLibrary.h"

#include <atomic>
#include <mutex>

#include <dlfcn.h>

namespace tolvane {

namespace {

void IgnoreLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) { }

template <class Function> bool Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool Load(GsfLibrary& gsf)
{
    // Never closed: glib's type system cannot be unloaded.
    void* library = dlopen(TOLVANE_GSF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const bool bound = Bind(library, "gsf_init", gsf.init) &&
        Bind(library, "gsf_input_memory_new", gsf.inputMemoryNew) &&
        Bind(library, "gsf_input_stdio_new", gsf.inputStdioNew) && Bind(library, "gsf_input_read", gsf.inputRead) &&
        Bind(library, "gsf_input_seek", gsf.inputSeek) && Bind(library, "gsf_input_size", gsf.inputSize) &&
        Bind(library, "gsf_infile_msole_new", gsf.infileMsoleNew) &&
        Bind(library, "gsf_infile_get_type", gsf.infileGetType) &&
        Bind(library, "gsf_infile_num_children", gsf.infileNumChildren) &&
        Bind(library, "gsf_infile_name_by_index", gsf.infileNameByIndex) &&
        Bind(library, "gsf_infile_child_by_index", gsf.infileChildByIndex) &&
        Bind(library, "g_object_unref", gsf.objectUnref) && Bind(library, "g_error_free", gsf.errorFree) &&
        Bind(library, "g_log_set_handler", gsf.logSetHandler) &&
        Bind(library, "g_type_check_instance_is_a", gsf.typeCheckInstanceIsA);
    if (!bound)
        return false;
    gsf.init();
    // libgsf logs its complaints about a broken container on stderr; the
    // status the reader returns already tells the caller, so they are silenced.
    auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING);
    for (const char* domain : {"libgsf", "libgsf:msole"})
        gsf.logSetHandler(domain, levels, IgnoreLogMessage, nullptr);
    return true;
}

}  // namespace

namespace {
std::atomic<bool> g_loadTried {false};
}  // namespace

const GsfLibrary* Gsf()
{
    static GsfLibrary gsf;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        g_loadTried = true;
        loaded = Load(gsf);
    });
    return loaded ? &gsf : nullptr;
}

bool GsfLoadTried()
{
    return g_loadTried;
}

}  // namespace tolvane
