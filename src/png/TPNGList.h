#pragma once
// The chunks of one image in file order. The list owns its chunks.

#include <memory>
#include <vector>

#include "png/TChunk.h"

namespace png {

class TPNGList {
 public:
  explicit TPNGList(TPNGObject* owner) : owner_(owner) {}

  TPNGObject* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // nullptr when index is out of range.
  TChunk* GetItem(int index) const;

  // Appends without any placement rule (building a fresh image or reading a file).
  void AddItem(std::unique_ptr<TChunk> chunk) { items_.push_back(std::move(chunk)); }
  // Inserts before position; a position at or beyond Count inserts nothing.
  void Insert(std::unique_ptr<TChunk> chunk, int position);
  // Takes the last occurrence of the chunk out of the list and hands it back; nullptr when absent.
  std::unique_ptr<TChunk> Remove(TChunk* chunk);
  void RemoveChunk(TChunk* chunk) { Remove(chunk); }
  void Clear() { items_.clear(); }

  // The one way to add an optional chunk to an existing image; see the placement rules in
  // the implementation. Raises EPngError and leaves the list unchanged when not allowed.
  TChunk* Add(const TChunkClass& chunkClass);
  template <class T>
  T* Add() {
    return static_cast<T*>(Add(ChunkClassOf<T>()));
  }

  // The first chunk of class T or of a class derived from it.
  template <class T>
  T* ItemFromClass() const {
    for (const auto& chunk : items_)
      if (auto* found = dynamic_cast<T*>(chunk.get())) return found;
    return nullptr;
  }

 private:
  int IndexOfFirst(std::string_view name) const;

  std::vector<std::unique_ptr<TChunk>> items_;
  TPNGObject* owner_;
};

}  // namespace png
