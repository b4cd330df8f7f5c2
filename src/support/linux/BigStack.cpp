#include "BigStack.h"

#include <pthread.h>

namespace {
struct Task {
    void (*body)(void*);
    void* arg;
};

void* run_task(void* p) {
    Task* task = static_cast<Task*>(p);
    task->body(task->arg);
    return nullptr;
}
} // namespace

void run_on_big_stack(void (*body)(void*), void* arg, std::size_t bytes) {
    Task task{body, arg};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_t thread;
    // Fall back to smaller stacks, and at last to this thread's own, where
    // the system will not reserve that much address space.
    for (std::size_t size = bytes; size >= (std::size_t{16} << 20); size /= 4) {
        if (pthread_attr_setstacksize(&attributes, size) == 0 &&
            pthread_create(&thread, &attributes, run_task, &task) == 0) {
            pthread_attr_destroy(&attributes);
            pthread_join(thread, nullptr);
            return;
        }
    }
    pthread_attr_destroy(&attributes);
    body(arg);
}
