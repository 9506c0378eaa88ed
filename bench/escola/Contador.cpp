// Counts the statements the program executes, at the Firebird client: the
// program exports the client's execute calls (ENABLE_EXPORTS), so that Qt's
// driver reaches these first; each counts and calls the client's own.
#include "Contador.h"

#include <ibase.h>

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<long long> executados{0};

void* cliente()
{
    static void* h = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_GLOBAL);
    return h;
}

template <typename F>
F original(const char* nome)
{
    return reinterpret_cast<F>(dlsym(cliente(), nome));
}

}  // namespace

long long escola::statementsExecutados() { return executados.load(); }

extern "C" {

ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* s, isc_tr_handle* t, isc_stmt_handle* st, unsigned short d,
                                       const XSQLDA* x)
{
    static const auto f = original<decltype(&isc_dsql_execute)>("isc_dsql_execute");
    ++executados;
    return f(s, t, st, d, x);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS* s, isc_tr_handle* t, isc_stmt_handle* st, unsigned short d,
                                        const XSQLDA* x, const XSQLDA* y)
{
    static const auto f = original<decltype(&isc_dsql_execute2)>("isc_dsql_execute2");
    ++executados;
    return f(s, t, st, d, x, y);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS* s, isc_db_handle* b, isc_tr_handle* t, unsigned short n,
                                                 const ISC_SCHAR* sql, unsigned short d, const XSQLDA* x)
{
    static const auto f = original<decltype(&isc_dsql_execute_immediate)>("isc_dsql_execute_immediate");
    ++executados;
    return f(s, b, t, n, sql, d, x);
}

}  // extern "C"
