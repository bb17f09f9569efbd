// The message catalogue: the text files under data/messages, record type 2
// of a company (seeded from the files), and the message calls of the modules.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

#include "../db/engine.h"
#include "runlib/appl.h"
#include "runlib/company_setup.h"
#include "runlib/msg.h"

namespace rt {

namespace {

constexpr size_t kKeyLen = 7;
constexpr size_t kTextLen = 88;   // characters 8-95
constexpr size_t kRecLen = 96;

bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    if (n == 0 || i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

struct FileCatalogue {
  std::vector<std::pair<std::string, std::string>> list;  // in file order
  std::map<std::string, std::string> byKey;
};

std::mutex gMu;
std::unique_ptr<FileCatalogue> gFiles;

// Reads every "*.txt" file of the folder. A bad line is a clear error naming
// file and line.
std::unique_ptr<FileCatalogue> LoadFiles(const fs::path& folder) {
  auto cat = std::make_unique<FileCatalogue>();
  std::vector<std::string> files;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) files.push_back((folder / n).string());
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> where;
  for (auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
      ++no;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      size_t a = line.find_first_not_of(" \t");
      if (a == std::string::npos || line[a] == '#') continue;
      size_t e = line.find_first_of(" \t", a);
      std::string key = line.substr(a, e == std::string::npos ? std::string::npos : e - a);
      std::string text;
      if (e != std::string::npos) {
        size_t t = line.find_first_not_of(" \t", e);
        if (t != std::string::npos) text = line.substr(t);
      }
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
      if (ValidUtf8(text)) text = Utf8ToCp850(text);
      std::string where1 = file + ":" + std::to_string(no);
      if (key.size() <= kKeyLen && text.size() > kTextLen)
        throw std::runtime_error(where1 + ": text of " + key + " is " + std::to_string(text.size()) +
                                 " characters long, a catalogue record holds " + std::to_string(kTextLen));
      if (where.count(key)) throw std::runtime_error(where1 + ": key " + key + " is also defined at " + where[key]);
      where[key] = where1;
      cat->list.push_back({key, text});
      cat->byKey[key] = text;
    }
  }
  return cat;
}

const FileCatalogue& Files() {
  std::lock_guard<std::mutex> g(gMu);
  if (!gFiles) {
    try {
      gFiles = LoadFiles(SourceRoot() / "data" / "messages");
    } catch (const std::exception& e) {
      Escape(std::string("message catalogue: ") + e.what(), 3);
    }
  }
  return *gFiles;
}

std::string PadKey(const std::string& key) {
  std::string k = key.substr(0, kKeyLen);
  k.resize(kKeyLen, ' ');
  return k;
}

// Seeds record type 2 once per company and process when it is empty.
struct MessageSeed {
  explicit MessageSeed(Company&) {}
  std::once_flag once;
};

void EnsureSeeded(Company& c) {
  auto& s = c.Service<MessageSeed>();
  std::call_once(s.once, [&] { SeedMessages(c); });
}

Company* CompanyOf(long appl) {
  try {
    return &ApplCompany(appl);
  } catch (const RuntimeEscape&) {
    return nullptr;
  }
}

bool FromCompany(Company& c, const std::string& key, std::string& text) {
  if (key.empty() || key.size() > kKeyLen) return false;
  EnsureSeeded(c);
  std::string rec;
  if (!db::StoreOf(c).ReadByKey(2, 1, PadKey(key), rec)) return false;
  text = rec.size() > kKeyLen ? rec.substr(kKeyLen, kTextLen) : "";
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return true;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& CatalogueFileMessages() { return Files().list; }

long SeedMessages(Company& c) {
  auto& store = db::StoreOf(c);
  long count = 0, highest = 0;
  if (store.CountRecords(0, 2, count, highest) != 0 || count > 0) return 0;
  long written = 0;
  for (auto& [key, text] : Files().list) {
    if (key.size() > kKeyLen) continue;
    std::string rec = PadKey(key) + text;
    rec.resize(kRecLen, ' ');
    SCString buf(rec);
    unsigned long isn = 0;
    if (store.Insert(0, 2, buf, isn) == 0) ++written;
  }
  return written;
}

bool FindMessage(long appl, const std::string& key, std::string& text) {
  std::string k = key;
  while (!k.empty() && k.back() == ' ') k.pop_back();
  if (Company* c = CompanyOf(appl))
    if (FromCompany(*c, k, text)) return true;
  auto& f = Files();
  auto it = f.byKey.find(k);
  if (it == f.byKey.end()) return false;
  text = it->second;
  return true;
}

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& params) {
  std::string out;
  size_t n = 0;
  for (char c : text) {
    if (c == '@') {
      if (n < params.size()) out += params[n];
      ++n;
    } else {
      out += c;
    }
  }
  return out;
}

std::string MessageText(long appl, const std::string& key, const std::vector<std::string>& params, bool* found) {
  std::string text;
  bool ok = FindMessage(appl, key, text);
  if (found) *found = ok;
  if (!ok) return "Message " + key + " not found";
  return FillPlaceholders(text, params);
}

std::string MessageText(const std::string& key, const std::vector<std::string>& params) {
  return MessageText(0, key, params, nullptr);
}

bool IsMessageKey(const std::string& key) {
  if (key.size() != 7) return false;
  if (key[0] != 'F' && key[0] != 'M' && key[0] != 'Q') return false;
  for (size_t i = 1; i < 4; ++i)
    if (!((key[i] >= '0' && key[i] <= '9') || (key[i] >= 'A' && key[i] <= 'Z'))) return false;
  for (size_t i = 4; i < 7; ++i)
    if (key[i] < '0' || key[i] > '9') return false;
  return true;
}

namespace {
// New companies get the catalogue in record type 2.
struct RegisterSeed {
  RegisterSeed() {
    RegisterCompanyLoader("10-messages", [](Company& c, const fs::path&) { EnsureSeeded(c); });
  }
} gRegisterSeed;
}  // namespace

}  // namespace rt

namespace {
long gRequiredFormat = 0;
}

long SCSysMsg::StdQueryMessage(const char* key, SCString& text, long) {
  std::string t;
  std::string k = key ? key : "";
  if (rt::FindMessage(0, k, t)) {
    text = t;
    return 1;
  }
  text = "Message " + k + " not found";
  return 0;
}

long SCSysMsg::StdQueryMessage(const char* group, const char* key, SCString& text, long flag) {
  std::string k = std::string(group ? group : "") + "_" + (key ? key : "");
  return StdQueryMessage(k.c_str(), text, flag);
}

long SCSysMsg::StdQueryMessage(const char* group, long number, SCString& text, long flag) {
  return StdQueryMessage(group, std::to_string(number).c_str(), text, flag);
}

long SCSysMsg::CompleteMessage(SCString& text, const SCString& p1, const SCString& p2, const SCString& p3,
                               const SCString& p4, const SCString& p5) {
  text = rt::FillPlaceholders(text.str(), {p1.str(), p2.str(), p3.str(), p4.str(), p5.str()});
  return 0;
}

long SCSysMsg::StdQueryRequiredFormat() { return gRequiredFormat; }
void SCSysMsg::StdSetRequiredFormat(long f) { gRequiredFormat = f; }

SCString SvcGetMeldung(const SCString& key) {
  std::string t;
  if (!rt::FindMessage(0, key.str(), t)) return SCString("");
  return SCString(t);
}

long SvcGetMeldung(long appl, const SCString& key, SCString& text) {
  std::string t;
  if (!rt::FindMessage(appl, key.str(), t)) {
    text = "";
    return 1;
  }
  text = t;
  return 0;
}
