// The entry StartProgramm, the frame callbacks and the frame classes of the
// shipping list: the application frame (HauptApplikation) with the program
// object inside it, and the work-dialog pages (DialogApplikation).
#include <cstdio>
#include <memory>
#include <new>

#include "shplst.h"
#include "winlib/winlib.h"

namespace {

const char* kResource = "SHPLST";
const char* kApplFrame = "SHPLST_APPLFRAME";

const GuiNamedCallback kCallbacks[] = {{"CBp451DialogCreate", CBp451DialogCreate},
                                       {"CBp451mdDialogCreate", CBp451mdDialogCreate},
                                       {"CBp451MainShow", CBp451MainShow},
                                       {"CBp451ApplClose", CBp451ApplClose},
                                       {"CBp451CheckField", CBp451CheckField},
                                       {"CBp451Action", CBp451Action},
                                       {nullptr, nullptr}};

void HauptFrameFreigeben(void* daten) {
  auto* h = static_cast<HauptApplikation*>(daten);
  if (!h) return;
  h->prog.zeilenlisteFreigeben();
  delete h;
}

void DialogFrameFreigeben(void* daten) {
  auto* d = static_cast<DialogApplikation*>(daten);
  if (d && d->schliessend == 0) delete d;
}

void applFrameSchliessen(unsigned long appl) {
  long frame = 0;
  GuiApplQueryFrame(static_cast<long>(appl), frame);
  GwCore* obj = nullptr;
  GuiFrameQueryFrameObject(frame, obj);
  GuiObjTriggerAction(obj, 1);
}

}  // namespace

// ---------------------------------------------------------------- Applikation

Applikation::Applikation(unsigned long appl, long typ, const char* resource, const char* frame, long datenFrame,
                         long elternFrame)
    : appl_(appl), typ_(typ), datenFrame_(datenFrame), elternFrame_(elternFrame), resource_(resource),
      frameName_(frame) {}

Applikation::~Applikation() {
  appl_ = static_cast<unsigned long>(-1);
  typ_ = 0;
  gwFrame_ = nullptr;
  frame_ = datenFrame_ = elternFrame_ = 0;
  resource_.Empty();
  frameName_.Empty();
}

long Applikation::StartFrame(long startModus) {
  long a = static_cast<long>(appl_);
  if (typ_ == 1 || typ_ == 2) {
    SCGlbVar zeiger;
    if (zeiger.Use("DialogPointer", a) != 0) {
      ShowMessage("F920105", "Applikation::StartFrame");
      return 0;
    }
    zeiger.SetDataPointer(this);
  }
  long r = 0;
  switch (typ_) {
    case 1: r = GuiStartAppl(resource_, frameName_, a, nullptr, startModus); break;
    case 2: r = GuiModalAppl(resource_, frameName_, a, nullptr, -1, startModus); break;
    case 3: r = GuiStartFrame(resource_, frameName_, elternFrame_, a, nullptr, startModus); break;
    case 4: r = GuiModalFrame(resource_, frameName_, elternFrame_, a, nullptr, 0, -1, startModus); break;
    default: SvcMessageBox(a, "Applikation::StartFrame: Falscher Dialogtyp angegeben", 0); return 0;
  }
  if (r != 0) {
    SvcMessageBox(a, "Applikation::StartFrame: Fehler beim Starten des TALV-Frames", 0);
    return 0;
  }
  return 1;
}

long Applikation::AttachFrame(GwCore* gwFrame, long frame) {
  gwFrame_ = gwFrame;
  frame_ = frame;
  return 1;
}

GwCore* Applikation::GwObjectPointer(const char* name) {
  SCString prefix = SCString("GwObjectPointer(") + name + "): ";
  if (!gwFrame_) {
    SvcMessageBox(static_cast<long>(appl_), prefix + "Kein GwFrame angegeben.", 0);
    return nullptr;
  }
  GwCore* o = gwFrame_->find_child(GwString(name));
  if (!o) SvcMessageBox(static_cast<long>(appl_), prefix + "ObjectPointer nicht gefunden.", 0);
  return o;
}

long Applikation::SetGwObjectText(const char* name, const char* text) {
  GwCore* o = GwObjectPointer(name);
  if (!o) return 0;
  GuiObjSetText(o, text);
  return 1;
}

long Applikation::SetGwObjectText(const char* name, unsigned long breite, long zahl) {
  GwCore* o = GwObjectPointer(name);
  if (!o) return 0;
  SCString format = Format("%", breite, "li");
  std::string text;
  if (!format.IsEmpty()) {
    char puffer[128];
    std::snprintf(puffer, sizeof puffer, format.c_str(), zahl);
    text = std::string(puffer).substr(0, breite);
  }
  GuiObjSetText(o, text.c_str());
  return 1;
}

SCString Applikation::Format(const char* prefix, unsigned long breite, const char* suffix) {
  if (breite >= 100) {
    SvcMessageBox(static_cast<long>(appl_), "Applikation::Format: Die darzustellende Anzahl der Stellen ist zu groß",
                  0);
    return SCString();
  }
  return SCString(prefix) + SCString(std::to_string(breite)) + suffix;
}

long Applikation::EnableGwObject(const char* name, long flag) {
  GwCore* o = GwObjectPointer(name);
  if (!o) return 0;
  if (flag) GuiObjEnable(o);
  else GuiObjDisable(o);
  return 1;
}

long Applikation::IsGwObjectEnabled(const char* name) {
  GwCore* o = GwObjectPointer(name);
  return o ? (o->state() & 0x1) : 0;
}

void Applikation::ShowMessage(const char* key, const char* parameter) {
  MeldungMitParameter(key, parameter, appl_);
}

// ---------------------------------------------------------------- HauptApplikation

HauptApplikation::HauptApplikation(unsigned long appl) : Applikation(appl, 1, kResource, kApplFrame, 0, 0) {
  prog.appl = appl;
  prog.haupt = this;
  prog.programmInitialisieren();
}

HauptApplikation::~HauptApplikation() { ArbeitsdialogSchliessen(); }

long HauptApplikation::ArbeitsdialogOeffnen() {
  long seiteNr = prog.GV_mostpp.Get();
  const char* name = seiteNr == 2 ? "SHPLST_2" : "SHPLST_1";
  if (seite) {
    DialogEntsperren(seite->GetFrame());
    SCString offen;
    GuiFrameQueryName(seite->GetFrame(), offen);
    if (offen == name) return 0;
    ArbeitsdialogSchliessen();
  }
  auto* d = new (std::nothrow) DialogApplikation(appl_, name, frame_, this);
  if (!d) {
    SvcMessageBox(static_cast<long>(appl_), "FAFW004", 0);
    return 3;
  }
  seite = d;
  if (!d->StartFrame(4)) {
    seite = nullptr;
    d->schliessend = 1;  // nothing to close: the frame never started
    delete d;
    return 3;
  }
  long frame = 0;
  if (GuiNameQueryFrame(kResource, name, frame, static_cast<long>(appl_)) == 0) {
    d->AttachFrame(GuiFrameQueryFrameObject(frame), frame);
    if (GuiFrameSetData(frame, d, DialogFrameFreigeben) != 0) {
      SvcMessageBox(static_cast<long>(appl_), "FAFW008", 0);
      return 0;
    }
  }
  long art = 3, feld = 0, code = 10, flags = 0;
  if (prog.maskeVerarbeiten(art, feld, code, flags) == 1) {
    GuiObjTriggerAction(gwFrame_, 1);
    return 0;
  }
  return 1;
}

long HauptApplikation::ArbeitsdialogSchliessen() {
  if (seite && seite->schliessend == 0) delete seite;
  seite = nullptr;
  return 0;
}

void HauptApplikation::DialogSperren(long frame) {
  GwCore* f = GuiFrameQueryFrameObject(frame);
  if (!f || !gw_def_mgr.is_valid_child(f) || (f->frameFlags & 0x20)) return;
  GuiObjDisable(f);
  if (GwCallbackFn fn = gw_def_mgr.function("CBgLayoutDisableDialog")) fn(f, nullptr, GwUD());
  f->frameFlags |= 0x20;
}

void HauptApplikation::DialogEntsperren(long frame) {
  GwCore* f = GuiFrameQueryFrameObject(frame);
  if (!f || !gw_def_mgr.is_valid_child(f)) return;
  GuiObjEnable(f);
  if (f->frameFlags & 0x2000) {
    f->frameFlags &= ~0x2000L;
    for (GwCore* c : f->children) GuiObjEnable(c);
  }
  if (GwCallbackFn fn = gw_def_mgr.function("CBgLayoutEnableDialog")) fn(f, nullptr, GwUD());
  f->frameFlags &= ~0x20L;
}

// ---------------------------------------------------------------- DialogApplikation

DialogApplikation::DialogApplikation(unsigned long appl, const char* name, long applFrame, HauptApplikation* o)
    : Applikation(appl, 3, kResource, name, applFrame, applFrame), owner(o) {}

DialogApplikation::~DialogApplikation() {
  if (schliessend) return;
  schliessend = 1;
  if (owner && owner->seite == this) owner->ArbeitsdialogSchliessen();
  if (gwFrame_) {
    long f = frame_;
    gwFrame_ = nullptr;
    frame_ = 0;
    GuiCloseFrame(f, 0);
  }
}

// ---------------------------------------------------------------- helpers

HauptApplikation* ApplikationSuchen(GwCore* obj) {
  long a = obj ? GuiObjQueryApplHandle(obj) : -1;
  SCGlbVar zeiger;
  if (a <= 0 || zeiger.Use("DialogPointer", a) != 0) {
    MeldungMitParameter("FAFW005", "MainPointer", static_cast<unsigned long>(a));
    return nullptr;
  }
  return static_cast<HauptApplikation*>(zeiger.GetDataPointer());
}

void MeldungMitParameter(const char* key, const char* parameter, unsigned long appl) {
  EAInteraction rq;
  rq.appl = static_cast<long>(appl);
  rq.sMeldung = key;
  rq.sPar1 = SCString(parameter) + "@";
  rq.lTyp = 3;
  SvcMessageBox(rq);
}

long feldnummer(GwCore* obj) {
  void* rec = nullptr;
  if (!obj || GuiObjQueryScanData(obj, "MimCheck", &rec) != 0 || !rec) return 0;
  return *static_cast<long*>(rec);
}

GwCore* feldObjektSuchen(long frame, long feld, long n) {
  GwCore* f = GuiFrameQueryFrameObject(frame);
  if (!f) return nullptr;
  const auto& liste = f->children;
  size_t i = 0;
  for (; i < liste.size(); ++i) {
    long nr = feldnummer(liste[i]);
    if (nr != 0 && (feld == 0 || nr == feld)) break;
  }
  if (i == liste.size()) return nullptr;
  if (n == 0) return liste[i];
  GwCore* kandidat = nullptr;
  if (n > 0) {
    for (size_t j = i + 1; j < liste.size() && n > 0; ++j)
      if (feldnummer(liste[j]) != 0) {
        kandidat = liste[j];
        --n;
      }
  } else {
    for (size_t j = i; j > 1 && n < 0; --j)
      if (feldnummer(liste[j - 1]) != 0) {
        kandidat = liste[j - 1];
        ++n;
      }
  }
  return kandidat;
}

// ---------------------------------------------------------------- entry

int StartProgramm(int applHandle) {
  long appl = applHandle;
  if (GuiRegisterPrivateCBs(kCallbacks, appl) != 0) {
    SvcMessageBox(appl, "FAFW001", 0);
    return 3;
  }
  if (GuiRegisterPrivateActionHandler(PrivateAktionBehandeln, appl) != 0) {
    SvcMessageBox(appl, "FAFW002", 0);
    return 3;
  }
  auto* haupt = new (std::nothrow) HauptApplikation(static_cast<unsigned long>(appl));
  if (!haupt) {
    SvcMessageBox(appl, "FAFW003", 0);
    return 3;
  }
  if (!haupt->StartFrame(1)) {
    // The frame may exist with the object as its data: take it back first.
    if (long f = haupt->GetFrame()) {
      GuiFrameSetData(f, nullptr, nullptr);
      GuiCloseFrame(f, 0);
    }
    delete haupt;
    return 3;
  }
  // The application frame would be moved off screen to (-1000, -1000) so
  // that only the pages show; headless there is no window to move.
  haupt->prog.selektionVorbelegen();
  haupt->prog.maske1Starten();
  return 1;
}

int CBp451DialogCreate(GwCore* obj, GwEvent*, const GwUD&) {
  long a = obj ? GuiObjQueryApplHandle(obj) : -1;
  SCGlbVar zeiger;
  if (a <= 0 || zeiger.Use("DialogPointer", a) != 0 || !zeiger.GetDataPointer()) {
    SvcMessageBox(a, "FAFW005", 0);
    return 0;
  }
  auto* haupt = static_cast<HauptApplikation*>(zeiger.GetDataPointer());
  long frame = 0;
  GuiObjQueryFrame(obj, frame);
  haupt->AttachFrame(obj, frame);
  if (GuiFrameSetData(frame, haupt, HauptFrameFreigeben) != 0) {
    SvcMessageBox(a, "FAFW008", 0);
    return 0;
  }
  return 1;
}

int CBp451MainShow(GwCore* obj, GwEvent*, const GwUD&) {
  if (!ApplikationSuchen(obj)) {
    MeldungMitParameter("FAFW009", "iCBp451MainShow", static_cast<unsigned long>(GuiObjQueryApplHandle(obj)));
    return 0;
  }
  return 1;
}

int CBp451ApplClose(GwCore* obj, GwEvent*, const GwUD&) {
  applFrameSchliessen(static_cast<unsigned long>(GuiObjQueryApplHandle(obj)));
  return 1;
}

int CBp451mdDialogCreate(GwCore* obj, GwEvent*, const GwUD&) {
  HauptApplikation* h = ApplikationSuchen(obj);
  if (!h || !h->seite) {
    MeldungMitParameter("FAFW009", "iCBp451mdDialogCreate", static_cast<unsigned long>(GuiObjQueryApplHandle(obj)));
    return 0;
  }
  long frame = 0;
  GuiObjQueryFrame(obj, frame);
  return static_cast<int>(h->seite->AttachFrame(obj, frame));
}

int CBp451CheckField(GwCore* obj, GwEvent*, const GwUD&) {
  HauptApplikation* h = ApplikationSuchen(obj);
  if (!h) {
    MeldungMitParameter("FAFW009", "iCBp451CheckField", static_cast<unsigned long>(GuiObjQueryApplHandle(obj)));
    return 0;
  }
  if (!obj) return 1;
  long frame = 0;
  GuiObjQueryFrame(obj, frame);
  long feld = feldnummer(obj);
  long art = 3, rfeld = feld, code = 1, flags = 0;
  h->prog.maskeVerarbeiten(art, rfeld, code, flags);
  long appl = static_cast<long>(h->GetApplHandle());
  if (flags & 0x4) GuiApplControlsUpdate(appl);
  if (!(flags & (0x1 | 0x2 | 0x8))) return 1;
  GwCore* ziel = nullptr;
  bool refokus = true;
  if ((flags & 0x1) && !(flags & 0x2) && !(flags & 0x8) && (rfeld == 0 || rfeld >= 100)) {
    long zurueck = rfeld == 0 ? 0 : rfeld - 100;
    if (feld == 0) return 1;
    ziel = feldObjektSuchen(frame, feld, -zurueck);
    if (zurueck == 0) ziel = feldObjektSuchen(frame, feld, 0);
    if (ziel && feldnummer(ziel)) {
      GuiObjUpdate(ziel);
      GuiObjSetFocus(ziel, 1, 0);
    }
    return 1;
  }
  if (flags & 0x2) ziel = feldObjektSuchen(frame, rfeld, 0);
  else if (flags & 0x8) ziel = feldObjektSuchen(frame, 0, 0);
  else {
    ziel = feldObjektSuchen(frame, feld, rfeld);
    if (rfeld == 1) refokus = false;
  }
  if (ziel) GuiObjUpdate(ziel);
  if (ziel && refokus) GuiObjSetFocus(ziel, 1, 0);
  return 1;
}

int CBp451Action(GwCore* obj, GwEvent*, const GwUD& ud) {
  HauptApplikation* h = ApplikationSuchen(obj);
  if (!h) {
    MeldungMitParameter("FAFW009", "iCBp451Action", static_cast<unsigned long>(GuiObjQueryApplHandle(obj)));
    return 0;
  }
  long frame = 0;
  GuiObjQueryFrame(obj, frame);
  SCString text = ud.text();
  if (text.IsEmpty()) return 1;
  long code = static_cast<long>(_iSCB2C::VAL(text));
  long flags = 0;
  if (text.Left(3) == "F3.") {
    code = 103;
    flags = static_cast<long>(_iSCB2C::VAL(text.Mid(3)));
  }
  GwCore* fokus = nullptr;
  GuiFrameQueryFocusObject(frame, fokus);
  long feld = feldnummer(fokus);
  if (code == 409 || code == 50)
    if (GwCallbackFn fn = gw_def_mgr.function("CBgGuiActivatePatchPage")) fn(obj, nullptr, ud);
  long art = 3;
  SCSHPLST& p = h->prog;
  long r = p.maskeVerarbeiten(art, feld, code, flags);
  for (int durchgang = 0; durchgang < 2; ++durchgang) {
    switch (r) {
      case 1: GuiObjTriggerAction(h->GetGwFrame(), 1); return 0;
      case 2:
        if (durchgang == 0) {
          p.selektionVorbelegen();
          GuiApplControlsUpdate(static_cast<long>(h->GetApplHandle()));
          p.maske1Starten();
          return 1;
        }
        return 1;
      case 3: p.maske1Starten(); return 0;
      case 4: p.maske2Starten(); return 0;
      default: break;
    }
    if (durchgang == 1 || !(flags & 0x10)) break;
    if (h->seite) h->DialogSperren(h->seite->GetFrame());
    art = 2;
    r = p.maskeVerarbeiten(art, feld, code, flags);
  }
  return 1;
}

long PrivateAktionBehandeln(GwCore*, long aktion, void* antwort) {
  if (aktion == 11 && antwort) *static_cast<long*>(antwort) = 1;
  return 1;
}
