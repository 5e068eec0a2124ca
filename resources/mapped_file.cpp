// The memory view of an archive file. A file cut shorter while it is mapped
// raises SIGBUS on the lost pages; a copy from the view runs under a guard
// that turns that fault into a failed copy, so the caller falls back to a
// plain read instead of the process dying. Faults outside a guarded copy go
// to the handler that was there before.
#include "resources/mapped_file.h"

#include <sys/mman.h>

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace {

// The copy running on this thread, if any; the fault handler jumps back to it.
thread_local sigjmp_buf* runningCopy = nullptr;
struct sigaction previousHandler {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* copy = runningCopy) {
        runningCopy = nullptr;
        siglongjmp(*copy, 1);
    }
    if (previousHandler.sa_flags & SA_SIGINFO) {
        previousHandler.sa_sigaction(signal, info, context);
    } else if (previousHandler.sa_handler != SIG_IGN && previousHandler.sa_handler != SIG_DFL) {
        previousHandler.sa_handler(signal);
    } else {
        // Put the old disposition back; the faulting access repeats and meets it.
        sigaction(SIGBUS, &previousHandler, nullptr);
    }
}

void installHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // Not blocked while it runs: the jump back leaves the signal mask as it was.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousHandler);
    });
}

// Nothing with a destructor lives in this frame, so the jump back is sound.
bool guardedCopy(void* buffer, const uint8_t* from, size_t count) {
    sigjmp_buf copy;
    if (sigsetjmp(copy, 0) != 0)
        return false;
    runningCopy = &copy;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(buffer, from, count);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    runningCopy = nullptr;
    return true;
}

} // namespace

void MappedFile::map(int handle, int64_t size) {
    unmap();
    if (handle < 0 || size <= 0)
        return;
    installHandler();
    void* view = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, handle, 0);
    if (view == MAP_FAILED)
        return;
    bytes = static_cast<const uint8_t*>(view);
    length = static_cast<size_t>(size);
}

void MappedFile::unmap() {
    if (bytes)
        ::munmap(const_cast<uint8_t*>(bytes), length);
    bytes = nullptr;
    length = 0;
}

bool MappedFile::copy(int64_t offset, void* buffer, size_t count) const {
    if (!bytes || offset < 0 || static_cast<uint64_t>(offset) > length ||
        count > length - static_cast<size_t>(offset))
        return false;
    return count == 0 || guardedCopy(buffer, bytes + offset, count);
}
