// The stb_image decoders, built here for the three formats the kit reads.
// Every allocation they make is capped, so that a small compressed file
// cannot ask for gigabytes.
#include <cstdlib>

namespace {

constexpr size_t kMaxAllocation = size_t{160} << 20;

void* CappedMalloc(size_t size) { return size > kMaxAllocation ? nullptr : std::malloc(size); }

void* CappedRealloc(void* block, size_t size) {
  return size > kMaxAllocation ? nullptr : std::realloc(block, size);
}

}  // namespace

#define STBI_MALLOC(size) CappedMalloc(size)
#define STBI_REALLOC(block, size) CappedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
