// BASIC sequential files on numbered channels of the program object: OPEN,
// CLOSE, LINE_INPUT, PRINTFILE, PUT, EOFILE, LOF, KILL, RENAME, DIR. Names go
// through the path mapper and are opened, listed, deleted and renamed below
// the company (links never lead outside); failures raise rt::BasicError with the BASIC
// runtime error numbers (52 bad channel, 53 not found, 54 bad file mode,
// 55 channel already open, 58 file exists, 61 disk full, 62 input past end,
// 64 bad name, 67 too many files, 68 drive not mapped, 70 held/permission,
// 75 path/file access, 76 path not found).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fileio.h"
#include "runlib/b2c.h"
#include "runlib/company.h"
#include "runlib/paths.h"

namespace {

using rt::fileio::Lock;
namespace fs = std::filesystem;

constexpr size_t kReadChunk = 64 * 1024;

// BASIC error number of an errno value for a file at p.
long basicError(int e, const fs::path& p) {
  switch (e) {
    case ENOENT: return rt::fileio::ParentExists(p) ? 53 : 76;
    case ENOTDIR: return 76;
    case EWOULDBLOCK: return 70;
    case EACCES: case EPERM: case EROFS: case ETXTBSY: return 70;
    case EISDIR: return 75;
    case EMFILE: case ENFILE: return 67;
    case ENOSPC: case EDQUOT: return 61;
    case ENAMETOOLONG: return 64;
    case EXDEV: case ELOOP: return 64;  // leads outside the company through a link
    default: return 75;
  }
}

[[noreturn]] void fail(long number, const std::string& what, const fs::path& p) {
  rt::RaiseBasicError(number, what + " " + p.string());
}

char modeLetter(const SCString& mode) {
  if (mode.IsEmpty()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0])));
}

// The last component of a name as the caller wrote it.
std::string lastComponent(const SCString& name) {
  std::string s = name.str();
  size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  size_t e = s.find_last_not_of(' ');
  s.resize(e == std::string::npos ? 0 : e + 1);
  size_t cut = s.find_last_of("\\/:");
  s = cut == std::string::npos ? s : s.substr(cut + 1);
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

}  // namespace

struct _iSCB2C::Channel {
  int fd = -1;
  char mode = 0;      // 'I', 'O', 'A', 'B'
  fs::path path;
  std::string buf;    // read buffer (I and B)
  size_t pos = 0;
  bool eof = false;   // the file has no bytes behind buf
  bool written = false;
  long appl = 0;

  ~Channel() {
    if (fd >= 0) ::close(fd);
  }

  bool readsLines() const { return mode == 'I' || mode == 'B'; }
  bool writes() const { return mode == 'O' || mode == 'A' || mode == 'B'; }

  // Makes sure unread bytes are buffered when the file has any; false at end.
  bool fill() {
    if (pos < buf.size()) return true;
    buf.clear();
    pos = 0;
    while (!eof) {
      buf.resize(kReadChunk);
      ssize_t r = ::read(fd, buf.data(), kReadChunk);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) {
        buf.clear();
        fail(75, "read error on", path);
      }
      buf.resize(static_cast<size_t>(r));
      if (r == 0) eof = true;
      break;
    }
    return pos < buf.size();
  }

  // True at the end of the data; a DOS end-of-file mark (Ctrl-Z) as the very
  // last byte counts as end.
  bool atEnd() {
    if (!fill()) return true;
    if (buf.size() - pos == 1 && buf[pos] == '\x1A') {
      buf.clear();
      pos = 0;
      if (!fill()) return true;
    }
    return false;
  }

  void readLine(SCString& line) {
    if (atEnd()) fail(62, "input past end of", path);
    std::string out;
    for (;;) {
      const char* start = buf.data() + pos;
      size_t avail = buf.size() - pos;
      const void* nl = std::memchr(start, '\n', avail);
      if (nl) {
        size_t n = static_cast<size_t>(static_cast<const char*>(nl) - start);
        out.append(start, n);
        pos += n + 1;
        break;
      }
      out.append(start, avail);
      pos = buf.size();
      if (!fill()) break;
    }
    if (!out.empty() && out.back() == '\r') out.pop_back();
    if (eof && pos >= buf.size() && !out.empty() && out.back() == '\x1A') out.pop_back();
    line.str() = std::move(out);
  }

  void write(const char* data, size_t n) {
    if (mode == 'B' && ::lseek(fd, 0, SEEK_END) < 0) fail(75, "seek error on", path);
    int err = 0;
    if (!rt::fileio::WriteAll(fd, data, n, err)) fail(err == ENOSPC || err == EDQUOT ? 61 : 75, "write error on", path);
    written = true;
  }
};

void _iSCB2C::OPEN(long mode, long channel, const SCString& name) {
  char m[2] = {static_cast<char>(mode & 0xFF), 0};
  OPEN(SCString(m), channel, name);
}

void _iSCB2C::OPEN(const SCString& mode, long channel, const SCString& name) {
  if (channel < 1 || channel > 255) rt::RaiseBasicError(52, "bad channel " + std::to_string(channel));
  if (channels_.count(channel)) rt::RaiseBasicError(55, "channel " + std::to_string(channel) + " is already open");
  char m = modeLetter(mode);
  int flags;
  Lock lock = Lock::Shared;
  switch (m) {
    case 'I': flags = O_RDONLY; break;
    case 'O': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'A': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    case 'B': flags = O_RDWR; lock = Lock::Exclusive; break;
    default: rt::RaiseBasicError(54, "bad file mode \"" + mode.str() + "\"");
  }
  fs::path p;
  long st = rt::MapPath(name.view(), p, static_cast<long>(appl));
  if (st != rt::kPathOk) rt::RaiseBasicError(st, "file name \"" + name.str() + "\"");
  int err = 0;
  long a = static_cast<long>(appl);
  int fd = rt::fileio::Open(p, flags, lock, err, a);
  if (fd < 0 && m == 'B' && (err == EACCES || err == EROFS)) fd = rt::fileio::Open(p, O_RDONLY, lock, err, a);
  if (fd < 0) fail(basicError(err, p), "cannot open", p);
  struct stat sb;
  if (::fstat(fd, &sb) == 0 && S_ISDIR(sb.st_mode)) {
    ::close(fd);
    fail(75, "is a folder:", p);
  }
  auto ch = std::make_shared<Channel>();
  ch->fd = fd;
  ch->mode = m;
  ch->path = std::move(p);
  ch->appl = static_cast<long>(appl);
  channels_[channel] = std::move(ch);
}

namespace {
void captureWritten(const std::filesystem::path& p, long appl, char mode) {
  long a = appl ? appl : rt::CurrentAppl();
  try {
    rt::ApplCompany(a).Capture({"file", a, p.string(), {{"mode", std::string(1, mode)}}});
  } catch (const rt::RuntimeEscape&) {
    // no company: nothing to record
  }
}
}  // namespace

void _iSCB2C::CLOSE(long channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  std::shared_ptr<Channel> ch = std::move(it->second);
  channels_.erase(it);
  if (ch->written) captureWritten(ch->path, ch->appl, ch->mode);
}

void _iSCB2C::CLOSE() {
  while (!channels_.empty()) CLOSE(channels_.begin()->first);
}

namespace {
template <class Map>
auto& channelOf(Map& channels, long channel) {
  auto it = channels.find(channel);
  if (it == channels.end()) rt::RaiseBasicError(52, "channel " + std::to_string(channel) + " is not open");
  return *it->second;
}
}  // namespace

void _iSCB2C::LINE_INPUT(long channel, SCString& line) {
  Channel& ch = channelOf(channels_, channel);
  if (!ch.readsLines()) rt::RaiseBasicError(54, "channel " + std::to_string(channel) + " is not open for input");
  ch.readLine(line);
}

void _iSCB2C::PRINTFILE(long channel, const SCString& text, bool newline) {
  Channel& ch = channelOf(channels_, channel);
  if (!ch.writes()) rt::RaiseBasicError(54, "channel " + std::to_string(channel) + " is not open for output");
  if (!newline) return ch.write(text.c_str(), static_cast<size_t>(text.GetLength()));
  std::string line;
  line.reserve(static_cast<size_t>(text.GetLength()) + 2);
  line.append(text.view());
  line.append("\r\n");
  ch.write(line.data(), line.size());
}

void _iSCB2C::PUT(long channel, const SCString& bytes) {
  Channel& ch = channelOf(channels_, channel);
  if (!ch.writes()) rt::RaiseBasicError(54, "channel " + std::to_string(channel) + " is not open for output");
  ch.write(bytes.c_str(), static_cast<size_t>(bytes.GetLength()));
}

bool _iSCB2C::EOFILE(long channel) {
  Channel& ch = channelOf(channels_, channel);
  if (!ch.readsLines()) return true;
  return ch.atEnd();
}

long _iSCB2C::LOF(long channel) {
  Channel& ch = channelOf(channels_, channel);
  struct stat sb;
  if (::fstat(ch.fd, &sb) != 0) fail(75, "cannot query", ch.path);
  return static_cast<long>(sb.st_size);
}

namespace {

// The folder of a mapped name (confined) and its last component; raises the
// BASIC error when the folder cannot be reached.
struct Parent {
  int fd = -1;
  std::string leaf;
  Parent(const fs::path& p, long appl) {
    int err = 0;
    fd = rt::OpenParentConfined(p, leaf, err, appl);
    if (fd < 0) fail(err == ENOENT ? 76 : basicError(err, p), "cannot reach the folder of", p);
  }
  ~Parent() { ::close(fd); }
  Parent(const Parent&) = delete;
  Parent& operator=(const Parent&) = delete;
  // The entry's own kind (a link is not followed): false when missing.
  bool stat(const std::string& name, struct stat& sb) const {
    return ::fstatat(fd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0;
  }
};

}  // namespace

void _iSCB2C::KILL(const SCString& name) {
  fs::path p;
  long a = static_cast<long>(appl);
  long st = rt::MapPath(name.view(), p, a);
  if (st != rt::kPathOk) rt::RaiseBasicError(st, "file name \"" + name.str() + "\"");
  std::vector<std::string> victims;
  std::string last = p.filename().string();
  if (!rt::fileio::ParentExists(p)) fail(76, "path not found:", p);
  Parent dir(p, a);
  if (last.find_first_of("*?") != std::string::npos) {
    victims = rt::ListMatches(p, a);
    if (victims.empty()) fail(53, "no file matches", p);
  } else {
    struct stat sb;
    if (!dir.stat(dir.leaf, sb)) fail(basicError(ENOENT, p), "file not found:", p);
    if (S_ISDIR(sb.st_mode)) fail(75, "is a folder:", p);
    victims.push_back(dir.leaf);
  }
  for (const auto& v : victims) {
    fs::path vp = p.parent_path() / v;
    if (rt::fileio::HeldExclusively(vp, a)) fail(70, "file is held:", vp);
    // the entry itself goes, never a link's target
    if (::unlinkat(dir.fd, v.c_str(), 0) != 0) fail(basicError(errno, vp), "cannot delete", vp);
  }
}

void _iSCB2C::RENAME(const SCString& from, const SCString& to) {
  fs::path src, dst;
  long a = static_cast<long>(appl);
  long st = rt::MapPath(from.view(), src, a);
  if (st != rt::kPathOk) rt::RaiseBasicError(st, "file name \"" + from.str() + "\"");
  st = rt::MapPath(to.view(), dst, a);
  if (st != rt::kPathOk) rt::RaiseBasicError(st, "file name \"" + to.str() + "\"");
  if (!rt::fileio::ParentExists(src)) fail(76, "path not found:", src);
  Parent sdir(src, a);
  struct stat ss, ds;
  if (!sdir.stat(sdir.leaf, ss)) fail(basicError(ENOENT, src), "file not found:", src);
  if (rt::fileio::HeldExclusively(src, a)) fail(70, "file is held:", src);
  if (!rt::fileio::ParentExists(dst)) fail(76, "path not found:", dst);
  Parent ddir(dst, a);
  if (ddir.stat(ddir.leaf, ds)) {
    if (ss.st_dev != ds.st_dev || ss.st_ino != ds.st_ino) fail(58, "file already exists:", dst);
    // the same file under another spelling: rename to the caller's spelling
    std::string target = lastComponent(to);
    if (::renameat(sdir.fd, sdir.leaf.c_str(), ddir.fd, target.c_str()) != 0)
      fail(basicError(errno, dst.parent_path() / target), "cannot rename to", dst.parent_path() / target);
    return;
  }
  int e = rt::fileio::RenameNoReplace(sdir.fd, sdir.leaf, ddir.fd, ddir.leaf);
  if (e == EEXIST) fail(58, "file already exists:", dst);
  if (e != 0) fail(basicError(e, dst), "cannot rename to", dst);
}

SCString _iSCB2C::DIR(const SCString& pattern) {
  if (!pattern.IsEmpty()) {
    fs::path p;
    long st = rt::MapPath(pattern.view(), p, static_cast<long>(appl));
    if (st != rt::kPathOk) rt::RaiseBasicError(st, "file name \"" + pattern.str() + "\"");
    dirMatches_ = rt::ListMatches(p, static_cast<long>(appl));
    dirNext_ = 0;
  }
  if (dirNext_ >= dirMatches_.size()) return SCString();
  return SCString(dirMatches_[dirNext_++]);
}
