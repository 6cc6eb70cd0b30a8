/*
 * Owns the chunks of an image and keeps them in the order in which they are saved. Add checks the
 * request first, then works out a position from the chunks already present, and only then creates
 * the chunk and inserts it. The lookups by name all go through IndexOfFirst.
 */
#include "png/TPNGList.h"

#include <algorithm>
#include <array>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"

namespace png {

namespace {

// Chunks that only an assignment or a load may create.
constexpr std::array<std::string_view, 4> kCriticalNames = {"IHDR", "IDAT", "PLTE", "IEND"};
// Chunks an image may hold only once.
constexpr std::array<std::string_view, 2> kSingleNames = {"gAMA", "tRNS"};

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TChunk* TPNGList::GetItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void TPNGList::Insert(std::unique_ptr<TChunk> chunk, int position) {
  // The parameter owns the chunk, so a refused one is destroyed on return.
  if (position < 0 || position >= Count()) return;
  items_.insert(items_.begin() + position, std::move(chunk));
}

std::unique_ptr<TChunk> TPNGList::Remove(TChunk* chunk) {
  for (int i = Count() - 1; i >= 0; --i) {
    if (items_[static_cast<std::size_t>(i)].get() != chunk) continue;
    // Ownership moves out before the erase, which then destroys only an empty pointer.
    std::unique_ptr<TChunk> taken = std::move(items_[static_cast<std::size_t>(i)]);
    items_.erase(items_.begin() + i);
    return taken;
  }
  return nullptr;
}

int TPNGList::IndexOfFirst(std::string_view name) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)]->GetName() == name) return i;
  return -1;
}

TChunk* TPNGList::Add(const TChunkClass& chunkClass) {
  const std::string_view name = chunkClass.name;
  if (IsOneOf(name, kCriticalNames) || (IsOneOf(name, kSingleNames) && IndexOfFirst(name) >= 0))
    RaiseError<EPngError>(EPNGCannotAddChunkText);
  const int ihdr = IndexOfFirst("IHDR");
  const int iend = IndexOfFirst("IEND");
  if (ihdr < 0 || iend < 0) RaiseError<EPngError>(EPNGCannotAddInvalidImageText);

  int position = iend;
  if (name == "gAMA") {
    position = ihdr + 1;
  } else if (name == "tRNS") {
    const int plte = IndexOfFirst("PLTE");
    const int idat = IndexOfFirst("IDAT");
    // With IHDR, PLTE, IDAT, IEND the result is 2, between PLTE and IDAT; with IHDR, IDAT, IEND it
    // is 1, just before IDAT.
    position = plte >= 0 ? plte + 1 : idat >= 0 ? idat : ihdr + 1;
  }
  std::unique_ptr<TChunk> chunk = chunkClass.create(owner_);
  // The move below empties the unique_ptr, so the address is taken first.
  TChunk* added = chunk.get();
  items_.insert(items_.begin() + position, std::move(chunk));
  return added;
}

}  // namespace png
