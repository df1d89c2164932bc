/*
 * Keeps a bounded in-memory copy of one index. Reset sizes a flat buffer for the upper levels,
 * with one loaded flag per page, and Upper fills those pages from the file only when a look-up
 * first touches them. What the budget leaves after those pages and the leaf table becomes a room
 * that leaves are appended to, found through an open-addressed table with linear probing. KeepLeaf
 * empties the room and the table together when either runs short. Reset must run before Upper or
 * KeepLeaf are used for a file.
 */
#include "engine/PageCache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace lrx {

namespace {

// The multiply spreads the key's bits into the high ones and the shift keeps the top 12 bits of
// 64, giving 0..4095; the mask keeps the result inside the table.
std::size_t SlotOf(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 52) & (PageCache::kLeafSlots - 1);
}

// Rounds up: 4097 bytes need 2 pages, 0 bytes need none.
std::size_t PagesFor(std::size_t bytes) { return (bytes + PageCache::kPageBytes - 1) / PageCache::kPageBytes; }

}  // namespace

static_assert((PageCache::kLeafSlots & (PageCache::kLeafSlots - 1)) == 0 && PageCache::kLeafSlots == 4096,
              "the slot hash takes 12 bits");

void PageCache::FreeSlots::operator()(Slot* s) const { std::free(s); }

void PageCache::Reset(FileHandle h, std::uint64_t start, std::uint64_t size) {
  Clear();
  handle_ = h;
  start_ = start;
  covered_ = static_cast<std::size_t>(std::min<std::uint64_t>(size, kBudgetBytes));
  if (covered_ > 0) {
    upper_.reset(new (std::nothrow) std::uint8_t[covered_]);
    loaded_.reset(new (std::nothrow) bool[PagesFor(covered_)]());
    // A failed allocation leaves nothing covered instead of failing Reset, so every later Upper
    // call returns null and callers read from the file.
    if (!upper_ || !loaded_) {
      upper_.reset();
      loaded_.reset();
      covered_ = 0;
    }
  }
  // The leaves get what the upper levels' pages and the leaf table leave.
  const std::size_t taken = PagesFor(covered_) * kPageBytes + kLeafSlots * sizeof(Slot);
  // Example: 300000 covered bytes take 74 pages (303104 bytes), plus 65536 for the leaf table, so
  // 368640 taken; 368640 + 65536 fits, so the leaves get 1048576 - 368640 = 679936 bytes.
  leafRoom_ = taken + kMinLeafBytes <= kBudgetBytes ? kBudgetBytes - taken : 0;
}

void PageCache::Clear() {
  handle_ = kInvalidFile;
  start_ = 0;
  covered_ = 0;
  upper_.reset();
  loaded_.reset();
  pagesLoaded_ = 0;
  leafRoom_ = 0;
  leaves_.reset();
  slots_.reset();
  leafUsed_ = 0;
  leafCount_ = 0;
}

bool PageCache::LoadPages(std::size_t first, std::size_t last) {
  for (std::size_t p = first; p <= last; ++p) {
    if (loaded_[p]) continue;
    const std::size_t at = p * kPageBytes;
    // The last page may be partial, so at most covered_ - at bytes are read; a failed page stays
    // unmarked and is retried by a later call.
    if (!ReadFileAt(handle_, start_ + at, upper_.get() + at, std::min(kPageBytes, covered_ - at))) return false;
    loaded_[p] = true;
    ++pagesLoaded_;
  }
  return true;
}

const std::uint8_t* PageCache::Upper(std::uint64_t position, std::size_t n) {
  // The start is compared before subtracting, and n against what is left, so no unsigned
  // difference wraps; n == 0 at the very end still gives a pointer.
  if (!upper_ || position < start_ || position - start_ > covered_ || n > covered_ - (position - start_)) {
    return nullptr;
  }
  const std::size_t offset = static_cast<std::size_t>(position - start_);
  if (n > 0 && !LoadPages(offset / kPageBytes, (offset + n - 1) / kPageBytes)) return nullptr;
  return upper_.get() + offset;
}

const std::uint8_t* PageCache::FindLeaf(std::uint64_t key, std::size_t* bytes) const {
  if (!slots_) return nullptr;
  // The probe always ends: KeepLeaf keeps at most three quarters of the slots taken, so a free
  // slot (bytes 0) is always met.
  for (std::size_t i = SlotOf(key);; i = (i + 1) & (kLeafSlots - 1)) {
    const Slot& s = slots_[i];
    if (s.bytes == 0) return nullptr;
    if (s.key == key) {
      *bytes = s.bytes;
      return leaves_.get() + s.at;
    }
  }
}

void PageCache::KeepLeaf(std::uint64_t key, const std::uint8_t* data, std::size_t n) {
  // The room and the table are allocated on the first leaf kept, not in Reset.
  if (n == 0 || n > leafRoom_) return;
  if (!leaves_) {
    leaves_.reset(new (std::nothrow) std::uint8_t[leafRoom_]);
    slots_.reset(static_cast<Slot*>(std::calloc(kLeafSlots, sizeof(Slot))));
    if (!leaves_ || !slots_) {
      leaves_.reset();
      slots_.reset();
      leafRoom_ = 0;
      return;
    }
  }
  std::size_t known = 0;
  // A key already kept keeps its first copy; the new bytes are not stored.
  if (FindLeaf(key, &known)) return;
  // Full: start again with an empty room (a table three quarters full still
  // finds a free slot quickly).
  if (n > leafRoom_ - leafUsed_ || leafCount_ + 1 > kLeafSlots / 4 * 3) {
    // Room and table are emptied together, so no slot points into room bytes that get reused.
    // Example: with 3072 leaves kept, the 3073rd clears everything first.
    std::memset(slots_.get(), 0, kLeafSlots * sizeof(Slot));
    leafUsed_ = 0;
    leafCount_ = 0;
  }
  std::size_t i = SlotOf(key);
  while (slots_[i].bytes != 0) i = (i + 1) & (kLeafSlots - 1);
  std::memcpy(leaves_.get() + leafUsed_, data, n);
  slots_[i] = Slot{key, static_cast<std::uint32_t>(leafUsed_), static_cast<std::uint32_t>(n)};
  leafUsed_ += n;
  ++leafCount_;
}

std::size_t PageCache::BytesHeld() const {
  // Whole pages are counted even for a partial last one, as Reset counted them for the budget.
  std::size_t held = pagesLoaded_ * kPageBytes;
  if (slots_) held += kLeafSlots * sizeof(Slot) + leafUsed_;
  return held;
}

}  // namespace lrx
