// Watches what a program does with memory it has freed. While a watch is
// open, every block given back through the global operator delete either
//   - is kept as it was, never handed out again, with a copy of its bytes:
//     closing the watch compares each block with its copy, so a write into
//     freed memory shows as a changed block; or
//   - goes to the next allocation of the same size, most recently freed
//     first, as a heap's free lists hand it out: code that goes on using a
//     freed object then works on the object that took its place.
// Only a program that links freedwatch.cpp has the watch: that file replaces
// the global operator new and delete of the whole program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace BkWin {

enum class BkFreedBlocks {
    kKept,    // never reused; writes into them are reported
    kReused,  // handed to the next allocation of their size
};

class BkFreedMemoryWatch {
public:
    // Opens the watch; one at a time.
    explicit BkFreedMemoryWatch(BkFreedBlocks blocks = BkFreedBlocks::kKept);
    // Closes it when Close was not called.
    ~BkFreedMemoryWatch();
    BkFreedMemoryWatch(const BkFreedMemoryWatch&) = delete;
    BkFreedMemoryWatch& operator=(const BkFreedMemoryWatch&) = delete;

    // Closes the watch and releases the blocks it holds. One line per kept
    // block that changed after it was freed ("96-byte block: 9 bytes
    // written, first at +40"); empty when none did.
    std::vector<std::string> Close();

private:
    bool m_open = true;
};

}  // namespace BkWin
