// Fixed-width types of the platform. The program's "long" words are 32 bits
// wide; on Linux `long` is 64, so code uses these names wherever a word, a
// shift or a message field must keep its 32-bit meaning.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;
typedef uint32 perform_code;

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 sem_id;
typedef int32 area_id;
typedef int32 port_id;

#include "support/Errors.h"
