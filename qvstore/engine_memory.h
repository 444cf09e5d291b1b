// The engine's allocator: freed blocks kept by size class in the freeing
// thread's cache (engine_memory.cpp). Internal to the library.
#ifndef QVSTORE_ENGINE_MEMORY_H
#define QVSTORE_ENGINE_MEMORY_H

#include <cstddef>

namespace qv::store {

// The class of a request of n bytes (-1 above the largest class), and the
// usable size of a class's blocks.
int engine_size_class(std::size_t n);
std::size_t engine_class_size(int c);
// True when the engine took this allocator when the library loaded.
bool engine_memory_installed();

} // namespace qv::store

#endif
