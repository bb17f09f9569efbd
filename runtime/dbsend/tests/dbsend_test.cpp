// Requests to outside storage systems: JSON request lines, scripted answers,
// answer files and time-outs, and request files kept inside the company.
#include <gtest/gtest.h>

#include <fstream>

#include "dbsend/dbsend.h"
#include "erptest/company.h"
#include "runlib/appl.h"

namespace {

DbSendParams Params(std::initializer_list<std::pair<const char*, const char*>> items) {
  DbSendParams p;
  for (const auto& [n, v] : items) p.add(n, v);
  return p;
}

TEST(DbSend, CommitWritesOneJsonLinePerRequest) {
  erptest::TestCompany c;
  long appl = c.App("PRDFBK");
  DbSend db;
  DbSendParams none;
  EXPECT_EQ(db.add(none), 1);      // nothing begun
  EXPECT_EQ(db.commit(), 1);
  db.set_appl(appl);
  db.set_section("VIADAT");
  db.set_name("Storage");
  DbSendParams head = Params({{"Auftrag", "4711"}, {"Text", rt::Utf8ToCp850("Größe \"A\"").c_str()}});
  ASSERT_EQ(db.begin(head), 0);
  DbSendParams line = Params({{"Pos", "1"}, {"Menge", "5"}});
  ASSERT_EQ(db.add(line), 0);
  ASSERT_EQ(db.commit(), 0);
  EXPECT_EQ(db.result(), "");
  db.set_name("Delivery");
  db.begin(head);
  ASSERT_EQ(db.commit(), 0);
  std::string file = c.ReadFile("dbsend/VIADAT.jsonl");
  EXPECT_EQ(file,
            "{\"seq\":1,\"section\":\"VIADAT\",\"name\":\"Storage\",\"appl\":" + std::to_string(appl) +
                ",\"module\":\"PRDFBK\",\"time\":\"2026-03-16T08:00:00\",\"header\":{\"Auftrag\":\"4711\","
                "\"Text\":\"Größe \\\"A\\\"\"},\"lines\":[{\"Pos\":\"1\",\"Menge\":\"5\"}]}\n"
                "{\"seq\":2,\"section\":\"VIADAT\",\"name\":\"Delivery\",\"appl\":" + std::to_string(appl) +
                ",\"module\":\"PRDFBK\",\"time\":\"2026-03-16T08:00:00\",\"header\":{\"Auftrag\":\"4711\","
                "\"Text\":\"Größe \\\"A\\\"\"},\"lines\":[]}\n");
  EXPECT_EQ(c.Captured("dbsend").size(), 2u);
}

TEST(DbSend, ScriptedCommitFailureAndResponses) {
  erptest::TestCompany c;
  long appl = c.App("PRDFBK");
  rt::DbSendScriptCommit(c.company(), "JUNGHEINRICH", "Retrieval_CON", 5, "device offline");
  rt::DbSendScriptResponse(c.company(), "jungheinrich", "*", 217);
  rt::DbSendScriptResponse(c.company(), "JUNGHEINRICH", "Retrieval_CON", 0);
  DbSend db;
  db.set_appl(appl);
  db.set_section("JUNGHEINRICH");
  db.set_name("Retrieval_CON");
  DbSendParams p = Params({{"%CMD_ID", "T1260316-080509-1"}});
  EXPECT_EQ(db.response(p, 1), 1);  // nothing committed yet
  db.begin(p);
  EXPECT_EQ(db.commit(), 5);
  EXPECT_EQ(db.result(), "device offline");
  EXPECT_EQ(c.ReadFile("dbsend/JUNGHEINRICH.jsonl"), "");  // a failed commit writes nothing
  db.begin(p);
  ASSERT_EQ(db.commit(), 0);
  EXPECT_EQ(db.response(p, 1), 217);  // cancelled by the user
  db.begin(p);
  ASSERT_EQ(db.commit(), 0);
  EXPECT_EQ(db.response(p, 1), 0);
}

TEST(DbSend, AnswerFileOrTimeout) {
  erptest::TestCompany c;
  c.Ini("ERP.INI", "[JUNGHEINRICH]\nResponseTimeout=0.3\n");
  long appl = c.App("PRDFBK");
  DbSend db;
  db.set_appl(appl);
  db.set_section("JUNGHEINRICH");
  db.set_name("Retrieval_CON");
  DbSendParams p;
  db.begin(p);
  ASSERT_EQ(db.commit(), 0);
  EXPECT_EQ(db.response(p, 1), 2485);  // nobody answered in the window
  db.begin(p);
  ASSERT_EQ(db.commit(), 0);
  c.File("dbsend/JUNGHEINRICH_2.ans", "7\r\nPlatz belegt\r\n");
  EXPECT_EQ(db.response(p, 1), 7);
  EXPECT_EQ(db.result(), "Platz belegt");
  db.begin(p);
  db.commit();
  c.File("dbsend/JUNGHEINRICH_3.ans", "0\n");
  EXPECT_EQ(db.response(p, 1), 0);
}

// A section name with folder steps, or a link in the request folder, never
// leads a request file outside the company.
TEST(DbSend, RequestFilesStayInsideTheCompany) {
  namespace fs = std::filesystem;
  erptest::TestCompany c;
  fs::path outside = c.root().parent_path() / (c.root().filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "victim.jsonl") << "victim\n";
  fs::create_directories(c.root() / "dbsend");
  fs::create_symlink(outside / "victim.jsonl", c.root() / "dbsend/LAGER.jsonl");
  long appl = c.App("PRDFBK");
  for (const std::string& section : {std::string("LAGER"), "../../" + outside.filename().string() + "/new"}) {
    DbSend db;
    db.set_appl(appl);
    db.set_section(section.c_str());
    db.set_name("Storage");
    DbSendParams head = Params({{"Auftrag", "1"}});
    ASSERT_EQ(db.begin(head), 0);
    EXPECT_EQ(db.commit(), 3) << section;
    EXPECT_NE(db.result(), "");
  }
  std::ifstream in(outside / "victim.jsonl");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "victim\n");
  EXPECT_FALSE(fs::exists(outside / "new.jsonl"));
  std::error_code ec;
  fs::remove_all(outside, ec);
}

}  // namespace
