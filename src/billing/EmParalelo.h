#pragma once
#include <functional>
#include <thread>

namespace billing {

// Work on a thread of its own that is always waited for: espera() or, on
// any way out of the scope, the destructor.
class EmParalelo {
public:
    explicit EmParalelo(std::function<void()> trabalho) : t_(std::move(trabalho)) {}
    ~EmParalelo() { espera(); }
    EmParalelo(const EmParalelo&) = delete;
    EmParalelo& operator=(const EmParalelo&) = delete;
    void espera()
    {
        if (t_.joinable())
            t_.join();
    }

private:
    std::thread t_;
};

}  // namespace billing
