/*
 * Keeps the list of chunk classes and creates the chunk object for a type code. The list fills
 * itself with the standard classes on first use, and lookups take the first match.
 */
#include "png/ChunkRegistry.h"

#include <mutex>
#include <vector>

#include "png/TChunkIDAT.h"
#include "png/TChunkIHDR.h"
#include "png/TChunkgAMA.h"
#include "png/TChunktEXt.h"
#include "png/TChunktIME.h"
#include "png/TChunktRNS.h"

namespace png {

namespace {

std::vector<TChunkClass>& Registry() {
  // Built on the first call, so registration works even during static initialisation.
  static std::vector<TChunkClass> registry;
  return registry;
}

void RegisterStandardChunkClasses() {
  for (const TChunkClass& c :
       {ChunkClassOf<TChunkIEND>(), ChunkClassOf<TChunkIHDR>(), ChunkClassOf<TChunkIDAT>(),
        ChunkClassOf<TChunkPLTE>(), ChunkClassOf<TChunkgAMA>(), ChunkClassOf<TChunktRNS>(),
        ChunkClassOf<TChunktIME>(), ChunkClassOf<TChunktEXt>(), ChunkClassOf<TChunkzTXt>()})
    Registry().push_back(c);
}

std::vector<TChunkClass>& StartedRegistry() {
  static std::once_flag started;
  std::call_once(started, RegisterStandardChunkClasses);
  return Registry();
}

}  // namespace

// Standard classes are already in the list here, so a later class with the same name is not
// reached.
void RegisterChunk(const TChunkClass& chunkClass) { StartedRegistry().push_back(chunkClass); }

std::unique_ptr<TChunk> NewChunkForType(TPNGObject* owner, const TChunkName& name) {
  const std::string_view type(name.data(), name.size());
  std::unique_ptr<TChunk> chunk;
  for (const TChunkClass& c : StartedRegistry())
    if (c.name == type) {
      chunk = c.create(owner);
      break;
    }
  if (!chunk) chunk = std::make_unique<TChunk>(owner);
  chunk->ChunkName = name;
  return chunk;
}

}  // namespace png
