// Every test program runs in one fixed language, whatever the machine's: the words the tests
// check are English unless a test asks for another language (orvenda_add_test's LOCALE). Set
// before main, before Qt reads the locale; the programs a test starts inherit it.
#include <cstdlib>

namespace {

const char* const kLocaleVariables[] = {"LANGUAGE", "LC_ALL",      "LC_MESSAGES",
                                        "LC_TIME",  "LC_NUMERIC",  "LC_COLLATE",
                                        "LC_CTYPE", "LC_MONETARY", "LC_MEASUREMENT"};

const bool kLocaleFixed = [] {
    for (const char* name : kLocaleVariables)
        ::unsetenv(name);
    ::setenv("LANG", ORVENDA_TEST_LOCALE, 1);
    return true;
}();

} // namespace
