// The chunk cache of the script engine: a script file compiled once (Lua
// text only, never binary chunks) and kept as bytecode per file name,
// modification time and size, so a run after the first costs a state and a
// load; plus the file and message helpers that turn a compile or run error
// into a line and a cause.
#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>

#include "engine.h"
#include "runlib/paths.h"
#include "hookrt/library.h"

namespace hookrt {

namespace {
std::mutex g_cacheMu;
std::unordered_map<std::string, std::shared_ptr<const Chunk>> g_cache;

int dumpWriter(lua_State*, const void* p, size_t sz, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), sz);
  return 0;
}

// Reads a mapped script file below the company (links never lead outside).
bool readFile(const fs::path& p, std::string& out) { return rt::ReadConfined(p, out) == 0; }
}  // namespace

std::string chunkNameOf(const fs::path& p) { return "=" + p.filename().string(); }

long getChunk(const fs::path& path, std::shared_ptr<const Chunk>& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return RCKYR_OpenScript;
  long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  long long size = static_cast<long long>(st.st_size);
  std::string key = path.string();
  {
    std::lock_guard<std::mutex> g(g_cacheMu);
    auto it = g_cache.find(key);
    if (it != g_cache.end() && it->second->mtime == mtime && it->second->size == size) {
      out = it->second;
      return 0;
    }
  }
  std::string src;
  if (!readFile(path, src)) return RCKYR_ReadScript;
  auto c = std::make_shared<Chunk>();
  c->mtime = mtime;
  c->size = size;
  lua_State* L = luaL_newstate();
  if (!L) return RCKYR_Memory;
  std::string name = chunkNameOf(path);
  if (luaL_loadbufferx(L, src.data(), src.size(), name.c_str(), "t") != LUA_OK) {
    const char* m = lua_tostring(L, -1);
    c->error = m ? m : "?";
  } else {
    lua_dump(L, dumpWriter, &c->code, 0);
  }
  lua_close(L);
  {
    std::lock_guard<std::mutex> g(g_cacheMu);
    g_cache[key] = c;
  }
  out = c;
  return 0;
}

void splitMessage(const std::string& msg, const std::string& chunkName, long& line, std::string& cause) {
  cause = msg;
  std::string prefix = chunkName.substr(1) + ":";
  if (msg.compare(0, prefix.size(), prefix) != 0) return;
  size_t p = prefix.size();
  long n = 0;
  size_t q = p;
  while (q < msg.size() && msg[q] >= '0' && msg[q] <= '9') n = n * 10 + (msg[q++] - '0');
  if (q == p || q >= msg.size() || msg[q] != ':') return;
  if (line <= 0) line = n;
  cause = msg.substr(q + 1);
  while (!cause.empty() && cause[0] == ' ') cause.erase(0, 1);
}

std::string sourceLine(const fs::path& p, long n) {
  if (n <= 0) return "";
  std::string text;
  if (rt::ReadConfined(p, text) != 0) return "";
  std::istringstream in(text);
  std::string l;
  for (long i = 1; std::getline(in, l); ++i)
    if (i == n) {
      while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
      return l;
    }
  return "";
}

void FlushChunkCache() {
  std::lock_guard<std::mutex> g(g_cacheMu);
  g_cache.clear();
}

}  // namespace hookrt
