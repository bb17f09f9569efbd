// Forms of the print lists: setting a channel's form and layout, reading a
// form section's text, the standard page header and the list header buffer,
// and the form printer (MilOpenPrinter/MilPrint/MilClosePrinter, channel 0
// with its companion channels; page numbers).
// Not for: parsing form files (form.cpp) or the job writer (jobs.cpp).
#include <string>

#include "jobs.h"
#include "runlib/globals.h"
#include "runlib/mil.h"
#include "runlib/pgi.h"

using namespace rt::mil;

long MilSetForm(long appl, const char* form, long layout, const char* text) {
  return MilSetForm(appl, 0, form, layout, text);
}

long MilSetForm(long appl, long ch, const char* form, long layout, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  std::string why;
  auto f = LoadForm(*c.company, form ? form : "", why);
  if (!f) {
    Cap(*c.company, appl, "error", why, {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  Channel& chn = c.st->ch[ch];
  chn.form = f;
  chn.layout = layout;
  if (chn.job) {
    chn.job->form = f;
    chn.job->width = f->width;
    if (!chn.job->started) chn.job->pageLength = f->pageLength;
  }
  if (ch == 0) c.st->stdHeader0 = false;
  return kOk;
}

long MilReadMDDTab(long appl, const char* form, long n, SCString& text, SCString& text2) {
  text = "";
  text2 = "";
  rt::Company* company = nullptr;
  if (rt::ApplFind(appl)) company = &rt::ApplCompany(appl);
  else if (auto d = rt::DefaultCompany()) company = d.get();
  if (!company) return kUnknown;
  std::string why;
  auto f = LoadForm(*company, form ? form : "", why);
  if (!f) return kUnknown;
  long layout = 1;
  if (State* st = St(appl)) {
    if (st->ch[0].form && st->ch[0].form->name == f->name) layout = st->ch[0].layout;
  }
  const Section* s = f->Find(layout, n);
  if (!s) return kUnknown;
  for (size_t i = 0; i < s->lines.size(); ++i) {
    std::string l = (s->lines[i].description ? ">" : "") + s->lines[i].raw;
    if (i == 0) text = l;
    else text2 += (i > 1 ? "\n" : "") + l;
  }
  return kOk;
}

long MilReadMDDTab(long appl, const char* form, long n, SCString& text) {
  SCString rest;
  return MilReadMDDTab(appl, form, n, text, rest);
}

long MilReadMDDTab(const char* form, long n, SCString& text) {
  SCString rest;
  return MilReadMDDTab(rt::CurrentAppl(), form, n, text, rest);
}

long MilCreateStdFormHeader(long appl) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  c.st->stdHeader0 = true;
  if (Job* j = c.st->ch[0].job.get(); j && !j->started) j->stdHeader = true;
  return kOk;
}

long MilUpdateFormHeader(long appl) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  SCString* b = rt::FindBuffer(appl, 252);
  if (!b) {
    c.st->own252 = SCString(512, ' ');
    PgiAssociateBUFINDEX(252, c.st->own252, appl);
    b = rt::FindBuffer(appl, 252);
    if (!b) return kUnknown;
  }
  std::string& s = b->str();
  auto put = [&](long pos, long len, std::string v) {
    v.resize(static_cast<size_t>(len), ' ');
    for (long i = 0; i < len; ++i) {
      size_t k = static_cast<size_t>(pos - 1 + i);
      if (k < s.size()) s[k] = v[static_cast<size_t>(i)];
    }
  };
  put(1, 319, "");
  std::string modul = Trim(SCGlbVar::GetText("GV_modul", appl).str());
  std::string menu = Trim(SCGlbVar::GetText("GV_menue", appl).str()).substr(0, 3);
  if (modul.empty()) {
    rt::Application* a = rt::ApplFind(appl);
    modul = a ? a->module : "";
  }
  std::string week = SCGlbVar::GetText("GV_woche", appl).str();
  std::string date = SCGlbVar::GetText("GV_datum", appl).str();
  week.resize(4, ' ');
  date.resize(6, ' ');
  std::string dmy = date.substr(4, 2) + "." + date.substr(2, 2) + "." + date.substr(0, 2);
  put(1, 7, modul + (menu.empty() ? "" : "-" + menu));
  put(9, 4, SCGlbVar::GetText("GV_vers", appl).str());
  put(86, 6, "Woche:");
  put(93, 5, week.substr(2, 2) + "." + week.substr(0, 2));
  put(101, 6, "Datum:");
  put(108, 8, dmy);
  put(121, 6, "Blatt:");
  put(137, 31, Trim(SCGlbVar::GetText("GV_firma", 0).str()) + "/");
  put(168, 15, Trim(SCGlbVar::GetText("GV_loginname", 0).str()));
  put(184, 6, "Datum:");
  put(191, 8, dmy);
  put(200, 4, "Uhr:");
  put(204, 5, ClockHHMM());
  put(210, 13, rt::Utf8ToCp850("Anzahl Sätze:"));
  return kOk;
}

namespace {
void OpenCompanions(Ctx& c, Printer& p, bool cont) {
  for (long k = 1; k < kChannels; ++k) {
    Channel& ch = c.st->ch[k];
    if (!ch.companion || !ch.form || ch.state == kOffState) continue;
    if (ch.job && !ch.companionJob) continue;  // printing on its own
    Job& j = NewJob(p, k, cont);
    ch.companionJob = true;
    OpenFile(p, j);
  }
}

long PrintOn(Ctx& c, Printer& p, long ch, long line, bool companions) {
  Channel& chn = c.st->ch[ch];
  if (chn.state == kOffState) return kOff;
  if (chn.state == kCancelState) return kCancelled;
  if (!chn.form) {
    Cap(*c.company, c.appl, "error", "kein Formular gesetzt", {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  const Section* s = chn.form->Find(chn.layout, line);
  if (!s) {
    Cap(*c.company, c.appl, "error",
        "Formular " + chn.form->name + " hat keine Zeile " + std::to_string(line), {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  if (!chn.job) {
    Job& j = NewJob(p, ch, true);
    if (!OpenFile(p, j)) return kFile;
    if (ch == 0) OpenCompanions(c, p, true);
  }
  if (!chn.job->opened && !OpenFile(p, *chn.job)) return kFile;
  PrintSection(p, *chn.job, *chn.form, *s, 0, nullptr);
  c.st->lastJobChannel = ch;
  if (companions) {
    for (long k = 1; k < kChannels; ++k) {
      Channel& other = c.st->ch[k];
      if (!other.companionJob || !other.job || !other.form) continue;
      if (const Section* os = other.form->Find(other.layout, line)) PrintSection(p, *other.job, *other.form, *os, 0, nullptr);
    }
  }
  return kOk;
}
}  // namespace

long MilOpenPrinter(long appl, long ch, long mode, long first, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (!chn.form) {
    Cap(*c.company, appl, "error", "kein Formular gesetzt", {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  if (chn.state == kOffState) return kOff;
  if (chn.state == kCancelState) chn.state = kReady;
  Printer p = c.P();
  Job& j = NewJob(p, ch, first == 0);
  if (!OpenFile(p, j)) return kFile;
  Cap(*c.company, appl, "printer", "",
      {{"channel", std::to_string(ch)}, {"mode", std::to_string(mode)}, {"first", std::to_string(first)}});
  if (ch == 0) OpenCompanions(c, p, first == 0);
  return kOk;
}

long MilClosePrinter(long appl, long ch, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kOk;
  Printer p = c.P();
  CloseJob(p, c.st->ch[ch]);
  if (ch == 0)
    for (long k = 1; k < kChannels; ++k)
      if (c.st->ch[k].companionJob) CloseJob(p, c.st->ch[k]);
  return kOk;
}

long MilPrint(long appl, long line, const char* text) { return MilPrint(appl, 0, line, text); }

long MilPrint(long appl, long ch, long line, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  Printer p = c.P();
  return PrintOn(c, p, ch, line, ch == 0);
}

long MilSetErrorText(long appl, long mode) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  c.st->errorMark = mode;
  return kOk;
}

long MilCurrentPageNumber(long appl, long ch, long value, long& page, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (value > 0) {
    if (Job* j = chn.job.get()) {
      j->page = (j->started && !j->pageOpen) ? value - 1 : value;
    } else {
      chn.pendingPage = value;
    }
    page = value;
    return kOk;
  }
  if (chn.job) {
    page = chn.job->page;
  } else if (chn.lastPage > 0) {
    page = chn.lastPage;
  } else if (c.st->lastJobChannel >= 0) {
    Channel& last = c.st->ch[c.st->lastJobChannel];
    page = last.job ? last.job->page : last.lastPage;
  } else {
    page = 0;
  }
  return kOk;
}

long MilCurrentPageNumber(long appl, long ch, long value, long& page) {
  SCString err;
  return MilCurrentPageNumber(appl, ch, value, page, err);
}

long MilCurrentPageNumber(long appl, long ch, long value) {
  long page = 0;
  return MilCurrentPageNumber(appl, ch, value, page);
}
