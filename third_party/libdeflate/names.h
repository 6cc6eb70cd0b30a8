/*
 * Force-included into every file of this copy (see CMakeLists.txt): gives each
 * external symbol of the copy its own name, so that it can be linked into the same
 * program as the system's libdeflate (whose decompressor the PNG reader uses).
 */
#define libdeflate_alloc_compressor ltdeflate_alloc_compressor
#define libdeflate_alloc_compressor_ex ltdeflate_alloc_compressor_ex
#define libdeflate_deflate_compress ltdeflate_deflate_compress
#define libdeflate_deflate_compress_bound ltdeflate_deflate_compress_bound
#define libdeflate_zlib_compress ltdeflate_zlib_compress
#define libdeflate_zlib_compress_bound ltdeflate_zlib_compress_bound
#define libdeflate_get_compression_level ltdeflate_get_compression_level
#define libdeflate_free_compressor ltdeflate_free_compressor
#define libdeflate_adler32 ltdeflate_adler32
#define libdeflate_set_memory_allocator ltdeflate_set_memory_allocator
#define libdeflate_malloc ltdeflate_malloc
#define libdeflate_free ltdeflate_free
#define libdeflate_aligned_malloc ltdeflate_aligned_malloc
#define libdeflate_aligned_free ltdeflate_aligned_free
#define libdeflate_x86_cpu_features ltdeflate_x86_cpu_features
#define libdeflate_init_x86_cpu_features ltdeflate_init_x86_cpu_features
#define libdeflate_arm_cpu_features ltdeflate_arm_cpu_features
#define libdeflate_init_arm_cpu_features ltdeflate_init_arm_cpu_features
