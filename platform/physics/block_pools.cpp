/*
 * Hands out small zeroed blocks from 64 KiB slabs of one reserved address range, and turns to
 * malloc for what the slabs cannot serve. allocate turns the size into a class and take_block
 * finds that class's lowest free block, calling add_slab when its slabs are full; free works back
 * from the address to slab, bit and class. The low marks let the search skip full slabs and words,
 * so freeing a block must lower them. A spin lock guards slabs and classes, while base_ and the
 * reserved size are fixed at construction and read without it.
 */
#include "platform/physics/block_pools.h"

#include <LinearMath/btAlignedAllocator.h>
#include <sys/mman.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BW_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BW_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BW_POISON(p, n) ((void)(p), (void)(n))
#define BW_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace bw {

namespace {

constexpr size_t kClasses = BlockPools::kLargestPooled / BlockPools::kGrain;

// Bullet's default layout: the malloc'd address just before the aligned block.
void* allocate_from_heap(size_t size, size_t alignment) {
    // Room for the stored address plus the worst rounding: with alignment 16, malloc's 0x1000
    // gives a block at 0x1010 and its address stored at 0x1008.
    const size_t extra = sizeof(void*) + alignment - 1;
    char* real = static_cast<char*>(std::malloc(size + extra));
    if (!real) return nullptr;
    const auto at = (reinterpret_cast<uintptr_t>(real) + sizeof(void*) + alignment - 1) &
                    ~(uintptr_t{alignment} - 1);
    char* block = real + (at - reinterpret_cast<uintptr_t>(real));
    std::memcpy(block - sizeof(void*), &real, sizeof(void*));
    std::memset(block, 0, size);
    return block;
}

void free_to_heap(void* block) {
    void* real;
    std::memcpy(&real, static_cast<char*>(block) - sizeof(void*), sizeof(void*));
    std::free(real);
}

}  // namespace

BlockPools::BlockPools(size_t reserve_bytes) : classes_(kClasses) {
    // Whole slabs only: a request below one slab becomes 0, base_ stays null and allocate uses
    // malloc throughout.
    reserve_bytes -= reserve_bytes % kSlabBytes;
    // Address space only: a slab's pages are made usable when the slab is first needed.
    void* range = reserve_bytes ? mmap(nullptr, reserve_bytes, PROT_NONE,
                                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                                : MAP_FAILED;
    if (range != MAP_FAILED) {
        base_ = static_cast<char*>(range);
        reserved_slabs_ = reserve_bytes / kSlabBytes;
    }
}

BlockPools::~BlockPools() {
    if (base_) {
        // The sanitizer's marks would outlive the mapping and hit whatever is mapped at these
        // addresses next.
        BW_UNPOISON(base_, slabs_.size() * kSlabBytes);
        munmap(base_, reserved_slabs_ * kSlabBytes);
    }
}

void BlockPools::lock() const {
    // Waiters spin on a plain load, so they do not keep claiming the cache line for writing while
    // the lock is held.
    while (locked_.exchange(true, std::memory_order_acquire))
        while (locked_.load(std::memory_order_relaxed))
            std::this_thread::yield();
}

void BlockPools::unlock() const {
    locked_.store(false, std::memory_order_release);
}

bool BlockPools::owns(const void* block) const {
    const auto at = reinterpret_cast<uintptr_t>(block);
    const auto from = reinterpret_cast<uintptr_t>(base_);
    return base_ && at >= from && at < from + reserved_slabs_ * kSlabBytes;
}

size_t BlockPools::slab_count() const {
    lock();
    const size_t n = slabs_.size();
    unlock();
    return n;
}

void* BlockPools::allocate(size_t size, size_t alignment) {
    BW_ASSERT(alignment != 0 && (alignment & (alignment - 1)) == 0);
    if (size > kLargestPooled || alignment > kGrain || !base_)
        return allocate_from_heap(size, alignment);
    // Sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives 63; size 0 also takes a 16-byte block.
    const size_t size_class = size ? (size - 1) / kGrain : 0;
    lock();
    void* block = take_block(size_class);
    unlock();
    if (!block) return allocate_from_heap(size, alignment);  // the reserved range is used up
    // Only the requested bytes open up, so a run into the rounding at the block's end is still
    // caught.
    BW_UNPOISON(block, size);
    std::memset(block, 0, size);
    return block;
}

void* BlockPools::take_block(size_t size_class) {
    SizeClass& c = classes_[size_class];
    while (c.low < c.slabs.size() && slabs_[c.slabs[c.low]].free_blocks == 0)
        ++c.low;
    // add_slab appends to c.slabs, so c.low then names the new slab. The Slab reference is taken
    // only afterwards, as growing slabs_ may move its elements.
    if (c.low == c.slabs.size() && !add_slab(size_class)) return nullptr;
    const uint32_t number = c.slabs[c.low];
    Slab& s = slabs_[number];
    uint32_t w = s.low_word;
    while (s.free_bits[w] == 0)
        ++w;
    s.low_word = w;
    const auto bit = static_cast<uint32_t>(std::countr_zero(s.free_bits[w]));
    // Clears the lowest set bit. If that is bit 3 of word 1, the index is 67, which lies 2144
    // bytes into a slab of 32-byte blocks.
    s.free_bits[w] &= s.free_bits[w] - 1;
    --s.free_blocks;
    const size_t index = size_t{w} * 64 + bit;
    return base_ + size_t{number} * kSlabBytes + index * s.block_size;
}

bool BlockPools::add_slab(size_t size_class) {
    if (slabs_.size() == reserved_slabs_) return false;
    char* memory = base_ + slabs_.size() * kSlabBytes;
    if (mprotect(memory, kSlabBytes, PROT_READ | PROT_WRITE) != 0) return false;
    BW_POISON(memory, kSlabBytes);
    SizeClass& c = classes_[size_class];
    Slab& s = slabs_.emplace_back();
    s.block_size = static_cast<uint32_t>((size_class + 1) * kGrain);
    // For 48-byte blocks this is 1365; the 16 bytes left over get no bit and are never handed out.
    s.blocks = static_cast<uint32_t>(kSlabBytes / s.block_size);
    s.free_blocks = s.blocks;
    s.place = static_cast<uint32_t>(c.slabs.size());
    std::memset(s.free_bits, 0, sizeof s.free_bits);
    for (uint32_t i = 0; i < s.blocks; ++i)
        s.free_bits[i / 64] |= uint64_t{1} << (i % 64);
    c.slabs.push_back(static_cast<uint32_t>(slabs_.size() - 1));
    return true;
}

void BlockPools::free(void* block) {
    if (!block) return;
    if (!owns(block)) {
        free_to_heap(block);
        return;
    }
    const auto offset = static_cast<size_t>(static_cast<char*>(block) - base_);
    const size_t number = offset / kSlabBytes;
    lock();
    BW_ASSERT(number < slabs_.size());
    Slab& s = slabs_[number];
    const size_t in_slab = offset % kSlabBytes;
    const size_t index = in_slab / s.block_size;
    // Not the start of a block, or a block already free: a fault of the caller's.
    BW_ASSERT(in_slab % s.block_size == 0 && index < s.blocks);
    const uint64_t bit = uint64_t{1} << (index % 64);
    uint64_t& word = s.free_bits[index / 64];
    BW_ASSERT((word & bit) == 0);
    word |= bit;
    ++s.free_blocks;
    const auto w = static_cast<uint32_t>(index / 64);
    // Both marks may only point at or before the first free block, or take_block would pass over
    // this one.
    if (w < s.low_word) s.low_word = w;
    SizeClass& c = classes_[s.block_size / kGrain - 1];
    if (s.place < c.low) c.low = s.place;
    // Done under the lock: after unlock another thread may already own this block, and the poison
    // would land on its data.
    BW_POISON(block, s.block_size);
    unlock();
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {

BlockPools* bullet_pools = nullptr;

void* bullet_allocate(size_t size, int alignment) {
    return bullet_pools->allocate(size, static_cast<size_t>(alignment));
}

void bullet_free(void* block) {
    bullet_pools->free(block);
}

}  // namespace
#endif

void use_block_pools_for_bullet() {
#if !defined(__SANITIZE_ADDRESS__)
    static std::once_flag once;
    std::call_once(once, [] {
        // Never destroyed: Bullet objects may still be freed while the process ends.
        bullet_pools = new BlockPools();
        btAlignedAllocSetCustomAligned(bullet_allocate, bullet_free);
    });
#endif
}

}  // namespace bw
