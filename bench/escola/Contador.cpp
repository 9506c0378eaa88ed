// Counts the statements the program executes, at the Firebird client: the
// program exports the client's execute calls (ENABLE_EXPORTS), so that Qt's
// driver reaches these first; each counts and calls the client's own. The
// client's isc_dsql_execute passes the statement on to isc_dsql_execute2,
// which then reaches ours again: only the outermost call of a thread counts.
#include "Contador.h"

#include <ibase.h>

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<long long> executados{0};
thread_local int profundidade = 0;

// Counts one statement unless an execute call of this thread is already
// under way, and calls the client's function.
template <typename F, typename... A>
ISC_STATUS conta(F f, A... a)
{
    if (profundidade++ == 0)
        ++executados;
    const ISC_STATUS r = f(a...);
    --profundidade;
    return r;
}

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
    return conta(f, s, t, st, d, x);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS* s, isc_tr_handle* t, isc_stmt_handle* st, unsigned short d,
                                        const XSQLDA* x, const XSQLDA* y)
{
    static const auto f = original<decltype(&isc_dsql_execute2)>("isc_dsql_execute2");
    return conta(f, s, t, st, d, x, y);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS* s, isc_db_handle* b, isc_tr_handle* t, unsigned short n,
                                                 const ISC_SCHAR* sql, unsigned short d, const XSQLDA* x)
{
    static const auto f = original<decltype(&isc_dsql_execute_immediate)>("isc_dsql_execute_immediate");
    return conta(f, s, b, t, n, sql, d, x);
}

}  // extern "C"
