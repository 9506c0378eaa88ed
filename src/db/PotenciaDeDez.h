#pragma once
#include <array>
#include <cmath>

namespace db {

// 10 to the power e, bit for bit std::pow(10.0, e): the exponents a scaled
// column or a mask can have are worked out once, as every value read or
// printed asks for one of them.
inline double potenciaDeDez(int e)
{
    static const std::array<double, 37> tabela = [] {
        std::array<double, 37> t{};
        for (int i = 0; i < 37; ++i)
            t[size_t(i)] = std::pow(10.0, i - 18);
        return t;
    }();
    return e >= -18 && e <= 18 ? tabela[size_t(e + 18)] : std::pow(10.0, e);
}

}  // namespace db
