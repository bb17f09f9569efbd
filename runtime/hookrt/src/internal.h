// Internals shared by the files of the script runtime.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hookrt/classes.h"
#include "runlib/dbs.h"

// One named record buffer.
struct HookRtBuf {
  std::string name;
  long rt = 0;
  SCString rec;
  ULONG isn = 0;        // record number of the record in the buffer (0 none)
  long index = 1;       // index of the last select/fetch
  SCString saved;
  ULONG savedIsn = 0;
  bool hasSaved = false;
  long assocIndex = 0;  // program buffer index (0 = a buffer of the instance's own)
};

struct HookRtBufTable {
  std::vector<std::unique_ptr<HookRtBuf>> bufs;
  std::vector<HookRtBuf*> ptrs;
};

namespace hookrt {
namespace fs = std::filesystem;

// Line of the running script at the current script-function call (0 when no
// script runs on this thread).
long CurrentScriptLine();
}  // namespace hookrt
