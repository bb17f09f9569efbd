// Symbolic links in company folders: every file service (BASIC channels,
// Osi*, protocol files) follows a link only while it stays inside the
// company or a folder of its drive map; names leading outside are refused
// as bad names, nothing outside is read, written, created, copied, renamed
// or deleted, and a link swapped in after a name was mapped is refused too.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "erptest/company.h"
#include "runlib/b2c.h"
#include "runlib/osi.h"
#include "runlib/paths.h"
#include "runlib/prot.h"

namespace {

namespace fs = std::filesystem;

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

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A company with links to a folder outside it (absolute and relative, to
// the folder and to files in it), links inside it, and a dangling link.
class Links : public ::testing::Test {
 protected:
  void SetUp() override {
    outside = co.root().parent_path() / (co.root().filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    std::ofstream(outside / "victim.txt") << "victim";
    co.File("sub/data.txt", "inside");
    fs::path r = co.root();
    fs::create_directory_symlink(outside, r / "out");                                         // absolute
    fs::create_directory_symlink(fs::path("..") / outside.filename(), r / "outrel");         // relative
    fs::create_symlink(outside / "secret.txt", r / "outfile");                               // to a file
    fs::create_symlink(fs::path("../..") / outside.filename() / "victim.txt", r / "sub/vlink");  // relative, deeper
    fs::create_symlink(outside / "created.txt", r / "dangling");
    fs::create_directory_symlink("sub", r / "in");                                           // inside, relative
    fs::create_directory_symlink(r / "sub", r / "inabs");                                    // inside, absolute
    fs::create_symlink("sub/data.txt", r / "infile");
    fs::create_symlink(r / "sub/data.txt", r / "sub/infileabs");
    appl = co.App("TEST");
    scope = std::make_unique<rt::ApplScope>(appl);
  }
  void TearDown() override {
    scope.reset();
    rt::UseOpenat2(true);
    std::error_code ec;
    fs::remove_all(outside, ec);
  }
  // Nothing outside changed.
  void expectOutsideUntouched() {
    EXPECT_EQ(slurp(outside / "secret.txt"), "secret");
    EXPECT_EQ(slurp(outside / "victim.txt"), "victim");
    std::error_code ec;
    EXPECT_FALSE(fs::exists(outside / "created.txt", ec));
    EXPECT_FALSE(fs::exists(outside / "new.txt", ec));
    EXPECT_FALSE(fs::exists(outside / "newdir", ec));
    EXPECT_FALSE(fs::exists(co.root() / "copy.txt", ec));
    EXPECT_FALSE(fs::exists(co.root() / "stolen.txt", ec));
  }

  erptest::TestCompany co;
  fs::path outside;
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
};

TEST_F(Links, NamesLeadingOutsideAreBadNamesInsideLinksWork) {
  struct Case {
    const char* name;
    long status;  // of MapPath
  } cases[] = {
      {"out\\secret.txt", 64},   {"OUT\\SECRET.TXT", 64}, {"outrel\\secret.txt", 64}, {"outfile", 64},
      {"sub\\vlink", 64},        {"out", 64},             {"out\\new.txt", 64},       {"dangling", 0},
      {"in\\data.txt", 0},       {"inabs\\DATA.TXT", 0},  {"infile", 0},              {"C:\\in\\data.txt", 0},
  };
  for (const auto& c : cases) {
    fs::path p;
    EXPECT_EQ(rt::MapPath(c.name, p), c.status) << c.name;
  }
  Prog prog(appl);
  for (const char* inside : {"in\\data.txt", "inabs\\data.txt", "infile", "sub\\INFILEABS"}) {
    long h = 0;
    ASSERT_EQ(OsiOpen(inside, 0, 0, h), 0) << inside;
    char buf[16] = {};
    long n = 0;
    EXPECT_EQ(OsiRead(h, buf, sizeof buf, n), 0);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "inside");
    OsiClose(h);
    SCString line;
    prog.OPEN("I", 1, inside);
    prog.LINE_INPUT(1, line);
    prog.CLOSE(1);
    EXPECT_EQ(line.str(), "inside") << inside;
  }
}

// Every service, for each way out: refused with its bad-name status.
TEST_F(Links, EveryServiceRefusesTheWayOut) {
  for (bool openat2 : {true, false}) {
    rt::UseOpenat2(openat2);
    SCOPED_TRACE(openat2 ? "openat2" : "component walk");
    for (const char* out : {"out\\secret.txt", "outrel\\SECRET.TXT", "outfile"}) {
      SCOPED_TRACE(out);
      long h = 0;
      EXPECT_EQ(OsiOpen(out, 0, 0, h), 187);
      EXPECT_EQ(OsiOpen(out, 0, 1, h), 187);  // overwrite through the link
      EXPECT_EQ(OsiOpen(out, 0, 2, h), 187);
      EXPECT_EQ(OsiFileExists(out), 0);
      long long size = -1;
      EXPECT_EQ(OsiGetFileInfo64(out, size), 187);
      SCString text;
      EXPECT_EQ(OsiTextReadLine(out, 1, text), 187);
      EXPECT_EQ(text.str(), "");
      EXPECT_EQ(OsiCopyFile(out, "copy.txt", 0), 187);  // copied in
      EXPECT_EQ(OsiRenameFile(out, "stolen.txt"), 187);
      EXPECT_EQ(OsiDeleteFile(out), 187);
      Prog p(appl);
      EXPECT_EQ(basicError([&] { p.OPEN("I", 1, out); }), 64);
      EXPECT_EQ(basicError([&] { p.OPEN("O", 1, out); }), 64);
      EXPECT_EQ(basicError([&] { p.OPEN("A", 1, out); }), 64);
      EXPECT_EQ(basicError([&] { p.KILL(out); }), 64);
      EXPECT_EQ(basicError([&] { p.RENAME(out, "stolen.txt"); }), 64);
    }
    fs::create_symlink(outside / "victim.txt", co.root() / "prot/AUF.PRO");
    for (const char* name : {"AUF.PRO", "C:\\out\\victim.txt"}) {
      KCProt prot(name, 1);
      EXPECT_EQ(prot.Status(), 187) << name;
      EXPECT_NE(prot.Write("appended?"), 0);
    }
    fs::remove(co.root() / "prot/AUF.PRO");
    long h = 0;
    EXPECT_EQ(OsiOpen("out\\new.txt", 0, 1, h), 187);    // created outside
    EXPECT_EQ(OsiOpen("dangling", 0, 1, h), 187);        // created through a dangling link
    EXPECT_EQ(OsiDeleteFile("out\\victim.txt"), 187);    // deleted outside
    EXPECT_EQ(OsiDeleteFile("sub\\vlink"), 187);
    EXPECT_EQ(OsiCopyFile("sub\\data.txt", "out\\new.txt", 0), 187);
    EXPECT_EQ(OsiRenameFile("sub\\data.txt", "out\\new.txt"), 187);
    EXPECT_EQ(OsiMakeDirectory("out\\newdir"), 187);
    char pattern[260] = "out\\*.txt";
    EXPECT_EQ(OsiFindFirstFile(pattern, 260), 187);
    Prog p(appl);
    EXPECT_EQ(basicError([&] { p.OPEN("O", 1, "dangling"); }), 64);
    EXPECT_EQ(basicError([&] { p.KILL("out\\*.txt"); }), 64);
    EXPECT_EQ(basicError([&] { p.DIR("outrel\\*.*"); }), 64);
    EXPECT_EQ(basicError([&] { p.RENAME("sub\\data.txt", "outrel\\new.txt"); }), 64);
    expectOutsideUntouched();
    EXPECT_EQ(co.ReadFile("sub/data.txt"), "inside");
  }
}

// Deleting or renaming a link acts on the link; a listing shows only links
// that lead to files inside.
TEST_F(Links, DeleteAndRenameTakeTheLinkItselfListingsSkipLinksOut) {
  char pattern[260] = "*";
  ASSERT_EQ(OsiFindFirstFile(pattern, 260), 0);
  std::vector<std::string> seen{pattern};
  while (OsiFindNextFile(pattern, 260) == 0) seen.push_back(pattern);
  EXPECT_EQ(seen, std::vector<std::string>{"infile"});  // folders, links out and dangling links skipped
  EXPECT_EQ(OsiRenameFile("infile", "alias"), 0);
  EXPECT_TRUE(fs::is_symlink(co.root() / "alias"));
  EXPECT_EQ(OsiDeleteFile("alias"), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(co.root() / "alias")));
  EXPECT_EQ(co.ReadFile("sub/data.txt"), "inside");  // the target stays
  Prog p(appl);
  EXPECT_EQ(basicError([&] { p.KILL("dangling"); }), 0);  // the dangling link itself
  EXPECT_FALSE(fs::exists(fs::symlink_status(co.root() / "dangling")));
  expectOutsideUntouched();
}

// A folder of the company's drive map is an allowed root, also when a link
// in the company leads there.
TEST_F(Links, DriveFoldersStayAllowedRoots) {
  co.Ini("ERP.INI", "[DRIVES]\nX=" + outside.string() + "\n");
  long h = 0;
  ASSERT_EQ(OsiOpen("X:\\secret.txt", 0, 0, h), 0);
  OsiClose(h);
  ASSERT_EQ(OsiOpen("out\\secret.txt", 0, 0, h), 0);
  OsiClose(h);
  EXPECT_EQ(OsiCopyFile("X:\\secret.txt", "X:\\copy2.txt", 0), 0);
  EXPECT_EQ(slurp(outside / "copy2.txt"), "secret");
}

// A name mapped while its folder was inside, then swapped for a link that
// leads outside, is refused at the moment of access.
TEST_F(Links, LinkSwappedInAfterMappingIsRefused) {
  fs::create_directories(co.root() / "swap");
  std::ofstream(co.root() / "swap/victim.txt") << "mine";
  for (bool openat2 : {true, false}) {
    rt::UseOpenat2(openat2);
    SCOPED_TRACE(openat2 ? "openat2" : "component walk");
    fs::path file, folder, created;
    ASSERT_EQ(rt::MapPath("swap\\victim.txt", file), 0);
    ASSERT_EQ(rt::MapPath("swap\\new\\deeper", folder), 0);
    ASSERT_EQ(rt::MapPath("swap\\created.txt", created), 0);
    fs::rename(co.root() / "swap", co.root() / "swap.real");
    fs::create_directory_symlink(outside, co.root() / "swap");
    int err = 0;
    EXPECT_EQ(rt::OpenConfined(file, O_RDONLY, err), -1);
    EXPECT_TRUE(rt::IsConfinementError(err)) << err;
    EXPECT_EQ(rt::OpenConfined(created, O_WRONLY | O_CREAT, err), -1);
    EXPECT_TRUE(rt::IsConfinementError(err)) << err;
    std::string leaf;
    EXPECT_EQ(rt::OpenParentConfined(file, leaf, err), -1);
    EXPECT_TRUE(rt::IsConfinementError(err)) << err;
    EXPECT_TRUE(rt::IsConfinementError(rt::MakeDirsConfined(folder)));
    std::string bytes;
    EXPECT_TRUE(rt::IsConfinementError(rt::ReadConfined(file, bytes)));
    EXPECT_TRUE(rt::IsConfinementError(rt::WriteConfined(created, "x")));
    expectOutsideUntouched();
    EXPECT_FALSE(fs::exists(outside / "new"));
    fs::remove(co.root() / "swap");
    fs::rename(co.root() / "swap.real", co.root() / "swap");
  }
  EXPECT_EQ(co.ReadFile("swap/victim.txt"), "mine");
}

}  // namespace
