// The XML document wrapper: loading, navigation and the node stack, XPath,
// building and serialising, saving and reloading, the CP1252 side, parse
// errors, transforms and HTTP requests against a server on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "erptest/company.h"
#include "http_server.h"
#include "hooks/xml_dom.h"
#include "runlib/dos.h"
#include "runlib/scstring.h"

namespace fs = std::filesystem;

namespace {

// A null result reads as "" (callers assign results to SCString).
std::string Str(const char* s) { return s ? s : ""; }

std::string Cp1252(const char* utf8) { return rt::xml::Utf8ToCp1252(utf8); }

const char* kOrders =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<orders>\n"
    "  <order no=\"1\" kind=\"A\">\n"
    "    <item>Bolt   </item>\n"
    "    <qty>5</qty>\n"
    "  </order>\n"
    "  <order no=\"2\">\n"
    "    <item>  Nut</item>\n"
    "  </order>\n"
    "</orders>\n";

}  // namespace

// ---------------------------------------------------------------- set-up

TEST(XmlDomSetup, NewWrapperRecordAndInit) {
  HookRt_xml_dom_impl x;
  EXPECT_EQ(x.GetKyrXmlError().errRc, 0);
  EXPECT_EQ(x.GetKyrXmlError().errCode, -1);
  EXPECT_STREQ(x.GetKyrXmlError().errText, "No Error");
  EXPECT_STREQ(x.GetKyrXmlError().errDetail, "");
  // Nothing to work on yet.
  EXPECT_EQ(x.SetProperty("SelectionNamespaces", "xmlns:a='u'"), 0);
  EXPECT_EQ(x.LoadXml("<a/>"), -1);
  EXPECT_EQ(x.Save("whatever.xml"), -1);
  EXPECT_EQ(x.GetDocNode(), nullptr);
  EXPECT_EQ(x.AppendNode("a"), nullptr);
  EXPECT_EQ(x.GetValueByXPath("//a"), nullptr);
  EXPECT_EQ(x.GetDocuAsXML(), nullptr);

  EXPECT_EQ(x.Init(), 0);
  EXPECT_EQ(x.Init(), 0);  // already initialised
  EXPECT_EQ(x.LoadXml("<a/>"), 0);
  EXPECT_EQ(x.Init(), 0);
  EXPECT_STREQ(x.GetRootNode(), "a");  // a second Init keeps the document
  EXPECT_EQ(x.UnInit(), 0);
  EXPECT_EQ(x.GetRootNode(), nullptr);
  EXPECT_EQ(x.Init(), 0);  // can be set up again
  EXPECT_EQ(x.GetRootNode(), nullptr);
}

TEST(XmlDomSetup, NoParserGivesMinusOneAndTheRecord) {
  rt::xml::ForceNoParser(true);
  HookRt_xml_dom_impl x;
  long rc = x.Init();
  rt::xml::ForceNoParser(false);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(x.GetKyrXmlError().errRc, rt::xml::kClassNotRegistered);
  EXPECT_EQ(x.GetKyrXmlError().errCode, -1);
  EXPECT_STREQ(x.GetKyrXmlError().errText, "CreateInstance(\"msxml2.domdocument.4.0\")");
  EXPECT_EQ(x.LoadXml("<a/>"), -1);
  EXPECT_EQ(x.Init(), 0);  // the parser is back
}

TEST(XmlDomSetup, SetPropertyRefusedFillsTheRecord) {
  HookRt_xml_dom_impl x;
  x.Init();
  EXPECT_EQ(x.SetProperty("AllowDocumentFunction", "true"), 0);
  EXPECT_EQ(x.SetProperty("NoSuchProperty", "1"), -1);
  EXPECT_EQ(x.GetKyrXmlError().errRc, rt::xml::kEInvalidArg);
  EXPECT_EQ(x.GetKyrXmlError().errCode, -1);
  EXPECT_STREQ(x.GetKyrXmlError().errText, "SetProperty");
  EXPECT_EQ(x.SetProperty("SelectionNamespaces", "xmlns:a=nothing-quoted"), -1);
}

// ---------------------------------------------------------------- loading and navigation

TEST(XmlDomNavigate, LoadMakesTheRootCurrentAndWalksTextNodes) {
  HookRt_xml_dom_impl x;
  ASSERT_EQ(x.Init(), 0);
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  EXPECT_STREQ(x.GetNodeName(), "orders");
  EXPECT_STREQ(x.GetDocNode(), "#document");
  EXPECT_STREQ(x.GetNodeTypeString(), "document");
  // The declaration shows as a processing instruction in front of the root.
  EXPECT_STREQ(x.GetFirstChild(), "xml");
  EXPECT_STREQ(x.GetNextSibling(), "orders");
  EXPECT_STREQ(x.FindChild("order"), "order");
  EXPECT_STREQ(x.GetNextSibling(), "#text");  // white space between the orders
  EXPECT_STREQ(x.GetNodeTypeString(), "text");
  EXPECT_STREQ(x.GetNextSibling(), "order");
  EXPECT_STREQ(x.FindChild("item"), "item");
  EXPECT_EQ(Str(x.GetText()), "  Nut");  // leading blanks kept
  EXPECT_STREQ(x.GetParentNode(), "order");
  EXPECT_STREQ(x.GetLastChild(), "#text");
  EXPECT_STREQ(x.GetPreviousSibling(), "item");
  EXPECT_STREQ(x.GetParentNode(), "order");
  EXPECT_STREQ(x.GetNextSibling(), "#text");
  EXPECT_EQ(x.GetNextSibling(), nullptr);  // past the last sibling: no current node
  EXPECT_EQ(x.GetNodeName(), nullptr);
  EXPECT_EQ(x.GetNextSibling(), nullptr);  // and nothing moves
  EXPECT_EQ(x.GetText(), nullptr);
}

TEST(XmlDomNavigate, FindChildMissLeavesNoCurrentNodeUntilPop) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  x.FindChild("order");
  EXPECT_STREQ(x.PushNode(), "order");
  EXPECT_EQ(x.FindChild("price"), nullptr);
  EXPECT_EQ(x.GetNodeName(), nullptr);
  EXPECT_STREQ(x.PopNode(), "order");
  EXPECT_STREQ(x.FindChild("item"), "item");
  EXPECT_EQ(Str(x.GetText()), "Bolt");  // trailing blanks cut
}

TEST(XmlDomNavigate, NodeStackHoldsFiveAndIgnoresTheSixth) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<a><b><c><d><e><f><g/></f></e></d></c></b></a>"), 0);
  const char* names[] = {"a", "b", "c", "d", "e"};
  for (const char* n : names) {
    EXPECT_STREQ(x.PushNode(), n);
    x.GetFirstChild();
  }
  EXPECT_STREQ(x.GetNodeName(), "f");
  EXPECT_STREQ(x.PushNode(), "f");  // sixth push: stored nothing
  x.GetFirstChild();
  EXPECT_STREQ(x.GetNodeName(), "g");
  for (int i = 4; i >= 0; --i) EXPECT_STREQ(x.PopNode(), names[i]);
  EXPECT_STREQ(x.PopNode(), "a");  // sixth pop: current node unchanged
  EXPECT_STREQ(x.GetNodeName(), "a");
}

TEST(XmlDomNavigate, PushOfNoNodeAndPopRestoresIt) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<a/>"), 0);
  x.GetNextSibling();  // no current node now
  EXPECT_EQ(x.PushNode(), nullptr);
  x.GetRootNode();
  EXPECT_EQ(x.PopNode(), nullptr);  // the saved "no node" is current again
}

TEST(XmlDomNavigate, WhiteSpaceOffDropsTextBetweenElements) {
  HookRt_xml_dom_impl x;
  x.Init();
  x.SetPreserveWhiteSpace(false);
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  EXPECT_STREQ(x.FindChild("order"), "order");
  EXPECT_STREQ(x.GetNextSibling(), "order");
  EXPECT_EQ(x.GetNextSibling(), nullptr);
}

TEST(XmlDomNavigate, AttributesAreWalkedAndRead) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  x.FindChild("order");
  EXPECT_STREQ(x.GetFirstAttribute(), "no");
  EXPECT_STREQ(x.GetAttrText(), "1");
  EXPECT_STREQ(x.GetAttrNodeTypeString(), "attribute");
  EXPECT_STREQ(x.GetNextAttribute(), "kind");
  EXPECT_EQ(x.GetNextAttribute(), nullptr);
  EXPECT_EQ(x.GetNextAttribute(), nullptr);
  EXPECT_STREQ(x.GetAttribute("kind"), "kind");
  EXPECT_STREQ(x.GetAttrNodeName(), "kind");
  EXPECT_STREQ(x.SetAttrText(" B "), "kind");
  EXPECT_STREQ(x.GetAttrText(), " B ");  // not trimmed
  EXPECT_EQ(x.GetAttribute("none"), nullptr);
  EXPECT_EQ(x.GetAttrText(), nullptr);
}

TEST(XmlDomNavigate, ElementListsByTagAndXPath) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  EXPECT_STREQ(x.GetFirstElementsByTagName("item"), "element");
  EXPECT_EQ(Str(x.GetText()), "Bolt");
  EXPECT_STREQ(x.GetNextElementsByTagName(), "element");
  EXPECT_EQ(Str(x.GetText()), "  Nut");
  EXPECT_EQ(x.GetNextElementsByTagName(), nullptr);  // past the last: no current node
  EXPECT_EQ(x.GetNodeName(), nullptr);
  EXPECT_EQ(x.GetFirstElementsByTagName("price"), nullptr);

  EXPECT_STREQ(x.GetFirstElementsByXPath("//order/@no"), "attribute");
  EXPECT_EQ(Str(x.GetText()), "1");
  EXPECT_STREQ(x.GetNextElementsByXPath(), "attribute");
  EXPECT_EQ(Str(x.GetText()), "2");
  EXPECT_EQ(x.GetNextElementsByXPath(), nullptr);
  EXPECT_STREQ(x.GetElementsByXPath(0), "attribute");
  EXPECT_EQ(Str(x.GetText()), "1");
  EXPECT_EQ(x.GetElementsByXPath(2), nullptr);
  EXPECT_EQ(Str(x.GetText()), "1");  // current node unchanged
}

TEST(XmlDomNavigate, CopyHasItsOwnCursorOnTheSameDocument) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  x.FindChild("order");
  x.PushNode();
  HookRt_xml_dom_impl row(x);
  EXPECT_STREQ(row.FindChild("item"), "item");
  EXPECT_STREQ(x.GetNodeName(), "order");  // the source did not move
  row.SetText("Screw");
  EXPECT_EQ(Str(x.GetValueByXPath("//item")), "Screw");  // same document
  EXPECT_STREQ(row.PopNode(), "order");
  {
    HookRt_xml_dom_impl gone(x);
  }
  EXPECT_STREQ(x.GetRootNode(), "orders");  // destroying a copy leaves the source usable
}

// ---------------------------------------------------------------- XPath

TEST(XmlDomXPath, NodeByXPathFromCurrentNodeElseTheRoot) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  EXPECT_STREQ(x.GetNodeByXPath("order[@no='2']/item"), "item");
  EXPECT_STREQ(x.GetNodeByXPath("../@no"), "no");
  x.GetNextSibling();  // an attribute has no siblings: no current node
  EXPECT_STREQ(x.GetNodeByXPath("order/qty"), "qty");  // from the document element
  EXPECT_STREQ(x.GetDocNode(), "#document");
  EXPECT_STREQ(x.GetNodeByXPath("orders/order"), "order");  // from the document node
  EXPECT_EQ(x.GetNodeByXPath("price"), nullptr);
  EXPECT_EQ(x.GetNodeName(), nullptr);
}

TEST(XmlDomXPath, ValueByXPathFirstMatchTrimmedOrNothing) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<data><row postingcode=\" 193  \" orderno=\"\"/><row postingcode=\"216\"/></data>"), 0);
  x.GetRootNode();
  x.GetFirstChild();
  struct Case {
    const char* xpath;
    const char* value;
  } cases[] = {
      {"//@postingcode", " 193"},  // first in document order; trailing blanks cut, leading kept
      {"//row[2]/@postingcode", "216"},
      {"//@orderno", ""},          // empty text reads as nothing
      {"//@usstring1", ""},        // missing
      {"count(//row) = 2", nullptr},
  };
  for (const auto& c : cases) {
    if (!c.value) {
      EXPECT_THROW(x.GetValueByXPath(c.xpath), XmlComError) << c.xpath;  // not a node set
      continue;
    }
    EXPECT_EQ(Str(x.GetValueByXPath(c.xpath)), c.value) << c.xpath;
  }
  EXPECT_EQ(x.GetValueByXPath("//@orderno"), nullptr);
  EXPECT_STREQ(x.GetNodeName(), "orderno");  // the match became current
  EXPECT_EQ(x.GetValueByXPath("//nothing"), nullptr);
  EXPECT_EQ(x.GetNodeName(), nullptr);
  EXPECT_STREQ(x.GetXMLByXPath("//row[2]"), "<row postingcode=\"216\"/>");
  EXPECT_THROW(x.GetNodeByXPath("//row["), XmlComError);
}

TEST(XmlDomXPath, SelectionNamespacesBindPrefixes) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<PDMRequest xmlns=\"urn:pdm\" REQUESTID=\"R-17\"><Part/></PDMRequest>"), 0);
  x.GetDocNode();
  EXPECT_EQ(x.GetNodeByXPath("/PDMRequest"), nullptr);  // no namespace: no match
  x.GetDocNode();
  EXPECT_EQ(x.SetProperty("SelectionNamespaces", "xmlns:a='urn:pdm'"), 0);
  EXPECT_STREQ(x.GetNodeByXPath("/a:PDMRequest"), "PDMRequest");
  EXPECT_STREQ(x.GetAttribute("REQUESTID"), "REQUESTID");
  EXPECT_STREQ(x.GetAttrText(), "R-17");
}

// ---------------------------------------------------------------- building

TEST(XmlDomBuild, PostingDocumentTextAsReadersExpectIt) {
  HookRt_xml_dom_impl x;
  ASSERT_EQ(x.Init(), 0);
  EXPECT_STREQ(x.CreateProcessingInstruction("xml", "version='1.0' encoding='UTF-8'"), "xml");
  EXPECT_STREQ(x.AppendNodeToDoc("data"), "data");
  EXPECT_STREQ(x.AppendNode("row"), "row");
  EXPECT_STREQ(x.SetAttribute("postingcode", "193"), "row");
  x.SetAttribute("itemno", "  A1 ");
  x.SetAttribute("fromstockplace", "");
  x.SetAttribute("bookquantity", "  -5");
  x.SetAttribute("postingcode", "216");  // replaced in its place
  EXPECT_EQ(Str(x.GetDocuAsXML()),
            "<?xml version=\"1.0\"?>\r\n"
            "<data><row postingcode=\"216\" itemno=\"  A1 \" fromstockplace=\"\" bookquantity=\"  -5\"/></data>\r\n");

  HookRt_xml_dom_impl r;
  r.Init();
  ASSERT_EQ(r.LoadXml(x.GetDocuAsXML()), 0);
  EXPECT_EQ(Str(r.GetValueByXPath("//@itemno")), "  A1");
  EXPECT_EQ(Str(r.GetValueByXPath("//@bookquantity")), "  -5");
  EXPECT_EQ(Str(r.GetValueByXPath("//@postingcode")), "216");
}

TEST(XmlDomBuild, TextNodesNamespacesAndParents) {
  HookRt_xml_dom_impl x;
  x.Init();
  x.AppendNodeToDoc("p:Response", "urn:r");
  EXPECT_STREQ(x.AppendNode("p:Status", "urn:r"), "p:Status");
  EXPECT_STREQ(x.SetText("OK & done"), "p:Status");
  EXPECT_STREQ(x.GetParentNode(), "p:Response");
  EXPECT_STREQ(x.AddTextNode("Note", "a < b"), "Note");  // the new element's name
  EXPECT_STREQ(x.AddTextNode("Empty", ""), "Empty");
  EXPECT_STREQ(x.GetNodeName(), "p:Response");  // the current node stays
  EXPECT_EQ(Str(x.GetDocuAsXML()),
            "<p:Response xmlns:p=\"urn:r\"><p:Status>OK &amp; done</p:Status><Note>a &lt; b</Note><Empty/>"
            "</p:Response>\r\n");
  EXPECT_EQ(x.SetText(nullptr), nullptr);
}

TEST(XmlDomBuild, AppendWithoutCurrentNodeUsesTheRoot) {
  HookRt_xml_dom_impl x;
  x.Init();
  EXPECT_EQ(x.AppendNode("orphan"), nullptr);  // no current node and no document element
  x.AppendNodeToDoc("root");
  x.GetNextSibling();  // no current node
  EXPECT_STREQ(x.AppendNode("child"), "child");
  EXPECT_STREQ(x.GetParentNode(), "root");
}

TEST(XmlDomBuild, ParserRefusalsAreThrown) {
  HookRt_xml_dom_impl x;
  x.Init();
  x.AppendNodeToDoc("root");
  EXPECT_THROW(x.AppendNodeToDoc("second"), XmlComError);  // one document element only
  x.GetRootNode();
  EXPECT_THROW(x.AppendNode("bad name"), XmlComError);
  EXPECT_EQ(x.GetNodeName(), nullptr);  // creation failed: no current node
  x.GetRootNode();
  EXPECT_THROW(x.SetAttribute("1st", "x"), XmlComError);
  x.SetText("text");
  x.GetFirstChild();
  EXPECT_STREQ(x.GetNodeTypeString(), "text");
  EXPECT_THROW(x.SetAttribute("a", "x"), XmlComError);  // not an element
  try {
    x.AppendNode("child");
    FAIL() << "appending under a text node must fail";
  } catch (const XmlComError& e) {
    EXPECT_LT(e.Error(), 0);
    EXPECT_FALSE(e.Description().empty());
  }
  EXPECT_THROW(x.CreateProcessingInstruction("xml", "version='1.0'"), XmlComError);  // declaration must be first
}

TEST(XmlDomBuild, RenameKeepsChildrenInOrder) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<r><old a=\"1\"><c1/>text<c2/><!--n--></old></r>"), 0);
  x.FindChild("old");
  x.PushNode();  // a handle on the replaced node must stay safe
  EXPECT_EQ(x.RenameNode("new"), 0);
  EXPECT_STREQ(x.GetNodeName(), "#document");
  EXPECT_EQ(Str(x.GetXMLByXPath("/r")), "<r><new><c1/>text<c2/><!--n--></new></r>");
  EXPECT_STREQ(x.PopNode(), "old");
  EXPECT_EQ(x.GetText(), nullptr);  // the old element kept no children

  x.GetValueByXPath("/r/new/c1");
  x.SetAttribute("id", "7");
  x.GetAttribute("id");
  x.GetValueByXPath("//@id");  // the attribute is current
  EXPECT_EQ(x.RenameNode("key"), 0);
  EXPECT_EQ(Str(x.GetXMLByXPath("//c1")), "<c1 key=\"7\"/>");
}

TEST(XmlDomBuild, CloneRemoveAndAppendChild) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<r><a n=\"1\"><b/></a></r>"), 0);
  x.FindChild("a");
  EXPECT_STREQ(x.CloneNodeAddToParent(), "a");
  EXPECT_EQ(Str(x.GetXMLByXPath("/r")), "<r><a n=\"1\"><b/></a><a n=\"1\"><b/></a></r>");

  HookRt_xml_dom_impl y;
  y.Init();
  y.LoadXml("<target/>");
  x.GetValueByXPath("/r/a[1]");
  EXPECT_EQ(x.CloneNode(y, 0), 0);  // shallow: attributes, no children
  EXPECT_STREQ(x.GetNodeName(), "a");
  EXPECT_STREQ(y.GetNodeName(), "target");
  EXPECT_EQ(Str(y.GetDocuAsXML()), "<target><a n=\"1\"/></target>\r\n");

  y.GetRootNode();
  EXPECT_STREQ(y.AppendChild(x.GetDocumentElement()), "r");  // an element of another document: copied
  EXPECT_EQ(Str(y.GetXMLByXPath("/target/r/a[2]/@n")), "n=\"1\"");

  x.GetValueByXPath("/r/a[2]/b");
  x.PushNode();
  x.GetParentNode();
  EXPECT_EQ(x.RemoveNode(), 0);
  EXPECT_EQ(x.GetNodeName(), nullptr);
  EXPECT_EQ(Str(x.GetXMLByXPath("/r")), "<r><a n=\"1\"><b/></a></r>");
  EXPECT_STREQ(x.PopNode(), "b");  // still a valid node, now outside the document
  EXPECT_STREQ(x.GetParentNode(), "a");
  EXPECT_EQ(x.GetParentNode(), nullptr);
}

// ---------------------------------------------------------------- saving, code page

TEST(XmlDomFiles, SaveWritesTheDeclaredEncodingAndReloads) {
  erptest::TestCompany tc;
  fs::create_directories(tc.root() / "xml");
  HookRt_xml_dom_impl x;
  x.Init();
  x.CreateProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
  x.AppendNodeToDoc("data");
  std::string umlauts = Cp1252("Größe äöü €");
  x.AddTextNode("text", umlauts.c_str());
  // File names as modules build them go through the runtime's path mapper.
  ASSERT_EQ(x.Save("C:\\XML\\UTF8.XML"), 0) << x.GetKyrXmlError().errText;
  EXPECT_EQ(tc.ReadFile("xml/UTF8.XML"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data><text>Größe äöü €</text></data>\r\n");

  HookRt_xml_dom_impl r;
  r.Init();
  ASSERT_EQ(r.Load(" c:\\xml\\utf8.xml "), 0);
  EXPECT_STREQ(r.GetNodeName(), "data");
  EXPECT_EQ(Str(r.GetValueByXPath("//text")), umlauts);

  HookRt_xml_dom_impl l;
  l.Init();
  l.CreateProcessingInstruction("xml", "version=\"1.0\" encoding=\"ISO-8859-1\"");
  l.AppendNodeToDoc("t");
  l.SetText(Cp1252("ä€").c_str());
  ASSERT_EQ(l.Save("xml/latin1.xml"), 0);
  EXPECT_EQ(tc.ReadFile("xml/latin1.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<t>\xE4&#8364;</t>\r\n");
  ASSERT_EQ(r.Load("xml/latin1.xml"), 0);
  EXPECT_EQ(Str(r.GetText()), Cp1252("ä€"));

  ASSERT_EQ(x.Save("C:\\NOFOLDER\\OUT.XML"), -1);
  EXPECT_EQ(x.GetKyrXmlError().errRc, -1);
  EXPECT_EQ(x.GetKyrXmlError().errCode, rt::xml::kPathNotFound);
  EXPECT_NE(std::string(x.GetKyrXmlError().errDetail), "");
  ASSERT_EQ(x.Save("..\\..\\outside.xml"), -1);  // never outside the company's folders
  EXPECT_EQ(x.GetKyrXmlError().errCode, rt::xml::kPathNotFound);
}

// A link in a company folder never leads a load or a save outside.
TEST(XmlDomFiles, LinksLeadingOutsideAreRefused) {
  erptest::TestCompany tc;
  fs::path outside = tc.root().parent_path() / (tc.root().filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "secret.xml") << "<secret>x</secret>";
  fs::create_directories(tc.root() / "xml");
  fs::create_directory_symlink(outside, tc.root() / "xml/aus");
  fs::create_symlink(outside / "secret.xml", tc.root() / "xml/SECRET.XML");
  HookRt_xml_dom_impl x;
  x.Init();
  for (const char* name : {"xml\\aus\\secret.xml", "xml\\secret.xml"}) {
    EXPECT_NE(x.Load(name), 0) << name;
    EXPECT_EQ(x.GetRootNode(), nullptr);
  }
  ASSERT_EQ(x.LoadXml("<a/>"), 0);
  for (const char* name : {"xml\\aus\\neu.xml", "xml\\aus\\secret.xml", "xml\\secret.xml"}) {
    EXPECT_EQ(x.Save(name), -1) << name;
    EXPECT_EQ(x.GetKyrXmlError().errCode, rt::xml::kPathNotFound);
  }
  EXPECT_FALSE(fs::exists(outside / "neu.xml"));
  std::ifstream in(outside / "secret.xml");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "<secret>x</secret>");
  std::error_code ec;
  fs::remove_all(outside, ec);
}

TEST(XmlDomFiles, SaveAfterLoadKeepsTheRecordClean) {
  erptest::TestCompany tc;
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml(kOrders), 0);
  ASSERT_EQ(x.Save("o.xml"), 0);
  EXPECT_EQ(x.GetKyrXmlError().errRc, 0);
  EXPECT_STREQ(x.GetKyrXmlError().errDetail, "");
  HookRt_xml_dom_impl r;
  r.Init();
  ASSERT_EQ(r.Load("O.XML"), 0);
  EXPECT_EQ(Str(r.GetValueByXPath("//order[2]/item")), "  Nut");
}

TEST(XmlDomFiles, DosTextRoundTripsThroughTheWindowsCodePage) {
  // Callers convert their DOS texts to CP1252 and back.
  std::string dos = "Müller & Söhne, Maß 5½"_dos;
  std::string win = rt::Cp850ToCp1252(dos);
  HookRt_xml_dom_impl x;
  x.Init();
  x.AppendNodeToDoc("k");
  x.SetAttribute("name", win.c_str());
  std::string text = Str(x.GetDocuAsXML());
  EXPECT_NE(text.find(Cp1252("Müller &amp; Söhne, Maß 5½")), std::string::npos) << text;

  HookRt_xml_dom_impl r;
  r.Init();
  ASSERT_EQ(r.LoadXml(text.c_str()), 0);
  EXPECT_EQ(rt::Cp1252ToCp850(Str(r.GetValueByXPath("//@name"))), dos);

  // A declared encoding in a text is ignored: the text is CP1252 already.
  ASSERT_EQ(r.LoadXml(Cp1252("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ä</a>").c_str()), 0);
  EXPECT_EQ(Str(r.GetText()), Cp1252("Ä"));
  // Characters the Windows code page lacks become '?'.
  ASSERT_EQ(r.LoadXml("<a>&#937;&#8364;</a>"), 0);
  EXPECT_EQ(Str(r.GetText()), "?\x80");
}

// ---------------------------------------------------------------- parse errors

TEST(XmlDomErrors, MalformedDocumentFillsTheRecord) {
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<a/>"), 0);
  long rc = x.LoadXml("<orders>\n  <order>\n</orders>");
  ASSERT_NE(rc, 0);
  const OrvexErrHdl& e = x.GetKyrXmlError();
  EXPECT_EQ(e.errRc, -1);
  EXPECT_EQ(e.errCode, rc);
  EXPECT_STREQ(e.errText, "");
  std::string detail = e.errDetail;
  std::string head = "Error:               \nCode:              " + std::to_string(rc) + "\nSourceline         3\nLinepos:           ";
  EXPECT_EQ(detail.substr(0, head.size()), head) << detail;
  EXPECT_NE(detail.find("\nError Description: "), std::string::npos) << detail;
  EXPECT_NE(detail.find("\nError Source:      </orders>"), std::string::npos) << detail;
  EXPECT_EQ(detail.find("Error URL"), std::string::npos);
  // The document is empty now: every query answers nothing.
  EXPECT_EQ(x.GetNodeName(), nullptr);
  EXPECT_EQ(x.GetRootNode(), nullptr);
  EXPECT_EQ(x.GetValueByXPath("//order"), nullptr);
  EXPECT_EQ(x.GetDocuAsXML(), nullptr);
  // A good load afterwards works and leaves the record as it was.
  EXPECT_EQ(x.LoadXml("<a/>"), 0);
  EXPECT_EQ(x.GetKyrXmlError().errRc, -1);
}

TEST(XmlDomErrors, BadInputsNeverCrash) {
  HookRt_xml_dom_impl x;
  x.Init();
  const char* bad[] = {"", "plain text", "<a>", "<a></b>", "<a x='1' x='2'/>", "<a/><b/>",
                       "<!DOCTYPE a [<!ENTITY e SYSTEM \"http://127.0.0.1:1/x\">]><a>&e;</a>"};
  for (const char* b : bad) {
    long rc = x.LoadXml(b);
    if (rc == 0) {
      // The external entity is never fetched; the document stays readable.
      EXPECT_STREQ(x.GetNodeName(), "a") << b;
      continue;
    }
    EXPECT_EQ(x.GetKyrXmlError().errCode, rc) << b;
    EXPECT_EQ(std::string(x.GetKyrXmlError().errDetail).rfind("Error:               \nCode:", 0), 0u) << b;
  }
  EXPECT_NE(x.LoadXml(nullptr), 0);
}

TEST(XmlDomErrors, MissingFileNamesTheFile) {
  erptest::TestCompany tc;
  HookRt_xml_dom_impl x;
  x.Init();
  ASSERT_EQ(x.LoadXml("<a/>"), 0);
  long rc = x.Load("C:\\IMPORT\\IN.XML");
  EXPECT_EQ(rc, rt::xml::kObjectNotFound);
  std::string detail = x.GetKyrXmlError().errDetail;
  EXPECT_NE(detail.find("\nError URL:         C:\\IMPORT\\IN.XML"), std::string::npos) << detail;
  EXPECT_EQ(detail.find("Sourceline"), std::string::npos);
  EXPECT_EQ(x.GetRootNode(), nullptr);  // the document is empty

  tc.File("in.xml", "<a>\n<b>\n</a>");
  rc = x.Load("in.xml");
  EXPECT_NE(rc, 0);
  detail = x.GetKyrXmlError().errDetail;
  EXPECT_NE(detail.find("\nSourceline         3"), std::string::npos) << detail;
  EXPECT_NE(detail.find("\nError URL:         in.xml"), std::string::npos) << detail;
}

TEST(XmlDomErrors, LongDetailIsCut) {
  HookRt_xml_dom_impl x;
  x.Init();
  std::string longName(600, 'n');
  x.LoadXml(("<" + longName + "></y>").c_str());
  EXPECT_EQ(std::strlen(x.GetKyrXmlError().errDetail), 510u);
}

// ---------------------------------------------------------------- transforms

namespace {

const char* kStylesheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
    "<xsl:template match=\"/\"><list><xsl:apply-templates select=\"orders/order\"/></list></xsl:template>"
    "<xsl:template match=\"order\"><line no=\"{@no}\" text=\"Stück\"><xsl:value-of select=\"normalize-space(item)\"/>"
    "</line></xsl:template>"
    "</xsl:stylesheet>";

}  // namespace

TEST(XmlDomTransform, TransformsTheDocumentAndReloadsTheResult) {
  HookRt_xml_dom_impl xsl;
  xsl.Init();
  ASSERT_EQ(xsl.LoadXml(Cp1252(kStylesheet).c_str()), 0);
  HookRt_xml_dom_impl data;
  data.Init();
  ASSERT_EQ(data.LoadXml(kOrders), 0);
  data.GetDocNode();
  std::string out = Str(data.TransformNode(xsl.GetDocumentElement()));
  EXPECT_EQ(out,
            Cp1252("<list><line no=\"1\" text=\"Stück\">Bolt</line><line no=\"2\" text=\"Stück\">Nut</line></list>\n"));
  // The document element as current node gives the same; the source is unchanged.
  data.GetRootNode();
  EXPECT_EQ(Str(data.TransformNode(xsl.GetDocumentElement())), out);
  EXPECT_STREQ(data.GetNodeName(), "orders");
  EXPECT_EQ(Str(data.TransformNodeAnsi(xsl.GetDocumentElement())), out);

  HookRt_xml_dom_impl result;
  result.Init();
  ASSERT_EQ(result.LoadXml(out.c_str()), 0);
  EXPECT_EQ(Str(result.GetValueByXPath("//line[2]")), "Nut");
  EXPECT_EQ(Str(result.GetValueByXPath("//@text")), Cp1252("Stück"));

  HookRt_xml_dom_impl none;
  EXPECT_EQ(none.TransformNode(xsl.GetDocumentElement()), nullptr);  // no document
  EXPECT_EQ(data.TransformNode(rt::xml::Node()), nullptr);            // no stylesheet
}

TEST(XmlDomTransform, AnsiFormFailsOnForeignOutputBytes) {
  HookRt_xml_dom_impl xsl;
  xsl.Init();
  ASSERT_EQ(xsl.LoadXml(Cp1252("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                               "<xsl:output method=\"text\" encoding=\"ISO-8859-1\"/>"
                               "<xsl:template match=\"/\">Maß</xsl:template></xsl:stylesheet>")
                            .c_str()),
            0);
  HookRt_xml_dom_impl data;
  data.Init();
  data.LoadXml("<a/>");
  EXPECT_EQ(Str(data.TransformNode(xsl.GetDocumentElement())), Cp1252("Maß"));
  EXPECT_EQ(data.TransformNodeAnsi(xsl.GetDocumentElement()), nullptr);  // Latin-1 bytes are no UTF-8
}

TEST(XmlDomTransform, MalformedStylesheetThrowsAndFillsTheRecord) {
  HookRt_xml_dom_impl data;
  data.Init();
  ASSERT_EQ(data.LoadXml(kOrders), 0);
  const char* broken[] = {
      // a pattern that does not compile
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"///\"/></xsl:stylesheet>",
      // a template that is not there
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><xsl:call-template name=\"nothere\"/></xsl:template></xsl:stylesheet>",
      // a broken XPath expression
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><xsl:value-of select=\"orders[\"/></xsl:template></xsl:stylesheet>",
      // no stylesheet at all
      "<notxsl/>",
      // terminated by the stylesheet itself
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><xsl:message terminate=\"yes\">stop</xsl:message></xsl:template></xsl:stylesheet>",
  };
  for (const char* b : broken) {
    HookRt_xml_dom_impl xsl;
    xsl.Init();
    ASSERT_EQ(xsl.LoadXml(b), 0) << b;
    data.GetDocNode();
    try {
      data.TransformNode(xsl.GetDocumentElement());
      ADD_FAILURE() << "no exception for " << b;
    } catch (const XmlComError& e) {
      EXPECT_EQ(e.Error(), rt::xml::kEFail) << b;
      EXPECT_FALSE(e.Description().empty()) << b;
      EXPECT_EQ(data.GetKyrXmlError().errRc, -1);
      EXPECT_EQ(data.GetKyrXmlError().errCode, rt::xml::kEFail);
      EXPECT_EQ(std::string(data.GetKyrXmlError().errText), e.Description());
    }
  }
}

TEST(XmlDomTransform, DocumentFunctionOnlyWhenAllowed) {
  erptest::TestCompany tc;  // document() reads only inside the company's folders
  tc.File("xml/extra.xml", "<extra>from file</extra>");
  std::string sheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"text\"/><xsl:template match=\"/\"><xsl:value-of select=\"document('" +
      (tc.root() / "xml/extra.xml").string() + "')/extra\"/></xsl:template></xsl:stylesheet>";
  HookRt_xml_dom_impl data;
  data.Init();
  data.LoadXml("<a/>");
  HookRt_xml_dom_impl xsl;
  xsl.Init();
  ASSERT_EQ(xsl.LoadXml(sheet.c_str()), 0);
  EXPECT_THROW(data.TransformNode(xsl.GetDocumentElement()), XmlComError);
  xsl.GetDocNode();
  ASSERT_EQ(xsl.SetProperty("AllowDocumentFunction", "true"), 0);
  EXPECT_EQ(Str(data.TransformNode(xsl.GetDocumentElement())), "from file");
}

// ---------------------------------------------------------------- HTTP

using xmltest::LocalHttpServer;


TEST(XmlDomHttp, StatusTwoHundredGivesTheAnswer) {
  LocalHttpServer server;
  HookRt_xml_dom_impl x;
  x.Init();
  SCString result = "unchanged";
  ASSERT_EQ(x.GetFromWebServer((server.Base() + "/ok").c_str(), "order=4711&part=A 1", result), 0)
      << x.GetKyrXmlError().errText << " / " << x.GetKyrXmlError().errDetail;
  EXPECT_EQ(result.str(), Cp1252("<answer>Grüße</answer>"));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], "GET /ok?order=4711&part=A%201 HTTP/1.1");
  EXPECT_EQ(x.GetKyrXmlError().errRc, 0);

  ASSERT_EQ(x.GetFromWebServer((server.Base() + "/latin").c_str(), "", result), 0);
  EXPECT_EQ(result.str(), Cp1252("Maß"));
}

TEST(XmlDomHttp, ErrorStatusFailsWithTheRecord) {
  LocalHttpServer server;
  HookRt_xml_dom_impl x;
  x.Init();
  SCString result = "unchanged";
  std::string url = server.Base() + "/missing";
  EXPECT_EQ(x.GetFromWebServer(url.c_str(), "q=1", result), -1);
  EXPECT_EQ(result.str(), "unchanged");
  EXPECT_EQ(x.GetKyrXmlError().errRc, 0);  // opening succeeded
  EXPECT_EQ(x.GetKyrXmlError().errCode, -1);
  EXPECT_EQ(std::string(x.GetKyrXmlError().errText), "Error sending: " + url + "?q=1");
  EXPECT_STREQ(x.GetKyrXmlError().errDetail, "HTTP status 404 Not Found");
}

TEST(XmlDomHttp, BadAddressNoAnswerAndNoObject) {
  HookRt_xml_dom_impl x;
  SCString result;
  EXPECT_EQ(x.GetFromWebServer("http://127.0.0.1/", "", result), -1);  // no HTTP object before Init
  x.Init();
  EXPECT_EQ(x.GetFromWebServer("ftp://127.0.0.1/file", "", result), -1);
  EXPECT_EQ(std::string(x.GetKyrXmlError().errText), "Error open: ftp://127.0.0.1/file?");
  EXPECT_EQ(x.GetKyrXmlError().errRc, rt::xml::kEInvalidArg);
  EXPECT_EQ(x.GetFromWebServer("file:///etc/passwd", "", result), -1);
  EXPECT_EQ(std::string(x.GetKyrXmlError().errText).rfind("Error open: ", 0), 0u);

  LocalHttpServer silent(false);
  rt::xml::SetHttpTimeout(300);
  auto t0 = std::chrono::steady_clock::now();
  long rc = x.GetFromWebServer((silent.Base() + "/ok").c_str(), "", result);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  rt::xml::SetHttpTimeout(0);
  EXPECT_EQ(rc, -1);
  EXPECT_LT(ms, 5000);
  EXPECT_EQ(x.GetKyrXmlError().errRc, -1);
  EXPECT_EQ(x.GetKyrXmlError().errCode, rt::xml::kHttpTimeout);
  EXPECT_EQ(std::string(x.GetKyrXmlError().errText).rfind("Error sending: ", 0), 0u);
  EXPECT_EQ(result.str(), "");
}
