// How the Application Kit makes and checks entry_ref fields. Refs belong to
// the Storage Kit, which lies above this kit and fills the hook in wherever
// a program reads or writes refs; without it, command lines stay argv and a
// single-launch application takes no files from its later starts.
#pragma once

#include "support/SupportDefs.h"

class BMessage;

struct RefsHook {
  // Adds to the field `name` the ref of `path`, a relative path starting at
  // `cwd`. Fails when the entry's folder does not exist.
  status_t (*addPathRef)(BMessage* message, const char* name, const char* path, const char* cwd);
  // B_OK when item `index` of `name` is a ref that carries an absolute path
  // and reads back.
  status_t (*checkRef)(const BMessage* message, const char* name, int32 index);
};

// The hook lives as long as the program; null removes it.
void set_refs_hook(const RefsHook* hook);
const RefsHook* refs_hook();
