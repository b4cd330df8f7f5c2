#include "../BigStack.h"

#include <windows.h>

namespace {
struct Task {
    void (*body)(void*);
    void* arg;
};

DWORD WINAPI run_task(void* p) {
    Task* task = static_cast<Task*>(p);
    task->body(task->arg);
    return 0;
}
} // namespace

// The stack is only reserved, not committed: Windows commits its pages as the
// game's calls nest. A 32-bit process has 2 GiB of addresses in all, so the
// size falls back as on Linux, at last to this thread's own stack.
void run_on_big_stack(void (*body)(void*), void* arg, std::size_t bytes) {
    Task task{body, arg};
    for (std::size_t size = bytes; size >= (std::size_t{16} << 20); size /= 4) {
        HANDLE thread = CreateThread(nullptr, size, run_task, &task,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        if (thread) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
            return;
        }
    }
    body(arg);
}
