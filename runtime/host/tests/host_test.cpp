// The host program as an unattended run sees it: a run on a folder that is
// not a company is refused and creates nothing, a module that stops on a
// fatal error gives its own exit status, and check-company reports whether
// the record store is sound.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;     // exit status
  std::string output;  // stdout and stderr
};

// Runs erphost with the build's module folder and source root.
Outcome Host(const std::vector<std::string>& args) {
  std::vector<std::string> all = {ERP_HOST_BINARY, "--modules", ERP_MODULE_DIR, "--root", ERP_SOURCE_ROOT};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fd[2];
  if (pipe(fd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd[1], 1);
    dup2(fd[1], 2);
    close(fd[0]);
    close(fd[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fd[1]);
  Outcome o;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd[0], buf, sizeof buf)) > 0) o.output.append(buf, static_cast<size_t>(n));
  close(fd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return o;
}

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    static std::mt19937_64 rng{std::random_device{}()};
    base = fs::temp_directory_path() / "erp-test" / ("host" + std::to_string(rng()));
    fs::create_directories(base);
  }
  ~HostTest() override { fs::remove_all(base); }
  // A company made from the demo template.
  fs::path DemoCompany() {
    fs::path c = base / "demo";
    Outcome o = Host({"create-company", "--from", std::string(ERP_SOURCE_ROOT) + "/data/demo", "--company", c});
    EXPECT_EQ(o.status, 0) << o.output;
    return c;
  }
  Outcome RunSlsdoc(const fs::path& company) {
    return Host({"run", "SLSDOC", "--company", company, "--menu", "435", "--input",
                 std::string(ERP_SOURCE_ROOT) + "/data/demo/input/slsdoc-start.txt"});
  }
  fs::path base;
};

TEST_F(HostTest, DemoCompanyRunsAndEndsWithZero) {
  fs::path c = DemoCompany();
  Outcome o = RunSlsdoc(c);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("SLSDOC ended with 0"), std::string::npos) << o.output;
}

TEST_F(HostTest, RunOnWhatIsNoCompanyIsRefusedAndCreatesNothing) {
  fs::path demo = DemoCompany();
  struct Case {
    const char* what;
    fs::path folder;
    const char* said;
  } cases[] = {
      {"mistyped folder", base / "demo-typo", "does not exist"},
      {"empty folder", base / "empty", "is not a company folder"},
      {"store emptied", demo, "company.db is empty"},
  };
  fs::create_directories(base / "empty");
  fs::resize_file(demo / "data" / "company.db", 0);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = RunSlsdoc(c.folder);
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("ended with"), std::string::npos) << o.output;
  }
  EXPECT_FALSE(fs::exists(base / "demo-typo"));
  EXPECT_FALSE(fs::exists(base / "empty" / "data"));
  EXPECT_EQ(fs::file_size(demo / "data" / "company.db"), 0u);
}

// A broken dictionary file of the company stops SLSDOC at its first read.
TEST_F(HostTest, ModuleStoppedOnAFatalErrorGivesExitStatus3) {
  fs::path c = DemoCompany();
  fs::create_directories(c / "dictionary");
  std::ofstream(c / "dictionary" / "006.dd") << "table 6 BROKEN\nfield x\n";
  Outcome o = RunSlsdoc(c);
  EXPECT_EQ(o.status, 3) << o.output;
  EXPECT_NE(o.output.find("SLSDOC stopped on a fatal error"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("006.dd"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("ended with 0"), std::string::npos) << o.output;
  // Quiet runs say it too.
  o = Host({"run", "SLSDOC", "--company", c, "--quiet"});
  EXPECT_EQ(o.status, 3) << o.output;
  EXPECT_NE(o.output.find("006.dd"), std::string::npos) << o.output;
}

TEST_F(HostTest, CheckCompanyTellsWhetherTheStoreIsSound) {
  fs::path c = DemoCompany();
  Outcome o = Host({"check-company", "--company", c});
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("ok"), std::string::npos) << o.output;
  // Pages in the middle overwritten.
  fs::path file = c / "data" / "company.db";
  auto size = fs::file_size(file);
  ASSERT_GT(size, 64 * 1024u);
  {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(size / 2));
    std::string junk(16 * 1024, '\xAB');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  o = Host({"check-company", "--company", c});
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_NE(o.output.find("NOT sound"), std::string::npos) << o.output;
  fs::resize_file(file, 0);
  o = Host({"check-company", "--company", c});
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_NE(o.output.find("empty"), std::string::npos) << o.output;
  o = Host({"check-company", "--company", base / "nothing-here"});
  EXPECT_EQ(o.status, 1) << o.output;
  EXPECT_FALSE(fs::exists(base / "nothing-here"));
}

}  // namespace

TEST_F(HostTest, RecordsListsAKeyRangeWithTheChosenFields) {
  fs::path c = DemoCompany();
  Outcome o = Host({"records", "--company", c, "--type", "6", "--key", "A-2", "--fields", "3,4"});
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_EQ(o.output, "6 #3: Teilenummer=A-200 | Bezeichnung=Flansch DN50\n");
  // Without fields: every field that holds something, here the customer's address.
  o = Host({"records", "--company", c, "--type", "41", "--key", "10001"});
  EXPECT_NE(o.output.find("Kundennummer=10001 | Name 1=Bauer Maschinenbau KG"), std::string::npos) << o.output;
  EXPECT_EQ(o.output.find("10002"), std::string::npos) << o.output;
  o = Host({"records", "--company", c, "--type", "6", "--key", "ZZZ"});
  EXPECT_EQ(o.output, "6: no records for ZZZ\n");
  // Bad arguments: exit 2 with a message, nothing listed.
  for (auto args : std::vector<std::vector<std::string>>{{"--type", "x"}, {"--type", "6", "--fields", "1,999"},
                                                         {"--type", "6", "--index", "42"}}) {
    args.insert(args.begin(), {"records", "--company", c.string()});
    o = Host(args);
    EXPECT_EQ(o.status, 2) << o.output;
  }
}
