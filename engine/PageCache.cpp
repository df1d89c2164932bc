#include "engine/PageCache.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lrx {

const std::uint8_t* PageCache::Find(FileHandle h, std::uint64_t index, std::uint32_t* valid) {
  const auto hit = [&](Page& p) {
    p.lastUse = ++clock_;
    last_ = static_cast<std::size_t>(&p - pages_);
    *valid = p.valid;
    return bytes_.get() + last_ * kPageBytes;
  };
  if (Page& p = pages_[last_]; p.lastUse != 0 && p.index == index && p.handle == h) return hit(p);
  Page* oldest = &pages_[0];
  for (Page& p : pages_) {
    if (p.lastUse != 0 && p.index == index && p.handle == h) return hit(p);
    if (p.lastUse < oldest->lastUse) oldest = &p;
  }
  // Not here: the page used longest ago is read again.
  std::uint8_t* at = bytes_.get() + (oldest - pages_) * kPageBytes;
  oldest->lastUse = 0;
  const std::size_t got = ReadFileAtMost(h, index * kPageBytes, at, kPageBytes);
  if (got == 0) return nullptr;
  oldest->handle = h;
  oldest->index = index;
  oldest->valid = static_cast<std::uint32_t>(got);
  oldest->lastUse = ++clock_;
  last_ = static_cast<std::size_t>(oldest - pages_);
  *valid = oldest->valid;
  return at;
}

bool PageCache::Read(FileHandle h, std::uint64_t position, void* buffer, std::size_t n) {
  if (n == 0) return true;
  if (h == kInvalidFile || !buffer) return false;
  if (!bytes_) {
    bytes_.reset(new (std::nothrow) std::uint8_t[kPages * kPageBytes]);
    if (!bytes_) return ReadFileAt(h, position, buffer, n);
  }
  if (n > kPages * kPageBytes / 4 || position > UINT64_MAX - n) return ReadFileAt(h, position, buffer, n);
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (n > 0) {
    const std::uint64_t index = position / kPageBytes;
    const std::size_t offset = static_cast<std::size_t>(position % kPageBytes);
    std::uint32_t valid = 0;
    const std::uint8_t* page = Find(h, index, &valid);
    if (!page || offset >= valid) return false;
    const std::size_t take = std::min<std::size_t>(n, valid - offset);
    std::memcpy(out, page + offset, take);
    out += take;
    position += take;
    n -= take;
    // A short page is the end of the file: the rest cannot be read.
    if (n > 0 && valid < kPageBytes) return false;
  }
  return true;
}

void PageCache::Clear() {
  for (Page& p : pages_) p = Page{};
  clock_ = 0;
  last_ = 0;
}

}  // namespace lrx
