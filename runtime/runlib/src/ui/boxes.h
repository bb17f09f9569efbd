// The one box engine behind every message, question and error box of the
// runtime (Svc*, GuiMsgBox, WINLIB's GwMessageBox). Internal to runlib's ui
// area; modules use the calls of svc.h and gui.h.
#pragma once
#include <string>
#include <vector>

#include "runlib/script.h"

namespace rt::ui {

struct BoxRequest {
  long appl = 0;
  std::string source;               // calling service ("SvcMessageBox", ...)
  std::string key;                  // catalogue key, "" for a plain text
  std::vector<std::string> params;  // "@" parameters
  std::string text;                 // shown text; resolved from key when empty
  std::string title;
  std::vector<long> offered;        // answers offered; empty = notice (answer 0)
  long noAnswer = -1;               // answer when the script gives none
  ScriptStep::Kind answerKind = ScriptStep::Kind::Box;  // Box, SysError, DbError
  bool alwaysAsk = false;           // take a script answer even for a notice
};

// Shows (records) the box and returns the answer: the script's answer for a
// box that offers a choice (an answer the box does not offer is a script
// error and counts as no answer), 0 for a notice, the only offered answer
// when there is one. Captured as kind "box" with data key, params, source,
// offered, answer; the entry's text is the resolved box text.
long ShowBox(BoxRequest& r);

// Resolves the text of key with params (catalogue text, "@" placeholders, or
// "%" when the text has none); text "" and false when the key is unknown.
bool ResolveMessage(long appl, const std::string& key, const std::vector<std::string>& params,
                    std::string& text);

}  // namespace rt::ui
