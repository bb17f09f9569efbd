// Print-list channels: opening, closing and interpreting on a channel, its
// state (switched off, cancelled by the user), screen frames, the print
// state GV_print and the user's break of a list.
// Not for: forms and the form printer (form_printer.cpp), media (media.cpp).
#include <cstdlib>
#include <string>

#include "jobs.h"
#include "runlib/globals.h"
#include "runlib/mil.h"
#include "runlib/script.h"

using namespace rt::mil;

namespace {
// True (err saying so) when the channel is switched off.
bool SwitchedOff(const Channel& chn, long ch, SCString& err) {
  if (chn.state != kOffState) return false;
  err = "Kanal " + std::to_string(ch) + " ist ausgeschaltet";
  return true;
}
}  // namespace

long MilOpenChannel(long appl, long ch, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (SwitchedOff(chn, ch, err)) return kOff;
  if (chn.state == kCancelState) chn.state = kReady;
  Printer p = c.P();
  if (!chn.job) NewJob(p, ch, false);
  if (!OpenFile(p, *chn.job)) {
    err = "Liste " + chn.job->file.string() + " kann nicht geschrieben werden";
    return kFile;
  }
  return kOk;
}

long MilOpenChannel(long appl, long ch) {
  SCString err;
  return MilOpenChannel(appl, ch, err);
}

long MilCloseChannel(long appl, long ch, SCString& err) {
  (void)err;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kOk;
  Printer p = c.P();
  Channel& chn = c.st->ch[ch];
  CloseJob(p, chn);
  if (chn.state == kCancelState) chn.state = kReady;
  return kOk;
}

long MilCloseChannel(long appl, long ch) {
  SCString err;
  return MilCloseChannel(appl, ch, err);
}

long MilInterpret(long appl, long ch, const char* text, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (SwitchedOff(chn, ch, err)) return kOff;
  if (chn.state == kCancelState) {
    err = "Druck abgebrochen";
    return kCancelled;
  }
  Printer p = c.P();
  if (!chn.job) NewJob(p, ch, false);
  std::string e;
  long rc = Interpret(p, *chn.job, text ? text : "", 0, e);
  c.st->lastJobChannel = ch;
  if (rc != kOk) {
    err = e;
    if (rc == kBadText) Cap(*c.company, appl, "error", e, {{"channel", std::to_string(ch)}});
  }
  return rc;
}

long MilQueryChannelStatus(long appl, long ch, long& state, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (chn.state == kCancelState) {
    state = kCancelState;
    chn.state = kReady;
  } else if (chn.job && chn.job->opened) {
    state = 1;
  } else {
    state = chn.state;
  }
  return kOk;
}

long MilToggleChannel(long appl, long ch, long& flag, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  Printer p = c.P();
  if (chn.state == kOffState) {
    chn.state = kReady;
    flag = 1;
  } else {
    CloseJob(p, chn);
    chn.state = kOffState;
    flag = 0;
  }
  Cap(*c.company, appl, "toggle", "", {{"channel", std::to_string(ch)}, {"on", std::to_string(flag)}});
  return kOk;
}

long MilChangeChannelState(long appl, long ch, long state) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (state == 0) {
    Printer p = c.P();
    CloseJob(p, chn);
    chn.state = kOffState;
    chn.companion = false;
  } else {
    if (chn.state != kReady) chn.state = kReady;
    chn.companion = ch != 0;
  }
  return kOk;
}

long MilOpenScreenFrame(long appl, long ch, SCString& err, long newFrame) {
  (void)err;
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  Cap(*c.company, appl, "screen", "", {{"channel", std::to_string(ch)}, {"new", std::to_string(newFrame)}});
  return kOk;
}

long MilCloseScreenFrame(long appl, const char* name) {
  (void)appl;
  (void)name;
  return kOk;
}

long MilRefreshPreview(long appl) {
  (void)appl;
  return kOk;
}

long MilLoadChannel(long appl, long ch, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  return kOk;
}

long MilTogglePrintState(long appl, long mode) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  long now = std::atol(SCGlbVar::GetText("GV_print", appl).c_str());
  long v = mode == 1 ? 1 : mode == 0 ? 0 : (now == 1 ? 0 : 1);
  SCGlbVar::SetText("GV_print", appl, std::to_string(v));
  Cap(*c.company, appl, "state", "", {{"print", std::to_string(v)}});
  return kOk;
}

long MilShowPrintState(long appl) {
  (void)appl;
  return kOk;
}

long MilAllowUserBreak(long appl, const char* text, long flag) {
  (void)text;
  (void)flag;
  rt::Yield();
  Ctx c = Get(appl);
  if (!c) return 0;
  if (!rt::ScriptOf(appl).CountBreakCheck()) return 0;
  Cap(*c.company, appl, "break", "");
  return 1;
}

namespace rt {
void MilCancelChannel(long appl, long ch) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return;
  Channel& chn = c.st->ch[ch];
  Printer p = c.P();
  if (chn.job) {
    FlushCur(p, *chn.job);
    if (chn.job->lines > 0 || chn.job->opened) EmitLine(p, *chn.job, "*** Druck abgebrochen ***", "mark");
    CloseJob(p, chn);
  }
  chn.state = kCancelState;
  Cap(*c.company, appl, "cancel", "", {{"channel", std::to_string(ch)}});
}
}  // namespace rt
