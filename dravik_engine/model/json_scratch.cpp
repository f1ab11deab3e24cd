#include "model/json_scratch.h"

#include <new>

namespace dravik {

JsonScratch::JsonScratch() = default;
JsonScratch::~JsonScratch() = default;

void* JsonScratch::CountingHeap::do_allocate(std::size_t n, std::size_t align) {
  taken += n;
  return ::operator new(n, std::align_val_t(align));
}

void JsonScratch::CountingHeap::do_deallocate(void* p, std::size_t, std::size_t align) {
  ::operator delete(p, std::align_val_t(align));
}

json::storage_ptr JsonScratch::reset() {
  memory_.reset();  // gives back what it took from the heap
  if (overflow_.taken > 0) {
    const std::size_t need = buffer_.size() + overflow_.taken;
    buffer_ = std::vector<unsigned char>(need + need / 4);
    overflow_.taken = 0;
  }
  if (buffer_.empty()) {
    memory_.emplace(std::size_t{1} << 16, json::storage_ptr(&overflow_));
  } else {
    memory_.emplace(buffer_.data(), buffer_.size(), json::storage_ptr(&overflow_));
  }
  return json::storage_ptr(&*memory_);
}

}  // namespace dravik
