#pragma once
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

// While alive, the process may grow only a little beyond what it uses now:
// a large allocation (a password hash needs some 64 MB) fails, as it would
// on a machine short of memory. Keep the work inside small.
class MemoriaApertada {
public:
    explicit MemoriaApertada(long folgaEmBytes = 24L << 20)
    {
        getrlimit(RLIMIT_AS, &anterior_);
        long paginas = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &paginas) != 1)
                paginas = 0;
            std::fclose(f);
        }
        if (paginas <= 0)
            return;
        rlimit limite = anterior_;
        limite.rlim_cur = static_cast<rlim_t>(paginas) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE))
                          + static_cast<rlim_t>(folgaEmBytes);
        ativo_ = setrlimit(RLIMIT_AS, &limite) == 0;
    }
    ~MemoriaApertada()
    {
        if (ativo_)
            setrlimit(RLIMIT_AS, &anterior_);
    }
    MemoriaApertada(const MemoriaApertada&) = delete;
    MemoriaApertada& operator=(const MemoriaApertada&) = delete;
    bool ativo() const { return ativo_; }

private:
    rlimit anterior_{};
    bool ativo_ = false;
};
