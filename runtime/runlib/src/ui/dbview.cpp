// The database view (SvcDBView): a pick list over the offered record types.
// Headless the user's pick comes from the input script ("pick ..."); the
// chosen record is read through the record store by a helper application of
// its own, so the caller's cursors stay where they are.
#include <algorithm>

#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/script.h"
#include "runlib/svc.h"
#include "reader.h"

namespace {

using rt::ui::ReaderAppl;

struct Offered {
  long rt;
  long index;
};

// Reads the record the step picks; false with why when there is none.
bool pickRecord(long appl, const rt::ScriptStep& st, const std::vector<Offered>& offered, long& rtOut,
                std::string& rec, ULONG& isn, std::string& why) {
  if (offered.empty()) {
    why = "the view offers no record type";
    return false;
  }
  Offered o = offered.front();
  if (st.rt) {
    auto it = std::find_if(offered.begin(), offered.end(), [&](const Offered& x) { return x.rt == st.rt; });
    if (it == offered.end()) {
      why = "the view does not offer record type " + std::to_string(st.rt);
      return false;
    }
    o = *it;
  }
  long index = o.index > 0 ? o.index : 1;
  ReaderAppl reader(appl, "DBVIEW");
  long h = reader.handle();
  SCString buf;
  ULONG status = 0;
  if (st.byKey) {
    const rt::dd::TableDef* t = rt::dd::Table(o.rt);
    const rt::dd::IndexDef* ix = t ? t->Index(index) : nullptr;
    if (!t || !ix) {
      why = "record type " + std::to_string(o.rt) + " has no index " + std::to_string(index);
      return false;
    }
    DbsFormatRecord(o.rt, buf);
    std::string r = buf.str();
    for (size_t i = 0; i < st.values.size() && i < ix->fields.size(); ++i) {
      const rt::dd::FieldDef* f = t->Field(ix->fields[i]);
      if (!f || !rt::dd::SetField(*t, *f, r, st.values[i])) {
        why = "key value \"" + st.values[i] + "\" does not fit field " + std::to_string(ix->fields[i]) +
              " of record type " + std::to_string(o.rt);
        return false;
      }
    }
    buf = SCString(r);
    status = DbsSelect(h, o.rt, 0, index, buf, isn);
    if (status != 0 && status != 10) {
      why = "no record of type " + std::to_string(o.rt) + " at or after the key (status " + std::to_string(status) +
            ")";
      return false;
    }
  } else {
    for (long row = 0; row < st.code; ++row) {
      status = DbsFetchNext(h, o.rt, 0, index, buf, isn);
      if (status != 0 && status != 18) {
        why = "record type " + std::to_string(o.rt) + " has no row " + std::to_string(st.code) + " (status " +
              std::to_string(status) + ")";
        return false;
      }
    }
  }
  rtOut = o.rt;
  rec = buf.str();
  return true;
}

}  // namespace

long SvcDBView(EASvcDBView& rq) {
  long appl = rq.appl ? rq.appl : rt::CurrentAppl();
  std::vector<Offered> offered;
  for (const auto& t : rq.tabellen) {
    if (t.lSatzart == 0) break;
    offered.push_back({t.lSatzart, t.lIndex});
  }
  rq.lWiederholen = 0;
  rq.lGewaehlt = 0;
  rq.lSatzartGewaehlt = 0;
  rq.ulIsn = 0;
  long area = std::max<long>(rq.sSatz.GetLength(), 2048);
  rq.sSatz = SCString(static_cast<size_t>(area), ' ');
  rt::Application* app = rt::ApplFind(appl);
  if (!app) return 0;
  std::string offeredText;
  for (size_t i = 0; i < offered.size(); ++i) offeredText += (i ? "," : "") + std::to_string(offered[i].rt);
  std::string text = "view field " + std::to_string(rq.lFeld) + " over " + (offeredText.empty() ? "-" : offeredText);
  const rt::ScriptStep* st = rt::ScriptOf(appl).Take(rt::ScriptStep::Kind::Pick);
  std::string how = st ? (st->none ? "closed" : "picked") : "no answer in script";
  if (st && !st->none) {
    long rtChosen = 0;
    std::string rec, why;
    ULONG isn = 0;
    if (pickRecord(appl, *st, offered, rtChosen, rec, isn, why)) {
      rq.lGewaehlt = 6;
      rq.lSatzartGewaehlt = rtChosen;
      rq.ulIsn = isn;
      std::string area2 = rq.sSatz.str();
      area2.replace(0, std::min(rec.size(), area2.size()), rec.substr(0, area2.size()));
      if (rec.size() > area2.size()) area2 = rec;
      rq.sSatz = SCString(area2);
      text += " -> record type " + std::to_string(rtChosen) + " isn " + std::to_string(isn);
    } else {
      rt::ScriptError(appl, st->line, "pick: " + why);
      how = "nothing (" + why + ")";
    }
  }
  app->company->Capture({"view", appl, text,
                         {{"field", std::to_string(rq.lFeld)},
                          {"offered", offeredText},
                          {"chosen", std::to_string(rq.lGewaehlt)},
                          {"rt", std::to_string(rq.lSatzartGewaehlt)},
                          {"isn", std::to_string(rq.ulIsn)},
                          {"answered", how}}});
  return rq.lGewaehlt;
}

long SvcDBView(EASvcDBView* rq) { return rq ? SvcDBView(*rq) : 0; }
