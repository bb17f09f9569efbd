// What the XML document wrapper refuses and where it may read: documents
// over the limits (entity declarations, attributes per element, nesting,
// size from the company's [XML] settings), HTTP answers over their size,
// stylesheets that include, import or read with document() files outside
// the company's folders, and the error record with empty texts.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "erptest/company.h"
#include "hooks/xml_dom.h"
#include "http_server.h"
#include "runlib/ini.h"
#include "runlib/scstring.h"

namespace fs = std::filesystem;

namespace {

std::string Str(const char* s) { return s ? s : ""; }
std::string Detail(HookRt_xml_dom_impl& x) { return x.GetKyrXmlError().errDetail; }

// A folder outside every company folder, for files a stylesheet must not read.
class OutsideDir {
 public:
  OutsideDir() {
    path_ = fs::temp_directory_path() / ("xml_outside_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~OutsideDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

std::string Attributes(int n) {
  std::string s = "<e";
  for (int i = 0; i < n; ++i) s += " a" + std::to_string(i) + "='1'";
  return s + "/>";
}

std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<d>";
  for (int i = 0; i < depth; ++i) s += "</d>";
  return s;
}

const char* kXslHead = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

}  // namespace

// ---------------------------------------------------------------- documents

TEST(XmlLimits, RefusedDocumentsNameTheirLimit) {
  erptest::TestCompany tc;
  // One entity of 100 KB referenced 20,000 times: 2 MB of text that reads as 2 GB.
  std::string amplified = "<!DOCTYPE r [<!ENTITY big \"" + std::string(100000, 'x') + "\">]>\n<r>";
  for (int i = 0; i < 20000; ++i) amplified += "&big;";
  amplified += "</r>";
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
    long line;
  } cases[] = {
      {"internal entity", amplified, "declares the entity 'big'", 1},
      {"parameter entity", "<!DOCTYPE r [\n<!ENTITY % p \"x\">]><r/>", "declares the entity 'p'", 2},
      {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>",
       "declares the entity 'e'", 1},
      {"unparsed entity", "<!DOCTYPE r [<!NOTATION n SYSTEM \"x\"><!ENTITY u SYSTEM \"x\" NDATA n>]><r/>",
       "declares the entity 'u'", 1},
      {"attributes", "<r>\n" + Attributes(300) + "</r>", "more than 256 attributes", 2},
      {"depth", Nested(300), "deeper than 256 levels", 1},
  };
  HookRt_xml_dom_impl x;
  x.Init();
  for (const auto& c : cases) {
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(x.LoadXml(c.text.c_str()), rt::xml::kDocumentRefused) << c.what;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 2.0) << c.what;
    EXPECT_EQ(x.GetKyrXmlError().errCode, rt::xml::kDocumentRefused) << c.what;
    EXPECT_NE(Detail(x).find(c.reason), std::string::npos) << c.what << ": " << Detail(x);
    EXPECT_NE(Detail(x).find("\nSourceline         " + std::to_string(c.line) + "\n"), std::string::npos)
        << c.what << ": " << Detail(x);
    EXPECT_EQ(x.GetRootNode(), nullptr) << c.what;  // nothing of the document is kept
  }
}

TEST(XmlLimits, WithinTheLimitsAndMarkupThatOnlyLooksLikeMore) {
  erptest::TestCompany tc;
  std::string equals;
  for (int i = 0; i < 300; ++i) equals += "a=1 ";
  std::string siblings = "<r>";
  for (int i = 0; i < 1000; ++i) siblings += "<e x='1'/><f></f>";
  siblings += "</r>";
  const std::string docs[] = {
      "<r>" + Attributes(256) + "</r>",
      Nested(256),
      siblings,
      "<!DOCTYPE r [<!ELEMENT r ANY><!-- no <!ENTITY x 'y'> here, don't --><?pi a='>'?>]><r/>",
      "<r><!-- " + equals + " <x> --><![CDATA[<e " + equals + ">]]><?p " + equals + "?><e v='" + equals +
          "&gt;' w=\"=>=\"/></r>",
  };
  HookRt_xml_dom_impl x;
  x.Init();
  for (const auto& d : docs) EXPECT_EQ(x.LoadXml(d.c_str()), 0) << d.substr(0, 80) << ": " << Detail(x);
}

TEST(XmlLimits, DocumentSizeFromTheCompanySettings) {
  erptest::TestCompany tc;
  tc.Ini("ERP.INI", "[XML]\nMAXDOKUMENTMB=1\n");
  rt::IniFlushCache();
  std::string big = "<r>" + std::string(1536 * 1024, 'x') + "</r>";
  HookRt_xml_dom_impl x;
  x.Init();
  EXPECT_EQ(x.LoadXml(big.c_str()), rt::xml::kTooLarge);
  EXPECT_NE(Detail(x).find("larger than 1048576 bytes"), std::string::npos) << Detail(x);
  tc.File("in/big.xml", big);
  EXPECT_EQ(x.Load("IN\\BIG.XML"), rt::xml::kTooLarge);
  EXPECT_NE(Detail(x).find("larger than 1048576 bytes"), std::string::npos) << Detail(x);
  EXPECT_NE(Detail(x).find("Error URL:         IN\\BIG.XML"), std::string::npos) << Detail(x);
  std::string half = "<r>" + std::string(512 * 1024, 'x') + "</r>";
  EXPECT_EQ(x.LoadXml(half.c_str()), 0);

  // A file in UTF-16 is checked as well.
  std::string u16 = "\xFF\xFE";
  for (char c : "<r>" + Attributes(300) + "</r>") u16 += std::string(1, c) + '\0';
  tc.File("in/u16.xml", u16);
  EXPECT_EQ(x.Load("in\\u16.xml"), rt::xml::kDocumentRefused);
  EXPECT_NE(Detail(x).find("more than 256 attributes"), std::string::npos) << Detail(x);

  // Without the setting the default (64 MB) holds.
  tc.Ini("ERP.INI", "[XML]\nMAXDOKUMENTMB=viel\n");
  rt::IniFlushCache();
  EXPECT_EQ(x.LoadXml(big.c_str()), 0) << Detail(x);
}

// ---------------------------------------------------------------- HTTP

TEST(XmlLimits, HttpAnswerOverItsLimitIsRefused) {
  erptest::TestCompany tc;
  tc.Ini("ERP.INI", "[XML]\nMAXANTWORTMB=1\n");
  rt::IniFlushCache();
  xmltest::LocalHttpServer server;
  HookRt_xml_dom_impl x;
  x.Init();
  for (const char* path : {"/big", "/bigstream"}) {
    SCString result = "unchanged";
    std::string url = server.Base() + path;
    EXPECT_EQ(x.GetFromWebServer(url.c_str(), "", result), -1) << path;
    EXPECT_EQ(x.GetKyrXmlError().errCode, rt::xml::kTooLarge) << path;
    EXPECT_EQ(std::string(x.GetKyrXmlError().errText), "Error sending: " + url + "?") << path;
    EXPECT_NE(Detail(x).find("larger than 1048576 bytes"), std::string::npos) << path << ": " << Detail(x);
    EXPECT_EQ(result.str(), "unchanged") << path;
  }
  SCString small;
  EXPECT_EQ(x.GetFromWebServer((server.Base() + "/ok").c_str(), "", small), 0);  // the object goes on working
  tc.Ini("ERP.INI", "");
  rt::IniFlushCache();
  SCString whole;
  EXPECT_EQ(x.GetFromWebServer((server.Base() + "/big").c_str(), "", whole), 0);  // 2 MB under the default
  EXPECT_EQ(whole.GetLength(), 2 << 20);
}

// ---------------------------------------------------------------- stylesheet files

class StylesheetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.Init();
    ASSERT_EQ(data.LoadXml("<a/>"), 0);
    secret = outside.Write("secret.txt", "GEHEIM");
    evil = outside.Write("evil.xsl", std::string(kXslHead) + "<xsl:template name=\"greet\">GEHEIM</xsl:template></xsl:stylesheet>");
    tc.File("xsl/COMMON.XSL", std::string(kXslHead) + "<xsl:template name=\"greet\">hallo</xsl:template></xsl:stylesheet>");
  }
  // A stylesheet that includes (or imports) href and calls its template.
  static std::string Including(const std::string& href, const char* how = "include") {
    return std::string(kXslHead) + "<xsl:" + how + " href=\"" + href +
           "\"/><xsl:output method=\"text\"/><xsl:template match=\"/\"><xsl:call-template name=\"greet\"/>"
           "</xsl:template></xsl:stylesheet>";
  }
  // The transform's result, or "!" + code + ": " + description when it throws.
  std::string Transform(HookRt_xml_dom_impl& xsl) {
    try {
      return Str(data.TransformNode(xsl.GetDocumentElement()));
    } catch (const XmlComError& e) {
      return "!" + std::to_string(e.Error()) + ": " + e.Description();
    }
  }
  std::string FromFile(const std::string& name, const std::string& text) {
    tc.File(name, text);
    HookRt_xml_dom_impl xsl;
    xsl.Init();
    std::string dosName = name;
    std::replace(dosName.begin(), dosName.end(), '/', '\\');
    if (xsl.Load(dosName.c_str()) != 0) return "load failed: " + Detail(xsl);
    return Transform(xsl);
  }
  std::string FromText(const std::string& text) {
    HookRt_xml_dom_impl xsl;
    xsl.Init();
    if (xsl.LoadXml(text.c_str()) != 0) return "load failed: " + Detail(xsl);
    return Transform(xsl);
  }

  erptest::TestCompany tc;
  OutsideDir outside;
  HookRt_xml_dom_impl data;
  std::string secret, evil;
};

TEST_F(StylesheetFilesTest, IncludesInsideTheCompanyAreMappedAsFileNames) {
  // Beside the stylesheet's own file, the name matched without regard to case.
  EXPECT_EQ(FromFile("xsl/main.xsl", Including("common.xsl")), "hallo");
  EXPECT_EQ(FromFile("xsl/imp.xsl", Including("Common.Xsl", "import")), "hallo");
  // A stylesheet from text: names start at the company folder.
  EXPECT_EQ(FromText(Including("xsl/common.xsl")), "hallo");
  EXPECT_EQ(FromText(Including((tc.root() / "xsl/COMMON.XSL").string())), "hallo");
  // A folder of the company's drive map, by drive letter or by its path.
  OutsideDir shared;
  std::string common2 = shared.Write("COMMON2.XSL", std::string(kXslHead) +
                                                        "<xsl:template name=\"greet\">geteilt</xsl:template></xsl:stylesheet>");
  tc.Ini("ERP.INI", "[DRIVES]\nS=" + fs::path(common2).parent_path().string() + "\n");
  rt::IniFlushCache();
  EXPECT_EQ(FromText(Including("S:/common2.xsl")), "geteilt");
  EXPECT_EQ(FromText(Including("s:common2.xsl")), "geteilt");
  EXPECT_EQ(FromFile("xsl/e.xsl", Including(common2)), "geteilt");
}

TEST_F(StylesheetFilesTest, IncludesOutsideTheCompanyAreRefused) {
  std::string outsideRel = fs::path(evil).lexically_relative(tc.root() / "xsl").generic_string();
  const std::string refused = "!" + std::to_string(rt::xml::kOutsideFolders) + ": The stylesheet may not read";
  struct Case {
    const char* what;
    std::string result;
  } cases[] = {
      {"absolute path", FromFile("xsl/a.xsl", Including(evil))},
      {"upwards from the stylesheet", FromFile("xsl/b.xsl", Including(outsideRel))},
      {"file address", FromFile("xsl/c.xsl", Including("file://" + evil))},
      {"import", FromFile("xsl/d.xsl", Including(evil, "import"))},
      {"upwards from text", FromText(Including("../../../../../../../../" + evil.substr(1)))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result.rfind(refused, 0), 0u) << c.what << ": " << c.result;
    EXPECT_EQ(c.result.find("hallo"), std::string::npos) << c.what;
  }
  EXPECT_NE(FromText(Including("http://127.0.0.1:1/x.xsl")).rfind("!", 0), std::string::npos);
}

TEST_F(StylesheetFilesTest, IncludedStylesheetsLoadNoEntities) {
  // The secret must never reach the output through an entity of an included stylesheet.
  tc.File("xsl/ent.xsl", "<!DOCTYPE xsl:stylesheet [<!ENTITY s SYSTEM \"file://" + secret + "\">]>" + kXslHead +
                             "<xsl:template name=\"greet\">&s;</xsl:template></xsl:stylesheet>");
  std::string r = FromFile("xsl/main.xsl", Including("ent.xsl"));
  EXPECT_EQ(r.rfind("!" + std::to_string(rt::xml::kDocumentRefused) + ": The stylesheet cannot use", 0), 0u) << r;
  EXPECT_NE(r.find("declares the entity 's'"), std::string::npos) << r;
  EXPECT_EQ(r.find("GEHEIM"), std::string::npos) << r;
}

TEST_F(StylesheetFilesTest, DocumentFunctionReadsOnlyInsideTheCompany) {
  tc.File("xml/extra.xml", "<extra>drinnen</extra>");
  auto reading = [&](const std::string& uri) {
    HookRt_xml_dom_impl xsl;
    xsl.Init();
    std::string sheet = std::string(kXslHead) +
                        "<xsl:output method=\"text\"/><xsl:template match=\"/\"><xsl:value-of select=\"document('" +
                        uri + "')\"/></xsl:template></xsl:stylesheet>";
    if (xsl.LoadXml(sheet.c_str()) != 0) return "load failed: " + Detail(xsl);
    xsl.SetProperty("AllowDocumentFunction", "true");
    return Transform(xsl);
  };
  EXPECT_EQ(reading("xml/extra.xml"), "drinnen");
  EXPECT_EQ(reading((tc.root() / "xml/extra.xml").string()), "drinnen");
  std::string outsideDoc = outside.Write("other.xml", "<x>GEHEIM</x>");
  for (const std::string& uri : {outsideDoc, "file://" + outsideDoc, std::string("../../../../../../../etc/passwd")}) {
    std::string r = reading(uri);
    EXPECT_EQ(r.rfind("!" + std::to_string(rt::xml::kOutsideFolders) + ": The stylesheet may not read", 0), 0u)
        << uri << ": " << r;
  }
}

// ---------------------------------------------------------------- error record

TEST(XmlDomErrors, EmptyTextsInTheRecord) {
  OrvexErrHdl rec;
  rec.Set(-1, 7, std::string_view(), std::string_view());
  EXPECT_STREQ(rec.errText, "");
  EXPECT_STREQ(rec.errDetail, "");
  EXPECT_EQ(rec.errCode, 7);
}
