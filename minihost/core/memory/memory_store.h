// The blocks and memory handles that the host hands out, tracked so that a
// session can tell what is still live at its end and catch bad frees.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/host_types.h"

namespace minihost {

constexpr unsigned char kNewMemory = 0xCD;
constexpr unsigned char kFreedMemory = 0xDD;

struct LiveBlock {
  int32_t size = 0;
  std::string name;
};

class MemoryStore {
 public:
  MemoryStore() = default;
  MemoryStore(const MemoryStore&) = delete;
  MemoryStore& operator=(const MemoryStore&) = delete;
  ~MemoryStore();

  // Blocks, and handles (a master pointer to a block that never moves). A
  // real host does not clear what it hands out; minihost fills it with
  // kNewMemory, as a debugging heap does, so that a plug-in that relies on
  // zeroed memory fails, and fills it with kFreedMemory before it lets it go.
  HostError AllocateBlock(int32_t size, const char* name, void** block);
  HostError FreeBlock(void* block);
  HostError NewHandle(int32_t size, MdHandle* handle);
  HostError DisposeHandle(MdHandle handle);

  // Test hook: the plug-in's next request for a handle succeeds without one.
  void GiveNoHandleOnce() { giveNoHandle_ = true; }
  bool TakeGiveNoHandle() { return std::exchange(giveNoHandle_, false); }

  bool IsLiveHandle(MdHandle handle) const { return handles_.count(handle) != 0; }
  const std::map<void*, LiveBlock>& liveBlocks() const { return blocks_; }
  size_t liveHandleCount() const { return handles_.size(); }
  // Frees and disposals of something that was not live.
  const std::vector<std::string>& faults() const { return faults_; }
  uint64_t handlesDisposed() const { return handlesDisposed_; }

 private:
  std::map<void*, LiveBlock> blocks_;
  std::map<MdHandle, int32_t> handles_;
  std::vector<std::string> faults_;
  uint64_t handlesDisposed_ = 0;
  bool giveNoHandle_ = false;
};

}  // namespace minihost
