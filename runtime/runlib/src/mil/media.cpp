// Print media (printers) of the print lists: the media of INI section MEDIA
// (or LIST and SCREEN), a channel's medium, saving and restoring media, the
// printer directory and the media enumeration.
// Not for: channels and jobs (channels.cpp, jobs.cpp).
#include <cstdlib>
#include <string>
#include <vector>

#include "jobs.h"
#include "runlib/ini.h"
#include "runlib/mil.h"

namespace rt {
namespace mil {
namespace {

using rt::text::Upper;

struct Medium {
  std::string name, description, location;
  long type = 0;
};

std::vector<Medium> Media(long appl) {
  std::vector<Medium> out;
  ApplScope scope(appl);
  SCString key, value;
  for (long n = 1; IniQueryEntry("MEDIA", n, key, value) == 0; ++n) {
    Medium m;
    m.name = Trim(key.str());
    std::string v = value.str();
    size_t a = v.find(';');
    m.description = Trim(v.substr(0, a));
    if (a != std::string::npos) {
      size_t b = v.find(';', a + 1);
      m.type = std::atol(Trim(v.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1)).c_str());
      if (b != std::string::npos) m.location = Trim(v.substr(b + 1));
    }
    if (!m.name.empty()) out.push_back(m);
  }
  if (out.empty()) {
    out.push_back({"LIST", "Listendatei", "print", 1});
    out.push_back({"SCREEN", "Bildschirm", "", 0});
  }
  return out;
}

const Medium* FindMedium(const std::vector<Medium>& media, const std::string& name) {
  std::string n = Upper(Trim(name));
  for (const auto& m : media)
    if (Upper(m.name) == n) return &m;
  return nullptr;
}

thread_local std::vector<Medium> tEnum;
thread_local size_t tEnumPos = 0;

}  // namespace
}  // namespace mil
}  // namespace rt

using namespace rt::mil;

long MilSetChannelMedium(long appl, long ch, const char* medium) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  auto media = Media(appl);
  const Medium* m = FindMedium(media, medium ? medium : "");
  if (!m) {
    Cap(*c.company, appl, "error", std::string("Medium '") + (medium ? medium : "") + "' unbekannt",
        {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  c.st->ch[ch].medium = m->name;
  return kOk;
}

long MilQueryChannelMedium(long appl, long ch, SCString& medium) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  medium = c.st->ch[ch].medium;
  return kOk;
}

long MilSaveMedia(long appl, long ch) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  for (long k = 0; k < kChannels; ++k) {
    if (ch != 0 && k != ch) continue;
    c.st->ch[k].savedMedium = c.st->ch[k].medium;
    c.st->ch[k].mediumSaved = true;
  }
  return kOk;
}

long MilRestoreMedia(long appl, long ch) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  for (long k = 0; k < kChannels; ++k) {
    if (ch != 0 && k != ch) continue;
    if (c.st->ch[k].mediumSaved) c.st->ch[k].medium = c.st->ch[k].savedMedium;
  }
  return kOk;
}

long MilQueryPRDIR(SCString& text) {
  std::string out;
  auto media = Media(rt::CurrentAppl());
  for (size_t i = 0; i < media.size() && i < 40; ++i) {
    std::string n = media[i].name;
    n.resize(24, ' ');
    out += n;
  }
  text = out;
  return kOk;
}

long MilSelectChannel(long appl, long ch, long index, long& selected, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  auto media = Media(appl);
  if (index == 0) {
    selected = 0;
    for (size_t i = 0; i < media.size(); ++i)
      if (Upper(media[i].name) == Upper(c.st->ch[ch].medium)) selected = static_cast<long>(i) + 1;
    return kOk;
  }
  if (index < 0 || index > static_cast<long>(media.size())) {
    err = "Drucker " + std::to_string(index) + " nicht vorhanden";
    return kUnknown;
  }
  c.st->ch[ch].medium = media[static_cast<size_t>(index - 1)].name;
  selected = index;
  return kOk;
}

long MilSelectChannel(long appl, long ch, const char* medium, SCString& err) {
  long rc = MilSetChannelMedium(appl, ch, medium);
  if (rc != kOk) err = std::string("Medium '") + (medium ? medium : "") + "' unbekannt";
  return rc;
}

long MilQueryFirstMedia(SCString& name) {
  tEnum = Media(rt::CurrentAppl());
  tEnumPos = 0;
  return MilQueryNextMedia(name);
}

long MilQueryNextMedia(SCString& name) {
  name = tEnumPos < tEnum.size() ? tEnum[tEnumPos++].name : std::string();
  return kOk;
}

long MilQueryMediaInfo(const char* name, SCString& description, long& type, SCString& location) {
  auto media = Media(rt::CurrentAppl());
  const Medium* m = FindMedium(media, name ? name : "");
  if (!m) return kUnknown;
  description = m->description;
  type = m->type;
  location = m->location;
  return kOk;
}
