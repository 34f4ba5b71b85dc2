// Pools of small memory blocks whose addresses do not depend on what was allocated before.
//
// Bullet allocates every object (bodies, shapes, broadphase proxies and tree nodes, collision
// algorithms, contact manifolds) one small block at a time. From the general heap, a scene
// loaded after an unload gets the unloaded scene's freed blocks in the order they were freed,
// scattered over its memory, and runs cache-cold. From these pools it gets the lowest free
// blocks of each size, which after an unload are the blocks the first load got.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {

/// Blocks of each size class (multiples of 16 bytes up to kLargestPooled) come from 64 KiB
/// slabs of one reserved address range; a class always hands out its lowest free block. Larger
/// blocks and stricter alignments come from malloc, with the malloc'd address stored just
/// before the block, as Bullet's default allocator does, so that `free` also takes blocks that
/// Bullet's default allocator gave out. Blocks come zeroed, as from Bullet's default. Safe to
/// use from several threads.
class BlockPools {
public:
    static constexpr size_t kGrain = 16;  // block sizes are multiples; pooled blocks align to it
    static constexpr size_t kLargestPooled = 1024;
    static constexpr size_t kSlabBytes = 64 * 1024;

    /// Reserves (without using) `reserve_bytes` of address space for the slabs.
    explicit BlockPools(size_t reserve_bytes = size_t{64} << 30);
    ~BlockPools();
    BlockPools(const BlockPools&) = delete;
    BlockPools& operator=(const BlockPools&) = delete;

    /// A zeroed block of at least `size` bytes aligned to `alignment` (a power of two).
    void* allocate(size_t size, size_t alignment);
    /// Gives back a block from `allocate` or from Bullet's default allocator; null is ignored.
    void free(void* block);

    /// Whether `block` lies in the pools' slabs (not a malloc'd block).
    bool owns(const void* block) const;
    /// Slabs in use by all classes (for tests and figures).
    size_t slab_count() const;

private:
    struct Slab {
        uint64_t free_bits[kSlabBytes / kGrain / 64];  // bit set: block free
        uint32_t block_size = 0;
        uint32_t blocks = 0;
        uint32_t free_blocks = 0;
        uint32_t low_word = 0;  // no free block in the words before it
        uint32_t place = 0;     // its index in its class's slab list
    };
    struct SizeClass {
        std::vector<uint32_t> slabs;  // slab numbers, in rising address order
        size_t low = 0;               // no free block in the slabs before this index
    };

    void* take_block(size_t size_class);
    bool add_slab(size_t size_class);
    void lock() const;
    void unlock() const;

    char* base_ = nullptr;
    size_t reserved_slabs_ = 0;
    std::vector<Slab> slabs_;
    std::vector<SizeClass> classes_;
    mutable std::atomic<bool> locked_{false};
};

/// Lets every allocation of Bullet go through one process-wide BlockPools from now on (once;
/// later calls do nothing). Builds with AddressSanitizer leave Bullet on its default allocator,
/// so that the sanitizer still checks each Bullet block on its own.
void use_block_pools_for_bullet();

}  // namespace bw
