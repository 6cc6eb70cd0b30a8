#pragma once
// The process-wide list of chunk classes, consulted when a chunk type is read from a file.
// The standard classes are registered on first use; the list is then only read.

#include <memory>

#include "png/TChunk.h"

namespace png {

void RegisterChunk(const TChunkClass& chunkClass);
// The first registered class whose type code equals name (case included), else a plain
// TChunk; either way the chunk's ChunkName becomes name.
std::unique_ptr<TChunk> NewChunkForType(TPNGObject* owner, const TChunkName& name);

}  // namespace png
