/*
 * The compressor of this copy of libdeflate under its own names (names.h), for
 * programs that also link the system's libdeflate. The compressor object is the
 * same opaque type as libdeflate's; a compressor from one library must only be
 * given to functions of the same library.
 */
#ifndef LTDEFLATE_H
#define LTDEFLATE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct libdeflate_compressor;

struct libdeflate_compressor *ltdeflate_alloc_compressor(int compression_level);
/* With shorter_matches nonzero, levels 2-9 take matches one byte shorter than
 * upstream's table asks for (never below 3); otherwise as upstream. */
struct libdeflate_compressor *ltdeflate_alloc_compressor_ex(int compression_level, int shorter_matches);
size_t ltdeflate_zlib_compress(struct libdeflate_compressor *compressor, const void *in, size_t in_nbytes,
                               void *out, size_t out_nbytes_avail);
size_t ltdeflate_zlib_compress_bound(struct libdeflate_compressor *compressor, size_t in_nbytes);
void ltdeflate_free_compressor(struct libdeflate_compressor *compressor);

#ifdef __cplusplus
}
#endif

#endif
