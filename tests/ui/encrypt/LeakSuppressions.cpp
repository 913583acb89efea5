// Fontconfig keeps its font cache until the process ends and never frees it;
// the leak checker would report that on every run of a widget test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
