// Limits, node flavours and open modes of the Storage Kit.
#pragma once

#include "support/SupportDefs.h"

// Linux allows longer names and paths (NAME_MAX 255, PATH_MAX 4096); the kit
// keeps its own limits so buffers sized by them always suffice.
#define B_FILE_NAME_LENGTH 256
#define B_PATH_NAME_LENGTH 1024
#define B_ATTR_NAME_LENGTH 255
#define B_MIME_TYPE_LENGTH 240

enum node_flavor {
  B_FILE_NODE = 0x01,
  B_SYMLINK_NODE = 0x02,
  B_DIRECTORY_NODE = 0x04,
  B_ANY_NODE = 0x07
};

// Open modes. They are not the host's O_* values: BFile maps every bit before
// it calls open(2) (see BFile::OpenFlags).
enum : uint32 {
  B_READ_ONLY = 0x0000,
  B_WRITE_ONLY = 0x0001,
  B_READ_WRITE = 0x0002,
  B_FAIL_IF_EXISTS = 0x0100,
  B_CREATE_FILE = 0x0200,
  B_ERASE_FILE = 0x0400,
  B_OPEN_AT_END = 0x0800
};

constexpr uint32 B_ACCESS_MODE_MASK = 0x0003;
