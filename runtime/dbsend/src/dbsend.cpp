// Requests to outside storage systems as JSON lines in request files, with
// scripted or file-based confirmations. Request and answer files are read
// and written below the company (runlib/paths.h rule 8).
#include "dbsend/dbsend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>
#include <mutex>
#include <thread>

#include "runlib/company.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace fs = std::filesystem;

namespace {

struct Scripted {
  std::string section, name;
  bool commit;  // true: commit failure, false: confirmation answer
  long status;
  std::string text;
};

// Queued answers and request numbers of one company.
struct DbSendScript {
  explicit DbSendScript(rt::Company&) {}
  std::mutex mu;
  std::deque<Scripted> queue;
  std::map<std::string, long> lastSeq;  // request file -> number of its last line

  bool Take(const std::string& section, const std::string& name, bool commit, Scripted& out) {
    std::lock_guard<std::mutex> g(mu);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
      if (it->commit != commit) continue;
      if (SCString(it->section.c_str()).CompareNoCase(section.c_str()) != 0) continue;
      if (it->name != "*" && SCString(it->name.c_str()).CompareNoCase(name.c_str()) != 0) continue;
      out = *it;
      queue.erase(it);
      return true;
    }
    return false;
  }
};

std::string Trimmed(const SCString& s) {
  SCString t = s;
  t.Trim();
  return t.str();
}

std::string Json(const std::string& cp850) {
  std::string s = rt::Cp850ToUtf8(cp850), out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out += b;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out = "{";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ",";
    out += Json(items[i].first) + ":" + Json(items[i].second);
  }
  return out + "}";
}

fs::path Folder(rt::Company& c) { return c.root() / "dbsend"; }

long CountLines(const fs::path& p, long appl) {
  std::string bytes;
  rt::ReadConfined(p, bytes, appl);
  std::istringstream in(bytes);
  long n = 0;
  std::string line;
  while (std::getline(in, line)) ++n;
  return n;
}

// Number of the next request line of a request file (counted once per
// company, then kept).
long NextSeq(DbSendScript& s, const fs::path& file, long appl) {
  std::lock_guard<std::mutex> g(s.mu);
  auto it = s.lastSeq.find(file.string());
  if (it == s.lastSeq.end()) it = s.lastSeq.emplace(file.string(), CountLines(file, appl)).first;
  return ++it->second;
}

}  // namespace

void DbSend::set_section(const SCString& s) { section_ = Trimmed(s); }
void DbSend::set_name(const SCString& n) { name_ = Trimmed(n); }

long DbSend::begin(DbSendParams& header) {
  open_ = false;
  header_.clear();
  lines_.clear();
  if (appl_ == 0 || section_.empty() || !rt::ApplFind(appl_)) {
    result_ = "DbSend: no application or section set";
    return 1;
  }
  header_ = header.items();
  open_ = true;
  result_ = "";
  return 0;
}

long DbSend::add(DbSendParams& line) {
  if (!open_) {
    result_ = "DbSend: no request begun";
    return 1;
  }
  lines_.push_back(line.items());
  return 0;
}

long DbSend::commit() {
  if (!open_) {
    result_ = "DbSend: no request begun";
    return 1;
  }
  open_ = false;
  rt::Company& c = rt::ApplCompany(appl_);
  Scripted s;
  if (c.Service<DbSendScript>().Take(section_, name_, true, s)) {
    result_ = s.text;
    c.Capture({"dbsend", appl_, s.text,
               {{"section", section_}, {"name", name_}, {"event", "commit"}, {"status", std::to_string(s.status)}}});
    return s.status;
  }
  fs::path folder = Folder(c);
  rt::MakeDirsConfined(folder, appl_);
  fs::path file = folder / (section_ + ".jsonl");
  long seq = NextSeq(c.Service<DbSendScript>(), file, appl_);
  rt::DateTime t = rt::Now();
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  const rt::Application* app = rt::ApplFind(appl_);
  std::string line = "{\"seq\":" + std::to_string(seq) + ",\"section\":" + Json(section_) +
                     ",\"name\":" + Json(name_) + ",\"appl\":" + std::to_string(appl_) +
                     ",\"module\":" + Json(app ? app->module : "") + ",\"time\":\"" + when +
                     "\",\"header\":" + JsonObject(header_) + ",\"lines\":[";
  for (size_t i = 0; i < lines_.size(); ++i) line += (i ? "," : "") + JsonObject(lines_[i]);
  line += "]}";
  // appended below the company: a section name or a link never leads outside
  if (rt::WriteConfined(file, line + "\n", true, appl_) != 0) {
    result_ = "DbSend: cannot write " + file.string();
    return 3;
  }
  lastSeq_ = seq;
  lastSection_ = section_;
  lastName_ = name_;
  result_ = "";
  c.Capture({"dbsend", appl_, line,
             {{"section", section_}, {"name", name_}, {"event", "commit"}, {"status", "0"},
              {"seq", std::to_string(seq)}, {"file", file.string()}}});
  return 0;
}

long DbSend::response(DbSendParams&, long) {
  if (lastSeq_ == 0) {
    result_ = "DbSend: nothing committed";
    return 1;
  }
  rt::Company& c = rt::ApplCompany(appl_);
  auto record = [&](long status) {
    c.Capture({"dbsend", appl_, result_.str(),
               {{"section", lastSection_}, {"name", lastName_}, {"event", "response"},
                {"status", std::to_string(status)}, {"seq", std::to_string(lastSeq_)}}});
    return status;
  };
  Scripted s;
  if (c.Service<DbSendScript>().Take(lastSection_, lastName_, false, s)) {
    result_ = s.text;
    return record(s.status);
  }
  double timeout = 0;
  {
    rt::ApplScope scope(appl_);
    SCString v;
    if (IniQueryValue(lastSection_.c_str(), "ResponseTimeout", v) == 0) timeout = std::atof(v.c_str());
  }
  fs::path answer = Folder(c) / (lastSection_ + "_" + std::to_string(lastSeq_) + ".ans");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(timeout * 1000));
  for (;;) {
    std::string bytes;
    bool read = rt::ReadConfined(answer, bytes, appl_) == 0;
    std::istringstream in(bytes);
    std::string first, text;
    if (read && std::getline(in, first)) {
      std::getline(in, text);
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
      char* end = nullptr;
      long status = std::strtol(first.c_str(), &end, 10);
      if (end == first.c_str()) {
        result_ = "DbSend: bad answer file " + answer.string();
        return record(4);
      }
      result_ = text;
      return record(status);
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    rt::Yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  result_ = "";
  return record(2485);
}

namespace rt {
namespace {
// Queues a scripted answer of the outside system (commit: to a commit, else
// to a request).
void QueueScripted(Company& c, const std::string& section, const std::string& name, bool commit, long status,
                   const std::string& text) {
  auto& s = c.Service<DbSendScript>();
  std::lock_guard<std::mutex> g(s.mu);
  s.queue.push_back({section, name, commit, status, text});
}
}  // namespace

void DbSendScriptCommit(Company& c, const std::string& section, const std::string& name, long status,
                        const std::string& text) {
  QueueScripted(c, section, name, true, status, text);
}
void DbSendScriptResponse(Company& c, const std::string& section, const std::string& name, long status,
                          const std::string& text) {
  QueueScripted(c, section, name, false, status, text);
}
}  // namespace rt
