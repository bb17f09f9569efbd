// Path mapping, BASIC sequential files, Osi file services, protocol files and
// the system log, on real files; the lock tests hold files from a second,
// forked process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "erptest/company.h"
#include "runlib/b2c.h"
#include "runlib/dos.h"
#include "runlib/osi.h"
#include "runlib/paths.h"
#include "runlib/prot.h"

namespace {

namespace fs = std::filesystem;

// A program object for the file builtins.
struct Prog : _iSCB2C {
  explicit Prog(long a) { appl = static_cast<unsigned long>(a); }
};

long basicError(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::BasicError& e) {
    return e.number();
  }
  return 0;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    appl = co.App("TEST");
    scope = std::make_unique<rt::ApplScope>(appl);
  }
  void TearDown() override { scope.reset(); }
  erptest::TestCompany co;
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
};

// Runs `hold` in a forked child, which keeps what it opened until the parent
// has run `check`; the child ends then.
void whileHeldByAnotherProcess(const std::function<bool()>& hold, const std::function<void()>& check) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char ok = hold() ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    char c;
    if (::read(done[0], &c, 1) < 0) ::_exit(3);
    ::_exit(0);  // the exit releases what the child held
  }
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  check();
  char c = 'x';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

// ---- path mapping ----

TEST_F(Files, PathMapping) {
  co.File("Daten/EDI/In/Order1.TXT", "x");
  co.File("ext/data/A.DAT", "x");
  co.Ini("ERP.INI", "[DRIVES]\nE=ext\nN=\nQ=missing-folder\n");
  fs::path root = co.root();
  struct Case {
    const char* name;
    long status;
    fs::path path;
  } cases[] = {
      {"daten\\edi\\in\\ORDER1.txt", 0, root / "Daten/EDI/In/Order1.TXT"},   // case-insensitive components
      {"  C:\\DATEN\\EDI\\in\\order1.txt  ", 0, root / "Daten/EDI/In/Order1.TXT"},  // trimmed, default drive
      {"E:\\DATA\\a.dat", 0, root / "ext/data/A.DAT"},                      // mapped drive
      {"e:data/a.dat", 0, root / "ext/data/A.DAT"},
      {"\\\\server\\share\\Daten\\x.new", 0, root / "Daten/x.new"},          // UNC, new file keeps its spelling
      {"\\Daten\\NEW\\File.Txt", 0, root / "Daten/NEW/File.Txt"},
      {"Daten\\EDI\\..\\EDI\\.\\In\\order1.txt", 0, root / "Daten/EDI/In/Order1.TXT"},
      {"..\\outside.txt", 64, {}},                                          // above the root
      {"E:\\..\\x", 64, {}},
      {"N:\\x", 68, {}},                                                    // not mapped
      {"Q:\\x", 68, {}},                                                    // mapped folder missing
      {"", 64, {}},
      {"a\tb", 64, {}},
      {"C:\\a:b", 64, {}},
  };
  for (const auto& c : cases) {
    fs::path out;
    EXPECT_EQ(rt::MapPath(c.name, out), c.status) << c.name;
    if (c.status == 0) {
      EXPECT_EQ(out, c.path) << c.name;
    }
  }
  // a NUL inside the given bytes ends the name
  fs::path out;
  EXPECT_EQ(rt::MapPath(std::string_view("ok.txt\0garbage", 14), out), 0);
  EXPECT_EQ(out, root / "ok.txt");
}

TEST_F(Files, CaseInsensitiveMatchTakesTheFirstInByteOrder) {
  co.File("dir/readme.TXT", "1");
  co.File("dir/README.txt", "2");
  fs::path out;
  ASSERT_EQ(rt::MapPath("DIR\\Readme.Txt", out), 0);
  EXPECT_EQ(out.filename(), "README.txt");  // 'R' < 'r'
  ASSERT_EQ(rt::MapPath("dir\\readme.TXT", out), 0);
  EXPECT_EQ(out.filename(), "readme.TXT");  // exact match first
}

// ---- BASIC sequential files ----

TEST_F(Files, WriteAppendReadWithCrLf) {
  Prog p(appl);
  p.OPEN("O", 1, "List.txt");
  p.PRINTFILE(1, "first");
  p.PRINTFILE(1, "Größe"_dos);
  p.CLOSE(1);
  p.OPEN(65, 2, "LIST.TXT");  // 'A' by its code; the existing file, whatever the case
  p.PUT(2, "raw");
  p.PRINTFILE(2, "");
  p.PRINTFILE(2, "last");
  p.CLOSE(2);
  EXPECT_EQ(co.ReadFile("List.txt"), "first\r\nGr\x94\xE1" "e\r\nraw\r\nlast\r\n");
  p.OPEN("I", 3, "list.txt");
  EXPECT_EQ(p.LOF(3), 25);
  SCString line;
  std::vector<std::string> lines;
  while (!p.EOFILE(3)) {
    p.LINE_INPUT(3, line);
    lines.push_back(line.str());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "Gr\x94\xE1" "e", "raw", "last"}));
  EXPECT_EQ(basicError([&] { p.LINE_INPUT(3, line); }), 62);
  p.CLOSE(3);
  p.CLOSE(3);  // not open: no error
  EXPECT_FALSE(co.Captured("file").empty());
}

TEST_F(Files, LineEndsAndDosEndMark) {
  co.File("mixed.txt", "a\nb\r\n\r\nc\x1A");
  Prog p(appl);
  p.OPEN("I", 1, "mixed.txt");
  SCString l;
  std::vector<std::string> got;
  while (!p.EOFILE(1)) {
    p.LINE_INPUT(1, l);
    got.push_back(l.str());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c"}));
  co.File("endmark.txt", "x\r\n\x1A");
  p.OPEN("I", 2, "endmark.txt");
  p.LINE_INPUT(2, l);
  EXPECT_TRUE(p.EOFILE(2));
}

TEST_F(Files, LongFileIsReadInChunks) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\r\n";
  co.File("big.txt", big);
  Prog p(appl);
  p.OPEN("I", 1, "big.txt");
  SCString l;
  long n = 0;
  while (!p.EOFILE(1)) {
    p.LINE_INPUT(1, l);
    ASSERT_EQ(l, ("line " + std::to_string(n)).c_str());
    ++n;
  }
  EXPECT_EQ(n, 20000);
}

TEST_F(Files, ErrorNumbers) {
  Prog p(appl);
  co.File("there.txt", "x");
  fs::create_directories(co.root() / "afolder");
  struct Case {
    const char* what;
    std::function<void()> f;
    long number;
  } cases[] = {
      {"missing file", [&] { p.OPEN("I", 1, "missing.txt"); }, 53},
      {"missing folder", [&] { p.OPEN("I", 1, "nodir\\x.txt"); }, 76},
      {"write into missing folder", [&] { p.OPEN("O", 1, "nodir\\x.txt"); }, 76},
      {"hold of missing file", [&] { p.OPEN("B", 1, "missing.sem"); }, 53},
      {"channel 0", [&] { p.OPEN("I", 0, "there.txt"); }, 52},
      {"channel 256", [&] { p.OPEN("I", 256, "there.txt"); }, 52},
      {"bad mode", [&] { p.OPEN("X", 1, "there.txt"); }, 54},
      {"a folder", [&] { p.OPEN("I", 1, "afolder"); }, 75},
      {"bad name", [&] { p.OPEN("I", 1, "..\\up.txt"); }, 64},
      {"unmapped drive", [&] { co.Ini("ERP.INI", "[DRIVES]\nZ=\n"); p.OPEN("I", 1, "Z:\\x"); }, 68},
      {"read closed channel", [&] { SCString l; p.LINE_INPUT(9, l); }, 52},
      {"print closed channel", [&] { p.PRINTFILE(9, "x"); }, 52},
      {"EOF of closed channel", [&] { p.EOFILE(9); }, 52},
      {"LOF of closed channel", [&] { p.LOF(9); }, 52},
      {"kill missing", [&] { p.KILL("missing.txt"); }, 53},
      {"kill no match", [&] { p.KILL("*.none"); }, 53},
      {"rename missing", [&] { p.RENAME("missing.txt", "x.txt"); }, 53},
  };
  for (auto& c : cases) EXPECT_EQ(basicError(c.f), c.number) << c.what;
  p.OPEN("I", 1, "there.txt");
  EXPECT_EQ(basicError([&] { p.OPEN("I", 1, "there.txt"); }), 55);  // channel in use
  EXPECT_EQ(basicError([&] { p.PRINTFILE(1, "x"); }), 54);          // input channel
  p.OPEN("O", 2, "out.txt");
  EXPECT_EQ(basicError([&] { SCString l; p.LINE_INPUT(2, l); }), 54);
  EXPECT_TRUE(p.EOFILE(2));
}

TEST_F(Files, HeldByAnotherProcess) {
  co.File("WORKING.SEM", "semaphore\r\n");
  Prog p(appl);
  whileHeldByAnotherProcess(
      [&] {
        // the other process holds the semaphore file like a module does; the
        // program object stays alive until the child leaves with _exit
        auto* other = new Prog(appl);
        try {
          other->OPEN("B", 3, "working.sem");
        } catch (...) {
          return false;
        }
        return true;
      },
      [&] {
        EXPECT_EQ(basicError([&] { p.OPEN("B", 1, "WORKING.SEM"); }), 70);
        EXPECT_EQ(basicError([&] { p.OPEN("A", 1, "WORKING.SEM"); }), 70);
        EXPECT_EQ(basicError([&] { p.OPEN("I", 1, "WORKING.SEM"); }), 70);
        EXPECT_EQ(basicError([&] { p.KILL("WORKING.SEM"); }), 70);
        long h = 0;
        EXPECT_EQ(OsiOpen("WORKING.SEM", 11, 2, 0, h), 183);
        EXPECT_EQ(OsiOpen("WORKING.SEM", 11, 0, h), 183);
        EXPECT_EQ(OsiDeleteFile("WORKING.SEM"), 189);
      });
  // released when the other process ended
  p.OPEN("B", 1, "WORKING.SEM");
  EXPECT_EQ(p.LOF(1), 11);
  SCString l;
  p.LINE_INPUT(1, l);
  EXPECT_EQ(l, "semaphore");
  p.PRINTFILE(1, "more");  // written at the end
  // within the process a second hold fails as well
  Prog q(appl);
  EXPECT_EQ(basicError([&] { q.OPEN("B", 1, "WORKING.SEM"); }), 70);
  p.CLOSE(1);
  q.OPEN("B", 1, "WORKING.SEM");
  EXPECT_EQ(co.ReadFile("WORKING.SEM"), "semaphore\r\nmore\r\n");
}

TEST_F(Files, KillRenameDir) {
  co.File("in/B.DAT", "b");
  co.File("in/a.dat", "a");
  co.File("in/c.txt", "c");
  Prog p(appl);
  EXPECT_EQ(p.DIR("IN\\*.DAT"), "B.DAT");  // byte order: 'B' < 'a'
  EXPECT_EQ(p.DIR(), "a.dat");
  EXPECT_EQ(p.DIR(), "");
  EXPECT_EQ(p.DIR("in\\*.none"), "");
  p.RENAME("in\\a.dat", "IN\\moved.dat");
  EXPECT_TRUE(fs::exists(co.root() / "in/moved.dat"));
  EXPECT_EQ(basicError([&] { p.RENAME("in\\c.txt", "in\\b.dat"); }), 58);  // never replaces
  p.RENAME("in\\c.txt", "in\\C.TXT");                                       // case-only change
  EXPECT_TRUE(fs::exists(co.root() / "in/C.TXT"));
  EXPECT_FALSE(fs::exists(co.root() / "in/c.txt"));
  p.KILL("in\\*.dat");
  EXPECT_FALSE(fs::exists(co.root() / "in/B.DAT"));
  EXPECT_FALSE(fs::exists(co.root() / "in/moved.dat"));
  p.KILL("IN\\c.txt");
  EXPECT_TRUE(fs::is_empty(co.root() / "in"));
}

// ---- Osi file services ----

TEST_F(Files, OsiHandles) {
  long h = 0, n = 0;
  ASSERT_EQ(OsiOpen("EXPORT\\OUT.DAT   ", 17, 1, h), 0);  // blanks after the name
  EXPECT_GT(h, 0);
  EXPECT_EQ(OsiWrite(h, "abc", 3, n), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(OsiWrite(h, "de", 2), 0);
  EXPECT_EQ(OsiClose(h), 0);
  EXPECT_EQ(OsiClose(h), 164);  // closed
  ASSERT_EQ(OsiOpen("export\\out.dat", 0, 2, 3, h), 0);
  EXPECT_EQ(OsiWrite(h, "f", 1), 0);
  OsiClose(h);
  EXPECT_EQ(co.ReadFile("export/OUT.DAT"), "abcdef");
  ASSERT_EQ(OsiOpen("export\\out.dat", 0, 0, h), 0);
  char buf[4];
  EXPECT_EQ(OsiRead(h, buf, 4, n), 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(OsiRead(h, buf, 4, n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(OsiRead(h, buf, 4, n), 190);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(OsiWrite(h, "x", 1), 114);  // opened for reading
  OsiClose(h);
  EXPECT_EQ(OsiOpen("nothere.dat", 0, 0, h), 185);
  EXPECT_EQ(OsiOpen("nodir\\x.dat", 0, 0, h), 187);
  EXPECT_EQ(OsiOpen("nodir\\x.dat", 0, 1, h), 187);
  EXPECT_EQ(OsiRead(0, buf, 1), 164);  // never a handle of ours
  EXPECT_EQ(OsiOpen("x.dat", 0, 7, h), 164);
  long long size = 0;
  EXPECT_EQ(OsiGetFileInfo64("EXPORT\\out.DAT", size), 0);
  EXPECT_EQ(size, 6);
  unsigned long usize = 0;
  EXPECT_EQ(OsiGetFileInfo64("EXPORT\\out.DAT", nullptr, nullptr, usize, nullptr), 0);
  EXPECT_EQ(usize, 6u);
  EXPECT_EQ(OsiGetFileInfo64("missing", size), 185);
  EXPECT_EQ(OsiFileExists("export\\OUT.dat", 1), 1);
  EXPECT_EQ(OsiFileExists("export\\none.dat"), 0);
}

TEST_F(Files, OsiExclusiveWithinTheProcess) {
  long h1 = 0, h2 = 0;
  ASSERT_EQ(OsiOpen("lock.sem", 0, 2, 0, h1), 0);
  EXPECT_EQ(OsiOpen("LOCK.SEM", 0, 2, 0, h2), 183);
  EXPECT_EQ(OsiOpen("LOCK.SEM", 0, 0, h2), 183);
  EXPECT_EQ(OsiRenameFile("lock.sem", "other.sem"), 189);
  OsiClose(h1);
  ASSERT_EQ(OsiOpen("LOCK.SEM", 0, 0, h2), 0);  // shared readers
  ASSERT_EQ(OsiOpen("LOCK.SEM", 0, 0, h1), 0);
  long h3 = 0;
  EXPECT_EQ(OsiOpen("LOCK.SEM", 0, 2, 0, h3), 183);  // exclusive while others read
  OsiClose(h1);
  OsiClose(h2);
}

TEST_F(Files, OsiHandlesCloseAtApplicationEnd) {
  long other = co.App("OTHER");
  long h = 0;
  {
    rt::ApplScope s(other);
    ASSERT_EQ(OsiOpen("held.sem", 0, 2, 0, h), 0);
  }
  long h2 = 0;
  EXPECT_EQ(OsiOpen("held.sem", 0, 2, 0, h2), 183);
  rt::ApplEnd(other);
  EXPECT_EQ(OsiOpen("held.sem", 0, 2, 0, h2), 0);
  EXPECT_EQ(OsiClose(h), h == h2 ? 0 : 164);
}

TEST_F(Files, OsiNamesAndFolders) {
  co.File("imp/X.DAT", "x");
  EXPECT_EQ(OsiMakeDirectory("imp\\ARCHIV\\2026"), 0);
  EXPECT_EQ(OsiMakeDirectory("IMP\\archiv"), 0);  // exists: fine
  EXPECT_EQ(OsiCopyFile("imp\\x.dat", "imp\\archiv\\X.DAT", 0), 0);
  EXPECT_EQ(OsiCopyFile("imp\\x.dat", "imp\\archiv\\x.dat", 1), 183);
  EXPECT_EQ(OsiCopyFile("imp\\none.dat", "imp\\y.dat", 0), 185);
  EXPECT_EQ(OsiRenameFile("imp\\x.dat", "imp\\archiv\\x.dat"), 183);  // target exists
  EXPECT_EQ(OsiDeleteFile("imp\\archiv\\x.dat"), 0);
  EXPECT_EQ(OsiRenameFile("imp\\x.dat", "imp\\archiv\\x.dat"), 0);
  EXPECT_EQ(co.ReadFile("imp/ARCHIV/x.dat"), "x");
  EXPECT_EQ(OsiDeleteFile("imp\\x.dat"), 185);
  EXPECT_EQ(OsiDeleteFile("nodir\\x.dat"), 187);
  // the rename-to-lock-name handshake of the importers
  co.File("imp/IFACE.TXT", "1");
  EXPECT_EQ(OsiRenameFile("imp\\iface.txt", "imp\\iface.txt.lock"), 0);
  EXPECT_EQ(OsiRenameFile("imp\\iface.txt", "imp\\iface.txt.lock"), 185);
}

TEST_F(Files, OsiFileSearch) {
  co.File("edi/in/ORD2.XML", "");
  co.File("edi/in/ord1.xml", "");
  co.File("edi/in/note.txt", "");
  fs::create_directories(co.root() / "edi/in/sub.xml");
  char buf[260] = "EDI\\IN\\*.XML";
  ASSERT_EQ(OsiFindFirstFile(buf, 260), 0);
  EXPECT_STREQ(buf, "ORD2.XML");
  EXPECT_EQ(buf[259], '\0');
  std::string prev = std::string("edi\\in\\") + buf;  // callers hand back folder + name
  std::memset(buf, 0, sizeof buf);
  std::memcpy(buf, prev.data(), prev.size());
  ASSERT_EQ(OsiFindNextFile(buf, 260), 0);
  EXPECT_STREQ(buf, "ord1.xml");
  EXPECT_EQ(OsiFindNextFile(buf, 260), 185);  // folders never match
  SCString pattern("edi\\in\\note.TXT");
  pattern.GetBufferSetLength(260);
  EXPECT_EQ(OsiFindFirstFile(pattern, 260), 0);
  EXPECT_STREQ(pattern.c_str(), "note.txt");
  char none[260] = "edi\\in\\*.csv";
  EXPECT_EQ(OsiFindFirstFile(none, 260), 185);
}

TEST_F(Files, OsiTextReadLine) {
  std::string text;
  for (int i = 1; i <= 3000; ++i) text += "row " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  co.File("rows.csv", text);
  SCString line;
  for (long i = 1; i <= 3000; ++i) {
    ASSERT_EQ(OsiTextReadLine("ROWS.CSV", i, line), 0);
    ASSERT_EQ(line, ("row " + std::to_string(i)).c_str());
  }
  EXPECT_NE(OsiTextReadLine("rows.csv", 3001, line), 0);
  EXPECT_NE(OsiTextReadLine("rows.csv", 0, line), 0);
  EXPECT_EQ(OsiTextReadLine("none.csv", 1, line), 185);
  co.File("rows.csv", "changed\n");  // a changed file is read again
  ASSERT_EQ(OsiTextReadLine("rows.csv", 1, line), 0);
  EXPECT_EQ(line, "changed");
}

TEST_F(Files, LaunchOnlyListedPrograms) {
  fs::path marker = co.root() / "launched.txt";
  co.File("bin/mark.sh", "#!/bin/sh\necho \"$1|$2\" > \"" + marker.string() + "\"\n");
  fs::permissions(co.root() / "bin/mark.sh", fs::perms::owner_all);
  co.Ini("ERP.INI", "[LAUNCH]\nPICKPRINT.EXE=bin/mark.sh\n");
  EXPECT_EQ(OsiLaunchProcess("notlisted.exe a b"), 196);
  EXPECT_EQ(OsiLaunchProcess("C:\\Tools\\PickPrint.exe \"4711 x\" ;rm$(x)"), 0);
  for (int i = 0; i < 200 && !fs::exists(marker); ++i) OsiSleep(10);
  EXPECT_EQ(co.ReadFile("launched.txt"), "4711 x|;rm$(x)\n");  // arguments reach it untouched
  co.Ini("ERP.INI", "[LAUNCH]\nBROKEN=bin/none\n");
  EXPECT_EQ(OsiLaunchProcess("broken"), 196);
  EXPECT_EQ(co.Captured("launch").size(), 3u);
}

TEST_F(Files, ClipboardAndClock) {
  ASSERT_EQ(OsiOpenClipboard(), 0);
  EXPECT_EQ(OsiEmptyClipboard(), 0);
  void* block = OsiGlobalAlloc(0x2002, 6);
  char* p = static_cast<char*>(OsiGlobalLock(block));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "Hallo", 6);
  EXPECT_EQ(OsiGlobalUnlock(block), 0);
  EXPECT_EQ(OsiSetClipboardData(1, block), 0);
  EXPECT_EQ(OsiCloseClipboard(), 0);
  EXPECT_EQ(OsiGetClipboardText(), "Hallo");
  rt::PinNow({2026, 3, 16, 14, 5, 30});
  unsigned long d = 0, t = 0;
  OsiGetDateTime(d, t);
  EXPECT_EQ(t >> 24, 14u);
  EXPECT_EQ((t >> 16) & 0xFF, 5u);
  EXPECT_EQ(d, (2026ul << 16) | (3 << 8) | 16);
  unsigned long t0 = OsiGetTickCount();
  OsiSleep(20);
  EXPECT_GE(OsiGetTickCount() - t0, 15u);
  OsiBeep();
  EXPECT_EQ(co.Captured("beep").size(), 1u);
}

// ---- protocol files and the system log ----

TEST_F(Files, ProtocolLinesAndSystemLog) {
  {
    KCProt prot("AUF-FEHL.PRO", 1);
    EXPECT_EQ(prot.Write("Skriptfehler\n"), 0);
    EXPECT_EQ(prot.Write("zweite Zeile"), 0);
    EXPECT_EQ(prot.Write("a\nb\r\n"), 0);
  }
  {
    KCProt again("auf-fehl.pro", 1);  // appends to the same file
    again.Write("Größe"_dos);
  }
  EXPECT_EQ(co.ReadFile("prot/AUF-FEHL.PRO"), "Skriptfehler\r\nzweite Zeile\r\na\r\nb\r\nGr\x94\xE1" "e\r\n");
  auto prot = co.Captured("prot");
  ASSERT_EQ(prot.size(), 4u);
  EXPECT_EQ(prot[0].text, "Skriptfehler");
  EXPECT_EQ(prot[0].data.at("file"), "AUF-FEHL.PRO");
  KCProt elsewhere("E:\\logs\\x.log", 1);  // a folder that does not exist
  EXPECT_NE(elsewhere.Status(), 0);
  EXPECT_NE(elsewhere.Write("lost?"), 0);

  rt::PinNow({2026, 3, 16, 8, 0, 0});
  EXPECT_EQ(SCSysLog::Output("Check:x", "ORDIMP", 5, 3), 0);
  EXPECT_EQ(co.ReadFile("prot/SYSLOG.TXT"), "2026-03-16 08:00:00 ORDIMP 5 3 Check:x\r\n");
  auto sys = co.Captured("syslog");
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].data.at("source"), "ORDIMP");
}

}  // namespace
