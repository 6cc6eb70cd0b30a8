#pragma once
// The base of every chunk of a PNG image and its framing in a stream:
//   length (4 bytes, big-endian) | type (4 bytes) | data | CRC of type and data (4 bytes)
// A chunk class stands for one chunk type; chunks of types no class knows are plain TChunk
// objects that keep their raw data and write it back unchanged.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "png/PNGShared.h"

namespace png {

class TChunk;
class TChunkIHDR;
class TPNGObject;
class TStream;

using TChunkName = std::array<char, kChunkNameSize>;

// A class reference: what the registry and TPNGList::Add work with.
struct TChunkClass {
  std::string_view name;
  std::unique_ptr<TChunk> (*create)(TPNGObject* owner);
  // True when the chunk is of this class or of a class derived from it.
  bool (*isInstance)(const TChunk& chunk);

  friend bool operator==(const TChunkClass& a, const TChunkClass& b) { return a.create == b.create; }
};

template <class T>
TChunkClass ChunkClassOf() {
  return {T::kName, [](TPNGObject* owner) -> std::unique_ptr<TChunk> { return std::make_unique<T>(owner); },
          [](const TChunk& chunk) { return dynamic_cast<const T*>(&chunk) != nullptr; }};
}

class TChunk {
 public:
  static constexpr std::string_view kName = "";

  explicit TChunk(TPNGObject* owner) : owner_(owner) {}
  virtual ~TChunk() = default;
  TChunk(const TChunk&) = delete;
  TChunk& operator=(const TChunk&) = delete;

  // The chunk type the class stands for; empty for the plain chunk.
  virtual std::string_view GetName() const { return kName; }
  // A new chunk of the same class (the virtual constructor).
  virtual std::unique_ptr<TChunk> NewInstance(TPNGObject* owner) const { return std::make_unique<TChunk>(owner); }
  // Copies the type code and the data.
  virtual void Assign(const TChunk& source);
  // Reads Size data bytes and the CRC (type code and length were read by the caller);
  // raises EPngInvalidCRC when the CRC does not match.
  virtual bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size);
  virtual bool SaveToStream(TStream& stream) { return SaveData(stream); }

  void ResizeData(std::uint32_t size) { data_.resize(size); }
  bool SaveData(TStream& stream) const;
  // Position in the owner's chunk list, or -1.
  int GetIndex() const;
  // The owner's first chunk as a header; nullptr when it is not one.
  TChunkIHDR* GetHeader() const;
  std::string GetChunkName() const { return std::string(ChunkName.data(), ChunkName.size()); }

  std::uint8_t* Data() { return data_.data(); }
  const std::uint8_t* Data() const { return data_.data(); }
  std::uint32_t DataSize() const { return static_cast<std::uint32_t>(data_.size()); }
  TPNGObject* Owner() const { return owner_; }

  TChunkName ChunkName{};

 private:
  std::vector<std::uint8_t> data_;
  TPNGObject* owner_;
};

// Gives a chunk class its type code, its name and its virtual constructor.
template <class Derived, class Base = TChunk>
class TChunkOf : public Base {
 public:
  explicit TChunkOf(TPNGObject* owner) : Base(owner) {
    static_assert(Derived::kName.size() == kChunkNameSize);
    for (std::size_t i = 0; i < kChunkNameSize; ++i) this->ChunkName[i] = Derived::kName[i];
  }
  std::string_view GetName() const override { return Derived::kName; }
  std::unique_ptr<TChunk> NewInstance(TPNGObject* owner) const override { return std::make_unique<Derived>(owner); }
};

class TChunkIEND : public TChunkOf<TChunkIEND> {
 public:
  static constexpr std::string_view kName = "IEND";
  using TChunkOf::TChunkOf;
};

// Writes one chunk with its framing; the image data encoder frames its IDAT chunks with it.
void WriteChunk(TStream& stream, const TChunkName& name, const std::uint8_t* data, std::uint32_t size);

constexpr TChunkName MakeChunkName(std::string_view s) { return {s[0], s[1], s[2], s[3]}; }

}  // namespace png
