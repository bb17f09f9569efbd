// Requests to outside storage systems (automatic warehouses). A request has a
// section (the outside system, e.g. "VIADAT"), a name (the request kind, e.g.
// "Storage"), header parameters (begin) and line parameters (add). commit
// hands the request over: one JSON line is appended to the request file
// <company>/dbsend/<section>.jsonl and the request is recorded in the company
// capture (kind "dbsend"). Line layout:
//   {"seq":N,"section":"..","name":"..","appl":A,"module":"..","time":"YYYY-MM-DDTHH:MM:SS",
//    "header":{"p":"v",..},"lines":[{"p":"v",..},..]}
// (texts converted from CP850 to UTF-8, parameters in the order given).
//
// Answers: a commit succeeds unless a scripted failure is queued for the
// section/name. response() waits for the outside system's confirmation of the
// last committed request: a scripted answer when one is queued, else the
// answer file <company>/dbsend/<section>_<seq>.ans (first line the status,
// 0 = confirmed; second line an optional text), polled until the time window
// of INI section <section> key "ResponseTimeout" (seconds, default 0 = look
// once) has passed: 2485. A scripted 217 stands for a wait the user
// cancelled. Texts from the library (result()) are in the Windows character
// set; callers convert them with IsoToAsc.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "runlib/scstring.h"

namespace rt {
class Company;
}

class DbSendParams {
 public:
  void add(const SCString& name, const SCString& value) { items_.emplace_back(name.str(), value.str()); }
  void add(const char* name, const char* value) { add(SCString(name), SCString(value)); }
  long count() const { return static_cast<long>(items_.size()); }
  const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

class DbSend {
 public:
  void set_appl(long appl) { appl_ = appl; }
  void set_section(const SCString& s);
  void set_name(const SCString& n);
  // Opens a request with its header parameters (a request begun but not
  // committed is dropped). 0 ok; 1 no application or section set.
  long begin(DbSendParams& header);
  // Adds one line to the open request. 0 ok; 1 no request begun.
  long add(DbSendParams& line);
  // Hands the request over. 0 written; 1 no request begun; 3 the request
  // file cannot be written; a scripted failure status otherwise.
  long commit();
  // Waits for the confirmation of the last committed request (`params` and
  // `wait` as the caller passes them; accepted). 0 confirmed, 2485 not
  // confirmed in the time window, 217 cancelled by the user, other = failure;
  // 1 nothing committed.
  long response(DbSendParams& params, long wait = 1);
  // Text of the last failure ("" after success).
  SCString result() const { return result_; }

 private:
  long appl_ = 0;
  std::string section_, name_;
  bool open_ = false;
  std::vector<std::pair<std::string, std::string>> header_;
  std::vector<std::vector<std::pair<std::string, std::string>>> lines_;
  long lastSeq_ = 0;
  std::string lastSection_, lastName_;
  SCString result_;
};

namespace rt {
// Scripted answers (tests and input scripts), taken in order per
// section/name (compared case-insensitively; name "*" matches every name).
// The next commit of such a request fails with `status` and `text`:
void DbSendScriptCommit(Company& c, const std::string& section, const std::string& name, long status,
                        const std::string& text = "");
// The next confirmation wait of such a request answers `status` and `text`:
void DbSendScriptResponse(Company& c, const std::string& section, const std::string& name, long status,
                          const std::string& text = "");
}  // namespace rt
