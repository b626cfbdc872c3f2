// The global operator new and delete of a test program, with the freed-memory
// watch of freedwatch.h. Every block carries a header with its size; the kept
// blocks and their copies live in malloc'd memory, so that the watch never
// calls back into itself.
#include "tests/ui/elements/value/freedwatch.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace BkWin {
namespace {

// Keeps the blocks 16-byte aligned, as the system heap does.
constexpr size_t kHeader = 16;

struct KeptBlock {
    unsigned char* base;  // the header; the caller's bytes follow it
    size_t size;
    unsigned char* copy;
};

struct Watch {
    SRWLOCK lock = SRWLOCK_INIT;
    bool open = false;
    bool reuse = false;
    KeptBlock* blocks = nullptr;  // kept blocks, or free ones waiting for reuse (copy null)
    size_t count = 0;
    size_t capacity = 0;
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

class Locked {
public:
    Locked() { ::AcquireSRWLockExclusive(&TheWatch().lock); }
    ~Locked() { ::ReleaseSRWLockExclusive(&TheWatch().lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

// The most recently freed block of exactly this size, when blocks are reused.
unsigned char* TakeFreed(size_t size) noexcept
{
    Locked locked;
    Watch& watch = TheWatch();
    if (!watch.open || !watch.reuse)
        return nullptr;
    for (size_t i = watch.count; i-- > 0;) {
        if (watch.blocks[i].size == size) {
            unsigned char* base = watch.blocks[i].base;
            watch.blocks[i] = watch.blocks[--watch.count];
            return base;
        }
    }
    return nullptr;
}

void* Allocate(size_t size) noexcept
{
    if (unsigned char* reused = TakeFreed(size))
        return reused + kHeader;
    auto* base = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!base)
        return nullptr;
    std::memcpy(base, &size, sizeof(size));
    return base + kHeader;
}

// Keeps the block when the watch is open and it can be copied; else frees it.
void Release(void* pointer) noexcept
{
    if (!pointer)
        return;
    auto* base = static_cast<unsigned char*>(pointer) - kHeader;
    size_t size = 0;
    std::memcpy(&size, base, sizeof(size));
    {
        Locked locked;
        Watch& watch = TheWatch();
        if (watch.open) {
            if (watch.count == watch.capacity) {
                const size_t capacity = watch.capacity ? watch.capacity * 2 : 1024;
                auto* grown = static_cast<KeptBlock*>(std::realloc(watch.blocks, capacity * sizeof(KeptBlock)));
                if (grown) {
                    watch.blocks = grown;
                    watch.capacity = capacity;
                }
            }
            unsigned char* copy = nullptr;
            if (!watch.reuse) {
                copy = static_cast<unsigned char*>(std::malloc(size ? size : 1));
                if (copy)
                    std::memcpy(copy, pointer, size);
            }
            if (watch.count < watch.capacity && (copy || watch.reuse)) {
                watch.blocks[watch.count++] = {base, size, copy};
                return;
            }
            std::free(copy);
        }
    }
    std::free(base);
}

void* AllocateOrThrow(size_t size)
{
    if (void* pointer = Allocate(size))
        return pointer;
    throw std::bad_alloc();
}

}  // namespace

BkFreedMemoryWatch::BkFreedMemoryWatch(BkFreedBlocks blocks)
{
    Locked locked;
    TheWatch().open = true;
    TheWatch().reuse = blocks == BkFreedBlocks::kReused;
}

BkFreedMemoryWatch::~BkFreedMemoryWatch()
{
    if (m_open)
        Close();
}

std::vector<std::string> BkFreedMemoryWatch::Close()
{
    KeptBlock* blocks = nullptr;
    size_t count = 0;
    {
        Locked locked;
        Watch& watch = TheWatch();
        watch.open = false;
        blocks = watch.blocks;
        count = watch.count;
        watch.blocks = nullptr;
        watch.count = watch.capacity = 0;
    }
    m_open = false;
    std::vector<std::string> writes;
    for (size_t i = 0; i < count; ++i) {
        const KeptBlock& block = blocks[i];
        const unsigned char* bytes = block.base + kHeader;
        size_t changed = 0;
        size_t first = 0;
        for (size_t at = 0; block.copy && at < block.size; ++at) {
            if (bytes[at] != block.copy[at]) {
                if (changed++ == 0)
                    first = at;
            }
        }
        if (changed) {
            char line[96];
            std::snprintf(line, sizeof(line), "%zu-byte block: %zu bytes written, first at +%zu", block.size,
                          changed, first);
            writes.emplace_back(line);
        }
        std::free(block.copy);
        std::free(block.base);
    }
    std::free(blocks);
    return writes;
}

}  // namespace BkWin

// The replaceable global forms. The aligned ones keep the library's own pair.
void* operator new(size_t size) { return BkWin::AllocateOrThrow(size); }
void* operator new[](size_t size) { return BkWin::AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return BkWin::Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return BkWin::Allocate(size); }
void operator delete(void* pointer) noexcept { BkWin::Release(pointer); }
void operator delete[](void* pointer) noexcept { BkWin::Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { BkWin::Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { BkWin::Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { BkWin::Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { BkWin::Release(pointer); }
