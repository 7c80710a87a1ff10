/*
 * Hands out blocks and master-pointer handles from malloc, fills new memory with kNewMemory and
 * memory about to be freed with kFreedMemory, and records each one in a map. A free or disposal of
 * something not in the map is logged in faults_ and refused with an error instead of reaching
 * free.
 */
#include "minihost/core/memory/memory_store.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace minihost {

namespace {

std::string Address(const void* p) {
  std::ostringstream out;
  out << p;
  return out.str();
}

void* New(int32_t size) {
  // A size of 0 still allocates one byte, so the block has its own address to track; Free fills
  // that same one byte.
  size_t bytes = size == 0 ? 1 : static_cast<size_t>(size);
  void* memory = std::malloc(bytes);
  if (memory != nullptr) std::memset(memory, kNewMemory, bytes);
  return memory;
}

void Free(void* memory, int32_t size) {
  std::memset(memory, kFreedMemory, size == 0 ? 1 : static_cast<size_t>(size));
  std::free(memory);
}

}  // namespace

MemoryStore::~MemoryStore() {
  // Whatever is still live at the end is released here without the kFreedMemory fill.
  for (auto& [block, info] : blocks_) std::free(block);
  for (auto& [handle, size] : handles_) {
    std::free(*handle);
    delete handle;
  }
}

HostError MemoryStore::AllocateBlock(int32_t size, const char* name, void** block) {
  // A negative size is answered as if memory ran out.
  if (size < 0) return kHostOutOfMemoryError;
  void* memory = New(size);
  if (memory == nullptr) return kHostOutOfMemoryError;
  blocks_[memory] = LiveBlock{size, name != nullptr ? name : ""};
  *block = memory;
  return 0;
}

HostError MemoryStore::FreeBlock(void* block) {
  auto found = blocks_.find(block);
  if (found == blocks_.end()) {
    faults_.push_back("free of a block that is not live: " + Address(block));
    return kBadBlockError;
  }
  Free(block, found->second.size);
  blocks_.erase(found);
  return 0;
}

HostError MemoryStore::NewHandle(int32_t size, MdHandle* handle) {
  if (size < 0) return kHostOutOfMemoryError;
  void* memory = New(size);
  if (memory == nullptr) return kHostOutOfMemoryError;
  // The handle is a heap-allocated master pointer; its address is the map key, and the block it
  // points to never moves.
  MdHandle master = new void*(memory);
  handles_[master] = size;
  *handle = master;
  return 0;
}

HostError MemoryStore::DisposeHandle(MdHandle handle) {
  auto found = handles_.find(handle);
  if (found == handles_.end()) {
    faults_.push_back("dispose of a handle that is not live: " + Address(handle));
    return kBadHandleError;
  }
  Free(*handle, found->second);
  delete handle;
  handles_.erase(found);
  // Only disposals are counted; block frees are not.
  ++handlesDisposed_;
  return 0;
}

}  // namespace minihost
