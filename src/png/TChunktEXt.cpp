/*
 * Splits text chunks into Keyword and Text on loading and rebuilds the chunk data from these two
 * fields on saving. The compressed kind reuses the plain loader, then replaces the text with its
 * inflated form; on saving it deflates the text first. Both directions share one zlib loop, whose
 * callers set up and end the zlib state themselves.
 */
#include "png/TChunktEXt.h"

#include <algorithm>
#include <optional>

#include <zlib.h>

#include "png/TPNGObject.h"

namespace png {

namespace {

constexpr std::uint32_t kMinTextSize = 3;
constexpr std::uint32_t kMinCompressedTextSize = 4;
constexpr std::uint8_t kDeflateMethod = 0;
constexpr std::size_t kZlibChunk = 16384;

// Runs one zlib stream over all of input, collecting the output of every round; more output
// than maxOutput gives nothing.
template <class Step>
std::optional<std::string> RunZlib(z_stream& z, const std::string& input, Step step,
                                   std::size_t maxOutput = std::string().max_size()) {
  // The whole input is handed over once and zlib advances next_in itself; each round only supplies
  // a fresh output buffer.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  z.avail_in = static_cast<uInt>(input.size());
  std::string output;
  char buffer[kZlibChunk];
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    const int result = step(z);
    output.append(buffer, sizeof buffer - z.avail_out);
    // Tested before the end of the stream, so a last round that passes the limit is refused as
    // well. The output can exceed the limit by one buffer at most before this stops it.
    if (output.size() > maxOutput) return std::nullopt;
    if (result == Z_STREAM_END) return output;
    if (result != Z_OK) return std::nullopt;
  }
}

std::optional<std::string> Compress(const std::string& text, int level) {
  z_stream z{};
  if (deflateInit(&z, std::clamp(level, kMinCompressionLevel, kMaxCompressionLevel)) != Z_OK) return std::nullopt;
  // With Z_FINISH, deflate returns Z_OK while it still needs output room and Z_STREAM_END once
  // done, which is what the loop expects.
  auto result = RunZlib(z, text, [](z_stream& s) { return deflate(&s, Z_FINISH); });
  deflateEnd(&z);
  return result;
}

std::optional<std::string> Decompress(const std::string& data) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  // A stream that ends early makes no progress: inflate then reports Z_BUF_ERROR.
  // A small chunk can inflate to gigabytes; text beyond the reader's limit is dropped.
  auto result = RunZlib(z, data, [](z_stream& s) { return inflate(&s, Z_NO_FLUSH); }, kMaxAncillaryChunkBytes);
  // Runs for a failed result too, since RunZlib reports failure by value and leaves the state to
  // its caller.
  inflateEnd(&z);
  return result;
}

void WriteText(TChunk& chunk, const std::string& head, const std::string& body) {
  chunk.ResizeData(static_cast<std::uint32_t>(head.size() + body.size()));
  std::copy(head.begin(), head.end(), chunk.Data());
  std::copy(body.begin(), body.end(), chunk.Data() + head.size());
}

}  // namespace

void TChunktEXt::Assign(const TChunk& source) {
  // A source of another kind is ignored without an error. The raw data is not copied, as saving
  // rebuilds it.
  if (const auto* other = dynamic_cast<const TChunktEXt*>(&source)) {
    Keyword = other->Keyword;
    Text = other->Text;
  }
}

bool TChunktEXt::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  TChunk::LoadFromStream(stream, chunkName, size);
  // Too short to split: Keyword and Text keep their earlier values.
  if (size < kMinTextSize) return true;
  const auto* begin = reinterpret_cast<const char*>(Data());
  const auto* end = begin + size;
  const auto* zero = std::find(begin, end, '\0');
  Keyword.assign(begin, zero);
  // The bytes "Title", zero, "Hi" give the keyword "Title" and the text "Hi". Without a zero byte
  // everything becomes the keyword and the text is empty.
  Text.assign(zero == end ? end : zero + 1, end);
  return true;
}

bool TChunktEXt::SaveToStream(TStream& stream) {
  // Changes made directly to the chunk data are lost here; only the two fields count.
  WriteText(*this, Keyword + '\0', Text);
  return SaveData(stream);
}

bool TChunkzTXt::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  TChunktEXt::LoadFromStream(stream, chunkName, size);
  if (size < kMinCompressedTextSize) return true;
  const auto* begin = reinterpret_cast<const char*>(Data());
  const auto* end = begin + size;
  const auto* zero = std::find(begin, end, '\0');
  Keyword.assign(begin, zero);
  // The plain loader has put the compressed bytes into Text; they must not stay there if inflating
  // fails.
  Text.clear();
  // The length test comes first, so zero[1] is read only when a method byte follows the separator;
  // it also covers data with no separator, where the distance is 0.
  if (end - zero < 2 || static_cast<std::uint8_t>(zero[1]) != kDeflateMethod) return true;
  // Text that cannot be inflated stays empty; a damaged comment is no reason to refuse an image.
  if (auto text = Decompress(std::string(zero + 2, end))) Text = std::move(*text);
  return true;
}

bool TChunkzTXt::SaveToStream(TStream& stream) {
  // This changes the object too: an empty text becomes a single space, and reads back as one.
  if (Text.empty()) Text.assign(1, ' ');
  const auto compressed = Compress(Text, Owner() ? Owner()->CompressionLevel : Z_DEFAULT_COMPRESSION);
  // Nothing has been written to the stream yet, so a failure leaves no partial chunk.
  if (!compressed) return false;
  std::string head = Keyword;
  head += '\0';
  head += static_cast<char>(kDeflateMethod);
  WriteText(*this, head, *compressed);
  return SaveData(stream);
}

}  // namespace png
